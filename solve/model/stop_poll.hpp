// Stopping long loops from inside: a test that says when the work is no
// longer wanted, asked after a set amount of work rather than at every
// step, since a look may read the clock.
#pragma once

#include <cstddef>
#include <functional>

// True once the work should stop; an empty test never stops it.
using StopTest = std::function<bool()>;

struct StopPoll {
  const StopTest* test = nullptr;  // what is asked, or null for never
  std::size_t work_per_look = 1;   // work between two looks
  std::size_t since_look = 0;      // work done since the last look
  bool stopped = false;            // the test said stop; it stays so
};

// A poll of `test` once every `work_per_look` units of work.
StopPoll poll_every(const StopTest& test, std::size_t work_per_look);

// Counts `work` units done and looks when they add up to a look's worth;
// true once the test has said stop.
bool stop_after(StopPoll& poll, std::size_t work);

// Looks at once; true once the test has said stop.
bool stop_now(StopPoll& poll);
