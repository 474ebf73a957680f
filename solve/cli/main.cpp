// twoclub-solve: 2-club cluster vertex deletion for real networks, with a
// time limit and an answer, with its proven gap, at any moment.
#include "solve/cli/command_line.hpp"

int main(int argc, char** argv) {
  CommandLine line;
  if (int status = parse_command_line(argc, argv, line); status >= 0) return status;
  if (int status = prepare_input(line); status >= 0) return status;
  // The engines of a stopped run and the input graph are left to the end
  // of the process: freeing them takes seconds on large graphs.
  RetiredTasks retired;
  return end_now(solve_and_report(line, retired));
}
