// The coordinator, rank 0 of twoclub-mpi: it runs the solve as
// twoclub-solve does, and its desk hook serves the worker ranks from the
// solve's own cubes: a worker's cubes count as open until its verdict
// comes back, so a rank that dies leaves its components open, never
// proven. A worker that goes silent (it died, or its node did) is counted
// dead after SILENT_FOR_DEAD and its cubes go back to the others, where
// the MPI lets the job go on without it. With a checkpoint file it
// restores the state an earlier job left before the engines start, and
// keeps the state on disk as it goes (each time the bounds move, at most
// once a second, every few seconds besides, and at the end, replaced
// whole), so that a job killed at its wall time, or ended by the MPI when
// a rank died, loses at most those seconds.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "solve/run/checkpoint.hpp"
#include "solve/state/run_control.hpp"

struct Coordinator {
  int ranks = 1;                   // ranks in the job, the coordinator among them
  std::string checkpoint;          // the file the checkpoint is written to, empty for none
  std::string refused;             // the checkpoint file given when it was refused (left as it is), else empty
  std::string refused_why;         // and why
  bool checkpoint_failed = false;  // the last write failed
  bool failure_said = false;       // a failed write was said
  std::string failure;             // why the last write failed
  CheckpointJobs earlier{0, 0};    // the jobs the restored checkpoint counts, none when none was restored
  SteadyClock::time_point job_start = SteadyClock::now();  // this job's start
  std::uint64_t fingerprint = 0;   // of the solve's components
  std::vector<char> admitted;      // per rank: its components are the solve's
  std::vector<char> done;          // per rank: it has stopped
  std::vector<char> dead;          // per rank: it went silent or could not be sent to; it gets nothing more
  std::vector<SteadyClock::time_point> heard;      // per rank: when it last said anything, min before it did
  std::vector<std::vector<HandedCube>> held;       // per rank: the cubes in its hands
  const std::atomic<bool>* stop_flag = nullptr;    // set by a stop signal: the end waits only briefly for the workers
  SteadyClock::time_point last_checkpoint{};  // when the file was last written
  std::vector<std::int64_t> written_bounds;   // the bounds (lower and best weight per component) last written
  bool finished = false;           // the workers were told to stop
  std::vector<std::size_t> learnt_sent;  // per component: clauses of its exchange looked at for passing on
  std::vector<std::int64_t> best_sent;   // the bounds last sent to the workers, as desk_bounds gives them
};

// The desk hook of the coordinator.
void coordinate(Coordinator& coordinator, CubeDesk& desk, DeskMoment moment);

// Tells every worker to stop, when the solve ran no engine and so never
// reached its desk's end.
void finish_workers(Coordinator& coordinator);

// True when a worker was counted dead: the job's closing handshake
// (MPI_Finalize) would wait for it, so the ranks end without it.
bool ranks_lost(const Coordinator& coordinator);

// The checkpoint as a JSON member for the answer's JSON: its file, the
// one refused, and the jobs with their seconds together; empty without one.
std::string checkpoint_json(const Coordinator& coordinator);

// Says at the end of the run what became of the checkpoint (resumed from,
// refused, not written), given this job's seconds; false when the
// checkpoint given was refused or the last write failed.
bool report_checkpoint(const Coordinator& coordinator, double seconds);
