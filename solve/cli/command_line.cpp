#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>

#include "read/graph_format.hpp"
#include "read/read_graph.hpp"
#include "read/vertex_lists.hpp"
#include "solve/cli/command_line.hpp"
#include "solve/cli/output_file.hpp"
#include "solve/cli/progress.hpp"
#include "solve/cli/report.hpp"
#include "solve/cli/stop_signals.hpp"
#include "solve/model/answer.hpp"
#include "solve/model/keep.hpp"
#include "solve/run/run_solve.hpp"
#include "solve/settings/options.hpp"

namespace {

// The answer forms by their --output names.
const std::vector<std::pair<std::string, AnswerForm>> FORM_NAMES = {
    {"names", AnswerForm::names},
    {"pace", AnswerForm::pace},
};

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

int parse_options(int argc, char** argv, Options& options, const ExtraOptions& extra) {
  CLI::App app{
      "Finds a smallest set of vertices whose deletion leaves every connected component with diameter\n"
      "at most 2, or on a time limit the best set found with a proven lower bound. Prints a report\n"
      "and the deleted names; progress goes to standard error."};
  app.set_help_flag("-h,--help", "Print this help and exit");
  app.add_option("GRAPH", options.graph,
                 "Graph file in any of the formats of --format, gzip-compressed or not; standard input when absent or -");
  app.add_option("--format", options.format,
                 "The graph's format: by the file's extension, then by its first lines, edges when nothing else "
                 "fits (auto)")
      ->check(CLI::IsMember(graph_format_names()))
      ->capture_default_str();
  app.add_option("--costs", options.costs,
                 "Vertex costs, lines \"name cost\" (an integer >= 1; absent names cost 1): the set found is one of "
                 "least total cost");
  app.add_option("--keep", options.keep,
                 "Vertices never to delete, one name a line; status \"infeasible\" (exit 4) when no valid set keeps "
                 "them all, \"VDS size = none\" (exit 5) when stopped before one that does was found");
  app.add_option("--output", options.output,
                 "Answer form: names under '#' lines, or pace ('c' lines, an \"s COUNT\" line, the names)")
      ->check(CLI::IsMember({"names", "pace"}))
      ->capture_default_str();
  add_engine_options(app, options.settings);
  if (extra) extra(app);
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
    std::cerr << options.program << ": " << e.what() << "\nRun '" << options.program << " --help' for the options.\n";
    return EXIT_USAGE;
  }
  turn_off_parts(options.settings.parts, options.without);
  return -1;
}

// Refuses outputs that would overwrite the input or each other.
int check_outputs(const Options& options, const std::vector<std::string>& extra_outputs) {
  std::vector<std::string> outputs = extra_outputs;
  for (const std::string* path : {&options.json, &options.clusters})
    if (!path->empty()) outputs.push_back(*path);
  std::string clash;
  for (const std::string* input : {&options.graph, &options.costs, &options.keep})
    if (clash.empty() && !input->empty()) clash = output_clash(*input, outputs);
  if (clash.empty()) return -1;
  std::cerr << options.program << ": " << clash << '\n';
  return EXIT_USAGE;
}

// Writes one output file; EXIT_USAGE when it cannot be, EXIT_IO when it
// goes to standard output and that fails, 0 when written.
int write_one_output(const Options& options, const std::string& path, const OutputProducer& produce) {
  OutputTarget target = plan_output(path);
  if (write_output(target, produce)) return 0;
  if (target.kind == OutputKind::standard_output) return EXIT_IO;
  std::cerr << options.program << ": cannot write " << path << ": " << std::strerror(errno) << '\n';
  return EXIT_USAGE;
}

int write_outputs(const Options& options, const InputGraph& input, const Answer& answer) {
  int status = 0;
  if (!options.json.empty())
    status = std::max(status, write_one_output(options, options.json, [&](OutputSink& sink) {
      write_json(sink, answer, input.names);
    }));
  if (!options.clusters.empty())
    status = std::max(status, write_one_output(options, options.clusters, [&](OutputSink& sink) {
      write_clusters(sink, input.graph, answer, input.names);
    }));
  return status;
}

// Says why reading `path` failed and returns the exit status.
int reading_failed(const Options& options, const std::string& path, const ReadFailure& failure) {
  const std::string source = path == "-" ? "standard input" : path;
  if (!failure.parse_error) {
    std::cerr << options.program << ": cannot " << (failure.cannot_open ? "open " : "read ") << source << ": "
              << failure.message << '\n';
    return failure.cannot_open ? EXIT_USAGE : EXIT_IO;
  }
  // Standard output as twoclub gives it; where and what on standard error.
  std::cout << "Parsing error" << std::endl;
  std::cerr << options.program << ": " << source << ", line " << failure.line << ": " << failure.message << '\n';
  return 1;
}

// Reads the costs and kept vertices named by the options into the solve's
// request; on failure says why and returns the exit status, else -1.
int read_costs_and_keep(const Options& options, InputGraph& input) {
  ReadFailure failure;
  if (!options.costs.empty()) {
    input.request.costs = input.graph.weight;
    if (!read_costs_file(options.costs, input, input.request.costs, failure))
      return reading_failed(options, options.costs, failure);
  }
  if (!options.keep.empty()) {
    input.request.kept.assign(input.graph.size(), 0);
    if (!read_kept_file(options.keep, input, input.request.kept, failure)) return reading_failed(options, options.keep, failure);
  }
  input.costs = input.weighted || !options.costs.empty();
  return -1;
}

// Reads the graph; on failure says why and returns the exit status, else -1.
int read_graph(const Options& options, InputGraph& input) {
  GraphFormat format = GraphFormat::automatic;
  parse_graph_format(options.format, format);
  ReadFailure failure;
  if (!read_graph_file(options.graph, format, input, failure)) return reading_failed(options, options.graph, failure);
  return read_costs_and_keep(options, input);
}

// Prints the answer and writes its files; returns the exit status.
int print_answer(const Options& options, const InputGraph& input, Answer& answer) {
  answer.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - input.request.start).count();
  ReportHeader header;
  header.vertices = input.graph.size();
  header.edges = input.graph.edge_count();
  header.format = graph_format_name(input.format);
  header.weighted = input.costs;
  for (const auto& [name, form] : FORM_NAMES)
    if (name == options.output) header.form = form;
  write_report(std::cout, header, answer, input.names);
  int status = write_outputs(options, input, answer);
  std::cout.flush();
  if (!std::cout) {
    std::cerr << options.program << ": cannot write standard output\n";
    return EXIT_IO;
  }
  if (status == 0 && answer.status == RunStatus::infeasible) return EXIT_INFEASIBLE;
  if (status == 0 && !answer.found) return EXIT_NOT_FOUND;
  return status;
}

// Solves the graph and prints the answer; returns the exit status.
int solve_and_print(const Options& options, InputGraph& input, RetiredTasks& retired, const DeskHook& desk) {
  ProgressLine line;
  line.terminal = isatty(STDERR_FILENO);
  SolveHooks hooks;
  hooks.progress = [&](const BoundsSnapshot& bounds) {
    if (!options.quiet) show_progress(line, bounds);
    return false;
  };
  hooks.engines_done = [&line] { end_progress(line); };
  hooks.retired = &retired;
  hooks.desk = desk;
  SolveOutcome outcome = run_solve(input.graph, input.request, options.settings, hooks);
  if (outcome.weight_too_large) {
    std::cerr << options.program << ": the costs add up to more than " << MOST_TOTAL_WEIGHT << '\n';
    return EXIT_USAGE;
  }
  if (!outcome.valid) {
    std::cerr << options.program << ": internal error: the deletion set found leaves a component of diameter 3 or more\n";
    return EXIT_INTERNAL;
  }
  return print_answer(options, input, outcome.answer);
}

}  // namespace

int parse_command_line(int argc, char** argv, CommandLine& line, const ExtraOptions& extra) {
  line.options.program = line.program;
  return parse_options(argc, argv, line.options, extra);
}

int prepare_input(CommandLine& line) {
  if (int status = check_outputs(line.options, line.extra_outputs); status >= 0) return status;
  install_stop_handlers();
  std::ios::sync_with_stdio(false);
  line.input.request.start = line.start;
  line.input.request.stop_flag = &stop_signal_flag();
  if (int status = read_graph(line.options, line.input); status >= 0) return status;
  begin_solving();
  return -1;
}

int solve_and_report(CommandLine& line, RetiredTasks& retired, const DeskHook& desk) {
  try {
    return solve_and_print(line.options, line.input, retired, desk);
  } catch (const std::bad_alloc&) {
    std::cerr << line.program << ": out of memory before an answer could be checked and written\n";
  }
  return EXIT_IO;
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
