// The formats of other tools (GML, GraphML, Pajek, CSV) and the quirks of
// files as the collections ship them: headers, byte-order marks, UTF-16,
// numbered files with a stray line, KONECT bipartite files, METIS files
// listing an edge one way, zero padding after gzip data, and files of
// formats that are not read. Each file that reads is compared with the
// same graph written as an edge list, plain and gzip-compressed.
#include <gtest/gtest.h>

#include <string>

#include "read/read_graph.hpp"
#include "read/read_support.hpp"
#include "read/text_lines.hpp"

namespace {

struct FileCase {
  // Becomes the last part of the test's name through kCaseName, so it has to be made of letters,
  // digits and underscores and be unique within its table.
  const char* name;
  GraphFormat format;     // automatic: chosen by the file name and the text
  // May be empty, and then the text alone decides under automatic. The same name goes with the
  // plain and the compressed pass, so "net.gml.gz" also accompanies uncompressed text and "x.csv"
  // also accompanies gzip data: the name's ending must not decide whether to decompress.
  std::string file_name;
  std::string text;
  // Names that hold spaces are written with '_' here, since the edge-list format separates names
  // by spaces.
  std::string same_as;    // the same graph as an edge list
  // Can exceed the number of names in same_as, because an edge list has no way to show an isolated
  // vertex: kGmlGraph gives 4 vertices while "a b\nb c\n" names three.
  VertexId vertices;      // vertices read, isolated ones among them
  GraphFormat chosen;     // the format read
  // Compared whole, so an empty string demands that there are no notes. The single string "*" asks
  // for exactly one note of any wording.
  std::string notes;      // the reading's notes, each ending in '\n'
  std::uint64_t line;     // 0 when the file reads
  std::string message;    // the failure's message
};

// A file that reads as `same_as` does.
FileCase reads(const char* name, GraphFormat format, std::string file_name, std::string text, std::string same_as,
               VertexId vertices, GraphFormat chosen, std::string notes = "") {
  // The trailing 0 and "" are line and message; the 0 is what marks the row as one that reads.
  return {name, format, std::move(file_name), std::move(text), std::move(same_as), vertices, chosen, std::move(notes),
          0, ""};
}

// A file refused at `line` with `message`.
FileCase fails(const char* name, GraphFormat format, std::string file_name, std::string text, std::uint64_t line,
               std::string message) {
  // line must not be 0 here, or the test would take the row for a graph that reads. The requested
  // format stands in for chosen, which is not compared for a refusal.
  return {name, format, std::move(file_name), std::move(text), "", 0, format, "", line, std::move(message)};
}

// edge_words with the spaces in names written as '_', so that an edge
// list can stand for names with spaces.
std::string spaced_words(const GraphInput& input) {
  // input is const and its names have to change, so the work is done on a copy. Only the graph and
  // the names go along, which is all that edge_words is given to work on.
  GraphInput copy;
  copy.graph = input.graph;
  copy.names = input.names;
  // The names are taken by reference so that the replacement stays in copy. "Jane Doe" becomes
  // "Jane_Doe"; a graph holding both "a b" and "a_b" would end up with two vertices of one name,
  // so a table row should not use such a pair.
  for (std::string& name : copy.names)
    for (char& c : name)
      if (c == ' ') c = '_';
  return edge_words(copy);
}

// Has no state of its own. The one test below serves all the tables, each bound to it by an
// instantiation with its own prefix.
class FileTable : public testing::TestWithParam<FileCase> {};

// Each row is read twice, first as plain text and then gzip-compressed, and must give the same
// result both times. A refusal is checked by its line and message; a reading is checked against
// same_as, which goes through the reader as well, and then by vertex count, format and notes.
TEST_P(FileTable, ReadsAsTheEdgeListOrSaysWhereAndWhat) {
  const FileCase& c = GetParam();
  for (bool compressed : {false, true}) {
    // Adds the pass to any failure message inside this iteration; without it a failing row would
    // not tell which of the two readings went wrong.
    SCOPED_TRACE(compressed ? "gzip" : "plain");
    Read r = read_text(compressed ? gzip_of(c.text) : c.text, c.format, c.file_name);
    if (c.line != 0) {
      // An ASSERT leaves the test at once, so the failure's fields are not compared when the text
      // was read after all.
      ASSERT_FALSE(r.ok);
      // Tells a fault in the text from one in the data around it: the gzip test further down
      // expects false for bytes that do not belong after the padding.
      EXPECT_TRUE(r.failure.parse_error);
      EXPECT_EQ(r.failure.line, c.line);
      EXPECT_EQ(r.failure.message, c.message);
      // Goes on to the gzip pass; a return here would leave refusals tested on plain text only.
      continue;
    }
    ASSERT_TRUE(r.ok) << r.failure.message;
    // The format is named, not detected, so the reference does not depend on the detection under
    // test.
    Read edges = read_text(c.same_as, GraphFormat::edges);
    // A mistake in the row's same_as shows up here with its own message, not as a puzzling
    // difference in the edges.
    ASSERT_TRUE(edges.ok) << edges.failure.message;
    // Only the left side needs its spaces replaced, as same_as already has '_'. The order of an
    // edge's two ends must not matter: a GML edge with source 8 and target 7 is matched by "7 8".
    EXPECT_EQ(spaced_words(r.input), edge_words(edges.input));
    // Checked against the row and not against the reference, which lacks isolated vertices:
    // numpy_matrix has a row of zeros, so it counts 4 vertices where its edge list names three.
    EXPECT_EQ(r.input.graph.size(), c.vertices);
    // Under automatic this checks the detection itself. A ".tsv.gz" name, for one, still has to
    // end as snap when its lines are plain pairs of numbers.
    EXPECT_EQ(r.input.format, c.chosen);
    std::string notes;
    // Every note gets a newline, the last one too, so an expected text must also end in '\n'.
    for (const std::string& note : r.input.notes) notes += note + "\n";
    // "*": one line says what was guessed.
    if (c.notes == "*")
      EXPECT_EQ(r.input.notes.size(), 1u) << notes;
    else
      EXPECT_EQ(notes, c.notes);
  }
}

const auto kAuto = GraphFormat::automatic;

// Puts several things into one text: brackets on their own lines and inline, a nested graphics
// list, a comment and an isolated node. Of the three edges, 2 to 1 repeats 1 to 2 the other way
// round, and "directed 1" must not keep them apart, so two edges remain: a-b and b-c.
const std::string kGmlGraph =
    "Creator \"twoclub\"\ngraph\n[\n  directed 1\n  node\n  [\n    id 1\n    label \"a\"\n  ]\n"
    "  node [ id 2 label \"b\" graphics [ x 1.5 y 2 ] ]\n  node [ id 3 label \"c\" ]\n  node [ id 4 label \"lone\" ]\n"
    "  # a comment\n  edge [ source 1 target 2 value 3 ]\n  edge [ source 2 target 1 ]\n  edge [ source 3 target 2 ]\n]\n";

// Labels name the vertices only if every node has one and none repeats; otherwise all vertices go
// by id. In ids_when_a_label_is_missing node 7 is labelled "x" but is named 7, because node 8 has
// no label. Faults inside a node or edge are reported at the line where that list starts.
const FileCase kGmlCases[] = {
    reads("labels_are_the_names", kAuto, "", kGmlGraph, "a b\nb c\n", 4, GraphFormat::gml),
    reads("by_extension", kAuto, "net.gml.gz", "graph [ node [ id 1 ] node [ id 2 ] edge [ source 1 target 2 ] ]\n",
          "1 2\n", 2, GraphFormat::gml),
    reads("ids_when_labels_repeat", GraphFormat::gml, "",
          "graph [\n node [ id 0 label \"x\" ]\n node [ id 5 label \"x\" ]\n edge [ source 0 target 5 ]\n]\n", "0 5\n",
          2, GraphFormat::gml),
    reads("ids_when_a_label_is_missing", kAuto, "",
          "graph [\n node [ id 7 label \"x\" ]\n node [ id 8 ]\n edge [ source 8 target 7 ]\n]\n", "7 8\n", 2,
          GraphFormat::gml),
    fails("edge_to_no_node", GraphFormat::gml, "",
          "graph [\n node [ id 1 ]\n edge [ source 1 target 9 ]\n]\n", 3,
          "expected the id of a node, got \"9\" in the edge starting here"),
    fails("node_without_id", GraphFormat::gml, "", "graph [\n node [ label \"a\" ]\n]\n", 2,
          "expected an \"id\" in the node list starting here, got none"),
    fails("repeated_id", GraphFormat::gml, "", "graph [\n node [ id 1 ]\n node [ id 1 ]\n]\n", 3,
          "expected a node id not used before, got \"1\" again"),
    fails("list_not_closed", GraphFormat::gml, "", "graph [\n node [ id 1 ]\n", 3,
          "expected \"]\" closing a list, got the end of the input"),
    fails("no_graph", GraphFormat::gml, "", "Creator \"x\"\n", 2, "expected \"graph [\", got the end of the input"),
};

// Node a alone carries a value for the key called "label", and the expected names are still the
// ids, so a label held by only some nodes is not used. The edges a to b and b to a become one
// although the graph is directed, and data under d1, a key not declared above, does no harm.
const std::string kGraphmlGraph =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n"
    "  <key id=\"d0\" for=\"node\" attr.name=\"label\" attr.type=\"string\"/>\n"
    "  <graph id=\"G\" edgedefault=\"directed\">\n    <node id=\"a\"><data key=\"d0\">A</data></node>\n"
    "    <node id=\"b\"/>\n    <node id=\"c\"/>\n    <node id=\"lone\"/>\n    <edge source=\"a\" target=\"b\"/>\n"
    "    <edge source=\"b\" target=\"a\"/>\n    <edge id=\"e2\" source=\"c\" target=\"b\"><data key=\"d1\">2.5</data>"
    "</edge>\n  </graph>\n</graphml>\n";

const FileCase kGraphmlCases[] = {
    reads("directed_read_undirected", kAuto, "", kGraphmlGraph, "a b\nb c\n", 4, GraphFormat::graphml),
    reads("namespace_prefix_by_extension", kAuto, "g.xml",
          "<g:graphml xmlns:g=\"http://graphml.graphdrawing.org/xmlns\"><g:graph>\n<g:node id=\"1\"/><g:node id=\"2\"/>"
          "\n<g:edge source=\"1\" target=\"2\"/></g:graph></g:graphml>\n",
          "1 2\n", 2, GraphFormat::graphml),
    fails("not_well_formed", GraphFormat::graphml, "", "<graphml><graph>\n<node id=\"a\"></graph></graphml>\n", 2,
          "expected well-formed XML, got an error: mismatched tag"),
    fails("other_root", GraphFormat::graphml, "", "<?xml version=\"1.0\"?>\n<svg/>\n", 2,
          "expected the root element <graphml>, got <svg>"),
    fails("edge_without_target", GraphFormat::graphml, "", "<graphml><graph>\n<edge source=\"a\"/></graph></graphml>\n",
          2, "expected \"source\" and \"target\" attributes in <edge>, got no target"),
};

// Labels follow the rule of the GML cases: in the second row only vertex 1 has one, so all go by
// number. A line under "*Edgeslist" joins its first vertex to each of the others, so "1 2 3" gives
// 1-2 and 1-3. Section names are accepted in either case, and the count after "*Vertices" creates
// vertices even where no line describes them.
const FileCase kPajekCases[] = {
    reads("labels_arcs_and_edges", kAuto, "",
          "*Network test\n*Vertices 4\n1 \"a\" 0.1 0.2 0.5\n2 \"b\"\n3 c\n4 \"lone\"\n*Arcs\n1 2 1\n2 1\n*Edges\n"
          "% comment\n3 2\n",
          "a b\nb c\n", 4, GraphFormat::pajek),
    reads("numbers_when_a_label_is_missing", kAuto, "g.net", "*Vertices 3\n1 \"a\"\n*Edgeslist\n1 2 3\n",
          "1 2\n1 3\n", 3, GraphFormat::pajek),
    reads("lower_case_without_vertex_lines", GraphFormat::pajek, "", "*vertices 3\n*arcslist\n2 1\n", "1 2\n", 3,
          GraphFormat::pajek),
    fails("vertex_out_of_range", GraphFormat::pajek, "", "*Vertices 2\n*Edges\n1 3\n", 3,
          "expected an edge \"U V\" with vertex numbers from 1 to 2, got \"1 3\""),
    fails("edges_first", GraphFormat::pajek, "", "*Edges\n1 2\n", 1,
          "expected \"*Vertices N\" before the edges, got \"*Edges\""),
    fails("matrix", GraphFormat::pajek, "", "*Vertices 2\n*Matrix\n0 1\n1 0\n", 2,
          "expected \"*Edges\" or \"*Arcs\" (a \"*Matrix\" section is not read), got \"*Matrix\""),
};

// The separator is passed with the quotes it has in the note, as "','", since a separator may also
// be given by a word.
std::string csv_note(std::string separator, std::string header, std::string columns) {
  // Ends in a newline because the test joins the notes that way. With "';'", "no header" and
  // "columns 1 and 2" the result is "read as csv: separator ';', no header, the ends in columns 1
  // and 2\n".
  return "read as csv: separator " + separator + ", " + header + ", the ends in " + columns + "\n";
}

// The tail shared by the messages about uneven field counts, beginning with a space because it
// directly follows the quoted line. It has to stay above the tables that use it: strings at
// namespace scope are initialised in the order of their definitions, and a table further up would
// append an unconstructed one.
const std::string kMore = " (an adjacency list? --format adjlist reads one; --format snap reads the first two "
                          "fields of each line; names with spaces need another separator)";

const FileCase kCsvCases[] = {
    reads("header_spaces_and_extra_columns", kAuto, "g.csv", "Source, Target, Weight\nalice, bob, 1\nbob,carol ,2\n",
          "alice bob\nbob carol\n", 3, GraphFormat::csv,
          csv_note("','", "line 1 \"Source, Target, Weight\" a header",
                   "columns 1 and 2 (Source, Target), the other columns passed over")),
    reads("semicolons_by_content", kAuto, "", "a;b\nb;c\n", "a b\nb c\n", 3, GraphFormat::csv,
          csv_note("';'", "no header", "columns 1 and 2")),
    reads("comma_and_space_by_content", kAuto, "", "1, 2\n2, 3\n", "1 2\n2 3\n", 3, GraphFormat::csv,
          csv_note("','", "no header", "columns 1 and 2")),
    fails("tabs_a_column_more_on_one_line", GraphFormat::csv, "", "x\ty\t5\ny\tz\n", 2,
          "expected 3 fields separated by tab as on the lines before, got 2: \"y\tz\"" + kMore),
    fails("tsv_of_uneven_lines_refused", kAuto, "g.tsv.gz", "# snap\n1\t2\n2\t3\t7\n", 3,
          "expected 2 fields separated by tab as on the lines before, got 3: \"2\t3\t7\"" + kMore),
    reads("tsv_that_snap_reads_stays_snap", kAuto, "g.tsv.gz", "# snap\n1\t2\n2\t3\n", "1 2\n2 3\n", 3,
          GraphFormat::snap),
    reads("header_over_numbers", GraphFormat::csv, "", "n1,n2\r\n1,2\r\n2,3\r\n", "1 2\n2 3\n", 3, GraphFormat::csv,
          csv_note("','", "line 1 \"n1,n2\" a header", "columns 1 and 2 (n1, n2)")),
    reads("first_line_of_names_kept", GraphFormat::csv, "", "ann,bob\ncid,dan\n", "ann bob\ncid dan\n", 4,
          GraphFormat::csv, csv_note("','", "no header", "columns 1 and 2")),
    reads("quoted_fields", GraphFormat::csv, "", "\"a\",\"b\"\n", "a b\n", 2, GraphFormat::csv,
          csv_note("','", "no header", "columns 1 and 2")),
    fails("one_field", GraphFormat::csv, "", "a,b\nc\n", 2,
          "expected 2 fields separated by ',' as on the lines before, got 1: \"c\"" + kMore),
    fails("empty_field", GraphFormat::csv, "", "a;\n", 1,
          "expected 2 fields separated by semicolons, the ends not empty, got \"a;\""),
};

// One message for either byte order, with or without a byte-order mark, and also when the caller
// named a format.
const std::string kUtf16 = "expected UTF-8 or ASCII text, got UTF-16 text (convert it: iconv -f UTF-16 -t UTF-8)";

// The first byte-order mark is a literal of its own because a hex escape takes every hex digit
// that follows, and the "a" of "a b" is one. The UTF-16 strings pass their length, since they hold
// zero bytes at which a plain literal would end. In the bipartite row the largest left vertex is
// 3, so right vertices 1 and 2 become 4 and 5 and the line "1 1" is the edge 1-4. metis_one_way is
// reported at vertex 1's line, the one that lists 3.
const FileCase kQuirkCases[] = {
    reads("edges_header_over_numbers", kAuto, "", "source target\n1 2\n2 3\n", "1 2\n2 3\n", 3, GraphFormat::edges,
          "line 1 \"source target\" taken as a header and skipped\n"),
    reads("snap_header_with_a_weight_column", GraphFormat::snap, "", "Source\tTarget\tWeight\n1\t2\t1\n", "1 2\n", 2,
          GraphFormat::snap, "line 1 \"Source\tTarget\tWeight\" taken as a header and skipped\n"),
    reads("konect_header", GraphFormat::konect, "", "% sym\nfrom to\n1 2\n", "1 2\n", 2, GraphFormat::konect,
          "line 2 \"from to\" taken as a header and skipped\n"),
    reads("two_words_over_names_are_an_edge", kAuto, "", "alice bob\nbob carol\n", "alice bob\nbob carol\n", 3,
          GraphFormat::edges),
    reads("utf8_bom_skipped", kAuto, "", "\xEF\xBB\xBF" "a b\n", "a b\n", 2, GraphFormat::edges),
    reads("utf8_bom_before_a_header", kAuto, "",
          "\xEF\xBB\xBF%%MatrixMarket matrix coordinate pattern general\n2 2 1\n1 2\n", "1 2\n", 2, GraphFormat::mtx),
    fails("utf16_little_endian", kAuto, "", std::string("\xFF\xFE" "a\0 \0b\0\n\0", 10), 1, kUtf16),
    fails("utf16_big_endian", GraphFormat::snap, "", std::string("\xFE\xFF\0a\0 \0b\0\n", 10), 1, kUtf16),
    fails("utf16_without_bom", kAuto, "", std::string("\0a\0 \0b\0\n", 8), 1, kUtf16),
    fails("snap_letter_among_numbers", GraphFormat::snap, "", "1\t2\n% c\n", 2,
          "expected two vertex numbers, as on the lines before, got \"% c\""),
    fails("snap_dimacs_line_among_numbers", GraphFormat::snap, "", "0\t1\ne 1 2\n", 2,
          "expected two vertex numbers, as on the lines before, got \"e 1 2\""),
    fails("tab_list_with_a_dimacs_line", kAuto, "", "0\t1\ne 1 2\n", 2,
          "expected 2 fields separated by tab as on the lines before, got 1: \"e 1 2\"" + kMore),
    reads("konect_bipartite_sides_apart", kAuto, "", "% bip unweighted\n% 5 3 2\n1 1\n1 2\n2 1\n3 2\n",
          "1 4\n1 5\n2 4\n3 5\n", 5, GraphFormat::konect,
          "a bipartite file: right vertex j is named 3 + j, after the largest left vertex number\n"),
    fails("konect_bipartite_names", GraphFormat::konect, "", "% bip\na 1\n", 2,
          "expected a left and a right vertex number (a bipartite file numbers each side from 1), got \"a 1\""),
    fails("metis_one_way", GraphFormat::metis, "", "3 2\n2 3\n1\n\n", 2,
          "expected a symmetric adjacency, got vertex 1 listing 3 where vertex 3 does not list 1"),
    reads("dimacs_declares_isolated_vertices", kAuto, "", "p edge 4 1\ne 1 2\n", "1 2\n", 4, GraphFormat::dimacs),
};

// Messages are compared whole, so a format added to the reader's list, or a changed order, has to
// be followed here.
const std::string kRead = ", a format not read; the formats read are edges, snap, konect, mtx, metis, dimacs, pace, "
                          "gml, graphml, pajek, csv, matrix, adjlist, multiline-adjlist, lgl, sif, gexf, json, dot, "
                          "vna";

const FileCase kUnreadCases[] = {
    fails("dimacs_shortest_path", kAuto, "", "c x\np sp 4 2\na 1 2 3\n", 2,
          "this is a DIMACS shortest-path file (\"p sp\")" + kRead),
    fails("dimacs_shortest_path_named_gr", kAuto, "road.gr", "p sp 4 2\na 1 2 3\n", 1,
          "this is a DIMACS shortest-path file (\"p sp\")" + kRead),
    fails("dimacs_flow", kAuto, "", "p max 4 2\nn 1 s\n", 1, "this is a DIMACS flow file (\"p max\")" + kRead),
    fails("ucinet_dl", kAuto, "", "DL n=3 format=fullmatrix\ndata:\n0 1 0\n", 1,
          "this is a UCINET DL file (\"DL n=3 format=fullmatrix\"; export it from UCINET as an edge list or a "
          "matrix)" + kRead),
};

// The dialects the common tools export, each against the same graph as an
// edge list (names with spaces written with '_') or its one refusal.
const FileCase kDialectCases[] = {
    reads("csv_quoted_comma_in_a_name", kAuto, "x.csv", "source,target\n\"Doe, Jane\",Roe\nRoe,Poe\n",
          "Doe,_Jane Roe\nRoe Poe\n", 3, GraphFormat::csv, "*"),
    reads("csv_doubled_quote_and_separator_in_quotes", kAuto, "x.csv", "\"a \"\"b\"\"\",c\n\"d;e\",c\n",
          "a_\"b\" c\nd;e c\n", 3, GraphFormat::csv, "*"),
    reads("tsv_header_over_names_with_spaces", kAuto, "x.tsv", "source\ttarget\nJane Doe\tBob Roe\nBob Roe\tAl Poe\n",
          "Jane_Doe Bob_Roe\nBob_Roe Al_Poe\n", 3, GraphFormat::csv, "*"),
    reads("semicolons_between_spaced_names", kAuto, "x.txt", "Jane Doe;E1\nBob Roe;E1\nAl Poe;E2\n",
          "Jane_Doe E1\nBob_Roe E1\nAl_Poe E2\n", 5, GraphFormat::csv, "*"),
    reads("tabs_between_spaced_names", kAuto, "x.txt", "Jane Doe\tE1\nBob Roe\tE1\n", "Jane_Doe E1\nBob_Roe E1\n", 3,
          GraphFormat::csv, "*"),
    reads("header_source_target_over_names", kAuto, "", "source target\nalice bob\nbob carol\n",
          "alice bob\nbob carol\n", 3, GraphFormat::edges, "line 1 \"source target\" taken as a header and skipped\n"),
    reads("r_write_csv_v1_v2", kAuto, "x.csv", "\"V1\",\"V2\"\n\"A\",\"B\"\n\"B\",\"C\"\n", "A B\nB C\n", 3,
          GraphFormat::csv, "*"),
    reads("node_1_node_2", kAuto, "x.csv", "node_1,node_2\na,b\nb,c\n", "a b\nb c\n", 3, GraphFormat::csv, "*"),
    reads("string_protein_links", kAuto, "links.txt",
          "protein1 protein2 combined_score\n9606.A 9606.B 900\n9606.B 9606.C 400\n", "9606.A 9606.B\n9606.B 9606.C\n",
          3, GraphFormat::snap, "line 1 \"protein1 protein2 combined_score\" taken as a header and skipped\n"),
    reads("pandas_index_column_named", kAuto, "x.csv", "edge_id,source,target\n0,A,B\n1,B,C\n", "A B\nB C\n", 3,
          GraphFormat::csv, "*"),
    reads("pandas_index_column_unnamed", kAuto, "x.csv", ",source,target,weight\n0,A,B,1\n1,B,C,2\n", "A B\nB C\n", 3,
          GraphFormat::csv, "*"),
    reads("r_write_table_row_names", kAuto, "x.txt", "\"V1\" \"V2\"\n\"1\" \"A\" \"B\"\n\"2\" \"B\" \"C\"\n",
          "A B\nB C\n", 3, GraphFormat::csv, "*"),
    reads("numpy_matrix", kAuto, "a.txt", "0 1 0 0\n1 0 1 0\n0 1 0 0\n0 0 0 0\n", "1 2\n2 3\n", 4, GraphFormat::matrix,
          "*"),
    reads("numpy_float_matrix_csv", kAuto, "a.csv",
          "0.000000000000000000e+00,1.000000000000000000e+00,0.000000000000000000e+00\n"
          "1.000000000000000000e+00,0.000000000000000000e+00,2.500000000000000000e+00\n"
          "0.000000000000000000e+00,2.500000000000000000e+00,0.000000000000000000e+00\n",
          "1 2\n2 3\n", 3, GraphFormat::matrix, "*"),
    reads("pandas_matrix", kAuto, "m.csv", ",A,B,C\nA,0,1,0\nB,1,0,1\nC,0,1,0\n", "A B\nB C\n", 3, GraphFormat::matrix,
          "*"),
    reads("pandas_matrix_numbered", kAuto, "m.csv", ",0,1,2\n0,0,1,0\n1,1,0,1\n2,0,1,0\n", "0 1\n1 2\n", 3,
          GraphFormat::matrix, "*"),
    reads("r_matrix_without_corner", kAuto, "m.txt", "\"A\" \"B\" \"C\"\n\"A\" 0 1 1\n\"B\" 1 0 0\n\"C\" 1 0 0\n",
          "A B\nA C\n", 3, GraphFormat::matrix, "*"),
    reads("matrix_under_a_name_row", kAuto, "m.csv", "A,B,C\n0,1,0\n1,0,1\n0,1,0\n", "A B\nB C\n", 3,
          GraphFormat::matrix, "*"),
    fails("matrix_a_row_short", GraphFormat::matrix, "", "0 1 0\n1 0 1\n", 1,
          "expected an adjacency matrix, n rows of n numbers (maybe with a name row and column), got \"0 1 0\""),
    reads("gephi_adjacency_list", kAuto, "a.csv", "A;B;C\nB;C\n", "A B\nA C\nB C\n", 3, GraphFormat::adjlist, "*"),
    reads("networkx_adjacency_list", kAuto, "a.txt", "#/x.py\n# GMT Tue\n# \na b c\nb c\nc\nd\n", "a b\na c\nb c\n", 4,
          GraphFormat::adjlist, "*"),
    reads("igraph_lgl_weights", kAuto, "g.txt", "# a\nb 1.5\nc 2.0\n# b\nc 1.0\n# Mme X\na\n",
          "a b\na c\nb c\nMme_X a\n", 4, GraphFormat::lgl),
    reads("networkx_multiline_adjacency_list", kAuto, "g.txt",
          "# GMT\na 2\nb {}\nc {'weight': 2}\nb 1\nc\nc 0\nd 0\n", "a b\na c\nb c\n", 4, GraphFormat::multiline),
    reads("cytoscape_sif", kAuto, "g.txt", "A pp B C D\nB pd C\nE\n", "A B\nA C\nA D\nB C\n", 5, GraphFormat::sif, "*"),
    reads("cytoscape_sif_tabs", kAuto, "g.sif", "A\tpp\tB\tC\nC\tpp\tB\n", "A B\nA C\nB C\n", 3, GraphFormat::sif, "*"),
    reads("graphml_first_of_two_graphs", kAuto, "",
          "<graphml>\n<graph><node id=\"a\"/><node id=\"b\"/><edge source=\"a\" target=\"b\"/></graph>\n"
          "<graph><node id=\"c\"/><edge source=\"c\" target=\"d\"/></graph>\n</graphml>\n",
          "a b\n", 2, GraphFormat::graphml, "the first graph read; the graphs from line 3 on passed over\n"),
    reads("graphml_igraph_names_and_yed_labels", kAuto, "",
          "<graphml><key id=\"v0\" for=\"node\" attr.name=\"name\" attr.type=\"string\"/><graph>\n"
          "<node id=\"n0\"><data key=\"v0\">Jane Doe</data></node><node id=\"n1\"><data key=\"v0\">Bob</data></node>\n"
          "<edge source=\"n0\" target=\"n1\"/></graph></graphml>\n",
          "Jane_Doe Bob\n", 2, GraphFormat::graphml),
    reads("gml_entities_decoded_and_igraph_names", kAuto, "",
          "graph [\n node [ id 0 name \"TexasA&#38;M\" ]\n node [ id 1 label \"Caf&#233; &quot;x&quot;\" ]\n"
          " edge [ source 0 target 1 ]\n]\n",
          "TexasA&M Caf\xC3\xA9_\"x\"\n", 2, GraphFormat::gml),
    reads("gexf", kAuto, "",
          "<?xml version=\"1.0\"?>\n<gexf xmlns=\"http://gexf.net/1.2\" version=\"1.2\"><graph defaultedgetype=\"undirected\">"
          "<nodes><node id=\"0\" label=\"a\"/><node id=\"1\" label=\"b\"/><node id=\"2\" label=\"lone\"/></nodes>\n"
          "<edges><edge id=\"0\" source=\"0\" target=\"1\"/></edges></graph></gexf>\n",
          "a b\n", 3, GraphFormat::gexf),
    reads("networkx_node_link_json", kAuto, "",
          "{\"directed\": false, \"nodes\": [{\"id\": \"a\"}, {\"id\": 7}, {\"id\": \"lone\"}], "
          "\"links\": [{\"source\": \"a\", \"target\": 7}]}\n",
          "a 7\n", 3, GraphFormat::json),
    reads("d3_json_by_places", kAuto, "g.json",
          "{\"nodes\": [{\"name\": \"x\"}, {\"name\": \"y\"}, {\"name\": \"z\"}], \"links\": [{\"source\": 0, "
          "\"target\": 2}]}\n",
          "x z\n", 3, GraphFormat::json),
    reads("cytoscape_js_json", kAuto, "",
          "{\"elements\": {\"nodes\": [{\"data\": {\"id\": \"a\"}}, {\"data\": {\"id\": \"b\"}}], "
          "\"edges\": [{\"data\": {\"source\": \"a\", \"target\": \"b\"}}]}}\n",
          "a b\n", 2, GraphFormat::json),
    fails("json_link_to_no_node", kAuto, "", "{\"nodes\": [{\"id\": 1}], \"links\": [{\"source\": 1, \"target\": 2}]}\n",
          1, "expected a link whose \"source\" and \"target\" are nodes, got {\"source\":1,\"target\":2}"),
    reads("dot_chains_subgraphs_and_labels", kAuto, "",
          "digraph G {\n  a -> b -> c;\n  subgraph s { d; e }\n  a -> {d e}\n}\n", "a b\nb c\na d\na e\n", 5,
          GraphFormat::dot),
    reads("dot_labels", kAuto, "g.gv", "graph {\n n1 [label=\"Jane Doe\"]\n n2 [label=\"Bob\"]\n n1 -- n2\n}\n",
          "Jane_Doe Bob\n", 2, GraphFormat::dot),
    reads("csv_old_mac_line_ends", kAuto, "x.csv", "a,b\rb,c\r", "a b\nb c\n", 3, GraphFormat::csv, "*"),
    reads("konect_comment_over_three_columns", kAuto, "", "% a comment\n1 2 1\n2 3 1\n", "1 2\n2 3\n", 3,
          GraphFormat::konect),
    reads("netdraw_vna_names_only", kAuto, "", "*node data\nID\nA\nB\nC\n*tie data\nfrom to\nA B\n", "A B\n", 3,
          GraphFormat::vna),
    reads("snap_twitter_ids", kAuto, "", "1844674407370955163\t1\n1\t2\n", "1844674407370955163 1\n1 2\n", 3,
          GraphFormat::snap),
    reads("pajek_partition_with_its_vertices_line", kAuto, "",
          "*Vertices 2\n1 \"a\"\n2 \"b\"\n*Edges\n1 2\n*Partition p\n*Vertices 2\n1\n2\n", "a b\n", 2,
          GraphFormat::pajek),
    reads("konect_tsv_read_by_its_header", kAuto, "karate.konect.tsv", "% sym unweighted\n1 2\n2 3\n", "1 2\n2 3\n", 3,
          GraphFormat::konect),
    fails("edge_list_old_mac_line_ends", kAuto, "", "a b\rc d e\r", 2,
          "expected 2 fields separated by spaces as on the lines before, got 3: \"c d e\"" + kMore),
    fails("spaced_names_between_spaces", kAuto, "g.ncol", "Napoleon X Myriel\nMyriel Valjean\n", 1,
          "expected two names separated by spaces, got \"Napoleon X Myriel\""),
    fails("adjacency_list_of_weights", kAuto, "", "a b 0.5\nb c\n", 1,
          "expected two names separated by spaces, got \"a b 0.5\""),
};

// Names each test after its row; without it GoogleTest would number them, and a row inserted in
// the middle would rename those after it. The parameter is auto so that GoogleTest's own info type
// need not be spelled out.
const auto kCaseName = [](const auto& info) { return std::string(info.param.name); };

// The prefix tells the tables apart in test names and filters, as in Gml/FileTable. A new table
// needs a line like this with a prefix of its own, or its rows never run.
INSTANTIATE_TEST_SUITE_P(Gml, FileTable, testing::ValuesIn(kGmlCases), kCaseName);
INSTANTIATE_TEST_SUITE_P(Graphml, FileTable, testing::ValuesIn(kGraphmlCases), kCaseName);
INSTANTIATE_TEST_SUITE_P(Pajek, FileTable, testing::ValuesIn(kPajekCases), kCaseName);
INSTANTIATE_TEST_SUITE_P(Csv, FileTable, testing::ValuesIn(kCsvCases), kCaseName);
INSTANTIATE_TEST_SUITE_P(Quirks, FileTable, testing::ValuesIn(kQuirkCases), kCaseName);
INSTANTIATE_TEST_SUITE_P(Unread, FileTable, testing::ValuesIn(kUnreadCases), kCaseName);
// The rows that expect "*" in this table pin the graph, the format and the presence of a single
// note, but not its words, so rewording such a note leaves them passing.
INSTANTIATE_TEST_SUITE_P(Dialects, FileTable, testing::ValuesIn(kDialectCases), kCaseName);

// XML may hold a whole graph on one line, past the line limit of the
// line-based formats.
TEST(Graphml, AGraphOnOneLongLineReads) {
  // The text gets no newline at all and no <node> elements: the vertices come from the ends of the
  // edges. same_as holds the same path with one short line per edge, so the line limit does not
  // bear on it.
  std::string text = "<graphml><graph>", same_as;
  // v stops at 59,998, which makes 59,999 edges on the path from n0 to n59999.
  for (int v = 0; v + 1 < 60'000; ++v) {
    const std::string u = "n" + std::to_string(v), w = "n" + std::to_string(v + 1);
    text += "<edge source=\"" + u + "\" target=\"" + w + "\"/>";
    same_as += u + " " + w + "\n";
  }
  text += "</graph></graphml>";
  // Guards the point of the test: if the limit were raised above this text, about 39 bytes per
  // edge and over two million in all, the reading would succeed without proving anything.
  ASSERT_GT(text.size(), MOST_LINE_BYTES);
  Read r = read_text(text, GraphFormat::automatic, "long.graphml");
  ASSERT_TRUE(r.ok) << r.failure.message;
  EXPECT_EQ(named_edges(r.input), named_edges(read_text(same_as, GraphFormat::edges).input));
}

// Zero bytes after a gzip member are padding, read past as gzip does;
// anything else after them is bad data.
TEST(Gzip, ZerosAfterTheDataAreRead) {
  const std::string packed = gzip_of("a b\nb c\n");
  for (std::size_t zeros : {1, 512, 100'000}) {
    // The count and fill character build real zero bytes; appending the literal "\0" would add
    // nothing, as it ends at its first byte.
    Read r = read_text(packed + std::string(zeros, '\0'), GraphFormat::automatic);
    ASSERT_TRUE(r.ok) << r.failure.message;
    // edge_words joins the two ends by '-' and the edges by a space.
    EXPECT_EQ(edge_words(r.input), "a-b b-c");
  }
  // What follows the zeros is a valid gzip member in itself, and it is still refused: once padding
  // has begun, no further data may come.
  Read joined = read_text(packed + std::string(10, '\0') + gzip_of("c d\n"), GraphFormat::edges);
  EXPECT_FALSE(joined.ok);
  // The fault lies in the compressed data and not in a line of the graph's text, so it does not
  // count as a parse error and no line is checked.
  EXPECT_FALSE(joined.failure.parse_error);
  EXPECT_EQ(joined.failure.message, "bad gzip data: other bytes after the zeros that follow it");
}

}  // namespace

namespace {

// A quoted CSV field may hold a line end; the next record starts after it.
TEST(Csv, AQuotedFieldHoldsALineEnd) {
  // The first record runs over two lines, with the fields "d\ne" and "c"; the second is "c,f".
  // Splitting at line ends before looking at the quotes would break the first one in two.
  Read r = read_text("\"d\ne\",c\nc,f\n", GraphFormat::automatic, "x.csv");
  ASSERT_TRUE(r.ok) << r.failure.message;
  // The newline in the expected text belongs to the name "d\ne" and does not separate edges: the
  // two edges are c with "d\ne", and c with f.
  EXPECT_EQ(edge_words(r.input), "c-d\ne c-f");
  // The x after the closing quote is the fault: only a separator or the end of the record may
  // stand there.
  Read bad = read_text("a,b\n\"c\"x,d\n", GraphFormat::csv);
  ASSERT_FALSE(bad.ok);
  EXPECT_EQ(bad.failure.line, 2u);
  // The line is quoted as it stands, its own quotes included, which is why two quotes follow
  // "got".
  EXPECT_EQ(bad.failure.message, "expected fields separated by commas, a quoted one closed before the next separator "
                                 "(RFC 4180), got \"\"c\"x,d\"");
}

}  // namespace

namespace {

// cgraph's own message and line: it goes on counting lines in the reading
// after a failed one, so a process reads one DOT file with an error.
TEST(Dot, ASyntaxErrorIsCgraphsMessageAtItsLine) {
  Read r = read_text("graph {\n a -- \n}\n", GraphFormat::automatic);
  ASSERT_FALSE(r.ok);
  // The part after "an error:" is the library's wording with its own line number, which must agree
  // with the line in the failure checked next.
  EXPECT_EQ(r.failure.message, "expected a DOT graph, got an error: syntax error in line 3 near '}'");
  EXPECT_EQ(r.failure.line, 3u);
}

}  // namespace
