/*
 * Turns graph text into the checker's own graph along one of two paths. Plain text that resolves
 * to the edge list goes to parse_edge_list. Everything else, gzip data included, goes through
 * read_graph, whose result is then rebuilt as names, ids, neighbour lists and edges indexed by
 * vertex id.
 */
#include "tools/check/graph_formats.hpp"

#include <sstream>

#include "read/detect_format.hpp"
#include "read/read_graph.hpp"
#include "tools/check/input_file.hpp"

namespace {

// The two bytes every gzip member starts with.
constexpr std::string_view kGzipMagic = "\x1f\x8b";

// The resolved format of a plain text, as the reader would choose it.
GraphFormat plain_format(const std::string& text, GraphFormat format, const std::string& source) {
  return format_to_read(text, format, source);
}

}  // namespace

FormatGraph read_any_format(const std::string& text, const std::string& format_name, const std::string& source) {
  GraphFormat format = GraphFormat::automatic;
  if (!parse_graph_format(format_name, format)) throw InputError("unknown format " + format_name);
  FormatGraph result;
  const bool compressed = text.rfind(kGzipMagic, 0) == 0;
  // Compressed bytes have no readable lines to judge the format by, so gzip data skips this test
  // and reaches read_graph even when it holds an edge list.
  if (!compressed && plain_format(text, format, source) == GraphFormat::edges) {
    result.graph = parse_edge_list(text, source);
    result.costs.assign(result.graph.names.size(), 1);
    return result;
  }
  std::istringstream in(text);
  GraphInput input;
  ReadFailure failure;
  if (!read_graph(in, format, source, input, failure)) {
    if (!failure.parse_error) throw InputError(source + ": " + failure.message);
    throw InputError(source + ":" + std::to_string(failure.line) + ": " + failure.message);
  }
  EdgeGraph& g = result.graph;
  g.names = std::move(input.names);
  g.adjacent.resize(g.names.size());
  for (std::size_t v = 0; v < g.names.size(); ++v) {
    g.ids.emplace(g.names[v], static_cast<int>(v));
    for (VertexId u : input.graph.neighbours(static_cast<VertexId>(v))) {
      g.adjacent[v].push_back(static_cast<int>(u));
      // An edge listed at both ends is stored once: 2-5 is added at v = 2 and passed over at v =
      // 5.
      if (u > v) g.edges.emplace_back(static_cast<int>(v), static_cast<int>(u));
    }
  }
  result.costs = std::move(input.graph.weight);
  result.weighted = input.weighted;
  return result;
}
