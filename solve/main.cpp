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
#include <limits>

#include "answer.hpp"
#include "graph/reader.hpp"
#include "output_file.hpp"
#include "progress.hpp"
#include "options.hpp"
#include "run_solve.hpp"
#include "stop.hpp"

namespace {

// Exit statuses besides 0 (answer printed) and 1 (parsing error).
constexpr int EXIT_USAGE = 2;     // bad command line, graph file not found, output file unwritable
constexpr int EXIT_IO = 3;        // the graph could not be read, standard output not written, memory out
constexpr int EXIT_INTERNAL = 70; // the answer failed its own check

struct Options {
  std::string graph = "-";   // edge-list file, "-" for standard input
  std::string json;          // JSON output file, empty for none
  std::string clusters;      // clusters output file, empty for none
  bool quiet = false;        // no progress on standard error
  SolveSettings settings = default_settings();
  std::vector<std::string> without;  // engine parts turned off
};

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

// The options of the settings table, each checked against its range.
void add_engine_options(CLI::App& app, SolveSettings& settings) {
  for (const OptionRow& row : option_rows()) {
    const std::string flag = std::string("--") + row.name;
    CLI::Option* option = nullptr;
    if (auto integer = std::get_if<std::uint64_t SolveSettings::*>(&row.field)) {
      option = app.add_option(flag, settings.**integer, row.help)->check(NOT_NEGATIVE)->capture_default_str();
      if (row.least > 0 || row.most < std::numeric_limits<std::uint64_t>::max())
        option->check(CLI::Range(row.least, row.most));
    } else {
      option = app.add_option(flag, settings.*std::get<double SolveSettings::*>(row.field), row.help)->check(NOT_NEGATIVE);
    }
    option->type_name(row.placeholder);
  }
}

int parse_command_line(int argc, char** argv, Options& options) {
  CLI::App app{
      "Finds a smallest set of vertices whose deletion leaves every connected component with diameter\n"
      "at most 2, or on a time limit the best set found with a proven lower bound. Prints a report\n"
      "and the deleted names; progress goes to standard error."};
  app.set_help_flag("-h,--help", "Print this help and exit");
  app.add_option("GRAPH", options.graph, "Edge-list file, one edge per line as two names; standard input when absent or -");
  add_engine_options(app, options.settings);
  app.add_option("--json", options.json, "Also write the answer as JSON to this file");
  app.add_option("--clusters", options.clusters, "Also write the clusters left, one per line, to this file");
  app.add_flag("-q,--quiet", options.quiet, "No progress on standard error");
  std::vector<std::string> part_names;
  for (const PartRow& row : part_rows()) part_names.push_back(row.name);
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
  turn_off_parts(options.settings.parts, options.without);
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

// Solves the graph and prints the answer; returns the exit status.
int solve_and_report(const Options& options, const InputGraph& input, const RunClock& clock, RetiredTasks& retired) {
  ProgressLine line;
  line.clock = &clock;
  line.terminal = isatty(STDERR_FILENO);
  SolveHooks hooks;
  hooks.progress = [&](const RunList& r) {
    if (!options.quiet) show_progress(line, r);
  };
  hooks.engines_done = [&line] { end_progress(line); };
  hooks.retired = &retired;
  SolveOutcome outcome = run_solve(input.graph, clock, options.settings, hooks);
  const Answer& answer = outcome.answer;
  if (!outcome.valid) {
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
  set_time_limit(clock, options.settings.time_limit);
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
