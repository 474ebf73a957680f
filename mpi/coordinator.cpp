#include "mpi/coordinator.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

#include "mpi/messages.hpp"
#include "mpi/transport.hpp"
#include "solve/cli/output_file.hpp"
#include "solve/cli/report.hpp"

namespace {

// Time between two writes of the checkpoint file, and between two when
// the bounds moved.
constexpr auto CHECKPOINT_EVERY = std::chrono::seconds(5);
constexpr auto CHECKPOINT_MOVED_EVERY = std::chrono::seconds(1);
// How long the coordinator waits for the workers to stop at the end, and
// after a stop signal (the MPI's launcher ends the job a second after its
// own signal, when a rank died).
constexpr auto STOP_WAIT = std::chrono::seconds(10);
constexpr auto SIGNALLED_STOP_WAIT = std::chrono::milliseconds(300);
// Most cubes handed to one worker at a time.
constexpr std::int64_t MOST_CUBES_AT_ONCE = 64;

// Most learnt clauses of one component in one message.
constexpr std::size_t LEARNT_PER_MESSAGE = 1024;

// The whole content of `path`; nothing with errno set when it cannot be read.
std::optional<std::string> read_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char block[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      ::close(fd);
      errno = error;
      return std::nullopt;
    }
    if (got == 0) break;
    text.append(block, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return text;
}

// A file name beside `path` that nothing uses yet, claimed by making it
// empty: PATH.1, PATH.2, ...; empty when none could be made.
std::string fresh_file_beside(const std::string& path) {
  for (int n = 1; n < 1000; ++n) {
    const std::string name = path + "." + std::to_string(n);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return name;
    }
    if (errno != EEXIST) return "";
  }
  return "";
}

// Refuses the checkpoint file given: it is left as it is, and this run's
// checkpoint goes to a new file beside it.
void refuse(Coordinator& c, const std::string& why) {
  c.refused = c.checkpoint;
  c.refused_why = why;
  c.checkpoint = fresh_file_beside(c.refused);
  std::cerr << "twoclub-mpi: " << c.refused << " is not used (" << why << "), and is left as it is; ";
  if (c.checkpoint.empty())
    std::cerr << "no file beside it could be made for this run's checkpoint\n";
  else
    std::cerr << "this run's checkpoint goes to " << c.checkpoint << '\n';
}

// Reads the checkpoint file into the desk, when there is one; the whole
// file is checked before anything of it is applied.
void restore(Coordinator& c, CubeDesk& desk) {
  std::optional<std::string> text = read_file(c.checkpoint);
  if (!text && errno == ENOENT) return;
  if (!text) return refuse(c, std::string("cannot be read: ") + std::strerror(errno));
  std::string why;
  std::optional<Checkpoint> checkpoint = read_checkpoint(desk, *text, why);
  if (!checkpoint) return refuse(c, why);
  apply_checkpoint(desk, *checkpoint);
  c.earlier = checkpoint->jobs;
  std::cerr << "twoclub-mpi: going on from " << c.checkpoint << " (" << c.earlier.jobs << " earlier "
            << (c.earlier.jobs == 1 ? "job" : "jobs") << ", " << std::fixed << std::setprecision(1)
            << c.earlier.seconds << " seconds)\n";
  std::cerr.unsetf(std::ios::floatfield);
}

// The bounds of every component, lower and best weight, as a checkpoint
// would record them.
std::vector<std::int64_t> desk_bounds(CubeDesk& desk) {
  std::vector<std::int64_t> bounds = desk_uppers(desk);
  for (std::size_t i = 0; i < desk.runs->size(); ++i) bounds.push_back(desk_run(desk, i).lower.load());
  return bounds;
}

void write_checkpoint(Coordinator& c, CubeDesk& desk) {
  c.last_checkpoint = SteadyClock::now();
  if (c.checkpoint.empty()) return;
  c.written_bounds = desk_bounds(desk);
  const CheckpointJobs jobs{c.earlier.jobs + 1,
                            c.earlier.seconds + std::chrono::duration<double>(SteadyClock::now() - c.job_start).count()};
  c.checkpoint_failed = !write_output(plan_output(c.checkpoint), checkpoint_text(desk, jobs));
  if (!c.checkpoint_failed) return;
  c.failure = std::strerror(errno);
  if (c.failure_said) return;
  std::cerr << "twoclub-mpi: cannot write " << c.checkpoint << ": " << c.failure << '\n';
  c.failure_said = true;
}

// Counts the rank as dead: the cubes in its hands go back open, and it
// gets nothing more.
void bury(Coordinator& c, CubeDesk* desk, int rank, const char* why) {
  if (c.dead[rank]) return;
  c.dead[rank] = 1;
  c.done[rank] = 1;
  if (desk)
    for (const HandedCube& cube : c.held[rank]) desk_give_back(*desk, cube);
  std::cerr << "twoclub-mpi: rank " << rank << " " << why << "; its " << c.held[rank].size()
            << " cubes go to the other ranks\n";
  c.held[rank].clear();
}

// Sends to a worker; a failed send counts it as dead.
void send_to(Coordinator& c, CubeDesk* desk, int rank, int tag, const Words& words) {
  if (c.dead[rank]) return;
  if (!send_words(rank, tag, words)) bury(c, desk, rank, "cannot be reached");
}

// Counts the workers silent for too long as dead. A worker not heard yet
// may still be splitting its graph (it holds no cube then): it is waited
// for at the end only.
void bury_the_silent(Coordinator& c, CubeDesk* desk) {
  const SteadyClock::time_point now = SteadyClock::now();
  for (int rank = 1; rank < c.ranks; ++rank)
    if (!c.dead[rank] && !c.done[rank] && c.heard[rank] != SteadyClock::time_point::min() &&
        now - c.heard[rank] > SILENT_FOR_DEAD)
      bury(c, desk, rank, "has been silent too long");
}

void hand_cubes(Coordinator& c, CubeDesk& desk, int rank, std::int64_t wanted) {
  std::vector<HandedCube> cubes;
  if (c.admitted[rank] && !c.dead[rank])
    for (std::int64_t k = 0; k < std::min(wanted, MOST_CUBES_AT_ONCE); ++k) {
      std::optional<HandedCube> cube = desk_take(desk);
      if (!cube) break;
      cubes.push_back(std::move(*cube));
    }
  c.held[rank].insert(c.held[rank].end(), cubes.begin(), cubes.end());
  send_to(c, &desk, rank, tag_cubes, cubes_message(cubes));
}

// Drops a cube the rank answered from those in its hands; false when it
// held none such.
bool unhold(Coordinator& c, int rank, const HandedCube& cube) {
  std::vector<HandedCube>& held = c.held[rank];
  auto it = std::find_if(held.begin(), held.end(), [&](const HandedCube& h) {
    return h.component == cube.component && h.cube == cube.cube;
  });
  if (it == held.end()) return false;
  held.erase(it);
  return true;
}

void take_verdict(Coordinator& c, CubeDesk& desk, const Message& m) {
  std::optional<CubeVerdict> verdict = read_verdict(m.words);
  if (!c.admitted[m.source] || !verdict || verdict->cube.component >= desk.runs->size()) return;
  if (!unhold(c, m.source, verdict->cube)) return;
  switch (verdict->verdict) {
    case Verdict::refuted:
      desk_refuted(desk, verdict->cube);
      break;
    case Verdict::split:
      // The worker goes on with the half it kept, which stays in its
      // hands; where the desk split otherwise, that half is not held and
      // its verdict is dropped when it comes.
      if (verdict->kept == 0) {
        desk_split(desk, verdict->cube);
      } else if (std::optional<HandedCube> half = desk_split_keeping(desk, verdict->cube, verdict->kept)) {
        c.held[m.source].push_back(std::move(*half));
      }
      break;
    case Verdict::give_back:
      desk_give_back(desk, verdict->cube);
      break;
  }
}

// Sends `clauses` of `component` to every admitted worker still going but `except`.
void send_learnt(Coordinator& c, CubeDesk& desk, std::size_t component, const std::vector<SharedClause>& clauses,
                 int except) {
  if (clauses.empty()) return;
  const Words words = learnt_message(component, clauses);
  for (int rank = 1; rank < c.ranks; ++rank)
    if (rank != except && c.admitted[rank] && !c.done[rank]) send_to(c, &desk, rank, tag_learnt, words);
}

// Passes on what the solve's own cube workers learnt to the worker ranks.
void pass_on_learnt(Coordinator& c, CubeDesk& desk) {
  c.learnt_sent.resize(desk.runs->size(), 0);
  for (std::size_t i = 0; i < desk.runs->size(); ++i) {
    ClauseExchange& exchange = desk_run(desk, i).cubes.learnt;
    send_learnt(c, desk, i, own_shared(exchange, c.learnt_sent[i], LEARNT_PER_MESSAGE), -1);
  }
}

// The bounds to every admitted worker still going when they moved since
// the last time: the cubes in their hands are asked below the best set of
// any rank, as the solve's own workers ask them, and a component closed
// here is closed there.
void pass_on_best(Coordinator& c, CubeDesk& desk) {
  const std::vector<std::int64_t> bounds = desk_bounds(desk);
  if (bounds == c.best_sent) return;
  c.best_sent = bounds;
  const Words words = best_message(bounds);
  for (int rank = 1; rank < c.ranks; ++rank)
    if (c.admitted[rank] && !c.done[rank]) send_to(c, &desk, rank, tag_best, words);
}

// Clauses a worker rank learnt: to the solve's own workers and the other ranks.
void take_learnt(Coordinator& c, CubeDesk& desk, const Message& m) {
  if (!c.admitted[m.source] || desk.runs->empty()) return;
  std::vector<VertexId> vertices;
  for (const auto& run : *desk.runs) vertices.push_back(run->component->graph.size());
  auto learnt = read_learnt(m.words, desk.runs->front()->settings->share_longest, vertices);
  if (!learnt || learnt->second.empty()) return;
  send_learnt(c, desk, learnt->first, learnt->second, m.source);
  share_clauses(desk_run(desk, learnt->first).cubes.learnt, learnt->second);
}

// A bound a worker rank's lower side proved: every valid set of the
// component weighs at least that much (raise_lower keeps it under the best).
void take_lower(Coordinator& c, CubeDesk& desk, const Message& m) {
  if (!c.admitted[m.source] || m.words.size() != 2 || m.words[0] < 0 ||
      static_cast<std::size_t>(m.words[0]) >= desk.runs->size())
    return;
  raise_lower(desk_run(desk, static_cast<std::size_t>(m.words[0])), m.words[1], ClosedBy::lower_side);
}

// Handles one message; false when none was waiting. Without a desk (the
// solve ran no engine) only the workers' ends count.
bool take_message(Coordinator& c, CubeDesk* desk_or_none) {
  std::optional<Message> m = poll_message(-1);
  if (!m) return false;
  if (m->source <= 0 || m->source >= c.ranks || c.dead[m->source]) return true;
  c.heard[m->source] = SteadyClock::now();
  if (!desk_or_none) {
    if (m->tag == tag_done) c.done[m->source] = 1;
    if (m->tag == tag_want) send_to(c, nullptr, m->source, tag_cubes, cubes_message({}));
    return true;
  }
  CubeDesk& desk = *desk_or_none;
  switch (m->tag) {
    case tag_hello:
      c.admitted[m->source] = m->words.size() == 1 && static_cast<std::uint64_t>(m->words[0]) == c.fingerprint;
      if (!c.admitted[m->source])
        std::cerr << "twoclub-mpi: rank " << m->source << " holds other components: it gets no cubes\n";
      else
        send_to(c, &desk, m->source, tag_best, best_message(desk_bounds(desk)));
      break;
    case tag_want:
      hand_cubes(c, desk, m->source, m->words.empty() ? 1 : m->words[0]);
      break;
    case tag_verdict:
      take_verdict(c, desk, *m);
      break;
    case tag_offer:
      if (c.admitted[m->source])
        if (auto offer = read_offer(m->words)) desk_offer(desk, offer->first, offer->second);
      break;
    case tag_learnt:
      take_learnt(c, desk, *m);
      break;
    case tag_lower:
      take_lower(c, desk, *m);
      break;
    case tag_done:
      c.done[m->source] = 1;
      break;
  }
  return true;
}

// The per-rank records, made once.
void set_up_ranks(Coordinator& c) {
  if (c.done.size() == static_cast<std::size_t>(c.ranks)) return;
  c.admitted.assign(c.ranks, 0);
  c.done.assign(c.ranks, 0);
  c.dead.assign(c.ranks, 0);
  c.heard.assign(c.ranks, SteadyClock::time_point::min());
  c.held.assign(c.ranks, {});
}

// Tells every worker to stop and takes in what they still send, until
// every one is done, dead or the wait is over.
void stop_workers(Coordinator& c, CubeDesk* desk) {
  c.finished = true;
  set_up_ranks(c);
  // A rank counted dead may only have been slow: it is told too, or it
  // would wait for the word for ever.
  const Words stop = {ranks_lost(c) ? 1 : 0};
  for (int rank = 1; rank < c.ranks; ++rank)
    if (c.dead[rank])
      send_words(rank, tag_stop, stop);
    else
      send_to(c, desk, rank, tag_stop, stop);
  const bool signalled = c.stop_flag && c.stop_flag->load();
  const SteadyClock::time_point end = SteadyClock::now() + (signalled ? SIGNALLED_STOP_WAIT : STOP_WAIT);
  while (SteadyClock::now() < end) {
    bury_the_silent(c, desk);
    bool all_done = true;
    for (int rank = 1; rank < c.ranks; ++rank) all_done = all_done && c.done[rank];
    if (all_done) return;
    if (!take_message(c, desk)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace

void coordinate(Coordinator& c, CubeDesk& desk, DeskMoment moment) {
  switch (moment) {
    case DeskMoment::before:
      c.fingerprint = desk_fingerprint(desk);
      set_up_ranks(c);
      if (!c.checkpoint.empty()) restore(c, desk);
      c.last_checkpoint = SteadyClock::now();
      c.written_bounds = desk_bounds(desk);
      break;
    case DeskMoment::during: {
      while (take_message(c, &desk)) {
      }
      bury_the_silent(c, &desk);
      pass_on_best(c, desk);
      pass_on_learnt(c, desk);
      const auto since = SteadyClock::now() - c.last_checkpoint;
      if (since >= CHECKPOINT_EVERY || (since >= CHECKPOINT_MOVED_EVERY && desk_bounds(desk) != c.written_bounds))
        write_checkpoint(c, desk);
      break;
    }
    case DeskMoment::after:
      stop_workers(c, &desk);
      write_checkpoint(c, desk);
      break;
  }
}

void finish_workers(Coordinator& c) {
  if (!c.finished) stop_workers(c, nullptr);
}

std::string checkpoint_json(const Coordinator& c) {
  if (c.checkpoint.empty() && c.refused.empty()) return "";
  const double seconds = std::chrono::duration<double>(SteadyClock::now() - c.job_start).count();
  std::ostringstream out;
  out << std::fixed << std::setprecision(3) << "  \"checkpoint\": {\"file\": " << json_string(c.checkpoint)
      << ", \"refused\": " << (c.refused.empty() ? "null" : json_string(c.refused))
      << ", \"resumed\": " << (c.earlier.jobs > 0 ? "true" : "false") << ", \"jobs\": " << c.earlier.jobs + 1
      << ", \"seconds_over_jobs\": " << c.earlier.seconds + seconds << "},\n";
  return out.str();
}

bool ranks_lost(const Coordinator& c) { return std::find(c.dead.begin(), c.dead.end(), 1) != c.dead.end(); }

bool report_checkpoint(const Coordinator& c, double seconds) {
  std::cerr << std::fixed << std::setprecision(1);
  if (c.earlier.jobs > 0)
    std::cerr << "twoclub-mpi: resumed from " << c.checkpoint << ": " << seconds << " seconds in this job, "
              << c.earlier.seconds + seconds << " over its " << c.earlier.jobs + 1 << " jobs\n";
  if (!c.refused.empty())
    std::cerr << "twoclub-mpi: " << c.refused << " was not used (" << c.refused_why << "); "
              << (c.checkpoint.empty() ? "this run's checkpoint is nowhere" : "this run's checkpoint is in " + c.checkpoint)
              << '\n';
  if (c.checkpoint_failed)
    std::cerr << "twoclub-mpi: the last write of " << c.checkpoint << " failed (" << c.failure
              << "): it does not hold this run's end\n";
  std::cerr.unsetf(std::ios::floatfield);
  return c.refused.empty() && !c.checkpoint_failed;
}
