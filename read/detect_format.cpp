#include "read/detect_format.hpp"

#include <utility>

#include "read/fields.hpp"

namespace {

constexpr std::pair<std::string_view, GraphFormat> EXTENSIONS[] = {
    {".mtx", GraphFormat::mtx},     {".graph", GraphFormat::metis}, {".metis", GraphFormat::metis},
    {".dimacs", GraphFormat::dimacs}, {".col", GraphFormat::dimacs}, {".clq", GraphFormat::dimacs},
    {".gr", GraphFormat::pace},     {".pace", GraphFormat::pace},
};

// KONECT files are named out.NAME.
constexpr std::string_view KONECT_PREFIX = "out.";

bool ends_with(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// True for a header "p WORD N M".
bool is_p_line(std::string_view line) {
  std::size_t at = 0;
  std::uint64_t value = 0;
  return next_field(line, at, true) == "p" && !next_field(line, at, true).empty() &&
         parse_count(next_field(line, at, true), ~std::uint64_t{0} / 10, value) &&
         parse_count(next_field(line, at, true), ~std::uint64_t{0} / 10, value) && next_field(line, at, true).empty();
}

// True for a KONECT first line: "% sym ...", "% asym ...", "% bip ...".
bool is_konect_header(std::string_view line) {
  std::size_t at = 1;
  if (line.empty() || line[0] != '%') return false;
  std::string_view word = next_field(line, at, true);
  return word == "sym" || word == "asym" || word == "bip";
}

bool is_dimacs_comment(std::string_view line) {
  return !line.empty() && line[0] == 'c' && (line.size() == 1 || line[1] == ' ' || line[1] == '\t');
}

}  // namespace

GraphFormat format_of_name(std::string_view file_name) {
  if (ends_with(file_name, ".gz")) file_name.remove_suffix(3);
  std::size_t slash = file_name.find_last_of('/');
  std::string_view base = slash == std::string_view::npos ? file_name : file_name.substr(slash + 1);
  for (const auto& [extension, format] : EXTENSIONS)
    if (ends_with(base, extension)) return format;
  if (base.substr(0, KONECT_PREFIX.size()) == KONECT_PREFIX) return GraphFormat::konect;
  return GraphFormat::automatic;
}

bool decide_format_of_text(std::string_view start, GraphFormat& format) {
  const auto decided = [&format](GraphFormat f) {
    format = f;
    return true;
  };
  bool first = true;
  bool dimacs_comments = false;
  while (!start.empty()) {
    std::size_t end = start.find('\n');
    // A line cut off by the end of the sample tells nothing.
    if (end == std::string_view::npos) break;
    std::string_view line = without_return(start.substr(0, end));
    start.remove_prefix(end + 1);
    if (first && line.substr(0, 14) == "%%MatrixMarket") return decided(GraphFormat::mtx);
    if (first && is_konect_header(line)) return decided(GraphFormat::konect);
    first = false;
    if (line.empty() || line[0] == '#' || line[0] == '%') continue;
    if (is_dimacs_comment(line)) {
      dimacs_comments = true;
      continue;
    }
    if (is_p_line(line)) {
      std::size_t at = 0;
      next_field(line, at, true);
      std::string_view word = next_field(line, at, true);
      return decided(word == "edge" || word == "col" ? GraphFormat::dimacs : GraphFormat::pace);
    }
    if (dimacs_comments) return decided(GraphFormat::edges);
    std::size_t at = 0;
    bool two_names = !next_field(line, at, false).empty() && !next_field(line, at, false).empty() &&
                     next_field(line, at, false).empty();
    if (two_names) return decided(GraphFormat::edges);
    return decided(field_count(line, 2) == 2 ? GraphFormat::snap : GraphFormat::edges);
  }
  return false;
}

GraphFormat format_of_text(std::string_view start) {
  GraphFormat format = GraphFormat::edges;
  return decide_format_of_text(start, format) ? format : GraphFormat::edges;
}
