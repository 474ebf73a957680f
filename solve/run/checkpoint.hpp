// The checkpoint of a solve, which lets a later one go on from its best
// sets, its bounds and the cubes still open: the file's format, written
// from the desk and read back into it.
//
// A checkpoint is read and checked whole before anything of it is
// applied: its checksum over the body (which catches a file cut short or
// damaged on a disk or in a copy, though not a deliberate forgery: the
// file is trusted as the record of its bounds), its fingerprint against
// the solve's components, every best set valid, every open cube a list of
// literals on the split order, the open cubes disjoint and covering with
// the refuted share the whole space, and every lower bound within what its
// best set allows. A file that fails any of these is refused with the
// reason and the desk is left untouched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "solve/run/cube_desk.hpp"

// The first line of a checkpoint, with its format's version.
constexpr char CHECKPOINT_HEAD[] = "twoclub-checkpoint 2";

// One component's part of a checkpoint, read and checked.
struct ComponentCheckpoint {
  std::int64_t lower = 0;         // its proven lower bound
  bool has_best = false;          // a best set was found
  std::vector<VertexId> deleted;  // the best set's vertices, ascending
  bool cube_phase = false;        // its cube phase had begun (and it was not closed)
  std::size_t refuted = 0;        // cubes refuted
  double refuted_share = 0;       // the part of the space they cover
  std::vector<int> split_order;   // the phase's split order
  std::vector<Cube> open;         // its cubes not refuted
};

// The jobs that went into a checkpoint, the one writing it among them.
struct CheckpointJobs {
  std::size_t jobs = 1;  // jobs of the solve so far
  double seconds = 0;    // their seconds together
};

struct Checkpoint {
  CheckpointJobs jobs;                          // the jobs that made it
  std::vector<ComponentCheckpoint> components;  // in the desk's order
};

// The solve's state as a checkpoint: the jobs so far, per component its
// bounds, best set and cubes not refuted, with the refuted share, and a
// checksum.
std::string checkpoint_text(CubeDesk& desk, const CheckpointJobs& jobs);

// A checkpoint's body (its lines to "end") with its checksum line after it.
std::string with_checksum(std::string body);

// Reads and checks the whole of `text` against the desk's components
// without changing anything; nothing, with the reason, when it does not
// belong to this solve, is of another format or is damaged.
std::optional<Checkpoint> read_checkpoint(const CubeDesk& desk, std::string_view text, std::string& why);

// Applies a checkpoint read for this desk: its sets, lower bounds and
// cube phases.
void apply_checkpoint(CubeDesk& desk, const Checkpoint& checkpoint);

// read_checkpoint, then apply_checkpoint when it was read; false with the
// reason, and nothing applied, when it was not.
bool restore_checkpoint(CubeDesk& desk, std::string_view text, std::string& why);
