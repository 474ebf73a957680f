// GraphML and GEXF, read by expat: every <node id="..."> is a vertex
// (isolated ones too), every <edge source="..." target="..."> an edge;
// "edgedefault" and the other data are passed over, so a directed graph is
// read undirected. The root element must be <graphml> (or <gexf>). Graphs
// nested in a node add their nodes and edges to the one graph; of several
// graphs side by side, the first is read (as networkx and igraph do) and
// a note says so. The vertices are named by their labels when every node
// has one and no two share it, else by their ids: in GraphML the <data>
// of a node key named "label" or "name" (igraph writes "name") or yEd's
// <y:NodeLabel>, in GEXF the "label" attribute. Lines may be of any length.
#include <expat.h>

#include <exception>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>

#include "read/edge_builder.hpp"
#include "read/fields.hpp"
#include "read/name_table.hpp"
#include "read/parsers.hpp"

namespace {

struct GraphmlState {
  XML_Parser parser;
  bool gexf;
  NameTable table;
  EdgeBuilder builder;
  bool root_seen = false;
  std::exception_ptr thrown;   // what a handler threw: passed on once expat returns
  std::string error;           // set when a handler stopped the parser
  std::uint64_t error_line = 0;
  int open_graphs = 0;         // <graph> elements open
  bool first_graph_closed = false;
  int skipped_depth = 0;       // elements open inside a graph passed over, 0 when none
  std::uint64_t skipped_line = 0;  // the line of the first graph passed over
  std::set<std::string> label_keys;  // GraphML keys of node labels
  VertexId node = NameTable::NO_NAME;  // the node open
  int label_depth = 0;         // elements open inside a label's <data>, 0 when none
  std::string text;            // the label's text so far
  std::vector<std::string> labels;   // by vertex id
  std::vector<char> labelled;

  GraphmlState(XML_Parser p, bool is_gexf, const ReadWatch* watch)
      : parser(p), gexf(is_gexf), table(watch), builder(watch) {}
};

// The element's name without a namespace prefix.
std::string_view local_name(const XML_Char* name) {
  std::string_view text(name);
  const std::size_t colon = text.find(':');
  return colon == std::string_view::npos ? text : text.substr(colon + 1);
}

const XML_Char* attribute(const XML_Char** attributes, std::string_view wanted) {
  for (std::size_t i = 0; attributes[i] != nullptr; i += 2)
    if (local_name(attributes[i]) == wanted) return attributes[i + 1];
  return nullptr;
}

void stop(GraphmlState& state, std::string message) {
  state.error = std::move(message);
  state.error_line = XML_GetCurrentLineNumber(state.parser);
  XML_StopParser(state.parser, XML_FALSE);
}

VertexId vertex_of(GraphmlState& state, const XML_Char* id) {
  const VertexId v = state.table.id_of(id);
  if (v >= state.labels.size()) {
    state.labels.resize(v + 1);
    state.labelled.resize(v + 1, 0);
  }
  return v;
}

void set_label(GraphmlState& state, VertexId v, std::string label) {
  state.labels[v] = std::move(label);
  state.labelled[v] = 1;
}

void start_element(GraphmlState& state, const XML_Char* name, const XML_Char** attributes) {
  const std::string_view element = local_name(name);
  const char* root = state.gexf ? "gexf" : "graphml";
  if (!state.root_seen) {
    state.root_seen = true;
    if (element != root)
      return stop(state, std::string("expected the root element <") + root + ">, got <" +
                             std::string(name).substr(0, QUOTED_LINE_BYTES) + ">");
    return;
  }
  if (state.skipped_depth > 0) {
    ++state.skipped_depth;
    return;
  }
  if (state.label_depth > 0) {
    ++state.label_depth;
    return;
  }
  if (element == "graph") {
    if (state.open_graphs == 0 && state.first_graph_closed) {
      state.skipped_depth = 1;
      if (state.skipped_line == 0) state.skipped_line = XML_GetCurrentLineNumber(state.parser);
      return;
    }
    ++state.open_graphs;
  } else if (element == "key" && !state.gexf) {
    const XML_Char* id = attribute(attributes, "id");
    const XML_Char* for_what = attribute(attributes, "for");
    const XML_Char* named = attribute(attributes, "attr.name");
    const std::string_view kind = for_what != nullptr ? for_what : "all";
    if (id != nullptr && named != nullptr && (kind == "node" || kind == "all") &&
        (std::string_view(named) == "label" || std::string_view(named) == "name"))
      state.label_keys.insert(id);
  } else if (element == "node") {
    const XML_Char* id = attribute(attributes, "id");
    if (id == nullptr) return stop(state, "expected an \"id\" attribute in <node>, got none");
    state.node = vertex_of(state, id);
    if (state.gexf)
      if (const XML_Char* label = attribute(attributes, "label")) set_label(state, state.node, label);
  } else if (element == "edge") {
    const XML_Char* source = attribute(attributes, "source");
    const XML_Char* target = attribute(attributes, "target");
    if (source == nullptr || target == nullptr)
      return stop(state, std::string("expected \"source\" and \"target\" attributes in <edge>, got no ") +
                             (source == nullptr ? "source" : "target"));
    const VertexId u = vertex_of(state, source);
    state.builder.add(u, vertex_of(state, target));
  } else if (element == "hyperedge") {
    return stop(state, "expected <node> and <edge> elements, got a <hyperedge> (hypergraphs are not read)");
  } else if (state.node != NameTable::NO_NAME && !state.gexf) {
    const XML_Char* key = attribute(attributes, "key");
    if ((element == "data" && key != nullptr && state.label_keys.count(key)) || element == "NodeLabel") {
      state.label_depth = 1;
      state.text.clear();
    }
  }
}

void end_element(GraphmlState& state, const XML_Char* name) {
  if (state.skipped_depth > 0) {
    --state.skipped_depth;
    return;
  }
  if (state.label_depth > 0) {
    if (--state.label_depth == 0 && !state.labelled[state.node]) set_label(state, state.node, state.text);
    return;
  }
  const std::string_view element = local_name(name);
  if (element == "graph" && state.open_graphs > 0 && --state.open_graphs == 0) state.first_graph_closed = true;
  if (element == "node") state.node = NameTable::NO_NAME;
}

// No exception may pass through expat's C frames: one thrown by the
// reader (the watch, the memory) stops the parser and is thrown again
// once XML_Parse returns.
template <typename Handle>
void guarded(GraphmlState& state, Handle handle) {
  try {
    handle();
  } catch (...) {
    state.thrown = std::current_exception();
    XML_StopParser(state.parser, XML_FALSE);
  }
}

void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto& state = *static_cast<GraphmlState*>(data);
  guarded(state, [&] { start_element(state, name, attributes); });
}

void XMLCALL on_end(void* data, const XML_Char* name) {
  auto& state = *static_cast<GraphmlState*>(data);
  guarded(state, [&] { end_element(state, name); });
}

void XMLCALL on_text(void* data, const XML_Char* text, int size) {
  auto& state = *static_cast<GraphmlState*>(data);
  if (state.label_depth > 0) guarded(state, [&] { state.text.append(text, static_cast<std::size_t>(size)); });
}

struct ParserFree {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

}  // namespace

bool parse_graphml(TextLines& lines, GraphFormat format, GraphInput& input, ReadFailure& failure) {
  std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
  if (!parser) throw std::bad_alloc();
  GraphmlState state(parser.get(), format == GraphFormat::gexf, lines.watch());
  XML_SetUserData(parser.get(), &state);
  XML_SetElementHandler(parser.get(), on_start, on_end);
  XML_SetCharacterDataHandler(parser.get(), on_text);
  // Fed in blocks, not lines: XML may put a whole graph on one line.
  for (bool more = true; more;) {
    const std::string_view block = lines.peek(TEXT_BLOCK_BYTES);
    more = !block.empty();
    const XML_Status status =
        XML_Parse(parser.get(), block.data(), static_cast<int>(block.size()), more ? XML_FALSE : XML_TRUE);
    lines.skip(block.size());
    if (status == XML_STATUS_ERROR) {
      if (state.thrown) std::rethrow_exception(state.thrown);
      if (!state.error.empty()) {
        failure = {state.error_line, state.error};
      } else {
        const XML_Error code = XML_GetErrorCode(parser.get());
        if (code == XML_ERROR_NO_MEMORY) throw std::bad_alloc();
        failure = {XML_GetCurrentLineNumber(parser.get()),
                   std::string("expected well-formed XML, got an error: ") + XML_ErrorString(code)};
      }
      return false;
    }
  }
  if (!state.root_seen) {
    failure = {XML_GetCurrentLineNumber(parser.get()), std::string("expected the root element <") +
                                                           (state.gexf ? "gexf" : "graphml") +
                                                           ">, got the end of the input"};
    return false;
  }
  const VertexId n = state.table.size();
  input.graph = build_graph(n, state.builder);
  input.names = state.table.take_names();
  state.labels.resize(n);
  state.labelled.resize(n, 0);
  bool by_label = n > 0;
  std::unordered_set<std::string_view> seen;
  for (VertexId v = 0; v < n && by_label; ++v) by_label = state.labelled[v] && seen.insert(state.labels[v]).second;
  if (by_label) input.names = std::move(state.labels);
  if (state.skipped_line != 0)
    input.notes.push_back("the first graph read; the graphs from line " + std::to_string(state.skipped_line) +
                          " on passed over");
  return true;
}
