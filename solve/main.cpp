// twoclub-solve: 2-club cluster vertex deletion for real networks, with a
// time limit and an answer, with its proven gap, at any moment.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <thread>

#include "answer.hpp"
#include "graph/reader.hpp"
#include "output_file.hpp"
#include "progress.hpp"
#include "reduce.hpp"
#include "schedule.hpp"
#include "stop.hpp"

namespace {

// Exit statuses besides 0 (answer printed) and 1 (parsing error).
constexpr int EXIT_USAGE = 2;     // bad command line, graph file not found, output file unwritable
constexpr int EXIT_IO = 3;        // the graph could not be read, standard output not written, memory out
constexpr int EXIT_INTERNAL = 70; // the answer failed its own check

// Bytes in a megabyte of --memory-limit.
constexpr std::size_t MEGABYTE = std::size_t{1} << 20;

struct Options {
  std::string graph = "-";   // edge-list file, "-" for standard input
  double time_limit = -1;    // seconds, < 0 for none
  unsigned threads = 1;      // worker threads
  std::string json;          // JSON output file, empty for none
  std::string clusters;      // clusters output file, empty for none
  bool quiet = false;        // no progress on standard error
  double memory_limit = 0;   // megabytes of resident memory, 0 for none
  std::size_t clause_limit = EngineSettings{}.clause_limit;
  std::vector<std::string> without;  // engine parts turned off
  std::uint64_t seed = 0;            // the engines' random choices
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

bool read_input(std::istream& in, InputGraph& input, ParseFailure& failure) {
  GraphStore store;
  Graph G;
  if (!read_edge_list(in, G, store, &failure)) return false;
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
  app.add_option("--memory-limit", options.memory_limit,
                 "Keep the process's resident memory under this many megabytes: past 80 % the SAT solvers are "
                 "dropped, past it the run stops with the best set (status \"memory limit\")")
      ->check(NOT_NEGATIVE);
  app.add_option("--clause-limit", options.clause_limit,
                 "Most path clauses built up front per component; past it they are added as needed (0: always)")
      ->check(NOT_NEGATIVE)
      ->capture_default_str();
  app.add_option("--seed", options.seed,
                 "Seed of the engines' random choices: on one thread a seed repeats its run, as far as the clock "
                 "ends each step at the same point; with more threads the engines race and answers may differ")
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

// Refuses outputs that would overwrite the input or each other.
int check_outputs(const Options& options) {
  std::vector<std::string> outputs;
  for (const std::string* path : {&options.json, &options.clusters})
    if (!path->empty()) outputs.push_back(*path);
  std::string clash = output_clash(options.graph, outputs);
  if (clash.empty()) return -1;
  std::cerr << "twoclub-solve: " << clash << '\n';
  return EXIT_USAGE;
}

// Writes one output file; EXIT_USAGE when it cannot be, EXIT_IO when it
// goes to standard output and that fails, 0 when written.
int write_one_output(const std::string& path, const std::string& content) {
  OutputTarget target = plan_output(path);
  if (write_output(target, content)) return 0;
  if (target.kind == OutputKind::standard_output) return EXIT_IO;
  std::cerr << "twoclub-solve: cannot write " << path << ": " << std::strerror(errno) << '\n';
  return EXIT_USAGE;
}

int write_outputs(const Options& options, const InputGraph& input, const Answer& answer) {
  int status = 0;
  if (!options.json.empty()) status = std::max(status, write_one_output(options.json, answer_json(answer, input.names)));
  if (!options.clusters.empty())
    status = std::max(status, write_one_output(options.clusters, clusters_text(input.graph, answer, input.names)));
  return status;
}

// Reads the graph; on failure says why and returns the exit status, else -1.
int read_graph(const Options& options, InputGraph& input) {
  std::ifstream file;
  if (options.graph != "-") {
    file.open(options.graph, std::ios::binary);
    if (!file) {
      std::cerr << "twoclub-solve: cannot open " << options.graph << ": " << std::strerror(errno) << '\n';
      return EXIT_USAGE;
    }
  }
  const std::string source = options.graph == "-" ? "standard input" : options.graph;
  // A read error or running out of memory is not the end of the input.
  std::string read_failure;
  ParseFailure failure;
  bool parsed = false;
  try {
    parsed = read_input(options.graph == "-" ? std::cin : file, input, failure);
  } catch (const std::ios_base::failure& e) {
    read_failure = e.code().message();
  } catch (const std::bad_alloc&) {
    read_failure = "out of memory";
  }
  if (!read_failure.empty()) {
    std::cerr << "twoclub-solve: cannot read " << source << ": " << read_failure << '\n';
    return EXIT_IO;
  }
  if (!parsed) {
    // Standard output as twoclub gives it; where and what on standard error.
    std::cout << "Parsing error" << std::endl;
    std::string text = failure.text;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::cerr << "twoclub-solve: " << source << ", line " << failure.line
              << ": expected two names separated by spaces, got \"" << text << "\"\n";
    return 1;
  }
  return -1;
}

RunStatus run_status(const RunList& runs) {
  if (std::all_of(runs.begin(), runs.end(), [](const auto& r) { return r->closed.load(); })) return RunStatus::optimal;
  switch (stop_cause()) {
    case StopCause::signal:
      return RunStatus::interrupted;
    case StopCause::memory:
      return RunStatus::memory_limit;
    case StopCause::none:
      break;
  }
  return RunStatus::time_limit;
}

// Solves the graph and prints the answer; returns the exit status.
int solve_and_report(const Options& options, const InputGraph& input, const RunClock& clock, RetiredTasks& retired) {
  EngineSettings settings;
  settings.parts = parts_without(options.without);
  settings.threads = options.threads;
  settings.clause_limit = options.clause_limit;
  settings.seed = options.seed;
  settings.memory_limit = static_cast<std::size_t>(options.memory_limit * static_cast<double>(MEGABYTE));
  std::vector<Component> components =
      reduce_and_split(input.graph, settings.parts.twins, [&clock] { return time_is_up(clock); });
  ProgressLine line;
  line.clock = &clock;
  line.terminal = isatty(STDERR_FILENO);
  RunList runs = solve_components(components, clock, settings, [&](const RunList& r) {
    if (!options.quiet) show_progress(line, r);
  }, &retired);
  end_progress(line);
  // The clauses are not needed any more, and the answer may need the room.
  for (auto& run : runs) std::vector<std::vector<int>>().swap(run->clauses.clauses);
  complete_solutions(runs);

  Answer answer = gather_answer(input.graph.size(), runs);
  answer.status = run_status(runs);
  if (!answer_is_valid(input.graph, answer)) {
    std::cerr << "twoclub-solve: internal error: the deletion set found leaves a component of diameter 3 or more\n";
    return EXIT_INTERNAL;
  }
  answer.seconds = elapsed_seconds(clock);
  write_report(std::cout, input.graph.size(), input.graph.edge_count(), answer, input.names);
  int status = write_outputs(options, input, answer);
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "twoclub-solve: cannot write standard output\n";
    return EXIT_IO;
  }
  return status;
}

// Ends the process with `status` once the streams are flushed, without
// freeing what is still held. The sanitizer builds return instead, so that
// the leak check at exit sees everything.
int end_now(int status) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return status;
#else
  std::cout.flush();
  std::fflush(nullptr);
  std::_Exit(status);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  RunClock clock;
  Options options;
  if (int status = parse_command_line(argc, argv, options); status >= 0) return status;
  if (int status = check_outputs(options); status >= 0) return status;
  set_time_limit(clock, options.time_limit);
  install_stop_handlers();
  std::ios::sync_with_stdio(false);

  InputGraph input;
  if (int status = read_graph(options, input); status >= 0) return status;
  begin_solving();
  // The engines of a stopped run and the input graph are left to the end
  // of the process: freeing them takes seconds on large graphs.
  RetiredTasks retired;
  int status = EXIT_IO;
  try {
    status = solve_and_report(options, input, clock, retired);
  } catch (const std::bad_alloc&) {
    std::cerr << "twoclub-solve: out of memory before an answer could be checked and written\n";
  }
  return end_now(status);
}
