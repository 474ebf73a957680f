/*
 * Sums the bounds of all runs into one status line on stderr, printed only when every upper bound
 * is known and a sum has changed since the last line. A terminal line is redrawn in place, so
 * end_progress must come last to move the cursor off it.
 */
#include "progress.hpp"

#include <algorithm>
#include <limits>

void show_progress(ProgressLine& line, const RunList& runs) {
  if (line.dropped) return;
  std::int64_t lower = 0, upper = 0;
  std::size_t open = 0;
  bool all_known = true;
  for (const auto& run : runs) {
    std::int64_t u = run->upper.load();
    if (u == std::numeric_limits<std::int64_t>::max()) {
      all_known = false;
      u = 0;
    }
    upper += u;
    lower += run->lower.load();
    if (!run->closed) ++open;
  }
  if (!all_known || (lower == line.lower && upper == line.upper)) return;
  line.lower = lower;
  line.upper = upper;
  // The gap is a share of the upper sum: lower 90 and upper 120 give 25.0 %. An upper sum of 0
  // would divide by zero, so it shows 0.0.
  double gap = upper > 0 ? 100.0 * static_cast<double>(upper - lower) / static_cast<double>(upper) : 0.0;
  int written = std::fprintf(stderr, "%s[%8.2fs] lower %lld  upper %lld  gap %lld (%.1f %%)  open components %zu/%zu%s",
               line.terminal ? "\r" : "", elapsed_seconds(*line.clock), static_cast<long long>(lower),
               static_cast<long long>(upper), static_cast<long long>(upper - lower), gap, open, runs.size(),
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
