// What a results table needs to know of a run besides its answer: the
// program and the build it came from, the options, when it started, what
// it took (wall and CPU seconds, peak memory), the graph, and its bounds
// over time. Written into the JSON beside the answer.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "solve/run/run_solve.hpp"

// The program's --version line: its name, the version and the source revision.
std::string version_line(const char* program);

// The bounds at one moment; upper < 0 when some component had no set yet.
struct BoundsPoint {
  double seconds = 0;
  std::int64_t lower = 0;
  std::int64_t upper = -1;
};

// Most points of the bounds kept: past it, every other one is dropped
// (the first and the last kept), so that a long run keeps its whole shape.
constexpr std::size_t MOST_BOUNDS_POINTS = 200;

struct Provenance {
  const char* program = "twoclub-solve";
  std::vector<std::string> arguments;  // the command line after the program's name
  std::chrono::system_clock::time_point started = std::chrono::system_clock::now();
  std::size_t vertices = 0;
  std::size_t edges = 0;
  std::string format;
  std::vector<BoundsPoint> history;  // each change of the bounds, thinned
};

// The bounds of a snapshot as a point.
BoundsPoint bounds_point(const BoundsSnapshot& snapshot);

// Adds the point to the history when the bounds changed.
void record_bounds(Provenance& provenance, const BoundsPoint& point);

// The provenance as JSON object members, each on a line of its own and
// ending with a comma, for the answer's JSON object; `running` says that
// the answer is an interim one of a run still going.
std::string provenance_members(const Provenance& provenance, bool running);
