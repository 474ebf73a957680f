// Delimited tables by their decided layout: a list of edges in two of its
// columns, an adjacency matrix, an adjacency list, Cytoscape SIF.
#include <string>
#include <unordered_set>

#include "read/edge_builder.hpp"
#include "read/fields.hpp"
#include "read/name_table.hpp"
#include "read/parsers.hpp"

namespace {

std::string separator_words(char separator) {
  switch (separator) {
    case ',': return "commas";
    case ';': return "semicolons";
    case '\t': return "tabs";
    case '|': return "bars";
    default: return "spaces";
  }
}

// Returns false so that a reader can set the failure and leave in one statement. The line given is
// the one the record starts on.
bool fail(ReadFailure& failure, const Record& record, const std::string& what) {
  failure = {record.line, expected_got(what, record.text)};
  return false;
}

bool read_edges(RecordReader& reader, const TableLayout& layout, NameTable& table, EdgeBuilder& builder,
                ReadFailure& failure) {
  const std::string what = std::to_string(layout.fields) + " fields separated by " + separator_words(layout.separator);
  Record record;
  bool first = true;
  while (reader.next(record)) {
    // The header is the first record, not the first line: the reader has already passed comments
    // and blanks. Its field count is not checked.
    if (first && layout.header) {
      first = false;
      continue;
    }
    first = false;
    // With a layout of 3 fields, a record of 2 stops here, before the columns are looked up in it.
    if (record.fields.size() != layout.fields)
      return fail(failure, record, what + " as on the lines before (not " + std::to_string(record.fields.size()) + ")");
    const std::string& a = record.fields[layout.source];
    const std::string& b = record.fields[layout.target];
    if (a.empty() || b.empty()) return fail(failure, record, what + ", the ends not empty");
    // The source gets its id in its own statement: C++ leaves the order of arguments open, and the
    // order of id_of calls decides the ids.
    const VertexId u = table.id_of(a);
    builder.add(u, table.id_of(b));
  }
  return true;
}

bool read_matrix(RecordReader& reader, const TableLayout& layout, NameTable& table, EdgeBuilder& builder,
                 ReadFailure& failure) {
  const std::size_t n = layout.fields - (layout.row_names ? 1 : 0);
  const std::string what = "a row of " + std::to_string(n) + " numbers" + (layout.row_names ? " after its name" : "") +
                           " separated by " + separator_words(layout.separator);
  Record record;
  std::vector<std::string> column_names;
  if (layout.header) {
    if (!reader.next(record)) return true;
    column_names = record.fields;
    // The header may have a cell over the row names: for n = 3, a header of 4 fields loses its
    // first.
    if (column_names.size() == n + 1) column_names.erase(column_names.begin());
    // Ids must equal column positions, as entries are added by row and column number. A repeated
    // name would shift the ids after it, so it is refused.
    for (const std::string& name : column_names)
      if (table.find(name) != NameTable::NO_NAME) return fail(failure, record, "names used once");
      else table.id_of(name);
  }
  std::size_t row = 0;
  while (reader.next(record)) {
    if (record.fields.size() != layout.fields || row >= n)
      return fail(failure, record, row >= n ? "the matrix to end after its " + std::to_string(n) + " rows" : what);
    const std::size_t from = layout.row_names ? 1 : 0;
    // The row number serves as the source's id, so rows must keep the header's order.
    if (layout.row_names && layout.header && record.fields[0] != column_names[row])
      return fail(failure, record, "the row of \"" + column_names[row] + "\", as the header names it");
    // Without a header the row names make the ids, in row order. An entry may point to a row still
    // to come; the row count checked at the end ensures that its name came too.
    if (layout.row_names && !layout.header) {
      if (table.find(record.fields[0]) != NameTable::NO_NAME) return fail(failure, record, "row names used once");
      table.id_of(record.fields[0]);
    }
    for (std::size_t j = 0; j < n; ++j) {
      const std::string& field = record.fields[from + j];
      if (!is_number(field)) return fail(failure, record, what);
      // Only zero or not counts: 2.5 adds an edge and its value is dropped, 0.0 adds none.
      if (std::strtod(field.c_str(), nullptr) != 0) builder.add(static_cast<VertexId>(row), static_cast<VertexId>(j));
    }
    ++row;
  }
  if (row != n) {
    // next leaves the record alone when none is left, so this is the line after the start of the
    // last one read.
    failure = {record.line + 1, "expected " + std::to_string(n) + " rows of the matrix, got " + std::to_string(row)};
    return false;
  }
  // For n = 3, ids 0, 1 and 2 get the names "1", "2" and "3".
  if (!layout.header && !layout.row_names)
    for (std::size_t i = 1; i <= n; ++i) table.id_of(std::to_string(i));
  return true;
}

// Adjacency lists (a vertex, then its neighbours) and SIF (a node, a
// relation, its targets).
bool read_lists(RecordReader& reader, bool sif, NameTable& table, EdgeBuilder& builder, ReadFailure& failure) {
  Record record;
  while (reader.next(record)) {
    const auto& f = record.fields;
    if (sif && f.size() == 2) return fail(failure, record, "a node, a relation and its targets, or a node alone");
    // f[0] exists, as the reader drops records whose fields are all empty.
    if (f[0].empty()) return fail(failure, record, "a vertex first");
    const VertexId u = table.id_of(f[0]);
    // In SIF, field 1 is the relation: "a r b c" joins a to b and a to c. Empty fields are passed
    // over.
    for (std::size_t i = sif ? 2 : 1; i < f.size(); ++i)
      if (!f[i].empty()) builder.add(u, table.id_of(f[i]));
  }
  return true;
}

}  // namespace

bool parse_table(TextLines& lines, const TableLayout& layout, GraphInput& input, ReadFailure& failure) {
  lines.set_line_end(layout.line_end);
  NameTable table(lines.watch());
  EdgeBuilder builder(lines.watch());
  RecordReader reader(lines, layout.separator);
  bool ok = false;
  // Bad quoting is thrown out of reader.next, through the read functions, and becomes a failure
  // here; other exceptions go on to the caller.
  try {
    switch (layout.kind) {
      case TableKind::edges: ok = read_edges(reader, layout, table, builder, failure); break;
      case TableKind::matrix: ok = read_matrix(reader, layout, table, builder, failure); break;
      case TableKind::adjacency: ok = read_lists(reader, false, table, builder, failure); break;
      case TableKind::sif: ok = read_lists(reader, true, table, builder, failure); break;
    }
  } catch (const BadQuoting& bad) {
    failure = {bad.line, expected_got("fields separated by " + separator_words(layout.separator) +
                                          ", a quoted one closed before the next separator (RFC 4180)",
                                      bad.text)};
    return false;
  }
  if (!ok) return false;
  // The input is changed only from here on, after a full reading. The size is taken before
  // take_names hands the names over.
  input.graph = build_graph(table.size(), builder);
  input.names = table.take_names();
  if (!layout.note.empty()) input.notes.push_back(layout.note);
  return true;
}
