// The automatic choice of a format: by the file's extension (after a
// ".gz"), then by the first lines. A file the solver's own edges format
// reads is read as edges whatever else it might be, unless its name says
// otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "read/graph_format.hpp"

// Most bytes of the input's start looked at when the extension does not
// decide: the lines up to the first that decides, so that a long comment
// line (up to the line limit) before the first edge is passed over.
constexpr std::size_t DETECTION_BYTES = std::size_t{1} << 21;

// Bytes of the start looked at first; the sample doubles from there while
// its whole lines do not decide.
constexpr std::size_t FIRST_DETECTION_BYTES = std::size_t{1} << 16;

// The format a file name's extension names, or automatic when none.
GraphFormat format_of_name(std::string_view file_name);

// The format the whole lines of `start` show by their own signs (a line
// cut off by its end tells nothing): csv for lines of a table, whose
// layout then decides; false when they do not decide, as when every one
// is a comment.
bool decide_format_of_text(std::string_view start, GraphFormat& format);


// A file of a format that is not read, known by its first line of text
// (comments and blank lines passed over). The name tells nothing: an edge
// list may be named anything.
struct UnreadFormat {
  std::string what;        // e.g. "a DOT file (\"graph {\")", empty when the file is of no such format
  std::uint64_t line = 0;  // the line that shows it, from 1
};

// The format not read that the whole lines of `start` show; `what` empty
// when none.
UnreadFormat unread_format(std::string_view start);
