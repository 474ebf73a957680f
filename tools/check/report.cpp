#include "check/report.hpp"

#include <charconv>

#include "check/input_file.hpp"

namespace {

// The line giving the number of deleted vertices: kSizeLine and the number.
// Any other line beginning with kSizeStart is malformed.
constexpr std::string_view kSizeStart = "# VDS size";
constexpr std::string_view kSizeLine = "# VDS size = ";

// The first line of the solver's header.
constexpr std::string_view kHeaderStart = "# nodes: ";

// The number after kSizeLine when the rest of `line`, but for one trailing
// '\r', is a decimal number that fits.
std::optional<long long> stated_size(std::string_view line) {
  if (line.rfind(kSizeLine, 0) != 0) return std::nullopt;
  std::string_view rest = line.substr(kSizeLine.size());
  if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
  if (rest.empty() || rest.front() < '0' || rest.front() > '9') return std::nullopt;
  long long value = 0;
  auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (error != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
  return value;
}

}  // namespace

Report parse_report(std::string_view text, const std::string& source) {
  Report report;
  bool has_header = false;
  std::size_t line_number = 0;
  for (std::string_view line : split_lines(text)) {
    ++line_number;
    if (line.rfind("# ", 0) != 0) {
      report.names.push_back({std::string(line), line_number});
      continue;
    }
    if (line.rfind(kHeaderStart, 0) == 0) has_header = true;
    if (line.rfind(kSizeStart, 0) != 0) continue;
    const std::string where = source + ":" + std::to_string(line_number) + ": ";
    std::optional<long long> size = stated_size(line);
    if (!size)
      throw InputError(where + "malformed size line, expected \"" + std::string(kSizeLine) +
                       "\" and a decimal number");
    if (report.stated_size)
      throw InputError(where + "a second VDS size line (the first is on line " +
                       std::to_string(report.stated_size_line) + ")");
    report.stated_size = size;
    report.stated_size_line = line_number;
  }
  if (has_header && !report.stated_size)
    throw InputError(source + ": incomplete report: it has the solver's \"" + std::string(kHeaderStart) +
                     "\" header but no \"" + std::string(kSizeLine) + "\" line");
  return report;
}
