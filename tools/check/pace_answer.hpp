// A solver answer in the PACE form: 'c' comment lines (the report's lines
// under another mark), an "s COUNT" line, then the deleted names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct PaceAnswer {
  std::string report;             // the same answer in the names form
  std::optional<long long> count; // the number on the "s" line, if any
  std::size_t count_line = 0;     // that line's number
};

// True when `text` is in the PACE form: its first line starts with "c " or "s ".
bool is_pace_answer(std::string_view text);

// The answer in the names form, every line where it was: "c " becomes "# ",
// the "s" line a report line "# s COUNT" that claims nothing. Throws InputError on an "s"
// line that is not "s COUNT" or a second one.
PaceAnswer pace_to_names(std::string_view text, const std::string& source);
