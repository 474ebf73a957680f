/*
 * Runs the engines for a Python caller and turns their outcome into Python values. solve_edges
 * reads the settings, builds the graph and calls run_solve without the GIL; the hooks take the GIL
 * back whenever they touch Python. Hooks and caller share one Watch, which gathers interrupts, the
 * first error and the history of bounds. A hook never lets a Python error escape into the engines:
 * it stores the error and returns true to stop them, and solve_edges raises it once run_solve has
 * returned. check_deleted and read_graph_path keep the GIL throughout.
 */
#include "python/src/python_solve.hpp"

#include <pybind11/stl.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>

#include "python/src/late_free.hpp"
#include "python/src/settings_keywords.hpp"
#include "read/read_graph.hpp"
#include "solve/model/far_paths.hpp"
#include "solve/model/first_far_path.hpp"
#include "solve/run/run_solve.hpp"

namespace {

// Least time between two looks for Ctrl-C while the graph is reduced.
constexpr auto SIGNAL_POLL_EVERY = std::chrono::milliseconds(50);

// What the waiting thread learns while the engines run.
struct Watch {
  const py::object* progress = nullptr;  // the user's callable, or None
  int interrupts = 0;                          // KeyboardInterrupts seen
  // Only the first error is kept. It owns Python objects, so the Watch must be destroyed with the
  // GIL held, as it is at the end of solve_edges.
  std::optional<py::error_already_set> error;  // to raise once the engines are stopped
  // At -1 both differ from any bounds of 0 or more, so the first such snapshot is recorded.
  std::int64_t lower = -1;                     // bounds last recorded
  std::int64_t upper = -1;
  py::list history;
  std::chrono::steady_clock::time_point last_poll{};
};

// Looks for Ctrl-C and errors of signal handlers; the GIL is held. True
// when the run must stop.
bool poll_signals(Watch& watch) {
  // A nonzero result leaves a Python exception set, which every path below has to take or clear
  // before returning.
  if (PyErr_CheckSignals() == 0) return false;
  // The count rises only for a KeyboardInterrupt. The first finds 0, is cleared and just stops the
  // run; the second finds 1, fails the test and is stored below as an error.
  if (PyErr_ExceptionMatches(PyExc_KeyboardInterrupt) && watch.interrupts++ == 0) {
    PyErr_Clear();
    return true;
  }
  if (!watch.error) {
    // The default constructor fetches the pending exception and clears Python's indicator.
    watch.error.emplace();
  } else {
    PyErr_Clear();
  }
  return true;
}

// Records bounds that moved and hands them to the callable; the GIL is
// held. True when the callable raised: the run must stop.
bool record_bounds(Watch& watch, const BoundsSnapshot& bounds) {
  // Snapshots whose bounds do not hold for the kept vertices are skipped, as are repeats: (3, 9)
  // after (3, 9) adds nothing, (4, 9) does.
  if (!bounds.keeps_kept || (bounds.lower == watch.lower && bounds.upper == watch.upper)) return false;
  watch.lower = bounds.lower;
  watch.upper = bounds.upper;
  watch.history.append(py::make_tuple(bounds.seconds, bounds.lower, bounds.upper));
  // Once an error waits, the history still grows but the callable is not called again.
  if (watch.error || watch.progress->is_none()) return false;
  try {
    (*watch.progress)(bounds.seconds, bounds.lower, bounds.upper);
  } catch (py::error_already_set& e) {
    watch.error.emplace(std::move(e));
    return true;
  }
  return false;
}

SolveHooks hooks_of(Watch& watch) {
  SolveHooks hooks;
  // The lambdas hold a reference to the Watch, so it must outlive the hooks. The time is checked
  // before the GIL is taken, so a poll within 50 ms of the last one costs only a clock reading.
  hooks.poll = [&watch] {
    const auto now = std::chrono::steady_clock::now();
    if (now - watch.last_poll < SIGNAL_POLL_EVERY) return false;
    watch.last_poll = now;
    py::gil_scoped_acquire gil;
    return poll_signals(watch);
  };
  hooks.progress = [&watch](const BoundsSnapshot& bounds) {
    py::gil_scoped_acquire gil;
    const bool interrupted = poll_signals(watch);
    // record_bounds stands first so that an interrupt does not short-circuit it and these bounds
    // still reach the history. The last test keeps asking for a stop for as long as an error is
    // stored.
    return record_bounds(watch, bounds) || interrupted || watch.error.has_value();
  };
  return hooks;
}

py::list vertex_lists(const std::vector<std::vector<VertexId>>& lists) {
  py::list result;
  for (const std::vector<VertexId>& members : lists) result.append(py::cast(members));
  return result;
}

// Byte v becomes the flag of vertex v, so b"\x00\x01" flags vertex 1 alone.
std::vector<char> flags_of(const py::bytes& bytes) {
  const std::string_view text = bytes;
  return std::vector<char>(text.begin(), text.end());
}

// The numbers of the set flags in ascending order: {0, 1, 0, 1} gives [1, 3].
py::list flagged(const std::vector<char>& flags) {
  py::list result;
  for (std::size_t v = 0; v < flags.size(); ++v)
    if (flags[v]) result.append(v);
  return result;
}

}  // namespace

py::dict solve_edges(const InputEdges& edges, const std::vector<std::int64_t>& costs, const py::bytes& kept,
                     const py::dict& keywords, const std::vector<std::string>& without, const py::object& progress,
                     double spent) {
  // Read first, so that a bad keyword raises before the graph is built.
  const SolveSettings settings = settings_from_keywords(keywords, without);
  SolveRequest request;
  request.costs = costs;
  request.kept = flags_of(kept);
  request.start -= std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(spent));
  CompactGraph graph = compact_graph_of(edges);

  Watch watch;
  watch.progress = &progress;
  SolveHooks hooks = hooks_of(watch);
  RetiredTasks retired;
  hooks.retired = &retired;
  SolveOutcome outcome;
  {
    // The block ends the release: everything after it builds Python objects and needs the GIL
    // again.
    py::gil_scoped_release release;
    outcome = run_solve(graph, request, settings, hooks);
  }
  if (outcome.weight_too_large) throw py::value_error("costs: the total cost is too large for the engine");
  // A Ctrl-C while the answer was gathered counts too: after a first it raises.
  poll_signals(watch);
  if (watch.error) {
    // restore puts the stored exception back as Python's current one, and the new
    // error_already_set picks it up from there.
    watch.error->restore();
    throw py::error_already_set();
  }
  if (!outcome.valid)
    throw std::runtime_error("internal error: the deletion set found leaves a component of diameter 3 or more");

  const Answer& answer = outcome.answer;
  const bool infeasible = answer.status == RunStatus::infeasible;
  const bool has_set = answer.found && !infeasible;
  py::dict result;
  result["status"] = status_text(answer.status);
  result["seconds"] = answer.seconds;
  result["history"] = watch.history;
  // Both arms are wrapped in py::object because the conditional operator needs one common type.
  result["lower"] = infeasible ? py::object(py::none()) : py::object(py::int_(answer.lower));
  result["upper"] = has_set ? py::object(py::int_(answer.upper)) : py::object(py::none());
  result["deleted"] = has_set ? py::object(flagged(answer.deleted)) : py::object(py::none());
  result["clusters"] =
      has_set ? py::object(vertex_lists(ordered_clusters(graph, answer.deleted))) : py::object(py::none());
  // Freed only now: freeing alongside slows the answer's making down as much as it saves.
  free_later(std::move(retired));
  return result;
}

py::tuple check_deleted(const InputEdges& edges, const py::bytes& deleted_flags) {
  const CompactGraph graph = compact_graph_of(edges);
  const std::vector<char> deleted = flags_of(deleted_flags);
  BallScratch scratch(graph.size());
  if (leaves_two_clubs(graph, deleted, scratch)) return py::make_tuple(true, vertex_lists(ordered_clusters(graph, deleted)));
  FarPath path{};
  // Reached only when the check failed. The search stops at the first remaining vertex from which
  // a far path is found, leaving its four vertices in path.
  for (VertexId s = 0; s < graph.size(); ++s)
    if (!deleted[s] && first_far_path(graph, deleted, s, scratch, path)) break;
  return py::make_tuple(false, std::vector<VertexId>(std::begin(path.v), std::end(path.v)));
}

py::tuple read_graph_path(const std::string& path, const std::string& format_name) {
  GraphFormat format = GraphFormat::automatic;
  if (!parse_graph_format(format_name, format)) {
    std::string known;
    for (const std::string& name : graph_format_names()) known += (known.empty() ? "" : ", ") + name;
    throw py::value_error("format: unknown format '" + format_name + "'; the formats are " + known);
  }
  GraphInput input;
  ReadFailure failure;
  if (!read_graph_file(path, format, input, failure)) {
    if (failure.cannot_open) {
      // An errno of 0 would name no reason; ENOENT makes Python raise FileNotFoundError, a kind of
      // OSError.
      errno = errno ? errno : ENOENT;
      PyErr_SetFromErrnoWithFilename(PyExc_OSError, path.c_str());
      throw py::error_already_set();
    }
    // Only a parse error has a line to report; other read failures give the message alone.
    if (!failure.parse_error) throw py::value_error(path + ": cannot read: " + failure.message);
    throw py::value_error(path + ", line " + std::to_string(failure.line) + ": " + failure.message);
  }
  py::list names;
  // Bytes that are not UTF-8 become lone surrogates instead of raising: 0xff turns into U+DCFF,
  // which the same error handler encodes back to 0xff.
  for (const std::string& name : input.names) names.append(py::bytes(name).attr("decode")("utf-8", "surrogateescape"));
  py::list pairs;
  for (VertexId u = 0; u < input.graph.size(); ++u)
    for (VertexId v : input.graph.neighbours(u))
      if (u < v) pairs.append(py::make_tuple(u, v));
  py::object weights = py::none();
  if (input.weighted) weights = py::cast(input.graph.weight);
  return py::make_tuple(names, pairs, weights, graph_format_name(input.format));
}
