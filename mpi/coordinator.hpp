// The coordinator, rank 0 of twoclub-mpi: it runs the solve as
// twoclub-solve does, and its desk hook serves the worker ranks from the
// solve's own cubes: a worker's cubes count as open until its verdict
// comes back, so a rank that dies leaves its components open, never
// proven. With a checkpoint file it restores the state an earlier job
// left before the engines start, and keeps the state on disk as it goes
// (every few seconds and at the end, replaced whole), so that a job
// killed at its wall time loses at most those seconds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solve/run/checkpoint.hpp"
#include "solve/state/run_control.hpp"

struct Coordinator {
  int ranks = 1;                   // ranks in the job, the coordinator among them
  std::string checkpoint;          // the checkpoint file, empty for none
  bool checkpoint_usable = true;   // false: it belongs to another solve, and is neither read nor written
  bool checkpoint_failed = false;  // a write failed, and was said once
  std::uint64_t fingerprint = 0;   // of the solve's components
  std::vector<char> admitted;      // per rank: its components are the solve's
  std::vector<char> done;          // per rank: it has stopped
  SteadyClock::time_point last_checkpoint{};  // when the file was last written
  bool finished = false;           // the workers were told to stop
  std::vector<std::size_t> learnt_sent;  // per component: clauses of its exchange looked at for passing on
};

// The desk hook of the coordinator.
void coordinate(Coordinator& coordinator, CubeDesk& desk, DeskMoment moment);

// Tells every worker to stop, when the solve ran no engine and so never
// reached its desk's end.
void finish_workers(Coordinator& coordinator);
