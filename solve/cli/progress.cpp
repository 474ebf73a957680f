#include "solve/cli/progress.hpp"

void show_progress(ProgressLine& line, const BoundsSnapshot& bounds) {
  if (line.dropped) return;
  const std::int64_t lower = bounds.lower, upper = bounds.upper;
  if (!bounds.all_known || (lower == line.lower && upper == line.upper)) return;
  line.lower = lower;
  line.upper = upper;
  double gap = upper > 0 ? 100.0 * static_cast<double>(upper - lower) / static_cast<double>(upper) : 0.0;
  int written = std::fprintf(stderr, "%s[%8.2fs] lower %lld  upper %lld  gap %lld (%.1f %%)  open components %zu/%zu%s",
               line.terminal ? "\r" : "", bounds.seconds, static_cast<long long>(lower),
               static_cast<long long>(upper), static_cast<long long>(upper - lower), gap, bounds.open, bounds.components,
               line.terminal ? "\033[K" : "\n");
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
