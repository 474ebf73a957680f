// What may end a reading from outside it: a stop its caller asks for (a
// time limit, an interrupt) and the memory it may take. The reader asks its
// watch about once per block of input and before each large allocation; a
// watch that says stop ends the reading with its cause, as a ReadStopped
// thrown to read_graph or the vertex lists' reader.
#pragma once

#include <cstddef>
#include <functional>

enum class ReadStop { none, stop, memory_limit };

// Asked with the bytes about to be allocated in one piece, 0 for a plain look.
using ReadWatch = std::function<ReadStop(std::size_t more_bytes)>;

// A reading ended by its watch.
struct ReadStopped {
  ReadStop cause;
};

// Asks `watch` (none when null or empty) and throws ReadStopped when it says stop.
inline void check_watch(const ReadWatch* watch, std::size_t more_bytes = 0) {
  if (!watch || !*watch) return;
  if (ReadStop cause = (*watch)(more_bytes); cause != ReadStop::none) throw ReadStopped{cause};
}
