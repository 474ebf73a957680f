/*
 * Moves word arrays between ranks with blocking sends, and receives only what a probe has already
 * found, so polling does not wait for a message to be sent. Failures show in the return values
 * only once return_errors has run, as MPI's default handler aborts the job.
 */
#include "mpi/transport.hpp"

#include <mpi.h>

void return_errors() { MPI_Comm_set_errhandler(MPI_COMM_WORLD, MPI_ERRORS_RETURN); }

bool send_words(int to, int tag, const Words& words) {
  return MPI_Send(words.data(), static_cast<int>(words.size()), MPI_INT64_T, to, tag, MPI_COMM_WORLD) == MPI_SUCCESS;
}

std::optional<Message> poll_message(int from) {
  int arrived = 0;
  MPI_Status status;
  if (MPI_Iprobe(from < 0 ? MPI_ANY_SOURCE : from, MPI_ANY_TAG, MPI_COMM_WORLD, &arrived, &status) != MPI_SUCCESS ||
      !arrived)
    return std::nullopt;
  int count = 0;
  MPI_Get_count(&status, MPI_INT64_T, &count);
  Message message;
  message.source = status.MPI_SOURCE;
  message.tag = status.MPI_TAG;
  message.words.resize(static_cast<std::size_t>(count));
  // Source and tag come from the probe, so that the message received is the one the buffer was
  // sized for.
  if (MPI_Recv(message.words.data(), count, MPI_INT64_T, status.MPI_SOURCE, status.MPI_TAG, MPI_COMM_WORLD,
               MPI_STATUS_IGNORE) != MPI_SUCCESS)
    return std::nullopt;
  return message;
}
