#include "check/report.hpp"

#include <charconv>

#include "check/input_file.hpp"

namespace {

// Prefix of the line giving the number of deleted vertices.
constexpr std::string_view kSizeLine = "# VDS size = ";

// The number after kSizeLine, when the rest of `line` is just that number.
std::optional<long long> stated_size(std::string_view line) {
  std::string_view rest = line.substr(kSizeLine.size());
  if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
  long long value = 0;
  auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (error != std::errc() || end != rest.data() + rest.size() || rest.empty()) return std::nullopt;
  return value;
}

}  // namespace

Report parse_report(std::string_view text) {
  Report report;
  std::size_t line_number = 0;
  for (std::string_view line : split_lines(text)) {
    ++line_number;
    if (line.rfind("# ", 0) != 0) {
      report.names.push_back({std::string(line), line_number});
      continue;
    }
    if (line.rfind(kSizeLine, 0) != 0) continue;
    if (auto size = stated_size(line)) {
      report.stated_size = size;
      report.stated_size_line = line_number;
    }
  }
  return report;
}
