#include "read/detect_format.hpp"

#include <algorithm>
#include <utility>

#include "read/fields.hpp"

namespace {

constexpr std::pair<std::string_view, GraphFormat> EXTENSIONS[] = {
    {".mtx", GraphFormat::mtx},     {".graph", GraphFormat::metis}, {".metis", GraphFormat::metis},
    {".dimacs", GraphFormat::dimacs}, {".col", GraphFormat::dimacs}, {".clq", GraphFormat::dimacs},
    {".gr", GraphFormat::pace},     {".pace", GraphFormat::pace},   {".gml", GraphFormat::gml},
    {".graphml", GraphFormat::graphml}, {".xml", GraphFormat::graphml}, {".net", GraphFormat::pajek},
    {".paj", GraphFormat::pajek},   {".csv", GraphFormat::csv},     {".tsv", GraphFormat::csv},
    {".gexf", GraphFormat::gexf},   {".json", GraphFormat::json},   {".dot", GraphFormat::dot},
    {".gv", GraphFormat::dot},      {".vna", GraphFormat::vna},     {".lgl", GraphFormat::lgl},
    {".sif", GraphFormat::sif},     {".adjlist", GraphFormat::adjlist},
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
  // Each next_field call moves `at`, so the tests must stay in this order. "p edge 5 4" passes; a
  // missing count or a fifth field fails.
  return next_field(line, at, true) == "p" && !next_field(line, at, true).empty() &&
         parse_count(next_field(line, at, true), ~std::uint64_t{0} / 10, value) &&
         parse_count(next_field(line, at, true), ~std::uint64_t{0} / 10, value) && next_field(line, at, true).empty();
}

// True for a KONECT first line: "% sym ...", "% asym ...", "% bip ...".
bool is_konect_header(std::string_view line) {
  // Reading starts behind the '%', so "%sym" matches as well as "% sym".
  std::size_t at = 1;
  if (line.empty() || line[0] != '%') return false;
  std::string_view word = next_field(line, at, true);
  return word == "sym" || word == "asym" || word == "bip";
}

// Case-insensitive: `text` starts with the lower-case `word`.
bool starts_with_word(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

// The first field of `line` (spaces and tabs separating), and the second.
std::pair<std::string_view, std::string_view> first_two_fields(std::string_view line) {
  std::size_t at = 0;
  std::string_view first = next_field(line, at, true);
  return {first, next_field(line, at, true)};
}

// A GML start: "graph [", "graph" alone (its '[' on the next line) or a
// "Creator \"...\"" line.
bool is_gml_start(std::string_view line) {
  auto [first, second] = first_two_fields(line);
  return first == "graph[" || (first == "graph" && (second.empty() || second[0] == '[')) ||
         (first == "Creator" && !second.empty() && second[0] == '"');
}

// A Pajek start: "*Vertices N" or "*Network NAME", in any case.
bool is_pajek_start(std::string_view line) {
  return starts_with_word(line, "*vertices") || starts_with_word(line, "*network");
}

bool is_xml_start(std::string_view line) {
  return line.substr(0, 5) == "<?xml" || line.substr(0, 8) == "<graphml";
}

// The DIMACS problem lines of other problems than graphs: "p sp", "p max", ...
bool is_dimacs_problem(std::string_view line, std::string_view& word) {
  std::size_t at = 0;
  if (next_field(line, at, true) != "p") return false;
  word = next_field(line, at, true);
  return word == "sp" || word == "max" || word == "min" || word == "asn" || word == "cut";
}

// A DOT start: "graph {", "digraph NAME {", "strict graph {", in any case.
bool is_dot_start(std::string_view line) {
  const std::string_view first = first_two_fields(line).first;
  const std::string_view keyword = first.substr(0, first.find('{'));
  const auto is = [keyword](std::string_view lower) {
    return keyword.size() == lower.size() && starts_with_word(keyword, lower);
  };
  return (is("graph") || is("digraph") || is("strict")) && line.find('{') != std::string_view::npos;
}

// A NetDraw VNA start: "*node data" or "*tie data", in any case.
bool is_vna_start(std::string_view line) {
  return starts_with_word(line, "*node data") || starts_with_word(line, "*tie data") ||
         starts_with_word(line, "*node properties");
}

// What a line of a format not read shows; empty for any other line.
std::string unread_line(std::string_view line) {
  std::string_view word;
  if (is_dimacs_problem(line, word))
    return "a DIMACS " + std::string(word == "sp" ? "shortest-path" : word == "asn" ? "assignment" : "flow") +
           " file (\"p " + std::string(word) + "\")";
  if (starts_with_word(line, "dl ") || starts_with_word(line, "dl\t"))
    return "a UCINET DL file (\"" + std::string(line.substr(0, std::min<std::size_t>(line.size(), 40))) +
           "\"; export it from UCINET as an edge list or a matrix)";
  return "";
}

bool is_dimacs_comment(std::string_view line) {
  // The 'c' must stand alone or before a blank, so that "cat dog" remains data.
  return !line.empty() && line[0] == 'c' && (line.size() == 1 || line[1] == ' ' || line[1] == '\t');
}

}  // namespace

GraphFormat format_of_name(std::string_view file_name) {
  // "a.mtx.gz" is judged as "a.mtx".
  if (ends_with(file_name, ".gz")) file_name.remove_suffix(3);
  std::size_t slash = file_name.find_last_of('/');
  std::string_view base = slash == std::string_view::npos ? file_name : file_name.substr(slash + 1);
  for (const auto& [extension, format] : EXTENSIONS)
    if (ends_with(base, extension)) return format;
  // Extensions were tried first, so "out.a.mtx" is mtx and not konect.
  if (base.substr(0, KONECT_PREFIX.size()) == KONECT_PREFIX) return GraphFormat::konect;
  return GraphFormat::automatic;
}

bool decide_format_of_text(std::string_view start, GraphFormat& format) {
  const std::string_view whole = start;
  const auto decided = [&format](GraphFormat f) {
    format = f;
    return true;
  };
  bool first = true;
  bool first_text = true;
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
    // The line-based formats of other tools show themselves in their first
    // line of text.
    if (first_text && !is_blank(line) && line[0] != '#' && line[0] != '%') {
      first_text = false;
      if (line.substr(0, 5) == "<gexf" || (is_xml_start(line) && whole.find("<gexf") != std::string_view::npos &&
                                           whole.find("<graphml") == std::string_view::npos))
        return decided(GraphFormat::gexf);
      if (is_xml_start(line)) return decided(GraphFormat::graphml);
      if (is_pajek_start(line)) return decided(GraphFormat::pajek);
      if (is_gml_start(line)) return decided(GraphFormat::gml);
      if (is_dot_start(line)) return decided(GraphFormat::dot);
      if (line[0] == '{') return decided(GraphFormat::json);
      if (is_vna_start(line)) return decided(GraphFormat::vna);
    }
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
    // Lines of a table: its layout decides.
    return decided(GraphFormat::csv);
  }
  return false;
}

UnreadFormat unread_format(std::string_view start) {
  std::uint64_t number = 0;
  while (!start.empty()) {
    std::size_t end = start.find('\n');
    if (end == std::string_view::npos) break;
    std::string_view line = without_return(start.substr(0, end));
    start.remove_prefix(end + 1);
    ++number;
    if (is_blank(line) || line[0] == '#' || line[0] == '%' || is_dimacs_comment(line)) continue;
    std::string what = unread_line(line);
    return {what, what.empty() ? 0 : number};
  }
  return {};
}
