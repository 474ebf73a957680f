/*
 * Builds the record of a run that goes into the JSON beside its answer. bounds_point turns a
 * snapshot into a point, record_bounds adds it to the provenance's history and keeps that history
 * short, and provenance_members formats the whole with the resource use at the moment of the call.
 */
#include "solve/cli/provenance.hpp"

#include <sys/resource.h>

#include <ctime>
#include <iomanip>
#include <sstream>

#include "solve/cli/report.hpp"
#include "twoclub_version.hpp"

namespace {

double seconds_of(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// A moment as UTC in ISO 8601, to the second.
std::string utc_text(std::chrono::system_clock::time_point moment) {
  const std::time_t t = std::chrono::system_clock::to_time_t(moment);
  std::tm parts{};
  gmtime_r(&t, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

}  // namespace

std::string version_line(const char* program) {
  // The pieces join by adjacent-literal concatenation, so both macros must expand to string
  // literals.
  return std::string(program) + " " TWOCLUB_VERSION " (revision " TWOCLUB_REVISION ")";
}

BoundsPoint bounds_point(const BoundsSnapshot& snapshot) {
  // An upper bound whose set does not keep the kept vertices is recorded as -1, which
  // provenance_members prints as null.
  return {snapshot.seconds, snapshot.lower, snapshot.keeps_kept ? snapshot.upper : -1};
}

void record_bounds(Provenance& provenance, const BoundsPoint& point) {
  std::vector<BoundsPoint>& history = provenance.history;
  if (!history.empty() && history.back().lower == point.lower && history.back().upper == point.upper) return;
  history.push_back(point);
  // Thinning waits for twice the limit, so its cost is spread over many additions. At 400 points
  // the loop keeps indices 0, 2, ..., 398 and the line after it adds 399, leaving 201; repeated
  // thinnings make old points sparser than recent ones.
  if (history.size() < 2 * MOST_BOUNDS_POINTS) return;
  std::vector<BoundsPoint> thinned;
  for (std::size_t i = 0; i + 1 < history.size(); i += 2) thinned.push_back(history[i]);
  thinned.push_back(history.back());
  history = std::move(thinned);
}

std::string provenance_members(const Provenance& provenance, bool running) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double wall = std::chrono::duration<double>(std::chrono::system_clock::now() - provenance.started).count();
  std::ostringstream out;
  out << "  \"running\": " << (running ? "true" : "false") << ",\n";
  out << "  \"program\": " << json_string(provenance.program) << ",\n";
  out << "  \"version\": " << json_string(TWOCLUB_VERSION) << ",\n";
  out << "  \"revision\": " << json_string(TWOCLUB_REVISION) << ",\n";
  out << "  \"options\": [";
  for (std::size_t i = 0; i < provenance.arguments.size(); ++i)
    out << (i ? ", " : "") << json_string(provenance.arguments[i]);
  out << "],\n";
  out << "  \"start_time\": " << json_string(utc_text(provenance.started)) << ",\n";
  // Stays in force for the rest of the stream, so the times in the bounds history also get three
  // decimals.
  out << std::fixed << std::setprecision(3);
  out << "  \"wall_seconds\": " << wall << ",\n";
  out << "  \"cpu_seconds\": " << seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime) << ",\n";
  // ru_maxrss counts kibibytes on Linux.
  out << "  \"peak_memory_bytes\": " << static_cast<std::uint64_t>(usage.ru_maxrss) * 1024 << ",\n";
  out << "  \"graph\": {\"vertices\": " << provenance.vertices << ", \"edges\": " << provenance.edges
      << ", \"format\": " << json_string(provenance.format) << "},\n";
  out << "  \"bounds_over_time\": [";
  for (std::size_t i = 0; i < provenance.history.size(); ++i) {
    const BoundsPoint& p = provenance.history[i];
    out << (i ? ", " : "") << "[" << p.seconds << ", " << p.lower << ", ";
    if (p.upper < 0)
      out << "null]";
    else
      out << p.upper << "]";
  }
  out << "],\n";
  // The text ends in a comma, so another member must follow it in the object.
  return out.str();
}
