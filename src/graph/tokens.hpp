// Line tokenising shared by the edge-list and configuration readers.
//
// The rules: a line that is empty or begins with '#' is skipped (tested
// before the carriage return is stripped); otherwise one trailing '\r' is
// stripped and the rest is split at single spaces. Runs of spaces and
// leading or trailing spaces give no empty tokens, and every other byte
// (tabs included) belongs to a token.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Cuts `line` into tokens. Returns false for a line to skip. The views point
// into `line`.
bool tokenize_line(const std::string& line, std::vector<std::string_view>& tokens);

// What an edge-list line holds under the rules above.
enum class EdgeLine {
  SKIPPED,    // empty or a comment
  TWO_NAMES,  // exactly two tokens
  MALFORMED,  // any other number of tokens
};

// Classifies `line` (without its newline); for TWO_NAMES, `first` and
// `second` are the two tokens, views into `line`. Makes no allocation.
EdgeLine split_edge_line(std::string_view line, std::string_view& first, std::string_view& second);
