// NetDraw VNA (UCINET's): a "*node data" section, a header line naming
// its columns then one line per vertex (its id first), and a "*tie data"
// section, a header line ("from to strength ...") then one line per tie.
// Fields are separated by spaces, maybe in double quotes. "*node
// properties" and "*tie properties" sections are passed over. Vertices are
// named by their ids; isolated ones too.
#include <string>

#include "read/edge_builder.hpp"
#include "read/fields.hpp"
#include "read/name_table.hpp"
#include "read/parsers.hpp"
#include "read/records.hpp"

namespace {

enum class VnaSection { none, nodes, ties, other };

std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

bool parse_vna(TextLines& lines, GraphInput& input, ReadFailure& failure) {
  NameTable table(lines.watch());
  EdgeBuilder builder(lines.watch());
  RecordReader reader(lines, SPACE_SEPARATOR);
  VnaSection section = VnaSection::none;
  bool header = false;  // the next record is the section's header
  Record record;
  try {
    while (reader.next(record)) {
      const auto& f = record.fields;
      if (!f[0].empty() && f[0][0] == '*') {
        const std::string word = lower(f[0]) + (f.size() > 1 ? " " + lower(f[1]) : "");
        section = word == "*node data" ? VnaSection::nodes : word == "*tie data" ? VnaSection::ties : VnaSection::other;
        header = section != VnaSection::other;
        continue;
      }
      if (header) {
        header = false;
        continue;
      }
      if (section == VnaSection::none) {
        failure = {record.line, expected_got("\"*node data\" or \"*tie data\" first", record.text)};
        return false;
      }
      if (section == VnaSection::nodes) table.id_of(f[0]);
      if (section != VnaSection::ties) continue;
      if (f.size() < 2) {
        failure = {record.line, expected_got("a tie \"from to ...\"", record.text)};
        return false;
      }
      const VertexId u = table.id_of(f[0]);
      builder.add(u, table.id_of(f[1]));
    }
  } catch (const BadQuoting& bad) {
    failure = {bad.line, expected_got("fields separated by spaces, a quoted one closed on its line", bad.text)};
    return false;
  }
  input.graph = build_graph(table.size(), builder);
  input.names = table.take_names();
  return true;
}
