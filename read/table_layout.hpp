// The layout of a delimited text, decided once from its first records:
// the separator, whether the first record names the columns, which
// columns are the ends of an edge, and what kind of table it is (a list
// of edges, an adjacency matrix, an adjacency list, Cytoscape SIF).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "read/graph_format.hpp"
#include "read/records.hpp"

enum class TableKind { edges, matrix, adjacency, sif };

struct TableLayout {
  TableKind kind = TableKind::edges;
  char separator = ',';
  char line_end = '\n';
  bool header = false;                 // the first record names the columns
  std::size_t fields = 0;              // fields of each record of an edge list or matrix
  std::size_t source = 0, target = 1;  // the columns of the ends of an edge
  bool row_names = false;              // matrix: the first field of each row names its vertex
  bool index = false;                  // the first column is a row number or name, passed over
  std::string note;                    // what was decided, one line for standard error
};

// Why a text's layout was not decided.
struct TableRefusal {
  std::uint64_t line = 0;
  std::string message;
  bool no_separator = false;  // no line holds two fields: the edge list's own message says more
};

// Decides the layout of the text that starts with `sample` (`whole`: the
// sample is the whole text) for `format`: csv, matrix, adjlist or sif, or
// automatic for any of them. `file_name` ranks the separators (".tsv" tab
// first). False with `refusal` set when the records show no layout that
// reads them for sure.
bool decide_table(std::string_view sample, bool whole, GraphFormat format, std::string_view file_name,
                  TableLayout& layout, TableRefusal& refusal);

// The byte that ends the lines of `sample`: '\r' when it holds some but no
// '\n'.
char line_end_of(std::string_view sample);

// A field that holds a number: digits with a sign, a point or an exponent.
bool is_number(std::string_view field);

// Two of the fields are usual names of the ends of an edge (source and
// target, from and to, ...; with `numbered`, also a word with 1 and 2
// after it: node1 and node2, V1 and V2, protein1 and protein2).
bool names_the_ends(const std::vector<std::string>& fields, bool numbered);

// The format a plain text of lines is in when auto chooses among the
// formats of tables: edges, snap or konect for the simple whitespace lists
// that their fast readers take, else csv, matrix, adjlist or sif with the
// layout; lgl for igraph's LGL files. False with `refusal` when none fits for sure.
bool decide_text_format(std::string_view sample, bool whole, std::string_view file_name, GraphFormat& format,
                        TableLayout& layout, TableRefusal& refusal);
