// Messages of 64-bit words over MPI, from the thread that talks for its rank.
#pragma once

#include <optional>

#include "mpi/messages.hpp"

struct Message {
  int source = 0;  // the rank it came from
  int tag = 0;     // its kind (MessageTag)
  Words words;     // its content
};

// Sends `words` to rank `to` under `tag`; returns once they may be reused.
void send_words(int to, int tag, const Words& words);

// The next message from rank `from` (any rank when negative), or nothing
// when none has arrived.
std::optional<Message> poll_message(int from);
