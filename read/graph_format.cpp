/*
 * Translates between formats and their command-line names through one table, searched from the top
 * in both directions. The listing of names walks the same table, so its row order is the order
 * users see.
 */
#include "read/graph_format.hpp"

#include <utility>

namespace {

// A new format needs a row here, or it can be neither chosen by name nor printed; "auto" must stay
// the first row.
constexpr std::pair<GraphFormat, const char*> FORMAT_NAMES[] = {
    {GraphFormat::automatic, "auto"}, {GraphFormat::edges, "edges"},   {GraphFormat::snap, "snap"},
    {GraphFormat::konect, "konect"},  {GraphFormat::mtx, "mtx"},       {GraphFormat::metis, "metis"},
    {GraphFormat::dimacs, "dimacs"},  {GraphFormat::pace, "pace"},    {GraphFormat::gml, "gml"},
    {GraphFormat::graphml, "graphml"}, {GraphFormat::pajek, "pajek"}, {GraphFormat::csv, "csv"},
    {GraphFormat::matrix, "matrix"},  {GraphFormat::adjlist, "adjlist"}, {GraphFormat::multiline, "multiline-adjlist"},
    {GraphFormat::lgl, "lgl"},
    {GraphFormat::sif, "sif"},        {GraphFormat::gexf, "gexf"},    {GraphFormat::json, "json"},
    {GraphFormat::dot, "dot"},        {GraphFormat::vna, "vna"},
};

}  // namespace

bool parse_graph_format(std::string_view text, GraphFormat& format) {
  for (const auto& [known, name] : FORMAT_NAMES)
    if (text == name) {
      format = known;
      return true;
    }
  // `format` keeps its old value when the name is unknown.
  return false;
}

std::vector<std::string> graph_format_names() {
  std::vector<std::string> names;
  for (const auto& entry : FORMAT_NAMES) names.emplace_back(entry.second);
  return names;
}

const char* graph_format_name(GraphFormat format) {
  for (const auto& [known, name] : FORMAT_NAMES)
    if (known == format) return name;
  // Reached only for a value without a row in the table.
  return "";
}

bool is_numbered(GraphFormat format) {
  return format == GraphFormat::mtx || format == GraphFormat::metis || format == GraphFormat::dimacs ||
         format == GraphFormat::pace;
}
