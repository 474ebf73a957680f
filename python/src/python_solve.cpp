/*
 * Runs the engines on a graph that Python handed over and turns the outcome into Python objects;
 * it also checks a given deletion set and reads graph files. During a solve, one Watch on the
 * stack of solve_edges is shared with two hooks that the engines call. The engines run without the
 * GIL, so each hook takes it back before touching Python. An error met in a hook is stored in the
 * Watch and a stop is requested; solve_edges raises it only after run_solve has returned.
 */
#include "python_solve.hpp"

#include <pybind11/stl.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>

#include "far_paths.hpp"
#include "first_far_path.hpp"
#include "keep.hpp"
#include "late_free.hpp"
#include "memory.hpp"
#include "read_graph.hpp"
#include "run_solve.hpp"
#include "settings_keywords.hpp"
#include "stop.hpp"

namespace {

// Least time between two looks for Ctrl-C while the graph is reduced.
constexpr auto SIGNAL_POLL_EVERY = std::chrono::milliseconds(50);

// What the waiting thread learns while the engines run.
struct Watch {
  const py::object* progress = nullptr;  // the user's callable, or None
  std::int64_t keep_weight = 0;          // sets this heavy delete a kept vertex; 0 when none is kept
  const RunClock* clock = nullptr;
  int interrupts = 0;                          // KeyboardInterrupts seen
  std::optional<py::error_already_set> error;  // to raise once the engines are stopped
  // Starting at -1 makes the first known bounds count as moved, even when both are 0.
  std::int64_t lower = -1;                     // bounds last recorded
  std::int64_t upper = -1;
  py::list history;
  SteadyClock::time_point last_poll{};
};

// Looks for Ctrl-C and errors of signal handlers; the GIL is held.
void poll_signals(Watch& watch) {
  // PyErr_CheckSignals runs the pending Python signal handlers and returns 0 unless one of them
  // raised.
  if (PyErr_CheckSignals() == 0) return;
  request_stop(StopCause::signal);
  // The count goes up only for a KeyboardInterrupt, since && stops at a failed first test. The
  // first one finds 0, is cleared and lets the run end with its best set; the second finds 1 and
  // falls through to be stored.
  if (PyErr_ExceptionMatches(PyExc_KeyboardInterrupt) && watch.interrupts++ == 0) {
    PyErr_Clear();
    return;
  }
  if (!watch.error) {
    // The default constructor takes the pending Python error and clears the interpreter's
    // indicator, so nothing stays pending when the hook returns. Only the first error is kept;
    // later ones are dropped below.
    watch.error.emplace();
  } else {
    PyErr_Clear();
  }
}

// Records bounds that moved and hands them to the callable; the GIL is held.
void record_bounds(Watch& watch, const RunBounds& bounds) {
  if (!bounds.all_known || (bounds.lower == watch.lower && bounds.upper == watch.upper)) return;
  // An upper bound this heavy stands for a set that deletes a kept vertex, so it is neither
  // recorded nor reported. With a keep weight of 11, an upper bound of 11 is held back and 10
  // passes.
  if (watch.keep_weight > 0 && bounds.upper >= watch.keep_weight) return;
  watch.lower = bounds.lower;
  watch.upper = bounds.upper;
  const double seconds = elapsed_seconds(*watch.clock);
  watch.history.append(py::make_tuple(seconds, bounds.lower, bounds.upper));
  // The history above still grows after an error, but the callable is not called again.
  if (watch.error || watch.progress->is_none()) return;
  try {
    (*watch.progress)(seconds, bounds.lower, bounds.upper);
  } catch (py::error_already_set& e) {
    // The exception is caught here so that it does not unwind through the engines; the stop
    // request ends them and solve_edges raises it later.
    request_stop(StopCause::signal);
    watch.error.emplace(std::move(e));
  }
}

// Both hooks hold a reference to `watch`, which must therefore outlive every run that uses them.
SolveHooks hooks_of(Watch& watch) {
  SolveHooks hooks;
  hooks.poll = [&watch] {
    const SteadyClock::time_point now = SteadyClock::now();
    // The time is tested before the GIL is taken, so frequent calls cost little more than a clock
    // reading.
    if (now - watch.last_poll < SIGNAL_POLL_EVERY) return;
    watch.last_poll = now;
    py::gil_scoped_acquire gil;
    poll_signals(watch);
  };
  hooks.progress = [&watch](const RunList& runs) {
    // The bounds are worked out before the GIL is taken, to hold it briefly. Signals come first
    // after that, so an error they store already keeps record_bounds from calling the callable.
    const RunBounds bounds = run_bounds(runs);
    py::gil_scoped_acquire gil;
    poll_signals(watch);
    record_bounds(watch, bounds);
  };
  return hooks;
}

py::list vertex_lists(const std::vector<std::vector<VertexId>>& lists) {
  py::list result;
  for (const std::vector<VertexId>& members : lists) result.append(py::cast(members));
  return result;
}

std::vector<char> flags_of(const py::bytes& bytes) {
  // The view spans the full length of the bytes object, zero bytes included, and the copy below no
  // longer depends on that object.
  const std::string_view text = bytes;
  return std::vector<char>(text.begin(), text.end());
}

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
  // Settings are checked before the graph is built, so a bad keyword fails early.
  const SolveSettings settings = settings_from_keywords(keywords, without);
  KeptVertices kept_vertices;
  kept_vertices.flags = flags_of(kept);
  CompactGraph graph = compact_graph_of(edges);
  kept_vertices.weight = apply_costs_and_keep(graph, costs, kept_vertices.flags);
  if (kept_vertices.weight < 0) throw py::value_error("costs: the total cost is too large for the engine");

  Watch watch;
  watch.progress = &progress;
  watch.keep_weight = kept_vertices.weight;
  // The stop request lives outside the Watch, so one left by an earlier solve has to be cleared
  // before this run.
  clear_stop();
  stop_shedding();
  RunClock clock;
  // The start is moved back before set_time_limit gets the clock, so that the limit is set against
  // the earlier start. The cast is needed because fractional seconds do not convert implicitly to
  // the clock's ticks.
  clock.start -= std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(spent));
  set_time_limit(clock, settings.time_limit);
  watch.clock = &clock;
  SolveHooks hooks = hooks_of(watch);
  RetiredTasks retired;
  hooks.retired = &retired;
  SolveOutcome outcome;
  {
    // No Python object may be touched in this scope except by a hook that has taken the GIL. The
    // destructor takes it back on an exception too.
    py::gil_scoped_release release;
    outcome = run_solve(graph, clock, settings, hooks, kept_vertices);
  }
  // A Ctrl-C while the answer was gathered counts too: after a first it raises.
  poll_signals(watch);
  if (watch.error) {
    // Restoring hands the stored error back to the interpreter, from which the new
    // error_already_set picks it up.
    watch.error->restore();
    throw py::error_already_set();
  }
  if (!outcome.valid)
    throw std::runtime_error("internal error: the deletion set found leaves a component of diameter 3 or more");

  const Answer& answer = outcome.answer;
  // An infeasible run reports None for lower, upper, deleted and clusters; a run that merely found
  // no set still reports its lower bound.
  const bool infeasible = answer.status == RunStatus::infeasible;
  const bool has_set = answer.found && !infeasible;
  py::dict result;
  result["status"] = status_text(answer.status);
  result["seconds"] = answer.seconds;
  result["history"] = watch.history;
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
  // Reached only when the set has failed the test, so the search is for a witness: deleted starts
  // are skipped and the first path found ends it.
  for (VertexId s = 0; s < graph.size(); ++s)
    if (!deleted[s] && first_far_path(graph, deleted, s, scratch, path)) break;
  return py::make_tuple(false, std::vector<VertexId>(std::begin(path.v), std::end(path.v)));
}

py::tuple read_graph_path(const std::string& path, const std::string& format_name) {
  GraphFormat format = GraphFormat::automatic;
  if (!parse_graph_format(format_name, format)) throw py::value_error("format: unknown format '" + format_name + "'");
  GraphInput input;
  ReadFailure failure;
  if (!read_graph_file(path, format, input, failure)) {
    if (failure.cannot_open) {
      // An errno of 0 would give an OSError without a cause; ENOENT turns it into
      // FileNotFoundError.
      errno = errno ? errno : ENOENT;
      PyErr_SetFromErrnoWithFilename(PyExc_OSError, path.c_str());
      throw py::error_already_set();
    }
    if (!failure.parse_error) throw py::value_error(path + ": cannot read: " + failure.message);
    throw py::value_error(path + ", line " + std::to_string(failure.line) + ": " + failure.message);
  }
  py::list names;
  // Names need not be valid UTF-8: a stray byte such as 0xff becomes the surrogate U+DCFF, and
  // encoding with the same handler gives the byte back.
  for (const std::string& name : input.names) names.append(py::bytes(name).attr("decode")("utf-8", "surrogateescape"));
  py::list pairs;
  // Each edge stands in the neighbour lists of both its ends; u < v takes it once, so edge 2-5 is
  // listed from 2 and skipped from 5.
  for (VertexId u = 0; u < input.graph.size(); ++u)
    for (VertexId v : input.graph.neighbours(u))
      if (u < v) pairs.append(py::make_tuple(u, v));
  py::object weights = py::none();
  if (input.weighted) weights = py::cast(input.graph.weight);
  return py::make_tuple(names, pairs, weights, graph_format_name(input.format));
}
