// Messages of 64-bit words over MPI, from the thread that talks for its rank.
#pragma once

#include <optional>

#include "mpi/messages.hpp"

struct Message {
  int source = 0;  // the rank it came from
  int tag = 0;     // its kind (MessageTag)
  Words words;     // its content
};

// Errors of the job's communicator are returned to the caller instead of
// ending the job, so that a rank that died costs only its own work (where
// the MPI's launcher lets the others go on: OpenMPI's mpirun with
// --enable-recovery).
void return_errors();

// Sends `words` to rank `to` under `tag`; returns once they may be reused,
// false when the send failed (the rank is gone).
bool send_words(int to, int tag, const Words& words);

// The next message from rank `from` (any rank when negative), or nothing
// when none has arrived (or the probe failed).
std::optional<Message> poll_message(int from);
