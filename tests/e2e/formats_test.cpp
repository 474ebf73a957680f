// twoclub-solve and twoclub-check on every graph format, gzip-compressed
// or not, with vertex costs and kept vertices: the same graph in every
// format gives the same answer, which the checker accepts in both answer
// forms; costs and kept vertices against exhaustive search.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "support/brute_force.hpp"
#include "support/run_solver.hpp"

namespace {

namespace fs = std::filesystem;

// Drives the solver and the checker through the shell in a temporary directory and compares what
// they print with known answers. Each test makes a Scratch, puts graph, cost or kept-vertex files
// into it and runs commands there, so an answer file left by one command is input for the next.
// Small random graphs are held to brute force, larger networks to the solver's own answer on their
// edge list, and a table of fixed commands to literal output. A file has to be put before the
// command that names it, and the directory goes away with the Scratch.
class Scratch {
 public:
  Scratch() {
    // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
    // pointer to a literal. dir_ is set only on success, and the destructor relies on an empty
    // dir_ meaning that there is nothing to remove.
    char pattern[] = "/tmp/twoclub-formats-test-XXXXXX";
    if (::mkdtemp(pattern) != nullptr) dir_ = pattern;
  }
  ~Scratch() {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  // The destructor deletes the directory, so a copy going out of scope would remove the files
  // while the first object still uses them.
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  // The stream is a temporary that is flushed and closed at the end of the statement, so a command
  // run next sees the whole file. Binary mode keeps the bytes as given, and an existing file of
  // that name is replaced.
  void put(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  // Runs `command` in the directory, {solve} and {check} standing for the binaries.
  RunResult run(std::string command) const {
    // std::pair deduces const char* from literals of different lengths, which gives both list
    // elements one type. The search restarts at the front after each replacement, so it ends only
    // because a binary's path does not contain its own mark. Both binary macros have to be defined
    // for this file to compile.
    for (auto [mark, binary] : {std::pair{"{solve}", TWOCLUB_SOLVE_BINARY}, std::pair{"{check}", TWOCLUB_CHECK_BINARY}})
      for (std::size_t at = command.find(mark); at != std::string::npos; at = command.find(mark))
        command.replace(at, std::string(mark).size(), std::string("'") + binary + "'");
    // The cd happens in the same shell as the command, so relative names and redirections in later
    // parts, after a ';' or '&&', also refer to the scratch directory.
    return run_shell("cd '" + dir_.string() + "' && " + command);
  }

 private:
  fs::path dir_;
};

// The graph written in one format; named formats name vertex i "v<i>",
// numbered ones number it i + 1.
std::string in_format(const SmallGraph& g, const std::string& format) {
  auto name = [](int v) { return "v" + std::to_string(v); };
  auto id = [](int v) { return std::to_string(v + 1); };
  const std::string n = std::to_string(g.n), m = std::to_string(g.edges.size());
  std::string text;
  if (format == "edges") return g.edge_list();
  if (format == "snap") {
    text = "# Nodes: " + n + "\n";
    // Only edges are written as rows here, as in the konect and csv branches, so a vertex without
    // edges has no row. It would be a cluster by itself and cost nothing, which leaves the optimum
    // unchanged.
    for (auto [u, v] : g.edges) text += name(u) + "\t" + name(v) + "\t1\n";
  } else if (format == "konect") {
    text = "% sym unweighted\n";
    for (auto [u, v] : g.edges) text += name(u) + " " + name(v) + "\n";
  } else if (format == "mtx") {
    text = "%%MatrixMarket matrix coordinate integer symmetric\n" + n + " " + n + " " + m + "\n";
    // A symmetric Matrix Market file stores the lower triangle, so the larger number comes first
    // as the row: edge 0 - 2 becomes "3 1 3", the last 3 being the entry's value.
    for (auto [u, v] : g.edges) text += id(std::max(u, v)) + " " + id(std::min(u, v)) + " 3\n";
  } else if (format == "metis") {
    // METIS has no vertex numbers at the line starts: the line's position is the vertex. Each edge
    // goes into the lines of both ends, while m in the header counts it once. With n = 3 and the
    // single edge 0 - 2 the lines are " 3", "" and " 1"; the empty one must still be written, or
    // vertex 2 would be read as vertex 1.
    std::vector<std::string> lines(g.n);
    for (auto [u, v] : g.edges) {
      lines[u] += " " + id(v);
      lines[v] += " " + id(u);
    }
    text = "% metis\n" + n + " " + m + "\n";
    for (const std::string& line : lines) text += line + "\n";
  } else if (format == "dimacs") {
    text = "c dimacs\np edge " + n + " " + m + "\n";
    for (auto [u, v] : g.edges) text += "e " + id(u) + " " + id(v) + "\n";
  } else if (format == "pace") {
    text = "c pace\np cvd " + n + " " + m + "\n";
    for (auto [u, v] : g.edges) text += id(u) + " " + id(v) + "\n";
  } else if (format == "gml") {
    text = "graph [\n  directed 0\n";
    // Nodes carry both a number and a label, and edges refer to the number. The pajek branch
    // splits the two in the same way, while graphml uses the name itself as the id.
    for (int v = 0; v < g.n; ++v) text += "  node [ id " + id(v) + " label \"" + name(v) + "\" ]\n";
    for (auto [u, v] : g.edges) text += "  edge [ source " + id(u) + " target " + id(v) + " ]\n";
    text += "]\n";
  } else if (format == "graphml") {
    text = "<?xml version=\"1.0\"?>\n<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n"
           "<graph edgedefault=\"undirected\">\n";
    for (int v = 0; v < g.n; ++v) text += "<node id=\"" + name(v) + "\"/>\n";
    for (auto [u, v] : g.edges) text += "<edge source=\"" + name(u) + "\" target=\"" + name(v) + "\"/>\n";
    text += "</graph>\n</graphml>\n";
  } else if (format == "pajek") {
    text = "*Vertices " + n + "\n";
    for (int v = 0; v < g.n; ++v) text += id(v) + " \"" + name(v) + "\"\n";
    text += "*Edges\n";
    for (auto [u, v] : g.edges) text += id(u) + " " + id(v) + "\n";
  } else if (format == "csv") {
    text = "source,target\n";
    for (auto [u, v] : g.edges) text += name(u) + ", " + name(v) + "\n";
  }
  // A format without a branch above ends up here with an empty text, not an error.
  return text;
}

// Each entry serves four times: it selects the branch in in_format, forms the file extension, is
// passed to --format and is expected back in the "# format: " line. A new entry needs a branch in
// in_format and a spelling that the solver both accepts and prints.
const char* const kFormats[] = {"edges", "snap", "konect", "mtx", "metis", "dimacs", "pace",
                                "gml", "graphml", "pajek", "csv"};

TEST(Formats, EveryFormatGivesTheSameAnswerAndTheCheckerAcceptsIt) {
  Scratch scratch;
  for (std::uint32_t seed = 0; seed < 6; ++seed) {
    // Seeds 0 to 4 cover graph kinds 0 to 4, and seed 5 gives a second graph of kind 0. Nine
    // vertices keep the exhaustive optimum cheap; it is computed once per graph and shared by all
    // formats.
    const SmallGraph g = random_small_graph(seed, 9, static_cast<int>(seed % 5));
    const int optimum = min_deletion_size(g);
    for (const char* format : kFormats) {
      const std::string file = std::string("g.") + format;
      scratch.put(file, in_format(g, format));
      // -k keeps the plain file, since both versions are solved below, and -f overwrites the .gz
      // left by the previous seed.
      ASSERT_EQ(scratch.run("gzip -kf " + file).status, 0);
      for (const std::string& input : {file, file + ".gz"}) {
        for (const std::string& chosen : {std::string("auto"), std::string(format)}) {
          SCOPED_TRACE("seed " + std::to_string(seed) + ", " + input + ", --format " + chosen);
          // The shell's own status will be that of cat, so the solver's status is echoed first and
          // becomes the first line of the output. answer.txt stays behind for the checker call at
          // the end of this block.
          RunResult run = scratch.run("{solve} -q --threads 1 --format " + chosen + " " + input + " > answer.txt; " +
                                      "echo $?; cat answer.txt");
          // A solver status of 4 would make the output start with "4\n". Being an assertion, this
          // stops the test before the rest, from offset 2 on, is parsed as a report.
          ASSERT_EQ(run.out.substr(0, 2), "0\n") << run.err;
          SolveReport report = parse_solve_report(run.out.substr(2));
          EXPECT_EQ(report.size, optimum);
          EXPECT_EQ(report.lower, optimum);
          // With "auto" this shows that the format was recognized from the file, also through
          // gzip; with the explicit name it shows that the choice was honoured.
          EXPECT_NE(run.out.find(std::string("# format: ") + format + "\n"), std::string::npos);
          EXPECT_EQ(scratch.run("{check} --format " + chosen + " " + input + " answer.txt").status, 0);
        }
        // The && chain yields 0 only if the solver succeeds, the checker accepts the answer and
        // grep finds an "s " line.
        RunResult pace = scratch.run("{solve} -q --threads 1 --output pace " + input + " > pace.txt && "
                                     "{check} " + input + " pace.txt && grep '^s ' pace.txt");
        EXPECT_EQ(pace.status, 0) << input << ": " << pace.err;
        // What the checker prints comes before grep's line, so the comparison starts just after
        // the newline in front of "s ". If nothing precedes that line, find returns npos, and npos
        // + 1 wraps to 0, which takes the whole output.
        EXPECT_EQ(pace.out.substr(pace.out.find("\ns ") + 1), "s " + std::to_string(optimum) + "\n");
      }
    }
  }
}

// The public networks of bench/data written in the formats of other tools
// (names as GML and Pajek labels, GraphML ids, CSV fields): the same
// sizes as their edge lists.
TEST(Formats, PublicNetworksInOtherFormatsGiveTheSizesOfTheirEdgeLists) {
  Scratch scratch;
  for (const std::string network : {"karate", "dolphins", "lesmis", "polbooks"}) {
    std::ifstream in(std::string(TWOCLUB_TEST_DATA) + "/../../bench/data/" + network + ".txt");
    ASSERT_TRUE(in) << network;
    std::map<std::string, int> id;
    std::vector<std::string> names;
    std::vector<std::pair<int, int>> edges;
    std::string edge_list, a, b;
    for (std::string line; std::getline(in, line);) {
      // Comment and blank lines are kept in the copy of the edge list but skipped for the other
      // formats, which are built from the parsed edges.
      edge_list += line + "\n";
      if (line.empty() || line[0] == '#') continue;
      std::istringstream fields(line);
      fields >> a >> b;
      // emplace inserts only a name not seen before, and its size argument is taken before
      // push_back, so id[names[i]] == i holds. The lines "a b" and "b c" give a = 0, b = 1, c = 2.
      for (const std::string& end : {a, b})
        if (id.emplace(end, static_cast<int>(names.size())).second) names.push_back(end);
      edges.emplace_back(id[a], id[b]);
    }
    const auto number = [](int v) { return std::to_string(v + 1); };
    // The layouts differ on purpose from those of in_format: GML brackets on their own lines,
    // semicolons and a weight column in CSV, and below coordinates and edge weights in Pajek.
    std::string gml = "Creator \"twoclub test\"\ngraph\n[\n", graphml, pajek, csv = "Source;Target;Weight\n";
    graphml = "<?xml version=\"1.0\"?>\n<graphml><graph edgedefault=\"undirected\">\n";
    pajek = "*Vertices " + std::to_string(names.size()) + "\n";
    for (std::size_t v = 0; v < names.size(); ++v) {
      gml += "  node\n  [\n    id " + number(static_cast<int>(v)) + "\n    label \"" + names[v] + "\"\n  ]\n";
      graphml += "<node id=\"" + names[v] + "\"/>\n";
      pajek += number(static_cast<int>(v)) + " \"" + names[v] + "\" 0.5 0.5\n";
    }
    pajek += "*Edges\n";
    for (auto [u, v] : edges) {
      gml += "  edge\n  [\n    source " + number(u) + "\n    target " + number(v) + "\n  ]\n";
      graphml += "<edge source=\"" + names[u] + "\" target=\"" + names[v] + "\"/>\n";
      pajek += number(u) + " " + number(v) + " 1\n";
      csv += names[u] + "; " + names[v] + "; 1\n";
    }
    gml += "]\n";
    graphml += "</graph></graphml>\n";
    scratch.put(network + ".txt", edge_list);
    scratch.put(network + ".gml", gml);
    scratch.put(network + ".graphml", graphml);
    scratch.put(network + ".net", pajek);
    scratch.put(network + ".csv", csv);
    const auto sizes = [&](const std::string& file) {
      // No --format is passed, so the solver has to settle the format itself. grep keeps the lines
      // that must agree between formats and drops the format name and the time. The status is that
      // of grep, the last command in the pipe: 0 once a line matched.
      RunResult run = scratch.run("{solve} -q --threads 2 " + file + " | grep -E '^# (nodes|edges|VDS size)'");
      EXPECT_EQ(run.status, 0) << file << ": " << run.err;
      return run.out;
    };
    const std::string expected = sizes(network + ".txt");
    // The node and edge lines alone would satisfy grep. Without this check, runs that all lack a
    // size line could still compare equal.
    EXPECT_NE(expected.find("# VDS size = "), std::string::npos) << network;
    for (const char* extension : {".gml", ".graphml", ".net", ".csv"})
      EXPECT_EQ(sizes(network + extension), expected) << network << extension;
  }
}

// Whole runs as a user sees them.
struct RunCase {
  // Becomes part of the test's name, so it has to be unique and made of letters, digits and
  // underscores.
  const char* name;
  const char* command;  // run in a directory holding the files below
  const char* out;      // standard output, the seconds value masked
  // Compared in full, so an empty string demands that nothing is written to standard error.
  const char* err;
  // The status of the whole shell command. Rows that go on with "; echo $?; sed ..." expect 0 here
  // and show the solver's own status, such as 4, within the output.
  int status;
};

// spider.mtx: the spider a2 - a1 - h - c1 - c2, h - b1 - b2 numbered in
// that order 1..7 (deleting h = 3 alone is the one optimum); tabs.txt: the
// same spider as SNAP with its names; weighted.graph: the spider with h
// weighing 10, a1 = 2 and c1 = 4 weighing 1 and the rest 5, where {2, 4}
// of cost 2 is the one optimum.
const RunCase kRunCases[] = {
    {"mtx_in_pace_form", "{solve} -q --output pace spider.mtx",
     "c nodes: 7\nc edges: 6\nc format: mtx\nc status: optimal\nc lower bound: 1\nc VDS size = 1\nc seconds: T\n"
     "s 1\n3\n",
     "", 0},
    {"snap_with_tabs_first_try", "{solve} -q tabs.txt",
     "# nodes: 7\n# edges: 6\n# format: snap\n# status: optimal\n# lower bound: 1\n# VDS size = 1\n# seconds: T\nh\n",
     "", 0},
    {"metis_weights_are_costs", "{solve} -q weighted.graph",
     "# nodes: 7\n# edges: 6\n# format: metis\n# status: optimal\n# lower bound: 2\n# VDS size = 2\n# cost: 2\n"
     "# seconds: T\n2\n4\n",
     "", 0},
    {"costs_file_over_metis_weights", "printf '2 9\\n4 9\\n' > c.txt && {solve} -q weighted.graph --costs c.txt",
     "# nodes: 7\n# edges: 6\n# format: metis\n# status: optimal\n# lower bound: 10\n# VDS size = 1\n# cost: 10\n"
     "# seconds: T\n3\n",
     "", 0},
    {"kept_path_whose_ends_share_no_neighbour_is_infeasible",
     "printf '1\\n2\\n3\\n4\\n' > k.txt && {solve} -q spider.mtx --keep k.txt --json out.json; echo $?; "
     "sed 's/\"seconds\": [0-9.]*/S/; /\"running\"/,/\"bounds_over_time\"/d' out.json",
     "# nodes: 7\n# edges: 6\n# format: mtx\n# status: infeasible\n# seconds: T\n4\n{\n  \"status\": \"infeasible\",\n"
     "  \"lower\": null,\n  \"upper\": null,\n  S,\n  \"components\": [],\n  \"deleted\": []\n}\n",
     "", 0},
    // a - b - c - d kept, their ends 2 apart only through x, which y (kept
    // too) hangs from: keeping x puts y 3 from b. The engines prove it.
    {"infeasible_only_by_search",
     "printf 'a b\\nb c\\nc d\\na x\\nd x\\ny x\\n' > g.txt && printf 'a\\nb\\nc\\nd\\ny\\n' > k.txt && "
     "{solve} -q g.txt --keep k.txt --json out.json; echo $?; "
     "sed 's/\"closed_by\": \"[a-z]*\"/C/; s/\"seconds\": [0-9.]*/S/; /\"running\"/,/\"bounds_over_time\"/d' out.json",
     "# nodes: 6\n# edges: 6\n# format: edges\n# status: infeasible\n# seconds: T\n4\n{\n  \"status\": \"infeasible\",\n"
     "  \"lower\": null,\n  \"upper\": null,\n  S,\n  \"components\": [\n    {\"vertices\": 6, \"edges\": 6, "
     "\"kernel_vertices\": 6, \"kernel_edges\": 6, \"fixed_kept\": 0, \"lower\": 2, \"upper\": 2, C}\n  ],\n  \"deleted\": []\n}\n",
     "", 0},
    {"kept_vertices_move_the_deletion", "printf '3\\n6\\n' > k.txt && {solve} -q spider.mtx --keep k.txt",
     "# nodes: 7\n# edges: 6\n# format: mtx\n# status: optimal\n# lower bound: 2\n# VDS size = 2\n# seconds: T\n2\n4\n",
     "", 0},
    {"rectangular_matrix", "printf '%%%%MatrixMarket matrix coordinate real general\\n3 4 1\\n1 2 1\\n' > r.mtx && "
     "{solve} -q r.mtx",
     "Parsing error\n",
     "twoclub-solve: r.mtx, line 2: expected a square matrix (a rectangular one is no graph), got \"3 4 1\"\n", 1},
    {"bad_costs_line", "printf 'h x\\n' > c.txt && {solve} -q tabs.txt --costs c.txt", "Parsing error\n",
     "twoclub-solve: c.txt, line 1: expected \"name cost\", the cost an integer from 1 to 1000000000000, got \"h x\"\n",
     1},
    {"checker_refuses_a_deleted_kept_vertex",
     "printf '# VDS size = 1\\n3\\n' > a.txt && printf '3\\n' > k.txt && {check} spider.mtx a.txt --keep k.txt", "",
     "twoclub-check: \"3\" is to be kept but is deleted\n", 1},
    {"checker_refuses_a_wrong_cost",
     "printf '# lower bound: 1\\n# VDS size = 1\\n# cost: 1\\n3\\n' > a.txt && {check} weighted.graph a.txt", "",
     "twoclub-check: a.txt:3: the report gives cost 1 but the set costs 10\n", 1},
    {"checker_takes_bounds_as_costs",
     "printf '# status: optimal\\n# lower bound: 2\\n# VDS size = 1\\n3\\n' > a.txt && {check} weighted.graph a.txt", "",
     "twoclub-check: a.txt:2: the report says optimal but its lower bound 2 differs from the set size 10\n", 1},
    {"header_skipped_with_a_note", "printf 'source target\\n1 2\\n' > h.txt && {solve} -q h.txt",
     "# nodes: 2\n# edges: 1\n# format: edges\n# status: optimal\n# lower bound: 0\n# VDS size = 0\n# seconds: T\n",
     "twoclub-solve: h.txt: line 1 \"source target\" taken as a header and skipped\n", 0},
    {"format_not_read_named", "printf 'c x\\np max 4 2\\n' > g.txt && {solve} -q g.txt", "Parsing error\n",
     "twoclub-solve: g.txt, line 2: this is a DIMACS flow file (\"p max\"), a format not read; the formats read are "
     "edges, snap, konect, mtx, metis, dimacs, pace, gml, graphml, pajek, csv, matrix, adjlist, multiline-adjlist, "
     "lgl, sif, gexf, json, dot, vna\n",
     1},
    {"checker_refuses_a_wrong_s_line", "printf 'c x\\ns 2\\n3\\n' > a.txt && {check} spider.mtx a.txt", "",
     "twoclub-check: a.txt:2: the \"s\" line gives 2 but the answer lists 1\n", 1},
};

class FormatRuns : public testing::TestWithParam<RunCase> {};

TEST_P(FormatRuns, OutputAndStatus) {
  const RunCase& c = GetParam();
  // A new directory for each row, so that a c.txt or k.txt written by one command cannot influence
  // another row.
  Scratch scratch;
  scratch.put("spider.mtx",
              "%%MatrixMarket matrix coordinate pattern general\n7 7 6\n1 2\n2 3\n3 4\n4 5\n3 6\n6 7\n");
  scratch.put("tabs.txt", "# FromNodeId\tToNodeId\na2\ta1\na1\th\nh\tc1\nc1\tc2\nh\tb1\nb1\tb2\n");
  // The 10 in the METIS header announces vertex weights, so each line starts with the vertex's
  // weight: "10 2 4 6" is h with weight 10 and neighbours 2, 4 and 6. Deleting 2 and 4 costs 1 + 1
  // and leaves 1, 5 and the path 3 - 6 - 7. Once a costs file raises both to 9, that pair costs 18
  // and deleting h for 10 wins.
  scratch.put("weighted.graph", "7 6 10\n5 2\n1 1 3\n10 2 4 6\n1 3 5\n5 4\n5 3 7\n5 6\n");
  RunResult run = scratch.run(c.command);
  // The PACE form's seconds line is masked as the names form's is.
  EXPECT_EQ(std::regex_replace(mask_seconds(run.out), std::regex("\nc seconds: [0-9]+\\.[0-9]{3}\n"),
                               "\nc seconds: T\n"),
            c.out);
  EXPECT_EQ(run.err, c.err);
  EXPECT_EQ(run.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatRuns, testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The least cost of a valid set that deletes no kept vertex, -1 when none is.
std::int64_t least_cost(const SmallGraph& g, const std::vector<std::int64_t>& cost, const std::vector<bool>& kept) {
  // -1 cannot be mistaken for a cost, since the empty set already sums to 0 and the costs passed
  // in are positive.
  std::int64_t best = -1;
  // Bit v of the mask says whether v is deleted: mask 5 deletes vertices 0 and 2, and with costs 3
  // and 2 the sum is 5. The shift needs g.n below 32, and the work doubles with each vertex; the 8
  // used here give 256 sets.
  for (std::uint32_t mask = 0; mask < (1u << g.n); ++mask) {
    std::vector<bool> deleted(g.n);
    std::int64_t sum = 0;
    bool allowed = true;
    for (int v = 0; v < g.n; ++v) {
      deleted[v] = (mask >> v) & 1;
      if (deleted[v]) sum += cost[v];
      allowed = allowed && !(deleted[v] && kept[v]);
    }
    // The cluster test comes last, so it runs only for sets that spare the kept vertices and would
    // improve on the best so far.
    if (allowed && (best < 0 || sum < best) && is_two_club_cluster(g, deleted)) best = sum;
  }
  return best;
}

TEST(Formats, CostsAndKeptAgainstExhaustiveSearch) {
  Scratch scratch;
  int infeasible = 0;
  for (std::uint32_t seed = 0; seed < 40; ++seed) {
    SCOPED_TRACE(seed);
    // Costs and kept flags are drawn alternately from one generator, so a seed reproduces the
    // whole case. Changing the order or number of draws changes the cases, and with them how many
    // are infeasible.
    std::mt19937 rng(seed);
    const SmallGraph g = random_small_graph(seed, 8, static_cast<int>(seed % 5));
    std::vector<std::int64_t> cost(g.n);
    std::vector<bool> kept(g.n);
    std::string costs_text = "# name cost\n", kept_text;
    for (int v = 0; v < g.n; ++v) {
      // Twins with unequal costs come up often among 8 vertices.
      cost[v] = 1 + static_cast<std::int64_t>(rng() % 4);
      costs_text += "v" + std::to_string(v) + " " + std::to_string(cost[v]) + "\n";
      // A vertex is kept with a chance of about 1 in 4 for even seeds and 1 in 2 for odd ones. The
      // more are kept, the likelier it is that no valid set remains, so the two rates help to
      // produce both outcomes.
      kept[v] = rng() % (seed % 2 == 0 ? 4 : 2) == 0;
      if (kept[v]) kept_text += "v" + std::to_string(v) + "\n";
    }
    scratch.put("g.txt", g.edge_list());
    scratch.put("costs.txt", costs_text);
    scratch.put("kept.txt", kept_text);
    RunResult run = scratch.run("{solve} -q --threads 2 g.txt --costs costs.txt --keep kept.txt");
    const std::int64_t expected = least_cost(g, cost, kept);
    SolveReport report = parse_solve_report(run.out);
    // Infeasible is an answer with its own exit status, 4, and no vertex names. There is no set to
    // hand to the checker, so the loop moves on.
    if (expected < 0) {
      ++infeasible;
      EXPECT_EQ(run.status, 4);
      EXPECT_EQ(report.status, "infeasible");
      EXPECT_TRUE(report.names.empty());
      continue;
    }
    ASSERT_EQ(run.status, 0) << run.err;
    // With costs given, the lower bound is in units of cost, not vertices: one deleted vertex of
    // cost 10 is reported with bound 10 and size 1. The size is not compared, because sets of
    // equal cost may differ in their number of vertices.
    EXPECT_EQ(report.lower, expected);
    EXPECT_NE(run.out.find("# cost: " + std::to_string(expected) + "\n"), std::string::npos) << run.out;
    scratch.put("answer.txt", run.out);
    // The equal cost alone does not show that the printed set is valid. The checker gets the same
    // costs and kept vertices and judges the set itself.
    RunResult check = scratch.run("{check} g.txt answer.txt --costs costs.txt --keep kept.txt");
    EXPECT_EQ(check.status, 0) << check.err;
  }
  // The seeds hold both kinds of case.
  EXPECT_GT(infeasible, 0);
  EXPECT_LT(infeasible, 40);
}

}  // namespace
