#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <charconv>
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
#include "solve/state/memory.hpp"
#include "solve/state/run_control.hpp"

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

// Accepts decimal digits alone that fit 64 bits: no sign, exponent or
// fraction, and no value that would wrap.
const CLI::Validator WHOLE_NUMBER(
    [](std::string& text) {
      std::uint64_t value = 0;
      const char* end = text.data() + text.size();
      const bool digits =
          !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
      const auto [stop, error] = std::from_chars(text.data(), end, value);
      return digits && error == std::errc() && stop == end
                 ? std::string()
                 : "must be a whole number from 0 to " + std::to_string(std::numeric_limits<std::uint64_t>::max());
    },
    "N >= 0");

// Refuses an empty value, as a script's unset variable gives.
const CLI::Validator NOT_EMPTY([](std::string& text) { return text.empty() ? "must not be empty" : ""; }, "");

// The options of the settings table, each checked against its range.
void add_engine_options(CLI::App& app, SolveSettings& settings) {
  for (const OptionRow& row : option_rows()) {
    const std::string flag = std::string("--") + row.name;
    CLI::Option* option = nullptr;
    if (auto integer = std::get_if<std::uint64_t SolveSettings::*>(&row.field)) {
      option = app.add_option(flag, settings.**integer, row.help)->check(WHOLE_NUMBER)->capture_default_str();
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
  app.set_version_flag("--version", version_line(options.program), "Print the version and the source revision, and exit");
  app.add_option("GRAPH", options.graph,
                 "Graph file in any of the formats of --format, gzip-compressed or not; standard input when absent or -")
      ->check(NOT_EMPTY);
  app.add_option("--format", options.format,
                 "The graph's format: by the file's extension, then by its first lines, edges when nothing else "
                 "fits (auto)")
      ->check(CLI::IsMember(graph_format_names()))
      ->capture_default_str();
  app.add_option("--costs", options.costs,
                 "Vertex costs, lines \"name cost\" (an integer >= 1; absent names cost 1): the set found is one of "
                 "least total cost")
      ->check(NOT_EMPTY);
  app.add_option("--keep", options.keep,
                 "Vertices never to delete, one name a line; status \"infeasible\" (exit 4) when no valid set keeps "
                 "them all, \"VDS size = none\" (exit 5) when stopped before one that does was found")
      ->check(NOT_EMPTY);
  app.add_option("--output", options.output,
                 "Answer form: names under '#' lines, or pace ('c' lines, an \"s COUNT\" line, the names)")
      ->check(CLI::IsMember({"names", "pace"}))
      ->capture_default_str();
  add_engine_options(app, options.settings);
  if (extra) extra(app);
  app.add_option("--json", options.json, "Also write the answer as JSON to this file")->check(NOT_EMPTY);
  app.add_option("--clusters", options.clusters,
                 "Also write the clusters left, one per line, to this file (empty when no valid set keeps the --keep "
                 "vertices)")
      ->check(NOT_EMPTY);
  app.add_flag("-q,--quiet", options.quiet, "No progress on standard error");
  app.add_flag("-v,--verbose", options.verbose,
               "Once the engines are done, a line per component on standard error: its kernel (the vertices and "
               "edges the engines saw, twins merged, and the vertices fixed kept), how its clauses were made (all "
               "up front as paths or in the compact form, or lazily) and the counts of both forms");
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
  } catch (const CLI::CallForVersion& e) {
    std::cout << e.what() << '\n';
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << options.program << ": " << e.what() << "\nRun '" << options.program << " --help' for the options.\n";
    return EXIT_USAGE;
  }
  turn_off_parts(options.settings.parts, options.without);
  return -1;
}

// Refuses outputs that would overwrite an input or each other, or that
// cannot be written where they are (a missing folder, a loop of links, a
// directory), before any work.
int check_outputs(const Options& options, const std::vector<std::string>& extra_outputs) {
  std::vector<std::string> outputs = extra_outputs;
  for (const std::string* path : {&options.json, &options.clusters})
    if (!path->empty()) outputs.push_back(*path);
  std::vector<NamedInput> inputs = {{options.graph, "the input graph"}};
  if (!options.costs.empty()) inputs.push_back({options.costs, "the --costs file"});
  if (!options.keep.empty()) inputs.push_back({options.keep, "the --keep file"});
  if (std::string clash = output_clash(inputs, outputs); !clash.empty()) {
    std::cerr << options.program << ": " << clash << '\n';
    return EXIT_USAGE;
  }
  for (const std::string& path : outputs)
    if (const OutputTarget target = plan_output(path); target.error != 0) {
      std::cerr << options.program << ": cannot write " << path << ": " << std::strerror(target.error) << '\n';
      return EXIT_USAGE;
    }
  return -1;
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

// The JSON members besides the answer: the provenance and the front end's.
std::string json_members(const CommandLine& line, bool running) {
  return provenance_members(line.provenance, running) + (line.json_members ? line.json_members() : "");
}

int write_outputs(const CommandLine& line, const Answer& answer) {
  const Options& options = line.options;
  const InputGraph& input = line.input;
  int status = 0;
  if (!options.json.empty())
    status = std::max(status, write_one_output(options, options.json, [&](OutputSink& sink) {
      write_json(sink, answer, input.names, json_members(line, false));
    }));
  // Without a set that keeps the kept vertices there are no clusters to
  // give: the file is left empty, as the JSON's bounds are null.
  if (!options.clusters.empty())
    status = std::max(status, write_one_output(options, options.clusters, [&](OutputSink& sink) {
      if (answer.found) write_clusters(sink, input.graph, answer, input.names);
    }));
  return status;
}

// Says why reading `path` failed and returns the exit status.
int reading_failed(const Options& options, const std::string& path, const ReadFailure& failure) {
  const std::string source = path == "-" ? "standard input" : path;
  if (failure.stopped == ReadStop::memory_limit && options.settings.memory_limit > 0) {
    std::cerr << options.program << ": cannot read " << source << ": " << failure.message << " (--memory-limit "
              << options.settings.memory_limit << ")\n";
    return EXIT_IO;
  }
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

// How long past the time limit a reading may go on: a graph read by then
// still gets the quick answer a limit that passed leaves (the limit holds
// within a second, reading or solving).
constexpr double READING_GRACE_SECONDS = 1;

// The end of the time a reading may take, or the clock's end for none.
SteadyClock::time_point reading_deadline(const Options& options, SteadyClock::time_point start) {
  RunControl clock;
  clock.start = start;
  if (options.settings.time_limit >= 0) set_time_limit(clock, options.settings.time_limit + READING_GRACE_SECONDS);
  return clock.deadline;
}

// What the reading may take: the resident size with what the reader is
// about to allocate is held against --memory-limit; without one, what the
// reader asks for is held against the machine's memory and the address
// space the process may take.
ReadWatch reading_watch(const Options& options) {
  const std::size_t limit = engine_settings(options.settings).memory_limit;
  std::size_t room = machine_bytes();
  if (std::size_t space = address_space_bytes(); space != 0 && (room == 0 || space < room)) room = space;
  return [limit, room](std::size_t more) {
    const std::size_t most = limit != 0 ? limit : more != 0 ? room : 0;
    if (most == 0) return ReadStop::none;
    const std::size_t resident = resident_bytes();
    return more > most || resident > most - more ? ReadStop::memory_limit : ReadStop::none;
  };
}

// Reads the costs and kept vertices named by the options into the solve's
// request; on failure says why and returns the exit status, else -1.
int read_costs_and_keep(const Options& options, InputGraph& input, const ReadWatch& watch) {
  ReadFailure failure;
  if (!options.costs.empty()) {
    input.request.costs = input.graph.weight;
    if (!read_costs_file(options.costs, input, input.request.costs, failure, watch))
      return reading_failed(options, options.costs, failure);
  }
  if (!options.keep.empty()) {
    input.request.kept.assign(input.graph.size(), 0);
    if (!read_kept_file(options.keep, input, input.request.kept, failure, watch))
      return reading_failed(options, options.keep, failure);
  }
  input.costs = input.weighted || !options.costs.empty();
  return -1;
}

// Reads the graph; on failure says why and returns the exit status, else -1.
int read_graph(const Options& options, InputGraph& input) {
  GraphFormat format = GraphFormat::automatic;
  parse_graph_format(options.format, format);
  const ReadWatch watch = reading_watch(options);
  ReadFailure failure;
  try {
    if (!read_graph_file(options.graph, format, input, failure, watch))
      return reading_failed(options, options.graph, failure);
    for (const std::string& note : input.notes)
      std::cerr << options.program << ": " << (options.graph == "-" ? "standard input" : options.graph) << ": " << note
                << '\n';
    return read_costs_and_keep(options, input, watch);
  } catch (const std::bad_alloc&) {
    std::cerr << options.program << ": out of memory while the input was read\n";
  }
  return EXIT_IO;
}

// Says that the costs (with the kept vertices' weight) are too heavy for the engines.
void weights_too_large(const Options& options, const InputGraph& input) {
  const std::vector<std::int64_t>& costs = input.request.costs.empty() ? input.graph.weight : input.request.costs;
  unsigned __int128 free_weight = 0;
  std::uint64_t kept = 0;
  for (VertexId v = 0; v < costs.size(); ++v)
    if (!input.request.kept.empty() && input.request.kept[v])
      ++kept;
    else
      free_weight += static_cast<std::uint64_t>(costs[v]);
  auto text = [](unsigned __int128 value) {
    std::string digits;
    do digits.insert(digits.begin(), static_cast<char>('0' + value % 10)); while ((value /= 10) != 0);
    return digits;
  };
  if (kept == 0) {
    std::cerr << options.program << ": the costs add up to " << text(free_weight) << ", more than " << MOST_TOTAL_WEIGHT
              << '\n';
    return;
  }
  std::cerr << options.program << ": the weights add up to more than " << MOST_TOTAL_WEIGHT
            << ": the vertices not kept cost " << text(free_weight) << " together, and each of the " << kept
            << " kept vertices weighs one more than that\n";
}

// Writes the answer so far to the JSON file, when that is a file replaced
// whole (never to standard output or a pipe, which would get it twice); a
// failure is left to the final write to say.
void write_interim_json(const CommandLine& line, const Answer& answer) {
  if (line.options.json.empty()) return;
  const OutputTarget target = plan_output(line.options.json);
  if (target.kind != OutputKind::replaced) return;
  write_output(target, [&](OutputSink& sink) { write_json(sink, answer, line.input.names, json_members(line, true)); });
}

// Prints the answer and writes its files; returns the exit status.
int print_answer(CommandLine& line, Answer& answer) {
  const Options& options = line.options;
  const InputGraph& input = line.input;
  answer.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - input.request.start).count();
  ReportHeader header;
  header.vertices = input.graph.size();
  header.edges = input.graph.edge_count();
  header.format = graph_format_name(input.format);
  header.weighted = input.costs;
  for (const auto& [name, form] : FORM_NAMES)
    if (name == options.output) header.form = form;
  write_report(std::cout, header, answer, input.names);
  if (answer.status != RunStatus::infeasible)
    record_bounds(line.provenance, {answer.seconds, answer.lower, answer.found ? answer.upper : -1});
  int status = write_outputs(line, answer);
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
int solve_and_print(CommandLine& command, RetiredTasks& retired, const DeskHook& desk) {
  const Options& options = command.options;
  InputGraph& input = command.input;
  Provenance& provenance = command.provenance;
  provenance.vertices = input.graph.size();
  provenance.edges = input.graph.edge_count();
  provenance.format = graph_format_name(input.format);
  ProgressLine line;
  line.terminal = isatty(STDERR_FILENO);
  SolveHooks hooks;
  hooks.progress = [&](const BoundsSnapshot& bounds) {
    record_bounds(provenance, bounds_point(bounds));
    if (!options.quiet) show_progress(line, bounds);
    return false;
  };
  hooks.interim = [&command](const Answer& answer) { write_interim_json(command, answer); };
  hooks.engines_done = [&line] { end_progress(line); };
  hooks.retired = &retired;
  hooks.desk = desk;
  SolveOutcome outcome = run_solve(input.graph, input.request, options.settings, hooks);
  if (outcome.weight_too_large) {
    weights_too_large(options, input);
    return EXIT_USAGE;
  }
  if (!outcome.valid) {
    std::cerr << options.program << ": internal error: the deletion set found leaves a component of diameter 3 or more\n";
    return EXIT_INTERNAL;
  }
  if (options.verbose) std::cerr << verbose_lines(outcome.answer, options.program);
  if (outcome.threads_started < outcome.threads_wanted)
    std::cerr << options.program << ": the system started " << outcome.threads_started << " of "
              << outcome.threads_wanted << " worker threads; the run went on with "
              << std::max(1u, outcome.threads_started) << '\n';
  return print_answer(command, outcome.answer);
}

}  // namespace

int parse_command_line(int argc, char** argv, CommandLine& line, const ExtraOptions& extra) {
  line.options.program = line.program;
  line.provenance.program = line.program;
  line.provenance.arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
  return parse_options(argc, argv, line.options, extra);
}

int prepare_input(CommandLine& line) {
  if (int status = check_outputs(line.options, line.extra_outputs); status >= 0) return status;
  install_stop_handlers();
  end_reading_by(reading_deadline(line.options, line.start), EXIT_NOT_FOUND);
  std::ios::sync_with_stdio(false);
  line.input.request.start = line.start;
  line.input.request.stop_flag = &stop_signal_flag();
  const int status = read_graph(line.options, line.input);
  // The reading is over however it ended, and so is its deadline.
  begin_solving();
  return status;
}

int solve_and_report(CommandLine& line, RetiredTasks& retired, const DeskHook& desk) {
  try {
    return solve_and_print(line, retired, desk);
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
