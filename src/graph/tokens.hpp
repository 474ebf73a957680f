// Line tokenising shared by the edge-list and configuration readers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Cuts `line` into tokens. Returns false for a line to skip: empty, or
// beginning with '#' (tested before the carriage return is stripped).
// Otherwise strips one trailing '\r' and splits at single spaces: runs of
// spaces and leading or trailing spaces give no empty tokens, and every
// other byte (tabs included) belongs to a token. The views point into `line`.
bool tokenize_line(const std::string& line, std::vector<std::string_view>& tokens);
