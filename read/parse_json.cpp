// Node-link JSON as networkx and d3 write it: "nodes" (objects with an
// "id", or without one, by their place in the list) and "links" or
// "edges" (objects with "source" and "target", node ids or, without ids,
// places). Cytoscape.js's {"elements": {"nodes": [{"data": ...}], ...}}
// and networkx's adjacency form ({"nodes": [...], "adjacency": [[{"id":
// ...}], ...]}) read too. The vertices are named by their "label" or
// "name" when every node has one and no two share it, else by their ids.
// Read by nlohmann's JSON library, the whole text at once.
#include <nlohmann/json.hpp>

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "read/edge_builder.hpp"
#include "read/fields.hpp"
#include "read/parsers.hpp"

namespace {

using Json = nlohmann::json;

// The text of an id: a string as it is, a number as JSON writes it.
std::string id_text(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

const Json* member(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// An element of Cytoscape.js's lists keeps its fields in "data".
const Json& fields_of(const Json& element) {
  const Json* data = member(element, "data");
  return data != nullptr && data->is_object() ? *data : element;
}

}  // namespace

bool parse_json(TextLines& lines, GraphInput& input, ReadFailure& failure) {
  const std::string text = whole_text(lines);
  Json document;
  try {
    document = Json::parse(text);
  } catch (const Json::parse_error& e) {
    std::uint64_t line = 1;
    for (std::size_t i = 0; i < e.byte && i < text.size(); ++i) line += text[i] == '\n';
    failure = {line, std::string("expected well-formed JSON, got an error: ") + e.what()};
    return false;
  }
  const Json* root = &document;
  if (const Json* elements = member(document, "elements")) root = elements;
  const Json* nodes = member(*root, "nodes");
  const Json* links = member(*root, "links");
  if (links == nullptr) links = member(*root, "edges");
  const Json* adjacency = member(*root, "adjacency");
  if (nodes == nullptr || !nodes->is_array() || (links != nullptr && !links->is_array()) ||
      (links == nullptr && (adjacency == nullptr || !adjacency->is_array()))) {
    failure = {1, "expected node-link JSON, an object with a \"nodes\" list and a \"links\" or \"edges\" list, got "
                  "other JSON"};
    return false;
  }
  std::unordered_map<std::string, VertexId> by_id;
  std::vector<std::string> ids, labels;
  bool labelled = true, with_ids = true;
  std::unordered_set<std::string> seen_labels;
  for (const Json& node : *nodes) {
    const Json& f = fields_of(node);
    const Json* id = member(f, "id");
    with_ids = with_ids && id != nullptr;
    const std::string name = id != nullptr ? id_text(*id) : std::to_string(ids.size());
    if (!by_id.emplace(name, static_cast<VertexId>(ids.size())).second) {
      failure = {1, "expected a node id not used before, got \"" + name.substr(0, QUOTED_LINE_BYTES) + "\" again"};
      return false;
    }
    ids.push_back(name);
    const Json* label = member(f, "label");
    if (label == nullptr) label = member(f, "name");
    labels.push_back(label != nullptr ? id_text(*label) : "");
    labelled = labelled && label != nullptr && seen_labels.insert(labels.back()).second;
  }
  const auto vertex = [&](const Json* end, VertexId& v) {
    if (end == nullptr) return false;
    auto found = by_id.find(id_text(*end));
    if (found != by_id.end()) return v = found->second, true;
    if (!with_ids && end->is_number_unsigned() && end->get<std::uint64_t>() < ids.size())
      return v = static_cast<VertexId>(end->get<std::uint64_t>()), true;
    return false;
  };
  EdgeBuilder builder(lines.watch());
  const auto bad_end = [&failure](const Json& link) {
    failure = {1, "expected a link whose \"source\" and \"target\" are nodes, got " +
                      link.dump().substr(0, QUOTED_LINE_BYTES)};
    return false;
  };
  if (links != nullptr) {
    for (const Json& link : *links) {
      const Json& f = fields_of(link);
      VertexId u = 0, v = 0;
      if (!vertex(member(f, "source"), u) || !vertex(member(f, "target"), v)) return bad_end(link);
      builder.add(u, v);
    }
  } else {
    for (std::size_t u = 0; u < adjacency->size() && u < ids.size(); ++u)
      for (const Json& neighbour : (*adjacency)[u]) {
        VertexId v = 0;
        if (!vertex(member(neighbour, "id"), v)) return bad_end(neighbour);
        builder.add(static_cast<VertexId>(u), v);
      }
  }
  input.graph = build_graph(static_cast<VertexId>(ids.size()), builder);
  input.names = labelled ? std::move(labels) : std::move(ids);
  return true;
}
