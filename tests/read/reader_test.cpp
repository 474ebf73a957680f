// The graph reader of twoclub-solve: the edges format against the core's
// reader on random inputs, a table of good and bad files per format, gzip,
// the automatic choice, and cost and keep files.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "graph/reader.hpp"
#include "read/detect_format.hpp"
#include "read/edge_builder.hpp"
#include "read/read_graph.hpp"
#include "read/read_support.hpp"
#include "read/text_lines.hpp"
#include "read/vertex_lists.hpp"

namespace {

// A random edge list of the solver's format with everything its rules
// touch: comments, empty lines, runs of spaces, tabs inside names, CRLF
// ends, loops, repeats in either order, numeric and other names, a last
// line without its newline.
std::string random_edge_list(std::uint32_t seed) {
  // The text depends on nothing but the seed, so a seed printed by a failing trace brings the same
  // input back in the same build.
  std::mt19937 rng(seed);
  // Names that a careless reader would merge or cut: "7" and "007" are two vertices, 99999999999
  // does not fit 32 bits, and "b\tc" is one name because only spaces separate in this format. The
  // escape \xc3\xa9 is one letter in two UTF-8 bytes.
  const std::vector<std::string> names = {"0", "1", "7", "10", "007", "a", "b\tc", "x-y", "\xc3\xa9", "12",
                                          "-3", "99999999999", "1e3", "#x", "%y"};
  auto pick = [&] { return names[rng() % names.size()]; };
  std::string text;
  // From 5 to 64 lines for some 15 names, so repeated pairs come up often.
  const int lines = 5 + static_cast<int>(rng() % 60);
  for (int i = 0; i < lines; ++i) {
    // Of eight draws one gives a comment, one an empty line, one a loop, and the other five an
    // edge between two names. No branch writes a lone name, since the caller asserts that the
    // whole text parses.
    switch (rng() % 8) {
      case 0:
        text += "# comment " + pick();
        break;
      case 1:
        break;
      case 2: {
        // Drawn once and written twice, which makes a certain loop; the default branch gives one
        // just by chance.
        std::string a = pick();
        text += a + " " + a;
        break;
      }
      default:
        // Zero or one space in front, one to three between the names, zero or one behind.
        text += std::string(rng() % 2, ' ') + pick() + std::string(1 + rng() % 3, ' ') + pick() +
                std::string(rng() % 2, ' ');
    }
    // A CRLF end after nothing is a line holding no name: a parse error.
    if (rng() % 5 == 0 && !text.empty() && text.back() != '\n') text += '\r';
    text += '\n';
  }
  // Half of the texts end in an edge without a newline, which a reader that waits for line ends
  // would lose.
  if (rng() % 2) text += pick() + " " + pick();
  return text;
}

// The core's reader is the reference: for 300 seeds the names, the edges and the edge count must
// agree with it. Names are compared as a list, so both readers must also number the vertices in
// the same order.
TEST(EdgesReader, MatchesTheCoreReaderOnRandomInputs) {
  for (std::uint32_t seed = 0; seed < 300; ++seed) {
    SCOPED_TRACE(seed);
    const std::string text = random_edge_list(seed);
    std::istringstream core_in(text);
    GraphStore store;
    Graph G;
    ASSERT_TRUE(read_edge_list(core_in, G, store));
    std::vector<std::string> core_names;
    for (const Vertex& v : store.vertices) core_names.push_back(v.name);
    std::set<std::pair<std::string, std::string>> core_edges;
    // minmax returns references to the two names; insert copies them into strings within the same
    // statement. The smaller name comes first, as in named_edges, so the two sets can be compared
    // directly.
    for (const Edge& e : store.edges) core_edges.insert(std::minmax(e.end[0]->name, e.end[1]->name));

    // The explicit format reads the plain text and the automatic one reads it gzipped, so the
    // second round also covers unpacking before the format is chosen.
    for (GraphFormat format : {GraphFormat::edges, GraphFormat::automatic}) {
      Read r = read_text(format == GraphFormat::edges ? text : gzip_of(text), format);
      ASSERT_TRUE(r.ok) << r.failure.message;
      EXPECT_EQ(r.input.format, GraphFormat::edges);
      EXPECT_EQ(r.input.names, core_names);
      EXPECT_EQ(named_edges(r.input), core_edges);
      // The sets above hide an edge that is stored twice; the count does not.
      EXPECT_EQ(r.input.graph.edge_count(), store.edges.size());
    }
  }
}

// Both readers must reject the same line. The inputs cover a lone name, a line of just a carriage
// return, a line of spaces, three names, a tab where a space is needed, and a bad last line
// without a newline.
TEST(EdgesReader, StopsAtTheLineTheCoreReaderStopsAt) {
  for (const char* text : {"a b\nc\n", "a b\n\r\n", "a b\n   \nc d\n", "a b c\n", "a\tb\n", "a b\nc d e"}) {
    SCOPED_TRACE(text);
    std::istringstream core_in(text);
    GraphStore store;
    Graph G;
    ParseFailure core;
    ASSERT_FALSE(read_edge_list(core_in, G, store, &core));
    Read r = read_text(text, GraphFormat::edges);
    ASSERT_FALSE(r.ok);
    EXPECT_TRUE(r.failure.parse_error);
    EXPECT_EQ(r.failure.line, core.line);
    std::string shown = core.text;
    // The message quotes the line without its carriage return, so one at the end of the core's
    // text is dropped before comparing. For "a b\n\r\n" the quoted text is then empty.
    if (!shown.empty() && shown.back() == '\r') shown.pop_back();
    EXPECT_EQ(r.failure.message, "expected two names separated by spaces, got \"" + shown + "\"");
  }
}

// One file of a format and what reading it gives: the edges as "u-v" words
// (smaller name first, sorted) and the vertex count, or the failing line
// and message.
struct FormatCase {
  // Also becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  GraphFormat format;
  std::string text;
  std::string edges;    // "1-2 2-3", empty on failure
  // Counts isolated vertices too; not looked at when the row expects a failure.
  VertexId vertices;
  // Decides which half of the test runs: any value but 0 expects a parse error at that line.
  std::uint64_t line;   // 0 when the file reads
  std::string message;  // the failure's message
};

const std::string kMtxHeader = "%%MatrixMarket matrix coordinate pattern symmetric\n";
// Names the range 1 to 3, so it suits rows whose header declares three vertices, as does the METIS
// text below.
const std::string kDimacsEdge = "expected an edge \"e U V\" with vertex numbers from 1 to 3, got ";
const std::string kMetisNeighbours = "expected neighbour numbers from 1 to 3, got ";

// In mtx_symmetric_diagonal_and_isolated the size line declares 4 vertices: the entry "3 3" is a
// loop and gives no edge, the second "2 1" adds nothing, and vertex 4 counts though no entry names
// it. In metis_edge_weights_skipped the line "1 9 3 4" means neighbour 1 with weight 9 and
// neighbour 3 with weight 4. Where the input ends too early, the failing line is the one after the
// last: 4 after three lines, 1 for an empty input.
const FormatCase kFormatCases[] = {
    {"snap_tabs_comments_and_columns", GraphFormat::snap, "# c\n0\t1\t5\n1  2\t7 8\n\n 2\t0\r\n1\t1\n", "0-1 0-2 1-2", 3,
     0, ""},
    {"snap_one_name", GraphFormat::snap, "0\t1\n2\n", "", 0, 2, "expected two names separated by spaces or tabs, got \"2\""},
    {"konect_percent_comments", GraphFormat::konect, "% sym unweighted\n% 2 3 3\na b 1\nb\tc 1 99\n", "a-b b-c", 3, 0,
     ""},
    {"konect_hash_is_a_name", GraphFormat::konect, "#a b\n", "#a-b", 2, 0, ""},
    {"konect_one_name", GraphFormat::konect, "% sym\na\n", "", 0, 2,
     "expected two names separated by spaces or tabs, got \"a\""},
    {"mtx_symmetric_diagonal_and_isolated", GraphFormat::mtx, kMtxHeader + "% c\n\n4 4 4\n2 1\n3 2\n3 3\n2 1\n",
     "1-2 2-3", 4, 0, ""},
    {"mtx_real_general_values_ignored", GraphFormat::mtx,
     "%%MatrixMarket matrix coordinate real general\n3 3 2\n1 2 0.5\n2 1 -1e3\n", "1-2", 3, 0, ""},
    {"mtx_no_header", GraphFormat::mtx, "3 3 1\n1 2\n", "", 0, 1,
     "expected \"%%MatrixMarket matrix coordinate pattern|integer|real general|symmetric\", got \"3 3 1\""},
    {"mtx_array", GraphFormat::mtx, "%%MatrixMarket matrix array real general\n", "", 0, 1,
     "expected a coordinate matrix (an array matrix is no graph), got \"%%MatrixMarket matrix array real general\""},
    {"mtx_rectangular", GraphFormat::mtx, kMtxHeader + "3 4 1\n1 2\n", "", 0, 2,
     "expected a square matrix (a rectangular one is no graph), got \"3 4 1\""},
    {"mtx_bad_size_line", GraphFormat::mtx, kMtxHeader + "3 3\n", "", 0, 2,
     "expected the size line \"rows columns entries\", got \"3 3\""},
    {"mtx_index_out_of_range", GraphFormat::mtx, kMtxHeader + "3 3 1\n1 4\n", "", 0, 3,
     "expected an entry \"row column\" with vertex numbers from 1 to 3, got \"1 4\""},
    {"mtx_value_missing", GraphFormat::mtx, "%%MatrixMarket matrix coordinate integer general\n3 3 1\n1 2\n", "", 0,
     3, "expected an entry \"row column value\" with vertex numbers from 1 to 3, got \"1 2\""},
    {"mtx_no_size_line", GraphFormat::mtx, kMtxHeader + "% only\n", "", 0, 3,
     "expected the size line \"rows columns entries\", got the end of the input"},
    {"metis_plain", GraphFormat::metis, "% c\n3 2\n2\n1 3\n2\n", "1-2 2-3", 3, 0, ""},
    {"metis_empty_line_is_an_isolated_vertex", GraphFormat::metis, "3 1\n2\n1\n\n", "1-2", 3, 0, ""},
    {"metis_edge_weights_skipped", GraphFormat::metis, "3 2 1\n2 9\n1 9 3 4\n2 4\n", "1-2 2-3", 3, 0, ""},
    {"metis_neighbour_out_of_range", GraphFormat::metis, "3 1\n2\n1 4\n\n", "", 0, 3, kMetisNeighbours + "\"1 4\""},
    {"metis_bad_header", GraphFormat::metis, "3 x\n", "", 0, 1,
     "expected the header \"VERTICES EDGES [FMT [NCON]]\", got \"3 x\""},
    {"metis_zero_weight", GraphFormat::metis, "2 1 10\n0 2\n1 1\n", "", 0, 2,
     "expected a vertex weight from 1 to 1000000000000 first, got \"0 2\""},
    {"metis_too_many_lines", GraphFormat::metis, "2 1\n2\n1\n1\n", "", 0, 4,
     "expected no more than 2 vertex lines, got \"1\""},
    {"metis_too_few_lines", GraphFormat::metis, "3 1\n2\n1\n", "", 0, 4,
     "expected 3 vertex lines, got 2 and the end of the input"},
    {"dimacs_edges", GraphFormat::dimacs, "c x\np edge 3 2\ne 1 2\nc mid\ne 3 2\ne 2 2\n", "1-2 2-3", 3, 0, ""},
    {"dimacs_no_p_line", GraphFormat::dimacs, "e 1 2\n", "", 0, 1,
     "expected the header \"p edge VERTICES EDGES\", got \"e 1 2\""},
    {"dimacs_bare_edge", GraphFormat::dimacs, "p edge 3 1\n1 2\n", "", 0, 2, kDimacsEdge + "\"1 2\""},
    {"dimacs_vertex_zero", GraphFormat::dimacs, "p col 3 1\ne 0 2\n", "", 0, 2, kDimacsEdge + "\"e 0 2\""},
    {"pace_bare_edges", GraphFormat::pace, "c x\np cvd 4 2\n1 2\n2 3\n", "1-2 2-3", 4, 0, ""},
    {"pace_e_edge", GraphFormat::pace, "p cvd 3 1\ne 1 2\n", "", 0, 2,
     "expected an edge \"U V\" with vertex numbers from 1 to 3, got \"e 1 2\""},
    {"pace_empty_input", GraphFormat::pace, "", "", 0, 1,
     "expected the header \"p WORD VERTICES EDGES\", got the end of the input"},
};

// Holds no state; gtest needs a type of its own to tie the test to its table.
class FormatTable : public testing::TestWithParam<FormatCase> {};

// Runs each row plain and gzipped with the same expectations, so line numbers must count lines of
// the unpacked text, not of the packed bytes.
TEST_P(FormatTable, ReadsOrSaysWhereAndWhat) {
  const FormatCase& c = GetParam();
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "gzip" : "plain");
    Read r = read_text(compressed ? gzip_of(c.text) : c.text, c.format);
    if (c.line == 0) {
      ASSERT_TRUE(r.ok) << r.failure.message;
      EXPECT_EQ(edge_words(r.input), c.edges);
      EXPECT_EQ(r.input.graph.size(), c.vertices);
    } else {
      ASSERT_FALSE(r.ok);
      // Tells a badly written file from an unreadable or stopped one, which also fails but leaves
      // this flag false.
      EXPECT_TRUE(r.failure.parse_error);
      EXPECT_EQ(r.failure.line, c.line);
      EXPECT_EQ(r.failure.message, c.message);
    }
  }
}

// The lambda names each test after its row instead of its index, so adding a row does not rename
// the others.
INSTANTIATE_TEST_SUITE_P(Reader, FormatTable, testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The header "3 2 111 2" announces vertex sizes, vertex weights and edge weights, with two weights
// a vertex. In "5 4 0 2 1" the size is 5, the weights are 4 and 0, and neighbour 2 has edge weight
// 1. The first weight, 4, becomes the vertex's weight; the second is left out and may be 0.
TEST(MetisReader, VertexWeightsBecomeTheGraphsWeights) {
  Read r = read_text("% sizes, two weights, edge weights\n3 2 111 2\n5 4 0 2 1\n5 7 0 1 1 3 1\n5 1 0 2 1\n",
                     GraphFormat::metis);
  ASSERT_TRUE(r.ok) << r.failure.message;
  EXPECT_TRUE(r.input.weighted);
  EXPECT_EQ(r.input.graph.weight, (std::vector<std::int64_t>{4, 7, 1}));
  EXPECT_EQ(edge_words(r.input), "1-2 2-3");
  // Without the format field in the header the graph must not be marked as weighted.
  Read plain = read_text("2 1\n2\n1\n", GraphFormat::metis);
  EXPECT_FALSE(plain.input.weighted);
}

// Comment lines of a thousand bytes, at least `bytes` of them.
std::string comment_lines(std::size_t bytes) {
  // Each round adds 1001 bytes with the newline, so the result ends on a whole line and passes the
  // wanted size by at most 1000 bytes.
  std::string comments;
  while (comments.size() < bytes) comments += "# " + std::string(998, 'x') + "\n";
  return comments;
}

// The automatic choice: by extension first (after a .gz), then by the
// first lines, and edges for whatever reads as edges but where another
// separator than spaces cuts every line alike.
struct AutoCase {
  const char* name;
  // Empty where the content alone must decide.
  std::string file_name;
  std::string text;
  GraphFormat chosen;
};

// Neighbouring rows mark the borders of a rule. In "a\tb c\n" a tab cuts the one line into two
// names, so csv is chosen; with "d e" after it, a line without a tab, the same first line is read
// as edges. "c d\np q\n" begins like DIMACS lines but holds plain pairs of names, so it stays
// edges.
const AutoCase kAutoCases[] = {
    {"mtx_extension", "a.mtx", kMtxHeader + "2 2 1\n1 2\n", GraphFormat::mtx},
    {"mtx_extension_under_gz", "dir.x/a.mtx.gz", kMtxHeader + "2 2 1\n1 2\n", GraphFormat::mtx},
    {"mtx_header_without_extension", "a.txt", kMtxHeader + "2 2 1\n1 2\n", GraphFormat::mtx},
    {"metis_extension", "a.graph", "2 1\n2\n1\n", GraphFormat::metis},
    {"dimacs_extension", "a.col", "p edge 2 1\ne 1 2\n", GraphFormat::dimacs},
    {"dimacs_p_line", "", "c hello\np edge 2 1\ne 1 2\n", GraphFormat::dimacs},
    {"pace_extension", "a.gr", "p cvd 2 1\n1 2\n", GraphFormat::pace},
    {"pace_p_line", "", "p cvd 2 1\n1 2\n", GraphFormat::pace},
    {"konect_file_name", "net/out.web", "1 2\n", GraphFormat::konect},
    {"konect_header", "", "% asym unweighted\n1 2\n", GraphFormat::konect},
    {"snap_tabs", "", "# Nodes: 2\n0\t1\n", GraphFormat::snap},
    {"snap_extra_columns", "", "0 1 1700000000\n", GraphFormat::snap},
    {"gml_graph_line_after_a_comment", "", "# from a tool\ngraph [\n]\n", GraphFormat::gml},
    {"graphml_root_line", "", "<graphml>\n</graphml>\n", GraphFormat::graphml},
    {"pajek_vertices_line", "", "*Vertices 2\n*Edges\n1 2\n", GraphFormat::pajek},
    {"pajek_extension", "a.paj", "*Vertices 2\n", GraphFormat::pajek},
    {"csv_extension", "a.csv", "a,b\n", GraphFormat::csv},
    {"edges_two_names", "", "# x\na b\n", GraphFormat::edges},
    {"tab_between_names_with_spaces", "", "a\tb c\n", GraphFormat::csv},
    {"edges_with_a_tab_inside_a_name", "", "a\tb c\nd e\n", GraphFormat::edges},
    {"edges_c_lines_are_names", "", "c d\np q\n", GraphFormat::edges},
    {"edges_percent_names", "", "%a b\n", GraphFormat::edges},
    {"edges_one_name_fails_as_edges", "", "a\n", GraphFormat::edges},
    {"edges_empty", "", "", GraphFormat::edges},
    // The sample grows while its whole lines do not decide, up to DETECTION_BYTES.
    {"snap_after_a_comment_line_past_the_first_sample", "", "# " + std::string(FIRST_DETECTION_BYTES, 'x') + "\n0\t1\n",
     GraphFormat::snap},
    {"edges_when_no_line_of_the_sample_decides", "", comment_lines(DETECTION_BYTES) + "0\t1\n", GraphFormat::edges},
};

class AutoTable : public testing::TestWithParam<AutoCase> {};

// Checks the choice and not whether the reading succeeds: the text "a" is no valid edge list, yet
// its format must be reported as edges. The chosen format therefore has to be set in the input
// even when the reading fails.
TEST_P(AutoTable, ChoosesTheFormat) {
  const AutoCase& c = GetParam();
  for (bool compressed : {false, true}) {
    Read r = read_text(compressed ? gzip_of(c.text) : c.text, GraphFormat::automatic, c.file_name);
    EXPECT_EQ(r.input.format, c.chosen) << (compressed ? "gzip" : "plain");
  }
}

INSTANTIATE_TEST_SUITE_P(Reader, AutoTable, testing::ValuesIn(kAutoCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Damage to the packed bytes must not be blamed on a line of the text, so the reading fails with
// parse_error false.
TEST(Gzip, CutOffOrCorruptDataIsUnreadableNotAParseError) {
  const std::string packed = gzip_of("a b\nb c\n");
  std::string corrupt = packed;
  // Exclusive or with a nonzero value is certain to change the byte, whatever it was.
  corrupt[corrupt.size() / 2] ^= 0x55;
  // The first half lacks the gzip trailer, which holds the checksum and the length.
  for (const std::string& text : {packed.substr(0, packed.size() / 2), corrupt}) {
    Read r = read_text(text, GraphFormat::edges);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.failure.parse_error);
  }
  // A gzip file may consist of several members, and its text is theirs joined. A reader that stops
  // at the end of the first member would lose the edge b-c.
  Read joined = read_text(gzip_of("a b\n") + gzip_of("b c\n"), GraphFormat::edges);
  ASSERT_TRUE(joined.ok);
  EXPECT_EQ(edge_words(joined.input), "a-b b-c");
}

// A line is at most MOST_LINE_BYTES long, a METIS vertex line longer; past
// that the input is unreadable at that line, in every file the reader reads.
TEST(LineLimit, ALongerLineIsUnreadableAtItsLine) {
  // Exactly MOST_LINE_BYTES long: the long name, one space and "y". The line end is not counted.
  const std::string longest = std::string(MOST_LINE_BYTES - 2, 'x') + " y";
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "gzip" : "plain");
    auto pack = [&](const std::string& text) { return compressed ? gzip_of(text) : text; };
    Read fits = read_text(pack("a b\n" + longest + "\n"), GraphFormat::edges);
    ASSERT_TRUE(fits.ok) << fits.failure.message;
    // Vertices are numbered as they first appear: a is 0, b is 1, and the long name is 2.
    EXPECT_EQ(fits.input.names[2].size(), MOST_LINE_BYTES - 2);
    // One byte more, with its line end or as the last line without one.
    for (const std::string& end : {std::string("\nc d\n"), std::string()}) {
      // The added "z" takes the line one byte over the limit. Reading with the automatic choice
      // also makes sure that looking for the format neither hides nor rewords the failure.
      Read r = read_text(pack("a b\n" + longest + "z" + end), GraphFormat::automatic);
      ASSERT_FALSE(r.ok);
      EXPECT_FALSE(r.failure.parse_error);
      EXPECT_EQ(r.failure.line, 2u);
      EXPECT_EQ(r.failure.message, "line 2 is longer than 1048576 bytes, the most a line may hold");
    }
  }
  // A hub's METIS line lists every other vertex: past a megabyte, and read.
  const std::uint64_t n = 200'000;
  // A star: vertex 1 lists the vertices 2 to 200000, which takes 1288893 bytes and so passes the
  // 1048576 of an ordinary line. Every other vertex lists just vertex 1, which gives n - 1 edges.
  std::string metis = std::to_string(n) + " " + std::to_string(n - 1) + "\n";
  for (std::uint64_t v = 2; v <= n; ++v) metis += std::to_string(v) + (v < n ? " " : "\n");
  for (std::uint64_t v = 2; v <= n; ++v) metis += "1\n";
  Read hub = read_text(metis, GraphFormat::metis);
  ASSERT_TRUE(hub.ok) << hub.failure.message;
  // Vertex 1 of the file is vertex 0 of the graph.
  EXPECT_EQ(hub.input.graph.degree(0), n - 1);

  Read r = read_text("a b\n", GraphFormat::edges);
  std::vector<char> kept(2, 0);
  std::istringstream endless("a\n" + std::string(2 * MOST_LINE_BYTES, '\0'));
  ReadFailure failure;
  EXPECT_FALSE(read_kept(endless, r.input, kept, failure));
  EXPECT_FALSE(failure.parse_error);
  EXPECT_EQ(failure.line, 2u);
}

// A watch that says stop at its `at`-th plain look (one per block), and
// lets no single allocation past `most` bytes.
struct TestWatch {
  // At 0 it does not stop by count, as the first look is already number 1.
  std::size_t at = 0;
  // The default is the largest size there is, so no request is refused.
  std::size_t most = ~std::size_t{0};
  std::size_t looks = 0;    // plain looks so far
  std::size_t largest = 0;  // the largest allocation asked about
  // The returned function keeps a pointer to this object, which must outlive the reading; the
  // tests read its counters afterwards.
  ReadWatch watch() {
    return [this](std::size_t more) {
      largest = std::max(largest, more);
      // A request of 0 bytes is a plain look. Other requests do not reach the increment, so they
      // do not shift the look at which the stop comes.
      if (more == 0 && ++looks == at) return ReadStop::stop;
      return more > most ? ReadStop::memory_limit : ReadStop::none;
    };
  }
};

// One text is read under three watches: one that stops at the third look, one that refuses large
// allocations, and one that merely counts.
TEST(Watch, StopsTheReadingAtTheLineReached) {
  std::string text;
  for (int i = 0; i < 200'000; ++i) text += std::to_string(i) + " " + std::to_string(i + 1) + "\n";
  TestWatch stop_at_third{3};
  Read r = read_text(text, GraphFormat::edges, "", stop_at_third.watch());
  ASSERT_FALSE(r.ok);
  EXPECT_FALSE(r.failure.parse_error);
  EXPECT_EQ(r.failure.stopped, ReadStop::stop);
  // Two reads of at most two blocks each before the third look.
  EXPECT_GT(r.failure.line, 1u);
  // A line such as "10000 10001" takes 12 bytes with its newline, so this is about the number of
  // lines in four blocks.
  EXPECT_LT(r.failure.line, 4 * TEXT_BLOCK_BYTES / 12);
  EXPECT_EQ(r.failure.message, "stopped at line " + std::to_string(r.failure.line));

  // The edge buffer may not grow past a few thousand pairs.
  TestWatch small{0, 1 << 15};
  Read full = read_text(text, GraphFormat::edges, "", small.watch());
  ASSERT_FALSE(full.ok);
  EXPECT_EQ(full.failure.stopped, ReadStop::memory_limit);
  EXPECT_EQ(full.failure.message, "memory ran out at line " + std::to_string(full.failure.line));
  EXPECT_LT(full.failure.line, 10'000u);

  TestWatch never;
  Read whole = read_text(text, GraphFormat::edges, "", never.watch());
  ASSERT_TRUE(whole.ok);
  // At least one look for every two blocks of text, so a stop request does not wait for the end of
  // a long input.
  EXPECT_GE(never.looks, text.size() / (2 * TEXT_BLOCK_BYTES));
}

// Where the header alone fixes the number of vertices, the reader must ask the watch before it
// allocates for them, and the failure must name the header's line.
TEST(Watch, RefusesAHeaderDeclaringMoreVerticesThanItLetsBeHeld) {
  const struct {
    GraphFormat format;
    std::string header;
    std::uint64_t line;
  } kHeaders[] = {
      {GraphFormat::mtx, kMtxHeader + "% c\n10000000 10000000 1\n", 3},
      {GraphFormat::dimacs, "c x\np edge 10000000 1\n", 2},
      {GraphFormat::pace, "p cvd 10000000 1\n", 1},
  };
  for (const auto& c : kHeaders) {
    SCOPED_TRACE(c.header);
    const std::string edge = c.format == GraphFormat::dimacs ? "e 1 2\n" : "1 2\n";
    // Refusing ten million vertices and accepting one million under the same 100000000 bytes means
    // that the reader asks for more than 10 and at most 100 bytes a vertex.
    TestWatch small{0, 100'000'000};
    Read r = read_text(c.header + edge, c.format, "", small.watch());
    ASSERT_FALSE(r.ok);
    EXPECT_FALSE(r.failure.parse_error);
    EXPECT_EQ(r.failure.stopped, ReadStop::memory_limit);
    EXPECT_EQ(r.failure.message, "line " + std::to_string(c.line) +
                                     ": the header declares 10000000 vertices, more than the memory can hold");
    // The same header with ten times fewer vertices fits and reads.
    std::string fewer = c.header;
    fewer.replace(fewer.find("10000000"), 8, "1000000");
    // The Matrix Market size line gives the count twice, as rows and columns, and both must change
    // or the matrix is no longer square. The shortened first number has one zero too few to match
    // again, so this search finds the second.
    if (std::size_t second = fewer.find("10000000"); second != std::string::npos) fewer.replace(second, 8, "1000000");
    TestWatch enough{0, 100'000'000};
    Read fits = read_text(fewer + edge, c.format, "", enough.watch());
    ASSERT_TRUE(fits.ok) << fits.failure.message;
    EXPECT_EQ(fits.input.graph.size(), 1'000'000u);
  }
  // METIS vertices come with their lines: a header of 2^31 asks for nothing large.
  TestWatch small{0, 100'000'000};
  // The reading must get as far as the missing vertex lines and fail there as a parse error, not
  // be refused for memory at the header.
  Read metis = read_text("2147483648 1\n2\n1\n", GraphFormat::metis, "", small.watch());
  ASSERT_FALSE(metis.ok);
  EXPECT_TRUE(metis.failure.parse_error);
  EXPECT_EQ(metis.failure.message, "expected 2147483648 vertex lines, got 2 and the end of the input");
  // The largest single request stays below 16 MiB, so it follows the lines read and not the
  // declared count.
  EXPECT_LT(small.largest, std::size_t{1} << 24);
}

// Repeated pairs cost no memory: the builder closes them up as its buffer
// fills; pairs given once or twice (both directions) are kept as they come.
TEST(EdgeBuilder, ClosesUpRepeatsAndCountsDistinctPairs) {
  EdgeBuilder repeats;
  // Three distinct pairs, 0-1, 1-2 and 2-3, a million times each.
  for (int i = 0; i < 3'000'000; ++i) repeats.add(static_cast<VertexId>(i % 3), static_cast<VertexId>(i % 3 + 1));
  EXPECT_LT(repeats.held(), 2 * FIRST_COMPACTED_EDGES);
  CompactGraph path = build_graph(4, repeats);
  // The neighbour lists stand one after another, each sorted: 1 for vertex 0, then 0 and 2, then 1
  // and 3, then 2 for vertex 3.
  EXPECT_EQ(path.adj, (std::vector<VertexId>{1, 0, 2, 1, 3, 2}));

  EdgeBuilder twice;
  const VertexId n = 100'000;
  for (VertexId v = 0; v + 1 < n; ++v) twice.add(v, v + 1);
  for (VertexId v = 0; v + 1 < n; ++v) twice.add(v + 1, v);
  // Both directions of the 99999 pairs are still held here, 199998 in all; build_graph merges them
  // into one edge each.
  EXPECT_EQ(twice.held(), 2u * (n - 1));
  // An estimate, so it is allowed to be off by up to 10000.
  EXPECT_NEAR(twice.distinct_estimate(), n - 1, 0.1 * n);
  CompactGraph line = build_graph(n, twice);
  EXPECT_EQ(line.edge_count(), n - 1u);
}

TEST(VertexLists, CostsAndKeptByName) {
  Read r = read_text("a b\nb c\n", GraphFormat::edges);
  ASSERT_TRUE(r.ok);
  // Starts from the graph's weights, since read_costs changes just the vertices the file names: b
  // is not in it and keeps its 1.
  std::vector<std::int64_t> costs = r.input.graph.weight;
  ReadFailure failure;
  // Accepted side by side: a comment, a tab as separator, an empty line, a name the graph lacks,
  // which is skipped, and the largest cost before a CRLF end.
  std::istringstream costs_in("# name cost\nc\t5\n\nnot-there 9\na 1000000000000\r\n");
  ASSERT_TRUE(read_costs(costs_in, r.input, costs, failure)) << failure.message;
  EXPECT_EQ(costs, (std::vector<std::int64_t>{1000000000000, 1, 5}));
  // One flag a vertex, sized by the caller; the unknown name "nobody" sets none.
  std::vector<char> kept(3, 0);
  std::istringstream kept_in("b\nnobody\n");
  ASSERT_TRUE(read_kept(kept_in, r.input, kept, failure));
  EXPECT_EQ(kept, (std::vector<char>{0, 1, 0}));

  // The costs 0 and 1000000000001 lie just outside the range on either side. In the last row the
  // failure quotes "a 3", not "a 2": costs still holds a value for a from the earlier read, so
  // repeats are counted within one call.
  const std::pair<const char*, const char*> bad_costs[] = {
      {"a 0\n", "expected \"name cost\", the cost an integer from 1 to 1000000000000, got \"a 0\""},
      {"a 1000000000001\n", "expected \"name cost\", the cost an integer from 1 to 1000000000000, got \"a 1000000000001\""},
      {"a 1.5\n", "expected \"name cost\", the cost an integer from 1 to 1000000000000, got \"a 1.5\""},
      {"a\n", "expected \"name cost\", the cost an integer from 1 to 1000000000000, got \"a\""},
      {"a 2\nb 1\na 3\n", "expected each name once, got \"a 3\""},
  };
  for (const auto& [text, message] : bad_costs) {
    std::istringstream in(text);
    EXPECT_FALSE(read_costs(in, r.input, costs, failure));
    EXPECT_EQ(failure.message, message);
  }
  // Names in this format hold no spaces, so a second word is an error and not part of the name.
  std::istringstream two_names("a b\n");
  EXPECT_FALSE(read_kept(two_names, r.input, kept, failure));
  EXPECT_EQ(failure.line, 1u);
  EXPECT_EQ(failure.message, "expected one name a line, got \"a b\"");
}

}  // namespace
