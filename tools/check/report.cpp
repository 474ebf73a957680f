#include "tools/check/report.hpp"

#include <charconv>

#include "tools/check/input_file.hpp"

namespace {

// A report line that states something about the answer. Every line
// beginning with `start` is one; it must begin with `exact` and go on with
// its value (then one trailing '\r' allowed), and a report has one at most.
struct ClaimLine {
  std::string_view start;
  std::string_view exact;
  std::string_view malformed_name;  // in "malformed NAME line"
  std::string_view repeated_name;   // in "a second NAME line"
  std::string_view value;           // what must follow `exact`, for messages
};

constexpr std::string_view kDecimal = "a decimal number";

constexpr ClaimLine kSizeLine{"# VDS size", "# VDS size = ", "size", "VDS size", kDecimal};
constexpr ClaimLine kLowerBoundLine{"# lower bound", "# lower bound: ", "lower bound", "lower bound", kDecimal};
constexpr ClaimLine kCostLine{"# cost", "# cost: ", "cost", "cost", kDecimal};
constexpr ClaimLine kStatusLine{"# status", "# status: ", "status", "status", "a status"};

// The first line of the solver's header.
constexpr std::string_view kHeaderStart = "# nodes: ";

bool starts_with(std::string_view line, std::string_view start) { return line.rfind(start, 0) == 0; }

// What follows claim.exact on `line`, without one trailing '\r'; nothing
// when the line does not begin with it or the rest is empty.
std::optional<std::string_view> claim_text(std::string_view line, const ClaimLine& claim) {
  if (!starts_with(line, claim.exact)) return std::nullopt;
  std::string_view rest = line.substr(claim.exact.size());
  if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
  if (rest.empty()) return std::nullopt;
  return rest;
}

// `text` as a decimal number that fits, without sign.
std::optional<long long> decimal(std::string_view text) {
  if (text.front() < '0' || text.front() > '9') return std::nullopt;
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Reads the claim on `line` into `value` and `value_line`, which are empty
// (line 0) when it is the first. Throws InputError for a malformed or a
// second claim of its kind.
template <typename Value, typename Convert>
void read_claim(std::string_view line, std::size_t line_number, const ClaimLine& claim, const std::string& source,
                std::optional<Value>& value, std::size_t& value_line, Convert convert) {
  const std::string where = source + ":" + std::to_string(line_number) + ": ";
  std::optional<std::string_view> text = claim_text(line, claim);
  std::optional<Value> converted = text ? convert(*text) : std::nullopt;
  if (!converted)
    throw InputError(where + "malformed " + std::string(claim.malformed_name) + " line, expected \"" +
                     std::string(claim.exact) + "\" and " + std::string(claim.value));
  if (value_line != 0)
    throw InputError(where + "a second " + std::string(claim.repeated_name) + " line (the first is on line " +
                     std::to_string(value_line) + ")");
  value = std::move(converted);
  value_line = line_number;
}

std::optional<std::string> any_text(std::string_view text) { return std::string(text); }

}  // namespace

Report parse_report(std::string_view text, const std::string& source) {
  Report report;
  bool has_header = false;
  std::size_t line_number = 0;
  for (std::string_view line : split_lines(text)) {
    ++line_number;
    if (!starts_with(line, "# ")) {
      report.names.push_back({std::string(line), line_number});
      continue;
    }
    if (starts_with(line, kHeaderStart)) has_header = true;
    if (starts_with(line, kSizeLine.start))
      read_claim(line, line_number, kSizeLine, source, report.stated_size, report.stated_size_line, decimal);
    if (starts_with(line, kLowerBoundLine.start))
      read_claim(line, line_number, kLowerBoundLine, source, report.lower_bound, report.lower_bound_line, decimal);
    if (starts_with(line, kCostLine.start))
      read_claim(line, line_number, kCostLine, source, report.stated_cost, report.stated_cost_line, decimal);
    if (starts_with(line, kStatusLine.start))
      read_claim(line, line_number, kStatusLine, source, report.status, report.status_line, any_text);
  }
  if (has_header && !report.stated_size)
    throw InputError(source + ": incomplete report: it has the solver's \"" + std::string(kHeaderStart) +
                     "\" header but no \"" + std::string(kSizeLine.exact) + "\" line");
  return report;
}
