// twoclub-solve: 2-club cluster vertex deletion for real networks, with a
// time limit and an answer, with its proven gap, at any moment.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <thread>

#include "answer.hpp"
#include "graph/reader.hpp"
#include "progress.hpp"
#include "reduce.hpp"
#include "schedule.hpp"

namespace {

// Exit statuses besides 0 (answer printed) and 1 (parsing error).
constexpr int EXIT_USAGE = 2;     // bad command line, graph file not found, output file unwritable
constexpr int EXIT_IO = 3;        // the graph could not be read, or standard output not written
constexpr int EXIT_INTERNAL = 70; // the answer failed its own check

struct Options {
  std::string graph = "-";   // edge-list file, "-" for standard input
  double time_limit = -1;    // seconds, < 0 for none
  unsigned threads = 1;      // worker threads
  std::string json;          // JSON output file, empty for none
  std::string clusters;      // clusters output file, empty for none
  bool quiet = false;        // no progress on standard error
  std::size_t clause_limit = EngineSettings{}.clause_limit;
  std::vector<std::string> without;  // engine parts turned off
};

// The engine parts that --without can turn off, by name.
const std::vector<std::pair<std::string, bool EngineParts::*>> PART_NAMES = {
    {"twins", &EngineParts::twins},
    {"seed", &EngineParts::seed},
    {"disjoint-cores", &EngineParts::disjoint_cores},
    {"trim", &EngineParts::trim},
    {"minimize", &EngineParts::minimize},
    {"harden", &EngineParts::harden},
    {"phases", &EngineParts::phases},
    {"local-search", &EngineParts::local_search},
    {"linear-search", &EngineParts::linear_search},
    {"lower-side", &EngineParts::lower_side},
};

EngineParts parts_without(const std::vector<std::string>& names) {
  EngineParts parts;
  for (const std::string& name : names)
    for (const auto& [known, flag] : PART_NAMES)
      if (name == known) parts.*flag = false;
  return parts;
}

// The input graph with its names, vertex i being the i-th name read.
struct InputGraph {
  CompactGraph graph;
  std::vector<std::string> names;
};

bool read_input(std::istream& in, InputGraph& input) {
  GraphStore store;
  Graph G;
  if (!read_edge_list(in, G, store)) return false;
  std::vector<std::pair<VertexId, VertexId>> edges;
  edges.reserve(store.edges.size());
  for (const Edge& e : store.edges)
    edges.emplace_back(static_cast<VertexId>(e.end[0]->id), static_cast<VertexId>(e.end[1]->id));
  input.graph = make_compact_graph(static_cast<VertexId>(store.vertices.size()), edges);
  input.names.reserve(store.vertices.size());
  for (Vertex& v : store.vertices) input.names.push_back(std::move(v.name));
  return true;
}

// Accepts a decimal number that is not negative.
const CLI::Validator NOT_NEGATIVE(
    [](std::string& text) {
      double value = 0;
      return CLI::detail::lexical_cast(text, value) && value >= 0 ? std::string() : "must be a number >= 0";
    },
    "NUMBER >= 0");

int parse_command_line(int argc, char** argv, Options& options) {
  CLI::App app{
      "Finds a smallest set of vertices whose deletion leaves every connected component with diameter\n"
      "at most 2, or on a time limit the best set found with a proven lower bound. Prints a report\n"
      "and the deleted names; progress goes to standard error."};
  app.set_help_flag("-h,--help", "Print this help and exit");
  unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  options.threads = cores;
  app.add_option("GRAPH", options.graph, "Edge-list file, one edge per line as two names; standard input when absent or -");
  app.add_option("--time-limit", options.time_limit, "Stop after this many seconds with the best answer found")
      ->check(NOT_NEGATIVE);
  app.add_option("--threads", options.threads, "Worker threads (default: the machine's cores)")
      ->check(CLI::Range(1u, 1024u))
      ->capture_default_str();
  app.add_option("--json", options.json, "Also write the answer as JSON to this file");
  app.add_option("--clusters", options.clusters, "Also write the clusters left, one per line, to this file");
  app.add_flag("-q,--quiet", options.quiet, "No progress on standard error");
  app.add_option("--clause-limit", options.clause_limit,
                 "Most path clauses built up front per component; past it they are added as needed (0: always)")
      ->check(NOT_NEGATIVE)
      ->capture_default_str();
  std::vector<std::string> part_names;
  for (const auto& entry : PART_NAMES) part_names.push_back(entry.first);
  app.add_option("--without", options.without,
                 "Turn engine parts off, to measure what each contributes (comma-separated); answers stay valid and "
                 "bounds honest, but may meet later")
      ->delimiter(',')
      ->check(CLI::IsMember(part_names));
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "twoclub-solve: " << e.what() << "\nRun 'twoclub-solve --help' for the options.\n";
    return EXIT_USAGE;
  }
  return -1;
}

int write_outputs(const Options& options, const InputGraph& input, const Answer& answer) {
  int status = 0;
  if (!options.json.empty() && !write_file_atomically(options.json, answer_json(answer, input.names))) {
    std::cerr << "twoclub-solve: cannot write " << options.json << ": " << std::strerror(errno) << '\n';
    status = EXIT_USAGE;
  }
  if (!options.clusters.empty() &&
      !write_file_atomically(options.clusters, clusters_text(input.graph, answer, input.names))) {
    std::cerr << "twoclub-solve: cannot write " << options.clusters << ": " << std::strerror(errno) << '\n';
    status = EXIT_USAGE;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  RunClock clock;
  Options options;
  if (int status = parse_command_line(argc, argv, options); status >= 0) return status;
  set_time_limit(clock, options.time_limit);
  install_interrupt_handler();
  std::ios::sync_with_stdio(false);

  InputGraph input;
  bool parsed = false;
  std::ifstream file;
  if (options.graph != "-") {
    file.open(options.graph, std::ios::binary);
    if (!file) {
      std::cerr << "twoclub-solve: cannot open " << options.graph << ": " << std::strerror(errno) << '\n';
      return EXIT_USAGE;
    }
  }
  // A read error or running out of memory is not the end of the input.
  std::string read_failure;
  try {
    parsed = read_input(options.graph == "-" ? std::cin : file, input);
  } catch (const std::ios_base::failure& e) {
    read_failure = e.code().message();
  } catch (const std::bad_alloc&) {
    read_failure = "out of memory";
  }
  if (!read_failure.empty()) {
    std::cerr << "twoclub-solve: cannot read " << (options.graph == "-" ? "standard input" : options.graph) << ": "
              << read_failure << '\n';
    return EXIT_IO;
  }
  if (!parsed) {
    std::cout << "Parsing error" << std::endl;
    return 1;
  }

  EngineSettings settings;
  settings.parts = parts_without(options.without);
  std::vector<Component> components = reduce_and_split(input.graph, settings.parts.twins);
  settings.threads = options.threads;
  settings.clause_limit = options.clause_limit;
  ProgressLine line;
  line.clock = &clock;
  line.terminal = isatty(STDERR_FILENO);
  RunList runs = solve_components(components, clock, settings, [&](const RunList& r) {
    if (!options.quiet) show_progress(line, r);
  });
  end_progress(line);
  complete_solutions(runs);

  Answer answer = gather_answer(input.graph.size(), runs);
  bool all_closed = std::all_of(runs.begin(), runs.end(), [](const auto& r) { return r->closed.load(); });
  answer.status = all_closed ? RunStatus::optimal : interrupted() ? RunStatus::interrupted : RunStatus::time_limit;
  answer.seconds = elapsed_seconds(clock);
  if (!answer_is_valid(input.graph, answer)) {
    std::cerr << "twoclub-solve: internal error: the deletion set found leaves a component of diameter 3 or more\n";
    return EXIT_INTERNAL;
  }
  write_report(std::cout, input.graph.size(), input.graph.edge_count(), answer, input.names);
  int status = write_outputs(options, input, answer);
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "twoclub-solve: cannot write standard output\n";
    return EXIT_IO;
  }
  return status;
}
