// The CPUs a rank's threads run on. OpenMPI's mpirun binds each rank to
// one core by default when it starts one or two ranks (and to a socket
// when more), whatever the number of threads the rank starts: one rank of
// three threads then runs them all on one core, three times slower than
// twoclub-solve on the same threads. A rank bound by that default to fewer
// CPUs than its threads takes its launcher's CPUs instead; a binding asked
// for (mpirun --bind-to or --map-by, Slurm's --cpu-bind) stands as it is.
#pragma once

#include <sched.h>

// True when the binding of a rank came from its launcher's default, not
// from a choice made for the job; `getenv` reads its environment.
bool binding_is_default(const char* (*getenv)(const char*));

// The CPUs a rank bound to `own`, starting `threads` threads, should run
// on, given its launcher's `launcher` and whether its binding is the
// launcher's default: `own` when that holds the threads or the binding was
// asked for, else `launcher` (which holds `own` when it holds more).
cpu_set_t rank_cpus(const cpu_set_t& own, const cpu_set_t& launcher, unsigned threads, bool default_binding);

// Widens this process's CPUs as rank_cpus says, reading the launcher's
// from the parent process; left as they are when anything fails. Called
// before any thread of the solve starts, which inherit them.
void fit_cpus_to_threads(unsigned threads);
