// Progress on standard error: a line whenever a bound improves, with the
// elapsed time, both bounds, the gap and the components still open. On a
// terminal the line is rewritten in place. A failed write ends the
// progress, not the run.
#pragma once

#include <cstdint>
#include <cstdio>

#include "solve/run/run_solve.hpp"

struct ProgressLine {
  std::int64_t lower = -1;          // bounds last shown, -1 before the first line
  std::int64_t upper = -1;
  std::size_t cubes_refuted = 0;    // cubes refuted at the last line
  double seconds = 0;               // time of the last line
  bool terminal = false;            // standard error is a terminal
  bool shown = false;               // something was written
  bool dropped = false;             // standard error failed: nothing more is written
};

// Shows the bounds when they moved since the last line, or the cubes
// refuted when they moved and a second has passed.
void show_progress(ProgressLine& line, const BoundsSnapshot& bounds);

// Ends an updating line so that what follows starts on a fresh one.
void end_progress(ProgressLine& line);
