// Freeing a finished run's engines (seconds on large graphs: SAT solvers
// with millions of clauses) on a thread of its own, so that the solve
// returns as soon as its answer is ready. The thread is joined when the
// module is unloaded, at the end of the process at the latest.
#pragma once

#include "solve/run/schedule.hpp"

void free_later(RetiredTasks tasks);
