// The command line of twoclub-solve, in the pieces its front ends share:
// the options (the settings table and the files around the graph), the
// reading of the graph, costs and kept vertices, and the solve with its
// report, JSON and clusters files and exit status. twoclub-solve runs
// them in turn; twoclub-mpi adds an option and a desk hook, and runs the
// solve on one rank only.
#pragma once

#include <CLI/CLI.hpp>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "read/read_graph.hpp"
#include "solve/cli/provenance.hpp"
#include "solve/run/cube_desk.hpp"
#include "solve/run/run_solve.hpp"
#include "solve/settings/options.hpp"

// Exit statuses besides 0 (answer printed) and 1 (parsing error).
constexpr int EXIT_USAGE = 2;     // bad command line, graph file not found, output file unwritable
constexpr int EXIT_IO = 3;        // the graph could not be read, standard output not written, memory out
constexpr int EXIT_INFEASIBLE = 4;  // no valid set keeps every kept vertex
constexpr int EXIT_NOT_FOUND = 5;   // stopped before an answer: the time limit in the reading, or before a set keeping the kept vertices
constexpr int EXIT_CHECKPOINT = 6;  // twoclub-mpi: answered, but the checkpoint given was refused or its last write failed
constexpr int EXIT_INTERNAL = 70; // the answer failed its own check

struct Options {
  const char* program = "twoclub-solve";  // the program's name in its messages
  std::string graph = "-";   // graph file, "-" for standard input
  std::string format = "auto";  // the graph's format, by name
  std::string costs;         // file of vertex costs, empty for none
  std::string keep;          // file of vertices to keep, empty for none
  std::string output = "names";  // the answer's form on standard output
  std::string json;          // JSON output file, empty for none
  std::string clusters;      // clusters output file, empty for none
  bool quiet = false;        // no progress on standard error
  bool verbose = false;      // each component's kernel, clause form and counts on standard error
  SolveSettings settings;
  std::vector<std::string> without;  // engine parts turned off
};

// The input graph with its names and what the files around it say.
struct InputGraph : GraphInput {
  SolveRequest request;          // the costs and the --keep vertices
  bool costs = false;            // vertices have costs (METIS weights or --costs)
};

// One run of a front end: its name, options and input.
struct CommandLine {
  const char* program = "twoclub-solve";  // the name in messages and help
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();  // the time limit counts from here
  Options options;
  InputGraph input;
  std::vector<std::string> extra_outputs;  // files a front end writes besides the JSON and clusters
  Provenance provenance;                   // the run as the JSON records it
  std::function<std::string()> json_members;  // JSON members a front end adds (lines as provenance_members gives), or none
};

// Options a front end adds to the command line.
using ExtraOptions = std::function<void(CLI::App&)>;

// The solve's desk hook, for a front end that hands cubes elsewhere.
using DeskHook = std::function<void(CubeDesk&, DeskMoment)>;

// Parses the command line; returns the exit status when the run ends here
// (help, a bad option), else -1.
int parse_command_line(int argc, char** argv, CommandLine& line, const ExtraOptions& extra = {});

// Refuses outputs that would overwrite the inputs or each other, installs
// the stop handlers and reads the graph, costs and kept vertices; returns
// the exit status when the run ends here, else -1.
int prepare_input(CommandLine& line);

// Solves, prints the report and writes the output files; returns the exit status.
int solve_and_report(CommandLine& line, RetiredTasks& retired, const DeskHook& desk = {});

// Ends the process with `status` once the streams are flushed, without
// freeing what is still held (the sanitizer builds return instead).
int end_now(int status);
