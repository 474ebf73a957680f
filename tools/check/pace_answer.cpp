/*
 * Rewrites a PACE answer as a names report, turning "c " and "s " lines into "# " lines and
 * copying the others. One line comes out for each line that goes in, so line numbers in the result
 * still match the source. The count of the "s" line is also kept apart, with its line number.
 */
#include "tools/check/pace_answer.hpp"

#include <charconv>

#include "tools/check/input_file.hpp"

bool is_pace_answer(std::string_view text) { return text.rfind("c ", 0) == 0 || text.rfind("s ", 0) == 0; }

PaceAnswer pace_to_names(std::string_view text, const std::string& source) {
  PaceAnswer answer;
  std::size_t line_number = 0;
  for (std::string_view line : split_lines(text)) {
    ++line_number;
    if (line.rfind("c ", 0) == 0) {
      answer.report += "# ";
      answer.report += line.substr(2);
    } else if (line.rfind("s ", 0) == 0) {
      std::string_view rest = line.substr(2);
      if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
      long long count = 0;
      auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), count);
      const std::string where = source + ":" + std::to_string(line_number) + ": ";
      // from_chars stops at the first character it cannot use, so "12x" is caught by the end test;
      // "-3" parses whole and needs the sign test.
      if (error != std::errc() || end != rest.data() + rest.size() || count < 0)
        throw InputError(where + "malformed \"s\" line, expected \"s \" and a decimal number");
      if (answer.count)
        throw InputError(where + "a second \"s\" line (the first is on line " + std::to_string(answer.count_line) + ")");
      answer.count = count;
      answer.count_line = line_number;
      answer.report += "# ";
      answer.report += line;
    } else {
      answer.report += line;
    }
    answer.report += '\n';
  }
  return answer;
}
