#include "mpi/binding.hpp"

#include <unistd.h>

#include <cstdlib>

namespace {

const char* read_environment(const char* name) { return std::getenv(name); }

}  // namespace

bool binding_is_default(const char* (*getenv)(const char*)) {
  // OpenMPI's launcher passes a binding or a mapping asked for (--bind-to,
  // --map-by, which may give each rank N cores) on to its ranks under
  // these names, and nothing when it applied its defaults; Slurm's srun
  // says its own binding under SLURM_CPU_BIND.
  const bool asked = getenv("OMPI_MCA_hwloc_base_binding_policy") || getenv("OMPI_MCA_rmaps_base_mapping_policy") ||
                     getenv("SLURM_CPU_BIND");
  return !asked;
}

cpu_set_t rank_cpus(const cpu_set_t& own, const cpu_set_t& launcher, unsigned threads, bool default_binding) {
  const int own_count = CPU_COUNT(&own);
  if (!default_binding || own_count <= 0 || static_cast<unsigned>(own_count) >= threads) return own;
  if (CPU_COUNT(&launcher) <= own_count) return own;
  cpu_set_t wider;
  CPU_OR(&wider, &own, &launcher);
  return wider;
}

void fit_cpus_to_threads(unsigned threads) {
  cpu_set_t own, launcher;
  CPU_ZERO(&own);
  CPU_ZERO(&launcher);
  if (::sched_getaffinity(0, sizeof own, &own) != 0) return;
  if (::sched_getaffinity(::getppid(), sizeof launcher, &launcher) != 0) return;
  const cpu_set_t chosen = rank_cpus(own, launcher, threads, binding_is_default(read_environment));
  if (!CPU_EQUAL(&chosen, &own)) (void)::sched_setaffinity(0, sizeof chosen, &chosen);
}
