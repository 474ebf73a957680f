// The automatic choice of a format: by the file's extension (after a
// ".gz"), then by the first lines. A file the solver's own edges format
// reads is read as edges whatever else it might be, unless its name says
// otherwise.
#pragma once

#include <string_view>

#include "read/graph_format.hpp"

// Bytes of the input's start looked at when the extension does not decide.
constexpr std::size_t DETECTION_BYTES = std::size_t{1} << 16;

// The format a file name's extension names, or automatic when none.
GraphFormat format_of_name(std::string_view file_name);

// The format the start of a text looks like; edges when nothing else fits.
GraphFormat format_of_text(std::string_view start);
