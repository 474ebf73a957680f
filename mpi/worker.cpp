#include "mpi/worker.hpp"

#include <mpi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "mpi/messages.hpp"
#include "mpi/transport.hpp"
#include "solve/engines/cube_worker.hpp"
#include "solve/engines/lower_side.hpp"
#include "solve/state/run_setup.hpp"

namespace {

// Cubes asked for beyond one per thread, so that no thread waits.
constexpr std::size_t CUBES_AHEAD = 2;
// Wait before asking again when the coordinator had no cube to give.
constexpr auto EMPTY_HANDED_WAIT = std::chrono::milliseconds(100);
// Longest wait of the main thread between two looks for messages.
constexpr auto POLL_EVERY = std::chrono::milliseconds(2);
// Time between two looks at the memory the rank takes.
constexpr auto MEMORY_LOOK_EVERY = std::chrono::milliseconds(100);
// Most learnt clauses of one component in one message.
constexpr std::size_t LEARNT_PER_MESSAGE = 1024;
// Longest solver call between two looks at the stop, on a cube without budget.
constexpr auto LONGEST_CALL = std::chrono::seconds(1);
// Longest step of a worker rank's lower side between two reports of its bound.
constexpr auto LOWER_SLICE = std::chrono::milliseconds(500);
// The solve runs up to this many lower sides on rank 0 (its first and
// further ones); a worker rank's lower side takes the variant after them
// and its rank's number, so that no two search alike.
constexpr std::size_t LOWER_SIDES_OF_RANK_0 = 4;

struct Mailbox {
  std::mutex lock;
  std::condition_variable arrived;  // a cube came in, or the worker stops
  std::deque<HandedCube> inbox;     // cubes waiting for a thread
  std::size_t busy = 0;             // cubes in the threads' hands
  std::deque<std::pair<int, Words>> outbox;  // (tag, message) for the coordinator
  std::atomic<bool> stopping{false};         // the coordinator said stop
};

struct Rank {
  const std::vector<Component>* components = nullptr;
  const EngineSettings* settings = nullptr;
  RunControl* control = nullptr;
  RunList runs;  // the rank's copy of each component's state
  Mailbox mail;
  std::vector<std::size_t> learnt_sent;  // per run: clauses of its exchange looked at for sending
};

void post(Mailbox& mail, int tag, Words words) {
  std::lock_guard guard(mail.lock);
  mail.outbox.emplace_back(tag, std::move(words));
}

// Lowers the run's best weight to `target`: the sets the coordinator knows.
void lower_upper(ComponentRun& run, std::int64_t target) {
  std::int64_t upper = run.upper.load();
  while (target < upper && !run.upper.compare_exchange_weak(upper, target)) {
  }
}

// The deleted vertices of the run's best set.
std::vector<VertexId> best_vertices(ComponentRun& run) {
  std::vector<VertexId> deleted;
  const std::vector<char> best = best_solution(run);
  for (VertexId v = 0; v < best.size(); ++v)
    if (best[v]) deleted.push_back(v);
  return deleted;
}

// The literal of the half of `cube` the worker goes on with once its
// budget is spent, as the solve's own workers choose it: split on the
// vertex its cores named most, the half its best set lies in (the vertex
// kept when it has none); 0 when its cores named none, and the
// coordinator splits on the component's order.
int kept_half(ComponentRun& run, const CubeWorker& worker) {
  const int var = split_variable(worker);
  if (var == 0) return 0;
  const std::vector<char> best = best_solution(run);
  const bool deleted = static_cast<std::size_t>(var) <= best.size() && best[var - 1];
  return deleted ? var : -var;
}

// Answers one cube: refuted, split after its budget (going on with one
// half, its solver and cores as they are), or given back.
void answer_cube(Rank& rank, CubeWorker& worker, HandedCube handed) {
  ComponentRun& run = *rank.runs[handed.component];
  lower_upper(run, handed.target);
  const auto budget = std::chrono::duration_cast<SteadyClock::duration>(
      std::chrono::duration<double>(rank.settings->cube_budget));
  SteadyClock::time_point begun = SteadyClock::now();
  worker.cube = handed.cube;
  std::fill(worker.named.begin(), worker.named.end(), 0);
  for (;;) {
    const SteadyClock::time_point now = SteadyClock::now();
    if (should_stop(run) || rank.mail.stopping.load()) break;
    if (handed.splittable && now - begun >= budget) {
      const int kept = kept_half(run, worker);
      post(rank.mail, tag_verdict, verdict_message(Verdict::split, handed, kept));
      if (kept == 0) return;
      handed.cube.push_back(kept);
      // A cube split on every vertex has no budget, as the coordinator's desk says.
      handed.splittable = handed.cube.size() < run.component->graph.size();
      worker.cube = handed.cube;
      begun = now;
      continue;
    }
    const SteadyClock::time_point deadline = handed.splittable ? std::min(begun + budget, now + LONGEST_CALL)
                                                               : now + LONGEST_CALL;
    const std::int64_t target = run.upper.load();
    const CubeResult result = work_on_cube(run, worker, handed.cube, target, deadline);
    if (result == CubeResult::refuted) {
      // Refuted below the best weight when the call began, which may have
      // fallen below the target: the best now is a target that holds.
      handed.target = std::min(target, run.upper.load());
      post(rank.mail, tag_verdict, verdict_message(Verdict::refuted, handed));
      return;
    }
    if (result == CubeResult::lighter) post(rank.mail, tag_offer, offer_message(handed.component, best_vertices(run)));
    if (result == CubeResult::no_solver) break;
  }
  post(rank.mail, tag_verdict, verdict_message(Verdict::give_back, handed));
}

// Tells the coordinator what the rank's lower side proved of `component`
// since `said`, and the set it found when that changed since `offered`.
void report_lower(Rank& rank, std::size_t component, std::int64_t& said, std::vector<char>& offered) {
  ComponentRun& run = *rank.runs[component];
  const std::int64_t lower = run.lower.load();
  std::vector<char> best = best_solution(run);
  if (!best.empty() && best != offered) {
    offered = best;
    post(rank.mail, tag_offer, offer_message(component, best_vertices(run)));
  }
  if (lower > said) {
    said = lower;
    post(rank.mail, tag_lower, {static_cast<std::int64_t>(component), lower});
  }
}

// A lower side of the rank's own, on each component in turn until it is
// closed or the rank stops: a further strategy and seed beside those of
// rank 0, whose bound counts for the solve. Its bound holds for sets
// lighter than the rank's best weight, which is the coordinator's (or a
// set of the rank's own, offered to the coordinator before the bound), so
// raise_lower keeps it within the truth: the run's lower bound never
// passes its best weight.
void lower_loop(Rank& rank, int rank_number) {
  for (std::size_t i = 0; i < rank.runs.size(); ++i) {
    ComponentRun& run = *rank.runs[i];
    LowerSide side;
    side.variant = lower_variant(LOWER_SIDES_OF_RANK_0 + static_cast<std::size_t>(rank_number),
                                 rank.settings->seed, true);
    std::int64_t said = 0;
    std::vector<char> offered;
    while (!should_stop(run) && !rank.mail.stopping.load() && !side.packing_only) {
      lower_step(run, side, std::min(SteadyClock::now() + LOWER_SLICE, rank.control->deadline));
      report_lower(rank, i, said, offered);
    }
    report_lower(rank, i, said, offered);
    if (rank.mail.stopping.load() || must_stop(*rank.control)) return;
  }
}

void thread_loop(Rank& rank) {
  std::map<std::size_t, CubeWorker> workers;  // one per component met
  for (;;) {
    HandedCube handed;
    {
      std::unique_lock guard(rank.mail.lock);
      rank.mail.arrived.wait(guard, [&] { return !rank.mail.inbox.empty() || rank.mail.stopping.load(); });
      if (rank.mail.stopping.load()) return;
      handed = std::move(rank.mail.inbox.front());
      rank.mail.inbox.pop_front();
      ++rank.mail.busy;
    }
    if (handed.component < rank.runs.size()) {
      CubeWorker& worker = workers[handed.component];
      configure_cube_worker(worker, *rank.settings);
      answer_cube(rank, worker, std::move(handed));
    }
    std::lock_guard guard(rank.mail.lock);
    --rank.mail.busy;
  }
}

// Cubes no thread took go back undecided, to be handed to other ranks:
// they count as open.
void give_back_waiting(Mailbox& mail) {
  std::deque<HandedCube> waiting;
  {
    std::lock_guard guard(mail.lock);
    waiting.swap(mail.inbox);
  }
  for (const HandedCube& c : waiting) post(mail, tag_verdict, verdict_message(Verdict::give_back, c));
}

// Sends the coordinator what the rank's cube workers learnt since the last time.
void send_learnt(Rank& rank) {
  rank.learnt_sent.resize(rank.runs.size(), 0);
  for (std::size_t i = 0; i < rank.runs.size(); ++i) {
    const std::vector<SharedClause> own = own_shared(rank.runs[i]->cubes.learnt, rank.learnt_sent[i], LEARNT_PER_MESSAGE);
    if (!own.empty()) send_words(0, tag_learnt, learnt_message(i, own));
  }
}

// Clauses other ranks learnt, for the rank's cube workers.
void take_learnt(Rank& rank, const Words& words) {
  std::vector<VertexId> vertices;
  for (const auto& run : rank.runs) vertices.push_back(run->component->graph.size());
  auto learnt = read_learnt(words, rank.settings->share_longest, vertices);
  if (learnt) share_clauses(rank.runs[learnt->first]->cubes.learnt, learnt->second);
}

// The bounds the coordinator knows: the rank's cubes are asked below its
// best weights, and its proven bounds hold here too (a component closed
// there is closed here, and the rank's engines leave it).
void take_best(Rank& rank, const Words& words) {
  const std::optional<std::vector<std::int64_t>> bounds = read_best(words);
  if (!bounds || bounds->size() != 2 * rank.runs.size()) return;
  for (std::size_t i = 0; i < rank.runs.size(); ++i) {
    lower_upper(*rank.runs[i], (*bounds)[i]);
    raise_lower(*rank.runs[i], (*bounds)[rank.runs.size() + i], ClosedBy::lower_side);
  }
}

// Sends what the threads posted.
void flush_outbox(Mailbox& mail) {
  std::deque<std::pair<int, Words>> out;
  {
    std::lock_guard guard(mail.lock);
    out.swap(mail.outbox);
  }
  for (const auto& [tag, words] : out) send_words(0, tag, words);
}

}  // namespace

bool run_worker(const std::vector<Component>& components, const EngineSettings& settings, RunControl& control) {
  Rank rank;
  rank.components = &components;
  rank.settings = &settings;
  rank.control = &control;
  rank.runs = make_component_runs(components, control, settings);
  std::vector<const Component*> listed;
  for (const Component& c : components) listed.push_back(&c);
  send_words(0, tag_hello, {static_cast<std::int64_t>(components_fingerprint(listed))});

  // With two threads or more, one runs a lower side and the others cubes.
  int rank_number = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank_number);
  std::vector<std::thread> threads;
  const unsigned thread_count = std::max(1u, settings.threads);
  const bool own_lower = thread_count >= 2 && settings.parts.lower_side;
  if (own_lower) threads.emplace_back(lower_loop, std::ref(rank), rank_number);
  while (threads.size() < thread_count) threads.emplace_back(thread_loop, std::ref(rank));
  const std::size_t cube_threads = threads.size() - (own_lower ? 1 : 0);
  bool asked = false;
  bool lost = false;
  SteadyClock::time_point ask_after = SteadyClock::now();
  SteadyClock::time_point said_alive = SteadyClock::now();
  SteadyClock::time_point memory_looked = SteadyClock::now();
  for (;;) {
    flush_outbox(rank.mail);
    send_learnt(rank);
    const SteadyClock::time_point now = SteadyClock::now();
    if (now - said_alive >= ALIVE_EVERY) {
      send_words(0, tag_alive, {});
      said_alive = now;
    }
    // The memory limit holds here as on the coordinator, looked at as often.
    if (now - memory_looked >= MEMORY_LOOK_EVERY) {
      watch_memory(control);
      memory_looked = now;
    }
    if (must_stop(control) && !rank.mail.stopping.load()) {
      rank.mail.stopping = true;
      rank.mail.arrived.notify_all();
      give_back_waiting(rank.mail);
    }
    std::size_t held = 0;
    {
      std::lock_guard guard(rank.mail.lock);
      held = rank.mail.inbox.size() + rank.mail.busy;
    }
    const std::size_t wanted = cube_threads + CUBES_AHEAD;
    if (!asked && !rank.mail.stopping.load() && held < wanted && SteadyClock::now() >= ask_after) {
      send_words(0, tag_want, {static_cast<std::int64_t>(wanted - held)});
      asked = true;
    }
    std::optional<Message> message = poll_message(0);
    if (!message) {
      std::this_thread::sleep_for(POLL_EVERY);
      continue;
    }
    if (message->tag == tag_stop) {
      lost = !message->words.empty() && message->words[0] != 0;
      break;
    }
    if (message->tag == tag_learnt) take_learnt(rank, message->words);
    if (message->tag == tag_best) take_best(rank, message->words);
    if (message->tag != tag_cubes) continue;
    asked = false;
    std::optional<std::vector<HandedCube>> cubes = read_cubes(message->words);
    if (!cubes || cubes->empty()) {
      ask_after = SteadyClock::now() + EMPTY_HANDED_WAIT;
      continue;
    }
    {
      std::lock_guard guard(rank.mail.lock);
      for (HandedCube& c : *cubes) rank.mail.inbox.push_back(std::move(c));
    }
    if (rank.mail.stopping.load()) give_back_waiting(rank.mail);
    rank.mail.arrived.notify_all();
  }
  rank.mail.stopping = true;
  rank.mail.arrived.notify_all();
  for (std::thread& t : threads) t.join();
  give_back_waiting(rank.mail);
  flush_outbox(rank.mail);
  send_words(0, tag_done, {});
  return lost;
}
