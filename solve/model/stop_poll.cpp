/*
 * Spaces out calls of a stop test by the work counted, and latches its first true.
 */
#include "solve/model/stop_poll.hpp"

StopPoll poll_every(const StopTest& test, std::size_t work_per_look) {
  StopPoll poll;
  // Only a pointer is kept, so the test must outlive the poll.
  poll.test = test ? &test : nullptr;
  poll.work_per_look = work_per_look;
  return poll;
}

bool stop_after(StopPoll& poll, std::size_t work) {
  if (poll.stopped || !poll.test) return poll.stopped;
  poll.since_look += work;
  if (poll.since_look < poll.work_per_look) return false;
  return stop_now(poll);
}

bool stop_now(StopPoll& poll) {
  if (poll.stopped || !poll.test) return poll.stopped;
  // Work beyond the threshold is dropped, not carried over.
  poll.since_look = 0;
  poll.stopped = (*poll.test)();
  return poll.stopped;
}
