// GraphML, read by expat: every <node id="..."> is a vertex (isolated ones
// too) named by its id, every <edge source="..." target="..."> an edge;
// "edgedefault" and the data elements are passed over, so a directed
// graph is read undirected. The root element must be <graphml>; nested
// graphs add their nodes and edges to the one graph. Lines may be of any
// length.
#include <expat.h>

#include <exception>
#include <memory>
#include <string>

#include "read/edge_builder.hpp"
#include "read/fields.hpp"
#include "read/name_table.hpp"
#include "read/parsers.hpp"

namespace {

struct GraphmlState {
  XML_Parser parser;
  NameTable table;
  EdgeBuilder builder;
  bool root_seen = false;
  std::exception_ptr thrown;   // what a handler threw: passed on once expat returns
  std::string error;           // set when a handler stopped the parser
  std::uint64_t error_line = 0;

  GraphmlState(XML_Parser p, const ReadWatch* watch) : parser(p), table(watch), builder(watch) {}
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

void start_element(GraphmlState& state, const XML_Char* name, const XML_Char** attributes) {
  const std::string_view element = local_name(name);
  if (!state.root_seen) {
    state.root_seen = true;
    if (element != "graphml")
      return stop(state, "expected the root element <graphml>, got <" + std::string(name).substr(0, QUOTED_LINE_BYTES) +
                             ">");
    return;
  }
  if (element == "node") {
    const XML_Char* id = attribute(attributes, "id");
    if (id == nullptr) return stop(state, "expected an \"id\" attribute in <node>, got none");
    state.table.id_of(id);
  } else if (element == "edge") {
    const XML_Char* source = attribute(attributes, "source");
    const XML_Char* target = attribute(attributes, "target");
    if (source == nullptr || target == nullptr)
      return stop(state, std::string("expected \"source\" and \"target\" attributes in <edge>, got no ") +
                             (source == nullptr ? "source" : "target"));
    const VertexId u = state.table.id_of(source);
    state.builder.add(u, state.table.id_of(target));
  } else if (element == "hyperedge") {
    return stop(state, "expected <node> and <edge> elements, got a <hyperedge> (hypergraphs are not read)");
  }
}

// No exception may pass through expat's C frames: one thrown by the
// reader (the watch, the memory) stops the parser and is thrown again
// once XML_Parse returns.
void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto& state = *static_cast<GraphmlState*>(data);
  try {
    start_element(state, name, attributes);
  } catch (...) {
    state.thrown = std::current_exception();
    XML_StopParser(state.parser, XML_FALSE);
  }
}

void XMLCALL on_end(void*, const XML_Char*) {}

struct ParserFree {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

}  // namespace

bool parse_graphml(TextLines& lines, GraphInput& input, ReadFailure& failure) {
  std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
  if (!parser) throw std::bad_alloc();
  GraphmlState state(parser.get(), lines.watch());
  XML_SetUserData(parser.get(), &state);
  XML_SetElementHandler(parser.get(), on_start, on_end);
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
    failure = {XML_GetCurrentLineNumber(parser.get()), "expected the root element <graphml>, got the end of the input"};
    return false;
  }
  input.graph = build_graph(state.table.size(), state.builder);
  input.names = state.table.take_names();
  return true;
}
