// Pajek .net: "*Vertices N" declares the vertices 1..N (isolated ones
// too), each maybe on a line "i \"label\" x y ..."; then "*Edges" and
// "*Arcs" sections of lines "u v [weight ...]", and "*Edgeslist" and
// "*Arcslist" of lines "u v w ..." (u joined to each of the others). Arcs
// are read as edges. The vertices are named by their labels when every
// one has a label and no two share it, else by their numbers. '%' lines
// are comments; "*Network" lines and the sections of other kinds
// ("*Partition", "*Vector", ...) are passed over; "*Matrix" is refused.
#include <string>
#include <unordered_set>
#include <vector>

#include "read/edge_builder.hpp"
#include "read/fields.hpp"
#include "read/parsers.hpp"

namespace {

// Most vertices a Pajek network may declare: ids must fit a VertexId.
constexpr std::uint64_t MOST_PAJEK_VERTICES = (std::uint64_t{1} << 32) - 2;

// Bytes held for each declared vertex, edges or not: its label, its name,
// its place in the graph.
constexpr std::size_t BYTES_PER_PAJEK_VERTEX = 96;

enum class Section { none, vertices, pairs, lists, other };

// `text` in lower case, for the section keywords.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool fail(ReadFailure& failure, const TextLines& lines, const std::string& what, std::string_view line) {
  failure = {lines.line_number(), expected_got(what, line)};
  return false;
}

// The label after the vertex number at `at`: a "quoted" text or one field.
std::string_view label_of(std::string_view text, std::size_t at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  if (at < text.size() && text[at] == '"') {
    const std::size_t close = text.find('"', at + 1);
    if (close != std::string_view::npos) return text.substr(at + 1, close - at - 1);
    return text.substr(at + 1);
  }
  return next_field(text, at, true);
}

}  // namespace

bool parse_pajek(TextLines& lines, GraphInput& input, ReadFailure& failure) {
  Section section = Section::none;
  std::uint64_t n = 0;
  bool declared = false;
  std::vector<std::string> label;
  std::vector<char> labelled;
  EdgeBuilder builder(lines.watch());
  std::string range;
  std::string_view line;
  const auto vertex = [&](std::string_view field, VertexId& v) {
    std::uint64_t value = 0;
    if (!parse_count(field, n, value) || value == 0) return false;
    v = static_cast<VertexId>(value - 1);
    return true;
  };
  while (lines.next(line)) {
    const std::string_view text = without_return(line);
    if (is_blank(text) || text[0] == '%') continue;
    std::size_t at = 0;
    if (text[0] == '*') {
      const std::string keyword = lower(next_field(text, at, true));
      if (keyword == "*vertices" && section == Section::other) {
        // A *Partition or *Vector gives its own length so.
      } else if (keyword == "*vertices") {
        if (declared) return fail(failure, lines, "one \"*Vertices N\" line", line);
        if (!parse_count(next_field(text, at, true), MOST_PAJEK_VERTICES, n))
          return fail(failure, lines, "\"*Vertices N\" with N a vertex count", line);
        declared = true;
        check_watch(lines.watch(), n * BYTES_PER_PAJEK_VERTEX);
        label.assign(n, std::string());
        labelled.assign(n, 0);
        range = "vertex numbers from 1 to " + std::to_string(n);
        section = Section::vertices;
      } else if (keyword == "*edges" || keyword == "*arcs" || keyword == "*edgeslist" || keyword == "*arcslist") {
        if (!declared) return fail(failure, lines, "\"*Vertices N\" before the edges", line);
        section = keyword == "*edges" || keyword == "*arcs" ? Section::pairs : Section::lists;
      } else if (keyword == "*matrix") {
        return fail(failure, lines, "\"*Edges\" or \"*Arcs\" (a \"*Matrix\" section is not read)", line);
      } else {
        section = keyword == "*network" ? section : Section::other;
      }
      continue;
    }
    VertexId u = 0, v = 0;
    switch (section) {
      case Section::none:
        return fail(failure, lines, "\"*Vertices N\" first", line);
      case Section::other:
        break;
      case Section::vertices: {
        if (!vertex(next_field(text, at, true), u)) return fail(failure, lines, "a vertex line with " + range, line);
        label[u] = std::string(label_of(text, at));
        labelled[u] = !label[u].empty();
        break;
      }
      case Section::pairs:
        if (!vertex(next_field(text, at, true), u) || !vertex(next_field(text, at, true), v))
          return fail(failure, lines, "an edge \"U V\" with " + range, line);
        builder.add(u, v);
        break;
      case Section::lists: {
        if (!vertex(next_field(text, at, true), u))
          return fail(failure, lines, "a list \"U V W ...\" with " + range, line);
        for (std::string_view field = next_field(text, at, true); !field.empty(); field = next_field(text, at, true)) {
          if (!vertex(field, v)) return fail(failure, lines, "a list \"U V W ...\" with " + range, line);
          builder.add(u, v);
        }
        break;
      }
    }
  }
  if (!declared) {
    failure = {lines.line_number() + 1, "expected \"*Vertices N\", got the end of the input"};
    return false;
  }
  input.graph = build_graph(static_cast<VertexId>(n), builder);
  bool by_label = true;
  {
    std::unordered_set<std::string_view> seen;
    for (std::uint64_t i = 0; i < n && by_label; ++i) by_label = labelled[i] && seen.insert(label[i]).second;
  }
  if (by_label) {
    input.names = std::move(label);
  } else {
    input.names = numbered_names(n, lines.watch());
  }
  return true;
}
