#include "solve/run/schedule.hpp"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <numeric>
#include <thread>

#include "solve/engines/lower_side.hpp"
#include "solve/engines/sat_solver.hpp"
#include "solve/engines/upper_side.hpp"
#include "solve/model/repair.hpp"
#include "solve/run/cube_phase.hpp"
#include "solve/state/memory.hpp"

namespace {

// Components of at most this many vertices start with the lower side.
constexpr VertexId LOWER_FIRST_LARGEST = 1024;
// Further lower sides of one component at most, each with a solver of its
// own, and further sides in all: past them more threads find little more.
// Lower sides that share their cores raise the bound sooner than walks
// turned to cubes at once (8 threads, random 4-regular graphs of 90
// vertices: the bound proven in 6-10 s against 10-12 s), so the further
// sides are lower sides first and walks after them.
constexpr std::size_t MOST_FURTHER_LOWER = 6;
constexpr std::size_t MOST_FURTHER_SIDES = 14;
// How long the greedy sets of runs stopped before any set may take in all.
constexpr auto COMPLETION_TIME = std::chrono::milliseconds(300);
// On a shared thread an upper side that finds nothing lighter sits out
// turns, twice as many after each fruitless step up to this many: once its
// set is optimal, as it is within milliseconds on most graphs, its walk
// and its linear search only take time from the lower side's proof.
constexpr std::size_t MOST_TURNS_SAT_OUT = 16;
// Longest wait of the calling thread between progress calls and looks at memory.
constexpr auto PROGRESS_EVERY = std::chrono::milliseconds(100);

// One side of one component.
struct Task {
  ComponentRun* run = nullptr;
  SteadyClock::duration slice{};     // length of the next step; grows to `longest`
  SteadyClock::duration longest{};   // longest step of this task
  std::unique_ptr<LowerSide> lower;  // set for a lower-side task
  std::unique_ptr<UpperSide> upper;  // set for an upper-side task
  std::unique_ptr<CubeWorker> cube;  // set for a cube worker
  bool wants_helpers = false;        // it began its component's cube phase: spare threads may join
  bool first_lower = false;          // the first lower side of its component
  bool carries_cubes = false;        // the first upper side of a component with no walk: it takes a cube worker
  bool carried = false;              // it took the cube worker into its turns
  bool cube_turn = false;            // an upper side's next turn goes to the cube worker it carries
  std::size_t sit_out = 0;           // turns an upper side still sits out
  std::size_t fruitless = 0;         // turns it sat out after its last step
  std::int64_t upper_seen = std::numeric_limits<std::int64_t>::max();  // the best weight after its last step
};

struct TaskQueue {
  std::mutex lock;
  std::deque<std::unique_ptr<Task>> waiting;  // tasks ready for a step
  std::size_t running = 0;                    // tasks taken by a worker
  std::condition_variable changed;            // a task came back or the last one ended
  std::vector<std::unique_ptr<Task>> done;    // tasks stopped by the run's end, kept for later teardown

  bool finished() const { return waiting.empty() && running == 0; }
};

// Drops the SAT solver of the task, and with it a lower side, which has
// nothing else to work with; its bound so far stays proven.
void shed_solvers(Task& task) {
  task.lower.reset();
  if (task.cube) release_cube(*task.run, *task.cube);
  task.cube.reset();
  if (task.upper) {
    task.upper->solver.reset();
    task.upper->no_solver = true;
  }
}

// The first lower side of a component goes on beside its cubes on any
// number of threads (turned to cubes too, on one thread, it left open for
// minutes a random graph of 150 vertices that it proves in 15 s).
//
// Once a component's cube phase begins, its walks become cube workers,
// and so do its further lower sides once its bound stalls: the bound they
// proved stays, and the cubes go on from it; the first lower side goes on
// beside them, so that the proven bound still rises.
// A lower side that finds the phase due after a step of its own begins it
// (`stepped`); the others turn once it has begun.
//
// A component with no walk may have no cube worker at all: its first upper
// side then carries one in its own turns, which alternate between the two,
// so that the lower sides keep all the time they had (a cube worker of its
// own, taking turns with them, left the proven bound lower than without
// cubes).
void maybe_turn_to_cubes(Task& task, const EngineSettings& settings, bool stepped) {
  ComponentRun& run = *task.run;
  if (task.upper && !task.upper->walk_only) {
    if (task.carries_cubes && !task.carried && settings.parts.cubes && run.cubes.started.load()) {
      task.cube = make_cube_worker(settings);
      task.carried = true;
      task.cube_turn = true;
    }
    return;
  }
  const bool turns = task.lower || (task.upper && task.upper->walk_only);
  if (!turns || !settings.parts.cubes) return;
  if (!run.cubes.started.load()) {
    if (!stepped || !task.lower || !cube_phase_due(run, settings)) return;
    begin_cube_phase(run, first_cube_depth(settings));
    task.wants_helpers = true;
  }
  if (task.lower && !further_lower_turns(run, settings, task.first_lower)) return;
  task.lower.reset();
  task.upper.reset();
  task.cube = make_cube_worker(settings);
}

// The turns an upper side on a shared thread sits out after a step that
// began at best weight `before`: none while the best set gets lighter, by
// its own step or another's since its last, else twice as many as the
// last time, up to MOST_TURNS_SAT_OUT.
void back_off(Task& task, std::int64_t before) {
  const std::int64_t now = task.run->upper.load();
  const bool improved = now < before || before < task.upper_seen;
  task.upper_seen = now;
  task.fruitless = improved ? 0 : std::min(MOST_TURNS_SAT_OUT, 2 * task.fruitless + 1);
  task.sit_out = task.fruitless;
}

// Steps start short, so that small components close at once, and double
// up to the longest slice, so that long solver calls are not cut too often.
// On a shared thread, an upper side that found nothing lighter in its step
// has its next one halved instead, down to a sixteenth of the longest slice
// but never longer than the step it had: the time goes to the lower side.
// (A floor above the first steps made the second fruitless step of a walk
// 25 ms long, a third of the whole run on graphs proven in 50 ms.)
void step(Task& task, const EngineSettings& settings) {
  RunControl& control = *task.run->control;
  watch_memory(control);
  if (memory_is_short(control)) shed_solvers(task);
  maybe_turn_to_cubes(task, settings, false);
  if (!task.lower && !task.upper && !task.cube) return;
  if (task.upper && task.sit_out > 0) {
    --task.sit_out;
    return;
  }
  task.slice = std::min(task.slice == SteadyClock::duration{} ? settings.first_slice : 2 * task.slice,
                        task.longest);
  SteadyClock::time_point end = std::min(SteadyClock::now() + task.slice, control.deadline);
  if (task.cube && (!task.upper || task.cube_turn)) {
    task.cube_turn = false;
    if (!cube_step(*task.run, *task.cube, end, settings.cube_budget)) task.cube.reset();
    return;
  }
  if (task.lower) {
    lower_step(*task.run, *task.lower, end);
    if (task.lower->packing_only) task.lower.reset();
    maybe_turn_to_cubes(task, settings, true);
    return;
  }
  task.cube_turn = task.cube != nullptr;
  std::int64_t before = task.run->upper.load();
  upper_step(*task.run, *task.upper, end);
  if (task.longest < settings.unshared_slice && task.run->upper.load() == before)
    task.slice = std::max(task.slice / 4, std::min(task.slice, settings.longest_slice / 16));
  if (task.longest < settings.unshared_slice) back_off(task, before);
}

// True when the task has nothing left to do.
bool task_done(const Task& task) { return (!task.lower && !task.upper && !task.cube) || should_stop(*task.run); }

// One step of the task; an allocation that fails ends the task, whose
// memory is spent, and asks the others to shed theirs: they go on, and the
// run says why it lost an engine.
void step_or_drop(Task& task, const EngineSettings& settings) {
  try {
    step(task, settings);
  } catch (const std::bad_alloc&) {
    task.lower.reset();
    task.upper.reset();
    task.cube.reset();
    ask_to_shed_memory(*task.run->control);
    task.run->control->engines_dropped = true;
  }
}

// Cube workers for the spare threads once `task` began its component's
// cube phase, as many as the lower sides' solver budget holds; the queue
// is locked.
void add_cube_helpers(TaskQueue& queue, Task& task, const EngineSettings& settings) {
  task.wants_helpers = false;
  ComponentRun& run = *task.run;
  const std::size_t spare = cube_helpers(run, settings, queue.waiting.size() + queue.running);
  for (std::size_t k = 0; k < spare; ++k) {
    auto helper = std::make_unique<Task>();
    helper->run = &run;
    helper->longest = task.longest;
    helper->cube = make_cube_worker(settings);
    queue.waiting.push_back(std::move(helper));
  }
}

void work(TaskQueue& queue, const EngineSettings& settings) {
  std::unique_lock guard(queue.lock);
  for (;;) {
    // A task still running may come back, so an empty queue is waited on.
    queue.changed.wait(guard, [&] { return !queue.waiting.empty() || queue.running == 0; });
    if (queue.finished()) {
      queue.changed.notify_all();
      return;
    }
    std::unique_ptr<Task> task = std::move(queue.waiting.front());
    queue.waiting.pop_front();
    ++queue.running;
    guard.unlock();
    if (!task_done(*task)) step_or_drop(*task, settings);
    const bool finished = task_done(*task);
    // A closed component's engines go now; a stopped run's wait for its end.
    if (finished && !must_stop(*task->run->control)) task.reset();
    guard.lock();
    if (task && task->wants_helpers) add_cube_helpers(queue, *task, settings);
    --queue.running;
    if (!finished)
      queue.waiting.push_back(std::move(task));
    else if (task)
      queue.done.push_back(std::move(task));
    queue.changed.notify_all();
  }
}

// True when `sides` lower sides of a component of n vertices fit the
// budget by their vertices alone (the clauses are counted when each starts).
bool lower_sides_fit(VertexId n, std::size_t sides, std::size_t budget) {
  return budget == 0 || sides * lower_side_bytes(n, 0) <= budget;
}

// As many workers as threads asked for and tasks to run (more would only
// wait), or fewer when the system makes no more threads; with the cubes on,
// as many as threads asked for, since a cube phase may give every one work.
std::vector<std::thread> start_workers(TaskQueue& queue, const EngineSettings& settings, RunControl& control) {
  const std::size_t tasks = settings.parts.cubes ? settings.threads : queue.waiting.size();
  const std::size_t wanted = std::max<std::size_t>(1, std::min<std::size_t>(settings.threads, tasks));
  std::vector<std::thread> workers;
  try {
    workers.reserve(wanted);
    while (workers.size() < wanted) workers.emplace_back(work, std::ref(queue), std::cref(settings));
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
  control.threads_wanted = static_cast<unsigned>(wanted);
  control.threads_started = static_cast<unsigned>(workers.size());
  return workers;
}

// How many of the `extra` further sides of `run`'s component are lower
// sides: up to MOST_FURTHER_LOWER, as many as the solver budget holds by
// their vertices; the rest are walks.
std::size_t further_lower_sides(const ComponentRun& run, const EngineSettings& settings, std::size_t extra) {
  if (!settings.parts.lower_side) return 0;
  std::size_t sides = 0;
  while (sides < std::min(extra, MOST_FURTHER_LOWER) &&
         lower_sides_fit(run.component->graph.size(), sides + 2, run.solver_budget))
    ++sides;
  return sides;
}

// The further sides of each component: the threads past two per large
// component, dealt out one at a time over the large ones, largest first.
std::vector<std::size_t> extra_sides(const std::vector<Component>& components, const EngineSettings& settings) {
  std::vector<std::size_t> extra(components.size(), 0);
  std::vector<std::size_t> large;
  for (std::size_t i = 0; i < components.size(); ++i)
    if (components[i].graph.size() >= settings.extra_sides_smallest) large.push_back(i);
  if (large.empty() || settings.threads <= 2 * large.size()) return extra;
  std::stable_sort(large.begin(), large.end(), [&](std::size_t a, std::size_t b) {
    return components[a].graph.size() > components[b].graph.size();
  });
  const std::size_t spare = std::min(settings.threads - 2 * large.size(), MOST_FURTHER_SIDES * large.size());
  for (std::size_t k = 0; k < spare; ++k) ++extra[large[k % large.size()]];
  return extra;
}

// The lower side number k of a component, 0 for the first; with `sharing`
// (other lower sides run beside it), it shares its cores.
std::unique_ptr<Task> lower_task(ComponentRun& run, const EngineSettings& settings, std::size_t k, bool sharing,
                                 SteadyClock::duration longest) {
  auto task = std::make_unique<Task>();
  task->run = &run;
  task->lower = std::make_unique<LowerSide>();
  task->lower->variant = lower_variant(k, settings.seed, sharing);
  task->first_lower = k == 0;
  task->longest = longest;
  return task;
}

// The upper side number k of a component, 0 for the first, which alone
// runs the linear search; the others walk from seeds of their own.
std::unique_ptr<Task> upper_task(ComponentRun& run, const EngineSettings& settings, std::size_t k,
                                 SteadyClock::duration longest) {
  auto task = std::make_unique<Task>();
  task->run = &run;
  task->upper = std::make_unique<UpperSide>();
  task->upper->totalizer_limit = settings.totalizer_limit;
  task->upper->seed = settings.seed + k;
  task->upper->walk_only = k > 0;
  task->longest = longest;
  return task;
}

}  // namespace

RunList solve_components(const std::vector<Component>& components, RunControl& control,
                         const EngineSettings& settings, const std::function<void(const RunList&)>& progress,
                         RetiredTasks* retired, const std::function<void(RunList&)>& before) {
  TaskQueue queue;
  const std::vector<std::size_t> extra = extra_sides(components, settings);
  const std::size_t tasks = 2 * components.size() + std::accumulate(extra.begin(), extra.end(), std::size_t{0});
  // Tasks that share a thread take turns, the upper side with shorter
  // turns: the lower side is what usually closes a component. Tasks with a
  // thread each only stop to look at the clock.
  const bool shared = settings.threads < tasks;
  const SteadyClock::duration lower_longest = shared ? settings.longest_slice : settings.unshared_slice;
  const SteadyClock::duration upper_longest = shared ? settings.longest_slice / 3 : settings.unshared_slice;
  std::vector<std::unique_ptr<Task>> large;  // upper sides queued after every small component's first steps
  std::vector<std::unique_ptr<Task>> late;   // queued after the first step of every component
  RunList runs = make_component_runs(components, control, settings);
  for (std::size_t i = 0; i < components.size(); ++i) {
    const Component& c = components[i];
    ComponentRun* run = runs[i].get();
    run->cubes.at_once = extra[i] > 0;
    const std::size_t further_lower = further_lower_sides(*run, settings, extra[i]);
    auto upper = upper_task(*run, settings, 0, upper_longest);
    upper->carries_cubes = further_lower == extra[i];
    auto lower = lower_task(*run, settings, 0, extra[i] > 0, lower_longest);
    // The lower side of a small component usually closes it in its first
    // step, before the upper side would find anything: it goes first. On a
    // large one the greedy set comes first, as the answer to fall back on,
    // and its lower side and further sides wait until every component has
    // had its first step: their first step can take seconds. So does its
    // greedy set, after the small components' first steps: on one thread
    // every component then has a set soon.
    const bool lower_first = c.graph.size() <= LOWER_FIRST_LARGEST;
    if (settings.parts.lower_side && lower_first) queue.waiting.push_back(std::move(lower));
    if (lower_first)
      queue.waiting.push_back(std::move(upper));
    else
      large.push_back(std::move(upper));
    if (settings.parts.lower_side && !lower_first) late.push_back(std::move(lower));
    for (std::size_t k = 1; k <= extra[i]; ++k) {
      if (k <= further_lower)
        late.push_back(lower_task(*run, settings, k, true, lower_longest));
      else
        late.push_back(upper_task(*run, settings, k, upper_longest));
    }
  }
  for (std::unique_ptr<Task>& task : large) queue.waiting.push_back(std::move(task));
  for (std::unique_ptr<Task>& task : late) queue.waiting.push_back(std::move(task));
  if (before) before(runs);
  std::vector<std::thread> workers = start_workers(queue, settings, control);
  if (workers.empty()) {
    // No thread could be made: the tasks run here, without progress between.
    work(queue, settings);
  } else {
    std::unique_lock guard(queue.lock);
    while (!queue.finished()) {
      queue.changed.wait_for(guard, PROGRESS_EVERY);
      guard.unlock();
      watch_memory(control);
      progress(runs);
      guard.lock();
    }
  }
  for (std::thread& t : workers) t.join();
  progress(runs);
  if (retired)
    for (std::unique_ptr<Task>& task : queue.done) retired->push_back(std::shared_ptr<void>(std::move(task)));
  return runs;
}

namespace {

// A valid deletion set of the connected graph g that costs one pass: all
// but a highest-degree vertex and its neighbours, which lie within 2 of
// each other through it.
std::vector<char> all_but_a_star(const CompactGraph& g) {
  VertexId centre = 0;
  for (VertexId v = 1; v < g.size(); ++v)
    if (g.degree(v) > g.degree(centre)) centre = v;
  std::vector<char> deleted(g.size(), 1);
  deleted[centre] = 0;
  for (VertexId w : g.neighbours(centre)) deleted[w] = 0;
  return deleted;
}

}  // namespace

void complete_solutions(RunList& runs) {
  // The run is over: the greedy sets get a short while, then settle at once.
  const SteadyClock::time_point end = SteadyClock::now() + COMPLETION_TIME;
  const StopTest stop = [end] { return SteadyClock::now() >= end; };
  for (auto& run : runs) {
    if (!best_solution(*run).empty()) continue;
    const CompactGraph& g = run->component->graph;
    std::vector<char> chosen;
    try {
      chosen = greedy_deletion_set(g, run->settings->seed, stop);
    } catch (const std::bad_alloc&) {
      chosen = all_but_a_star(g);
    }
    offer_solution(*run, chosen, total_weight(g, chosen), ClosedBy::upper_side);
  }
}

Answer gather_answer(std::size_t input_vertices, RunList& runs) {
  Answer answer;
  answer.deleted.assign(input_vertices, 0);
  for (auto& run : runs) {
    const Component& c = *run->component;
    std::vector<char> best = best_solution(*run);
    for (VertexId v = 0; v < best.size(); ++v)
      if (best[v])
        for (VertexId input : c.members[v]) answer.deleted[input] = 1;
    ComponentAnswer line;
    line.vertices = c.input_vertices;
    line.edges = c.input_edges;
    line.kernel_vertices = c.graph.size();
    line.kernel_edges = c.graph.edge_count();
    line.fixed_kept = c.fixed.vertices.size();
    line.upper = run->upper.load();
    line.lower = run->lower.load();
    assert(line.lower <= line.upper);
    line.closed_by = run->closed ? run->closed_by : ClosedBy::open;
    line.model = model_choice(*run);
    if (run->cubes.started.load()) {
      const CubeFigures cubes = cube_figures(run->cubes);
      line.cube_phase = true;
      line.cubes_open = cubes.open;
      line.cubes_refuted = cubes.refuted;
      line.cubes_refuted_share = cubes.refuted_share;
    }
    answer.lower += line.lower;
    answer.upper += line.upper;
    answer.components.push_back(line);
  }
  return answer;
}
