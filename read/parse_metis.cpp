// The METIS graph format: a header "n m [fmt [ncon]]", then one line per
// vertex listing its neighbours (1-based), '%' comment lines anywhere. The
// three digits of fmt say whether each line starts with a vertex size, then
// ncon vertex weights, and whether each neighbour is followed by an edge
// weight. The first vertex weight is the vertex's cost; sizes and edge
// weights are read past. The header's edge count is not checked, but the
// adjacency must be symmetric: a vertex u listing v where v does not list
// u is refused, naming the pair of the lowest such u (and v).
#include <algorithm>
#include <string>

#include "read/edge_builder.hpp"
#include "read/fields.hpp"
#include "read/parsers.hpp"

namespace {

// Most vertices a METIS graph may declare: ids must fit a VertexId.
constexpr std::uint64_t MOST_METIS_VERTICES = (std::uint64_t{1} << 32) - 2;

// Largest number taken in a count or weight field.
constexpr std::uint64_t LARGEST_METIS_NUMBER = std::uint64_t{1} << 62;

// Most vertex weights a line may hold.
constexpr std::uint64_t MOST_CONSTRAINTS = 1024;

// Longest text of a neighbour with its edge weight, and of a vertex
// weight, separators included: what a vertex line may hold besides
// MOST_LINE_BYTES.
constexpr std::size_t METIS_BYTES_PER_NEIGHBOUR = 32;
constexpr std::size_t METIS_BYTES_PER_WEIGHT = 24;

struct MetisLayout {
  std::uint64_t n = 0;
  bool sizes = false;          // a vertex size leads each line
  std::uint64_t weights = 0;   // vertex weights after it
  bool edge_weights = false;   // an edge weight follows each neighbour
};

const char* const HEADER = "the header \"VERTICES EDGES [FMT [NCON]]\"";

bool fail(ReadFailure& failure, std::uint64_t line_number, const std::string& what, std::string_view line) {
  failure = {line_number, expected_got(what, line)};
  return false;
}

// Reads the header's fields into `layout`; false when they are not one.
bool read_header(std::string_view text, MetisLayout& layout) {
  std::size_t at = 0;
  std::uint64_t m = 0;
  if (!parse_count(next_field(text, at, true), MOST_METIS_VERTICES, layout.n) ||
      !parse_count(next_field(text, at, true), LARGEST_METIS_NUMBER, m))
    return false;
  std::string_view fmt = next_field(text, at, true);
  std::string_view ncon = next_field(text, at, true);
  if (!next_field(text, at, true).empty() || fmt.size() > 3) return false;
  for (char c : fmt)
    if (c != '0' && c != '1') return false;
  const std::string digits = std::string(3 - fmt.size(), '0') + std::string(fmt);
  layout.sizes = digits[0] == '1';
  layout.weights = digits[1] == '1' ? 1 : 0;
  layout.edge_weights = digits[2] == '1';
  if (!ncon.empty() && (!parse_count(ncon, MOST_CONSTRAINTS, layout.weights) || digits[1] != '1')) return false;
  return true;
}

// The first pair (u, v), by u and then v, of `listed` (sorted here), u
// listing v, whose reverse is not listed; false when every pair has its
// reverse. Sorted in place: a copy would double the memory of a large graph.
bool first_one_way(std::vector<std::pair<VertexId, VertexId>>& listed, std::pair<VertexId, VertexId>& pair) {
  std::sort(listed.begin(), listed.end());
  for (const auto& [u, v] : listed)
    if (!std::binary_search(listed.begin(), listed.end(), std::pair{v, u})) {
      pair = {u, v};
      return true;
    }
  return false;
}

}  // namespace

bool parse_metis(TextLines& lines, GraphInput& input, ReadFailure& failure) {
  std::string_view line;
  bool more = false;
  while ((more = lines.next(line)) && ((!line.empty() && line[0] == '%') || is_blank(line))) {
  }
  if (!more) {
    failure = {lines.line_number() + 1, std::string("expected ") + HEADER + ", got the end of the input"};
    return false;
  }
  MetisLayout layout;
  if (!read_header(without_return(line), layout)) return fail(failure, lines.line_number(), HEADER, line);

  const std::string neighbours = "neighbour numbers from 1 to " + std::to_string(layout.n);
  // A vertex line may list every vertex, each with an edge weight.
  lines.set_line_limit(MOST_LINE_BYTES + METIS_BYTES_PER_NEIGHBOUR * layout.n +
                       METIS_BYTES_PER_WEIGHT * layout.weights);
  EdgeBuilder builder(lines.watch());
  // Grown line by line: the memory follows the lines read, not the header.
  std::vector<std::int64_t> weight;
  // Each neighbour as listed, and the line of each vertex, to find a pair
  // listed one way only.
  std::vector<std::pair<VertexId, VertexId>> listed;
  std::vector<std::uint64_t> line_of;
  std::uint64_t v = 0;
  while (lines.next(line)) {
    if (!line.empty() && line[0] == '%') continue;
    std::string_view text = without_return(line);
    if (v == layout.n) {
      if (is_blank(line)) continue;
      return fail(failure, lines.line_number(), "no more than " + std::to_string(layout.n) + " vertex lines", line);
    }
    std::size_t at = 0;
    std::uint64_t value = 0;
    if (layout.sizes && !parse_count(next_field(text, at, true), LARGEST_METIS_NUMBER, value))
      return fail(failure, lines.line_number(), "a vertex size first", line);
    for (std::uint64_t k = 0; k < layout.weights; ++k) {
      const std::uint64_t most = k == 0 ? static_cast<std::uint64_t>(MOST_COST) : LARGEST_METIS_NUMBER;
      if (!parse_count(next_field(text, at, true), most, value) || (k == 0 && value == 0))
        return fail(failure, lines.line_number(),
                    k == 0 ? "a vertex weight from 1 to " + std::to_string(MOST_COST) + " first"
                           : std::string("vertex weights first"),
                    line);
      if (k == 0) weight.push_back(static_cast<std::int64_t>(value));
    }
    for (std::string_view field = next_field(text, at, true); !field.empty(); field = next_field(text, at, true)) {
      if (!parse_count(field, layout.n, value) || value == 0)
        return fail(failure, lines.line_number(), neighbours, line);
      builder.add(static_cast<VertexId>(v), static_cast<VertexId>(value - 1));
      if (listed.size() == listed.capacity()) check_watch(lines.watch(), 2 * listed.capacity() * sizeof listed[0]);
      listed.emplace_back(static_cast<VertexId>(v), static_cast<VertexId>(value - 1));
      if (layout.edge_weights && !parse_count(next_field(text, at, true), LARGEST_METIS_NUMBER, value))
        return fail(failure, lines.line_number(), "an edge weight after each neighbour", line);
    }
    if (line_of.size() == line_of.capacity()) check_watch(lines.watch(), 2 * line_of.capacity() * sizeof line_of[0]);
    line_of.push_back(lines.line_number());
    ++v;
  }
  if (v < layout.n) {
    failure = {lines.line_number() + 1, "expected " + std::to_string(layout.n) + " vertex lines, got " +
                                            std::to_string(v) + " and the end of the input"};
    return false;
  }
  if (std::pair<VertexId, VertexId> one_way; first_one_way(listed, one_way)) {
    const std::string u = std::to_string(one_way.first + 1), w = std::to_string(one_way.second + 1);
    failure = {line_of[one_way.first], "expected a symmetric adjacency, got vertex " + u + " listing " + w +
                                           " where vertex " + w + " does not list " + u};
    return false;
  }
  input.graph = build_graph(static_cast<VertexId>(layout.n), builder);
  input.names = numbered_names(layout.n, lines.watch());
  if (layout.weights > 0) {
    input.graph.weight = std::move(weight);
    input.weighted = true;
  }
  return true;
}
