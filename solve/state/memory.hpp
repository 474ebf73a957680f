// Memory: the resident size of the process and the machine's memory, which
// a run's limit is held against (run_control.hpp).
//
// The limit counts the resident set of the whole process (graph, engines,
// SAT solvers; what /proc/self/statm reports, or where there is no /proc,
// the peak resident set getrusage reports), looked at about ten times a
// second by the scheduler. Past SHED_FRACTION of it the engines shed
// what grows: the SAT solvers are dropped and no clause is added, and the
// upper side goes on by local search alone. Past the limit itself, or when
// an allocation fails in an engine, the run stops with the best set found.
#pragma once

#include <cstddef>

// Part of the limit past which the engines shed their SAT solvers.
constexpr double SHED_FRACTION = 0.8;

// The resident set size of this process in bytes: its current size from
// /proc, or without /proc (a container or mount namespace without it) its
// peak so far, which is never less; 0 where neither can be read.
std::size_t resident_bytes();

// The machine's physical memory in bytes; 0 where it cannot be read.
std::size_t machine_bytes();

// The address space the process may take (ulimit -v) in bytes; 0 for no limit.
std::size_t address_space_bytes();
