// DOT, read by Graphviz's own cgraph library: the nodes and edges of the
// first graph of the file, subgraphs and edge chains ("a -- b -- c", "a --
// {b c}") as Graphviz reads them, a digraph read undirected. The vertices
// are named by their "label" attributes when every node has one of its
// own and no two share it, else by their node names.
#include <graphviz/cgraph.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "read/edge_builder.hpp"
#include "read/parsers.hpp"

namespace {

// cgraph reports errors through one process-wide function.
std::string dot_error;

// cgraph hands a message over in pieces ("Error", ": ", the text).
int keep_error(char* message) {
  dot_error += message;
  return 0;
}

struct GraphClose {
  void operator()(Agraph_t* graph) const { agclose(graph); }
};

// The first message, without its "Error: " and line end.
std::string trimmed(std::string text) {
  if (text.rfind("Error: ", 0) == 0) text.erase(0, 7);
  text = text.substr(0, text.find('\n'));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

bool parse_dot(TextLines& lines, GraphInput& input, ReadFailure& failure) {
  const std::string text = whole_text(lines);
  dot_error.clear();
  agseterr(AGERR);
  agreadline(1);  // cgraph counts lines on from its last reading else
  agseterrf(keep_error);
  std::unique_ptr<Agraph_t, GraphClose> graph(agmemread(text.c_str()));
  agseterrf(nullptr);
  agseterr(AGWARN);
  if (!graph || !dot_error.empty()) {
    const std::string message = dot_error.empty() ? std::string("no graph") : trimmed(dot_error);
    const std::size_t at = message.find("in line ");
    failure = {at == std::string::npos ? 1 : std::strtoull(message.c_str() + at + 8, nullptr, 10),
               "expected a DOT graph, got an error: " + message};
    return false;
  }
  std::unordered_map<Agnode_t*, VertexId> id;
  std::vector<std::string> names, labels;
  std::unordered_set<std::string> seen;
  bool labelled = true;
  for (Agnode_t* node = agfstnode(graph.get()); node != nullptr; node = agnxtnode(graph.get(), node)) {
    id.emplace(node, static_cast<VertexId>(names.size()));
    names.emplace_back(agnameof(node));
    const char* label = agget(node, const_cast<char*>("label"));
    labels.emplace_back(label != nullptr ? label : "");
    labelled = labelled && label != nullptr && *label != '\0' && labels.back() != "\\N" && seen.insert(labels.back()).second;
  }
  EdgeBuilder builder(lines.watch());
  for (Agnode_t* node = agfstnode(graph.get()); node != nullptr; node = agnxtnode(graph.get(), node))
    for (Agedge_t* edge = agfstout(graph.get(), node); edge != nullptr; edge = agnxtout(graph.get(), edge))
      builder.add(id.at(agtail(edge)), id.at(aghead(edge)));
  input.graph = build_graph(static_cast<VertexId>(names.size()), builder);
  input.names = labelled ? std::move(labels) : std::move(names);
  return true;
}
