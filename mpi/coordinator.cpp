#include "mpi/coordinator.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "mpi/messages.hpp"
#include "mpi/transport.hpp"
#include "solve/cli/output_file.hpp"

namespace {

// Time between two writes of the checkpoint file.
constexpr auto CHECKPOINT_EVERY = std::chrono::seconds(5);
// How long the coordinator waits for the workers to stop at the end.
constexpr auto STOP_WAIT = std::chrono::seconds(10);
// Most cubes handed to one worker at a time.
constexpr std::int64_t MOST_CUBES_AT_ONCE = 64;

// Most learnt clauses of one component in one message.
constexpr std::size_t LEARNT_PER_MESSAGE = 1024;

// Reads the checkpoint file into the desk, when there is one.
void restore(Coordinator& c, CubeDesk& desk) {
  std::ifstream in(c.checkpoint, std::ios::binary);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  std::string why;
  if (restore_checkpoint(desk, text.str(), why)) return;
  std::cerr << "twoclub-mpi: " << c.checkpoint << " is not used (" << why << "), and is left as it is\n";
  c.checkpoint_usable = false;
}

void write_checkpoint(Coordinator& c, CubeDesk& desk) {
  c.last_checkpoint = SteadyClock::now();
  if (c.checkpoint.empty() || !c.checkpoint_usable) return;
  if (write_output(plan_output(c.checkpoint), checkpoint_text(desk)) || c.checkpoint_failed) return;
  std::cerr << "twoclub-mpi: cannot write " << c.checkpoint << ": " << std::strerror(errno) << '\n';
  c.checkpoint_failed = true;
}

void hand_cubes(Coordinator& c, CubeDesk& desk, int rank, std::int64_t wanted) {
  std::vector<HandedCube> cubes;
  if (c.admitted[rank])
    for (std::int64_t k = 0; k < std::min(wanted, MOST_CUBES_AT_ONCE); ++k) {
      std::optional<HandedCube> cube = desk_take(desk);
      if (!cube) break;
      cubes.push_back(std::move(*cube));
    }
  send_words(rank, tag_cubes, cubes_message(cubes));
}

void take_verdict(Coordinator& c, CubeDesk& desk, const Message& m) {
  std::optional<std::pair<Verdict, HandedCube>> verdict = read_verdict(m.words);
  if (!c.admitted[m.source] || !verdict || verdict->second.component >= desk.runs->size()) return;
  switch (verdict->first) {
    case Verdict::refuted:
      desk_refuted(desk, verdict->second);
      break;
    case Verdict::split:
      desk_split(desk, verdict->second);
      break;
    case Verdict::give_back:
      desk_give_back(desk, verdict->second);
      break;
  }
}

// Sends `clauses` of `component` to every admitted worker still going but `except`.
void send_learnt(Coordinator& c, std::size_t component, const std::vector<SharedClause>& clauses, int except) {
  if (clauses.empty()) return;
  const Words words = learnt_message(component, clauses);
  for (int rank = 1; rank < c.ranks; ++rank)
    if (rank != except && c.admitted[rank] && !c.done[rank]) send_words(rank, tag_learnt, words);
}

// Passes on what the solve's own cube workers learnt to the worker ranks.
void pass_on_learnt(Coordinator& c, CubeDesk& desk) {
  c.learnt_sent.resize(desk.runs->size(), 0);
  for (std::size_t i = 0; i < desk.runs->size(); ++i) {
    ClauseExchange& exchange = desk_run(desk, i).cubes.learnt;
    send_learnt(c, i, own_shared(exchange, c.learnt_sent[i], LEARNT_PER_MESSAGE), -1);
  }
}

// Clauses a worker rank learnt: to the solve's own workers and the other ranks.
void take_learnt(Coordinator& c, CubeDesk& desk, const Message& m) {
  if (!c.admitted[m.source] || desk.runs->empty()) return;
  std::vector<VertexId> vertices;
  for (const auto& run : *desk.runs) vertices.push_back(run->component->graph.size());
  auto learnt = read_learnt(m.words, desk.runs->front()->settings->share_longest, vertices);
  if (!learnt || learnt->second.empty()) return;
  send_learnt(c, learnt->first, learnt->second, m.source);
  share_clauses(desk_run(desk, learnt->first).cubes.learnt, learnt->second);
}

// Handles one message; false when none was waiting. Without a desk (the
// solve ran no engine) only the workers' ends count.
bool take_message(Coordinator& c, CubeDesk* desk_or_none) {
  std::optional<Message> m = poll_message(-1);
  if (!m) return false;
  if (m->source <= 0 || m->source >= c.ranks) return true;
  if (!desk_or_none) {
    if (m->tag == tag_done) c.done[m->source] = 1;
    if (m->tag == tag_want) send_words(m->source, tag_cubes, cubes_message({}));
    return true;
  }
  CubeDesk& desk = *desk_or_none;
  switch (m->tag) {
    case tag_hello:
      c.admitted[m->source] = m->words.size() == 1 && static_cast<std::uint64_t>(m->words[0]) == c.fingerprint;
      if (!c.admitted[m->source])
        std::cerr << "twoclub-mpi: rank " << m->source << " holds other components: it gets no cubes\n";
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
    case tag_done:
      c.done[m->source] = 1;
      break;
  }
  return true;
}

// Tells every worker to stop and takes in what they still send.
void stop_workers(Coordinator& c, CubeDesk* desk) {
  c.finished = true;
  if (c.done.size() != static_cast<std::size_t>(c.ranks)) c.done.assign(c.ranks, 0);
  if (c.admitted.size() != static_cast<std::size_t>(c.ranks)) c.admitted.assign(c.ranks, 0);
  for (int rank = 1; rank < c.ranks; ++rank) send_words(rank, tag_stop, {});
  const SteadyClock::time_point end = SteadyClock::now() + STOP_WAIT;
  while (SteadyClock::now() < end) {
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
      c.admitted.assign(c.ranks, 0);
      c.done.assign(c.ranks, 0);
      if (!c.checkpoint.empty()) restore(c, desk);
      c.last_checkpoint = SteadyClock::now();
      break;
    case DeskMoment::during:
      while (take_message(c, &desk)) {
      }
      pass_on_learnt(c, desk);
      if (SteadyClock::now() - c.last_checkpoint >= CHECKPOINT_EVERY) write_checkpoint(c, desk);
      break;
    case DeskMoment::after:
      stop_workers(c, &desk);
      write_checkpoint(c, desk);
      break;
  }
}

void finish_workers(Coordinator& c) {
  if (!c.finished) stop_workers(c, nullptr);
}
