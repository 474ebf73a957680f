#include "solve/cli/progress.hpp"

namespace {

// Least time between two lines that only the cubes refuted moved.
constexpr double CUBE_LINE_EVERY = 1.0;

}  // namespace

void show_progress(ProgressLine& line, const BoundsSnapshot& bounds) {
  if (line.dropped) return;
  const std::int64_t lower = bounds.lower, upper = bounds.upper;
  if (!bounds.all_known) return;
  const bool moved = lower != line.lower || upper != line.upper;
  const bool cubes_moved = bounds.cubes_refuted != line.cubes_refuted && bounds.seconds >= line.seconds + CUBE_LINE_EVERY;
  if (!moved && !cubes_moved) return;
  line.lower = lower;
  line.upper = upper;
  line.cubes_refuted = bounds.cubes_refuted;
  line.seconds = bounds.seconds;
  char cubes[96] = "";
  if (bounds.cube_phases > 0)
    std::snprintf(cubes, sizeof cubes, "  cubes open %zu refuted %zu (%.2f %% of the space)", bounds.cubes_open,
                  bounds.cubes_refuted, 100.0 * bounds.cubes_refuted_share);
  double gap = upper > 0 ? 100.0 * static_cast<double>(upper - lower) / static_cast<double>(upper) : 0.0;
  int written = std::fprintf(stderr, "%s[%8.2fs] lower %lld  upper %lld  gap %lld (%.1f %%)  open components %zu/%zu%s%s",
               line.terminal ? "\r" : "", bounds.seconds, static_cast<long long>(lower),
               static_cast<long long>(upper), static_cast<long long>(upper - lower), gap, bounds.open, bounds.components,
               cubes, line.terminal ? "\033[K" : "\n");
  // A stream that fails (a closed pipe, a full disk) is not written again;
  // the run goes on without it.
  if (written < 0 || std::fflush(stderr) != 0) {
    line.dropped = true;
    return;
  }
  line.shown = true;
}

void end_progress(ProgressLine& line) {
  if (line.terminal && line.shown && !line.dropped) std::fputc('\n', stderr);
}
