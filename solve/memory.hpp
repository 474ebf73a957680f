// Memory: the resident size of the process, and the limit a run keeps to.
//
// The limit counts the resident set of the whole process (graph, engines,
// SAT solvers; what /proc/self/statm reports), looked at about ten times a
// second by the scheduler. Past SHED_FRACTION of it the engines shed
// what grows: the SAT solvers are dropped and no clause is added, and the
// upper side goes on by local search alone. Past the limit itself, or when
// an allocation fails in an engine, the run stops with the best set found.
#pragma once

#include <cstddef>

// Part of the limit past which the engines shed their SAT solvers.
constexpr double SHED_FRACTION = 0.8;

// The resident set size of this process in bytes; 0 where it cannot be read.
std::size_t resident_bytes();

// The machine's physical memory in bytes; 0 where it cannot be read.
std::size_t machine_bytes();

// True once the engines were asked to shed (see above).
bool memory_is_short();

// Asks the engines to shed their solvers.
void ask_to_shed_memory();

// Forgets an earlier ask to shed, for a new run in the same process.
void stop_shedding();

// Looks at the resident size against `limit_bytes` (0: no limit): asks to
// shed past SHED_FRACTION of it, stops the run past it.
void watch_memory(std::size_t limit_bytes);
