#include "read/table_layout.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>
#include <unordered_set>

#include "read/fields.hpp"

namespace {

// Records looked at to decide.
constexpr std::size_t SAMPLE_RECORDS = 2000;

// Pairs of column names that are the two ends of an edge, normalised
// (lower case, without spaces, '_', '-' and '.').
constexpr std::pair<std::string_view, std::string_view> END_NAMES[] = {
    {"source", "target"}, {"from", "to"},     {"src", "dst"},       {"sender", "receiver"},
    {"head", "tail"},     {"u", "v"},         {"sourcenode", "targetnode"}, {"fromnode", "tonode"},
    {"start", "end"},     {"in", "out"},      {"ego", "alter"},
};

// Other columns of the edge tables of the usual tools, none an end.
constexpr std::string_view ATTRIBUTE_NAMES[] = {
    "", "weight", "type", "id", "label", "index", "edgeid", "unnamed0", "value", "sign", "time", "timestamp", "date",
    "interaction", "relation", "score", "combinedscore", "directed", "key", "strength", "w", "kind", "name"};

std::string normalised(std::string_view field) {
  std::string out;
  for (char c : field) {
    if (c == ' ' || c == '_' || c == '-' || c == '.' || c == ':') continue;
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

bool is_letters(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  return true;
}

// Normalised names that are the two ends: a pair of END_NAMES, or one word
// with 1 and 2 (node1, V1, protein1) or a and b (nodeA, interactorA) after it.
bool are_ends(const std::string& a, const std::string& b, bool numbered = true) {
  for (const auto& [first, second] : END_NAMES)
    if (a == first && b == second) return true;
  if (!numbered || a.size() < 2 || b.size() != a.size() || a.substr(0, a.size() - 1) != b.substr(0, b.size() - 1)) return false;
  const std::string base = a.substr(0, a.size() - 1);
  return is_letters(base) && ((a.back() == '1' && b.back() == '2') || (a.back() == 'a' && b.back() == 'b'));
}

bool is_attribute(const std::string& name) {
  for (std::string_view known : ATTRIBUTE_NAMES)
    if (name == known) return true;
  return false;
}

std::string separator_name(char separator) {
  switch (separator) {
    case ',': return "','";
    case ';': return "';'";
    case '\t': return "tab";
    case '|': return "'|'";
    default: return "spaces";
  }
}

// The counts of fields of the records.
struct Counts {
  std::size_t least = 0, most = 0;
  bool consistent() const { return least == most; }
};

Counts counts_of(const std::vector<Record>& records, std::size_t from) {
  Counts counts{~std::size_t{0}, 0};
  for (std::size_t i = from; i < records.size(); ++i) {
    counts.least = std::min(counts.least, records[i].fields.size());
    counts.most = std::max(counts.most, records[i].fields.size());
  }
  if (from >= records.size()) counts = {};
  return counts;
}

bool all_numbers(const std::vector<std::string>& fields, std::size_t from) {
  for (std::size_t i = from; i < fields.size(); ++i)
    if (!is_number(fields[i])) return false;
  return true;
}

std::string quoted_text(const Record& record) { return "\"" + record.text + "\""; }

struct Sample {
  std::vector<Record> records;
  char separator = SPACE_SEPARATOR;
  bool quotes = false;  // some field was in quotes or held a space
};

// Line numbers in the messages are those of the sample's own lines.
bool read_sample(std::string_view text, char separator, char line_end, bool whole, Sample& sample) {
  try {
    sample.records = records_of(text, separator, line_end, whole, SAMPLE_RECORDS);
  } catch (const BadQuoting&) {
    return false;
  }
  sample.separator = separator;
  return !sample.records.empty();
}

// The separators in the order they are tried.
std::vector<char> separators_for(std::string_view file_name) {
  std::string_view name = file_name;
  if (name.size() >= 3 && name.substr(name.size() - 3) == ".gz") name.remove_suffix(3);
  const bool tsv = name.size() >= 4 && name.substr(name.size() - 4) == ".tsv";
  if (tsv) return {'\t', ',', ';', '|'};
  return {',', ';', '\t', '|'};
}

// A header of names over rows of one field more: R's write.table names
// no column for its row names.
bool lacks_row_names(const Sample& s) {
  const Counts rest = counts_of(s.records, 1);
  const auto& first = s.records[0].fields;
  if (s.records.size() < 3 || !rest.consistent() || first.size() + 1 != rest.least || rest.least < 3) return false;
  for (const std::string& field : first)
    if (is_number(field)) return false;
  return true;
}

// The sample cut by the separator that fits its records best: every record
// of two or more fields, all alike, first; then spaces, all alike; then a
// separator in every record, the numbers varying (an adjacency list); then
// spaces varying. The first record may have one field fewer (R's row names).
bool choose_separator(std::string_view text, bool whole, char line_end, std::string_view file_name, Sample& chosen) {
  std::vector<Sample> tried;
  for (char separator : separators_for(file_name)) {
    Sample sample;
    if (read_sample(text, separator, line_end, whole, sample)) tried.push_back(std::move(sample));
  }
  Sample spaced;
  const bool spaced_ok = read_sample(text, SPACE_SEPARATOR, line_end, whole, spaced);
  const auto alike = [](const Sample& s) {
    const Counts rest = counts_of(s.records, 1);
    const std::size_t first = s.records[0].fields.size();
    return first >= 2 && (s.records.size() == 1 || (rest.consistent() && (first == rest.least || lacks_row_names(s))));
  };
  const auto separated = [](const Sample& s) { return counts_of(s.records, 0).least >= 2; };
  for (const Sample& s : tried)
    if (alike(s)) return chosen = s, true;
  if (spaced_ok && alike(spaced)) return chosen = spaced, true;
  for (const Sample& s : tried)
    if (separated(s)) return chosen = s, true;
  // An adjacency list with vertices alone on their lines.
  for (const Sample& s : tried)
    if (counts_of(s.records, 0).most >= 3) return chosen = s, true;
  // A separator in the first line: the lines without it are wrong.
  for (const Sample& s : tried)
    if (s.records[0].fields.size() >= 2) return chosen = s, true;
  if (spaced_ok) return chosen = spaced, true;
  return false;
}

double value_of(const std::string& field) { return std::strtod(field.c_str(), nullptr); }

// The numbers of an n by n block are those of an adjacency matrix: every
// one 0 or 1, or the block symmetric with a zero diagonal.
bool matrix_values(const std::vector<Record>& rows, std::size_t from_row, std::size_t from_column) {
  bool zero_one = true, symmetric = true;
  const std::size_t n = rows.size() - from_row;
  for (std::size_t i = 0; i < n; ++i) {
    const auto& row = rows[from_row + i].fields;
    for (std::size_t j = 0; j + from_column < row.size(); ++j) {
      const double x = value_of(row[from_column + j]);
      if (std::isnan(x)) return false;
      zero_one = zero_one && (x == 0 || x == 1);
      if (i == j && x != 0) symmetric = false;
      if (j < n && x != value_of(rows[from_row + j].fields[from_column + i])) symmetric = false;
    }
  }
  return zero_one || symmetric;
}

// A matrix: the records after the header (if any) are n rows of n numbers,
// maybe each after a row name that the header's names repeat.
bool decide_matrix(const Sample& s, bool whole, TableLayout& layout) {
  const auto& r = s.records;
  const Counts rest = counts_of(r, 1);
  if (!rest.consistent() || rest.least < 3 - 1) return false;
  const std::size_t fields = rest.least;
  const auto& first = r[0].fields;
  const std::size_t rows_after = r.size() - 1;
  const auto numbers_from = [&](std::size_t row0, std::size_t column) {
    for (std::size_t i = row0; i < r.size(); ++i)
      if (!all_numbers(r[i].fields, column) || (column == 1 && is_number(r[i].fields[0]))) return false;
    return true;
  };
  const auto rows_fit = [whole](std::size_t rows, std::size_t n) { return n >= 3 && (whole ? rows == n : rows <= n); };
  // Row names: a name row of n names (or one more, the corner first) over
  // rows of a name and n numbers, the names the same in both.
  if (!all_numbers(first, 0) && rows_fit(rows_after, fields - 1) &&
      (first.size() == fields || first.size() == fields - 1)) {
    const std::size_t shift = first.size() == fields ? 1 : 0;
    bool same = true;
    for (std::size_t i = 1; i < r.size() && same; ++i)
      same = r[i].fields[0] == first[i - 1 + shift] && all_numbers(r[i].fields, 1);
    if (same && matrix_values(r, 1, 1)) {
      layout = {TableKind::matrix, s.separator, layout.line_end, true, fields, 0, 1, true, false, ""};
      return true;
    }
  }
  // A name row over n rows of n numbers.
  if (first.size() == fields && !all_numbers(first, 0) && numbers_from(1, 0) && rows_fit(rows_after, fields) &&
      matrix_values(r, 1, 0)) {
    layout = {TableKind::matrix, s.separator, layout.line_end, true, fields, 0, 1, false, false, ""};
    return true;
  }
  // n rows of n numbers.
  if (first.size() == fields && numbers_from(0, 0) && rows_fit(r.size(), fields) && matrix_values(r, 0, 0)) {
    layout = {TableKind::matrix, s.separator, layout.line_end, false, fields, 0, 1, false, false, ""};
    return true;
  }
  // Rows of a name and n numbers, no name row.
  if (numbers_from(0, 1) && first.size() == fields && rows_fit(r.size(), fields - 1) && matrix_values(r, 0, 1)) {
    layout = {TableKind::matrix, s.separator, layout.line_end, false, fields, 0, 1, true, false, ""};
    return true;
  }
  return false;
}

// Cytoscape SIF: "node relation target ..." with a few relation words, no
// one of them a node; a node may stand alone on its line.
bool is_sif(const Sample& s) {
  std::set<std::string> relations;
  std::unordered_set<std::string> nodes;
  std::size_t with_relation = 0;
  for (const Record& record : s.records) {
    const auto& f = record.fields;
    if (f.size() == 2) return false;
    if (f.size() == 1) {
      nodes.insert(f[0]);
      continue;
    }
    if (is_number(f[1])) return false;
    relations.insert(f[1]);
    ++with_relation;
    nodes.insert(f[0]);
    for (std::size_t i = 2; i < f.size(); ++i) nodes.insert(f[i]);
  }
  if (with_relation == 0 || relations.size() > std::max<std::size_t>(2, with_relation / 3)) return false;
  for (const std::string& relation : relations)
    if (nodes.count(relation)) return false;
  return true;
}

// The first record names the columns: some of its fields are usual column
// names, or it has no numbers where the other records have them, or it
// lacks the row names' column (R's write.table) or names that column "".
bool is_header(const Sample& s) {
  const auto& r = s.records;
  const auto& first = r[0].fields;
  if (r.size() < 2) return names_the_ends(first, false);
  const Counts rest = counts_of(r, 1);
  if (lacks_row_names(s)) return true;
  if (rest.consistent() && first.size() == rest.least && first[0].empty()) {
    bool named = true;
    for (std::size_t i = 1; i < first.size(); ++i) named = named && !first[i].empty();
    if (named) return true;
  }
  // Names of the ends, unless they are names of vertices too (v1 v2 over
  // v2 v3 is an edge).
  std::unordered_set<std::string> below;
  for (std::size_t i = 1; i < r.size(); ++i)
    for (const std::string& field : r[i].fields) below.insert(field);
  bool named_below = false;
  for (const std::string& field : first) named_below = named_below || below.count(field) > 0;
  if (names_the_ends(first, true) && !named_below) return true;
  for (const std::string& field : first)
    if (is_number(field)) return false;
  for (std::size_t column = 0; column < first.size(); ++column) {
    if (is_number(first[column])) continue;
    bool numbers_below = true;
    for (std::size_t i = 1; i < r.size() && numbers_below; ++i)
      numbers_below = column < r[i].fields.size() && is_number(r[i].fields[column]);
    if (numbers_below) return true;
  }
  return false;
}

// The columns of the ends under a header: a pair of end names, else the
// first two columns that are no attributes.
bool choose_columns(const Sample& s, TableLayout& layout, TableRefusal& refusal) {
  const auto& first = s.records[0].fields;
  const std::size_t shift = layout.index && first.size() + 1 == layout.fields ? 1 : 0;
  for (std::size_t i = 0; i < first.size(); ++i)
    for (std::size_t j = i + 1; j < first.size(); ++j)
      if (are_ends(normalised(first[i]), normalised(first[j]))) {
        layout.source = i + shift;
        layout.target = j + shift;
        return true;
      }
  std::vector<std::size_t> free;
  for (std::size_t i = layout.index && shift == 0 ? 1 : 0; i < first.size(); ++i)
    if (!is_attribute(normalised(first[i]))) free.push_back(i + shift);
  if (free.size() < 2) {
    refusal = {s.records[0].line, "expected a header naming two columns as the ends of the edges (source, target), got " +
                                      quoted_text(s.records[0]) + "; --format csv reads the first two columns"};
    return false;
  }
  layout.source = free[0];
  layout.target = free[1];
  return true;
}

std::string column_list(const Sample& s, const TableLayout& layout) {
  std::string text = "columns " + std::to_string(layout.source + 1) + " and " + std::to_string(layout.target + 1);
  if (layout.header) {
    const auto& first = s.records[0].fields;
    const std::size_t shift = first.size() < layout.fields ? 1 : 0;
    if (layout.source >= shift && layout.target - shift < first.size())
      text += " (" + first[layout.source - shift] + ", " + first[layout.target - shift] + ")";
  }
  return text;
}

std::string header_text(const Sample& s, const TableLayout& layout) {
  return layout.header ? "line " + std::to_string(s.records[0].line) + " " + quoted_text(s.records[0]) + " a header"
                       : "no header";
}

void describe(const Sample& s, TableLayout& layout) {
  const std::string sep = "separator " + separator_name(layout.separator) + ", ";
  switch (layout.kind) {
    case TableKind::edges:
      layout.note = "read as csv: " + sep + header_text(s, layout) + ", the ends in " + column_list(s, layout);
      if (layout.index) layout.note += ", column 1 a row number";
      if (layout.fields > 2 + (layout.index ? 1 : 0)) layout.note += ", the other columns passed over";
      break;
    case TableKind::matrix:
      layout.note = "read as an adjacency matrix: " + sep + header_text(s, layout) +
                    (layout.row_names ? ", vertices named by the first column"
                                      : layout.header ? ", vertices named by the header" : ", vertices numbered from 1");
      break;
    case TableKind::adjacency:
      layout.note = "read as an adjacency list (a vertex, then its neighbours, on each line): " + sep +
                    "lines of " + std::to_string(counts_of(s.records, 0).least) + " to " +
                    std::to_string(counts_of(s.records, 0).most) + " fields";
      break;
    case TableKind::sif:
      layout.note = "read as Cytoscape SIF (a node, a relation, its targets, on each line): " + sep +
                    "the relations passed over";
      break;
  }
}

// The message for records of different lengths in an edge table.
std::string uneven(const Sample& s, std::size_t expected, TableRefusal& refusal) {
  for (const Record& record : s.records)
    if (record.fields.size() != expected) {
      refusal.line = record.line;
      return "expected " + std::to_string(expected) + " fields separated by " + separator_name(s.separator) +
             " as on the lines before, got " + std::to_string(record.fields.size()) + ": " + quoted_text(record) +
             " (an adjacency list? --format adjlist reads one; --format snap reads the first two fields of each line; "
             "names with spaces need another separator)";
    }
  return "";
}

bool decimal(const std::string& field) {
  return is_number(field) && field.find_first_of(".eE") != std::string::npos;
}

}  // namespace

bool names_the_ends(const std::vector<std::string>& fields, bool numbered) {
  for (std::size_t i = 0; i < fields.size(); ++i)
    for (std::size_t j = i + 1; j < fields.size(); ++j)
      if (are_ends(normalised(fields[i]), normalised(fields[j]), numbered)) return true;
  return false;
}

char line_end_of(std::string_view sample) {
  return sample.find('\n') == std::string_view::npos && sample.find('\r') != std::string_view::npos ? '\r' : '\n';
}

bool is_number(std::string_view field) {
  if (field.empty()) return false;
  std::size_t at = 0;
  if (field[0] == '-' || field[0] == '+') ++at;
  bool digits = false, point = false;
  for (; at < field.size(); ++at) {
    const char c = field[at];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else if ((c == 'e' || c == 'E') && digits) {
      ++at;
      if (at < field.size() && (field[at] == '-' || field[at] == '+')) ++at;
      if (at == field.size()) return false;
      for (; at < field.size(); ++at)
        if (field[at] < '0' || field[at] > '9') return false;
      return true;
    } else {
      return false;
    }
  }
  return digits;
}

bool decide_table(std::string_view sample, bool whole, GraphFormat format, std::string_view file_name,
                  TableLayout& layout, TableRefusal& refusal) {
  layout = {};
  layout.line_end = line_end_of(sample);
  Sample s;
  if (!choose_separator(sample, whole, layout.line_end, file_name, s)) {
    // Bad quoting or no record: read on, the reader says where.
    layout.separator = separators_for(file_name)[0];
    layout.kind = format == GraphFormat::matrix ? TableKind::matrix
                  : format == GraphFormat::adjlist ? TableKind::adjacency
                  : format == GraphFormat::sif     ? TableKind::sif
                                                   : TableKind::edges;
    layout.fields = 2;
    return true;
  }
  layout.separator = s.separator;
  const char line_end = layout.line_end;
  const Counts all = counts_of(s.records, 0), rest = counts_of(s.records, 1);
  const bool automatic = format == GraphFormat::automatic;
  if ((automatic || format == GraphFormat::matrix) && decide_matrix(s, whole, layout)) {
    layout.line_end = line_end;
    describe(s, layout);
    return true;
  }
  if (format == GraphFormat::matrix) {
    refusal = {s.records[0].line, "expected an adjacency matrix, n rows of n numbers (maybe with a name row and column), got " +
                                      quoted_text(s.records[0])};
    return false;
  }
  if ((automatic || format == GraphFormat::sif) && is_sif(s)) {
    layout.kind = TableKind::sif;
    describe(s, layout);
    return true;
  }
  if (format == GraphFormat::sif || format == GraphFormat::adjlist) {
    layout.kind = format == GraphFormat::sif ? TableKind::sif : TableKind::adjacency;
    describe(s, layout);
    return true;
  }
  layout.header = is_header(s);
  const std::size_t from = layout.header ? 1 : 0;
  const Counts body = layout.header ? rest : all;
  if (!body.consistent() && s.records.size() > from) {
    // Lines of different lengths: an adjacency list, unless the fields
    // after the second look like weights or the format says edges.
    bool weights = false;
    for (std::size_t i = from; i < s.records.size(); ++i)
      for (std::size_t j = 2; j < s.records[i].fields.size(); ++j) weights = weights || decimal(s.records[i].fields[j]);
    // Names with spaces between spaces would vary the same way: an
    // adjacency list by spaces needs a vertex alone on a line (networkx
    // writes the last so).
    bool alone = false;
    for (const Record& record : s.records) alone = alone || record.fields.size() == 1;
    if (automatic && !layout.header && !weights && body.most >= 3 && (alone || s.separator == ';')) {
      layout.kind = TableKind::adjacency;
      describe(s, layout);
      return true;
    }
    Sample body_sample = s;
    body_sample.records.erase(body_sample.records.begin(), body_sample.records.begin() + static_cast<long>(from));
    refusal.message = uneven(body_sample, body_sample.records[0].fields.size(), refusal);
    return false;
  }
  layout.fields = s.records.size() > from ? body.least : all.least;
  if (layout.fields < 2) {
    refusal = {s.records[from < s.records.size() ? from : 0].line,
               "expected two fields separated by " + separator_name(s.separator) + ", got " +
                   quoted_text(s.records[from < s.records.size() ? from : 0]),
               all.most < 2};
    return false;
  }
  if (layout.header) {
    const auto& first = s.records[0].fields;
    layout.index = first.size() + 1 == layout.fields || (first[0].empty() || normalised(first[0]) == "unnamed0" ||
                                                         normalised(first[0]) == "index");
    if (!choose_columns(s, layout, refusal)) return false;
  }
  describe(s, layout);
  return true;
}

bool decide_text_format(std::string_view sample, bool whole, std::string_view file_name, GraphFormat& format,
                        TableLayout& layout, TableRefusal& refusal) {
  if (!decide_table(sample, whole, GraphFormat::automatic, file_name, layout, refusal)) return false;
  format = layout.kind == TableKind::matrix      ? GraphFormat::matrix
           : layout.kind == TableKind::adjacency ? GraphFormat::adjlist
           : layout.kind == TableKind::sif       ? GraphFormat::sif
                                                 : GraphFormat::csv;
  return true;
}
