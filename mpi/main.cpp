// twoclub-mpi: one solve over every rank of an MPI job (mpirun -n P, or
// Slurm's srun). Every rank reads the graph; rank 0 runs the solve as
// twoclub-solve does and prints its report, and hands the cubes of
// components in their cube phase to the other ranks, which answer them
// on --threads threads each. Options, report, JSON and exit statuses are
// twoclub-solve's, with --checkpoint FILE besides.
#include <mpi.h>

#include <cstdio>
#include <cstdlib>

#include "mpi/binding.hpp"
#include "mpi/coordinator.hpp"
#include "mpi/transport.hpp"
#include "mpi/worker.hpp"
#include "solve/cli/command_line.hpp"
#include "solve/cli/stop_signals.hpp"
#include "solve/run/cube_desk.hpp"

namespace {

// Only rank 0 speaks: the others would say the same, or should be silent.
void silence() {
  std::FILE* out = std::freopen("/dev/null", "w", stdout);
  std::FILE* err = std::freopen("/dev/null", "w", stderr);
  (void)out;
  (void)err;
}

// True on every rank when rank 0 read its input: `ok` is rank 0's.
bool all_go_on(bool ok) {
  int go = ok ? 1 : 0;
  MPI_Bcast(&go, 1, MPI_INT, 0, MPI_COMM_WORLD);
  return go != 0;
}

// A worker rank, from its input to the coordinator's stop; true when a
// rank was lost.
bool work(CommandLine& line) {
  SolveSettings settings = line.options.settings;
  std::optional<std::vector<Component>> components =
      input_components(line.input.graph, line.input.request, settings);
  const EngineSettings engine = engine_settings(settings);
  RunControl control;
  start_control(control, line.input.request, settings, engine);
  // A worker without the components still answers the coordinator, which
  // then hands it nothing.
  return run_worker(components ? *components : std::vector<Component>{}, engine, control);
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine line;
  line.program = "twoclub-mpi";
  // OpenMPI's default point-to-point layer, UCX, takes about 0.2 s to
  // start on every rank; the ranks exchange few and small messages, which
  // its plain layer (ob1) carries as well, and starts in 0.04 s. A choice
  // made in the environment stands (every rank sees the same one).
  ::setenv("OMPI_MCA_pml", "ob1", 0);
  int provided = 0;
  MPI_Init_thread(&argc, &argv, MPI_THREAD_FUNNELED, &provided);
  int rank = 0, ranks = 1;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &ranks);
  return_errors();
  if (rank != 0) silence();

  std::string checkpoint;
  int status = parse_command_line(argc, argv, line, [&checkpoint](CLI::App& app) {
    app.add_option("--checkpoint", checkpoint,
                   "Keep the best sets, bounds and open cubes in this file as the run goes, and go on from it when "
                   "it is there (a job killed at its wall time loses a few seconds)");
  });
  if (status < 0 && !checkpoint.empty()) line.extra_outputs.push_back(checkpoint);
  if (status < 0) fit_cpus_to_threads(static_cast<unsigned>(line.options.settings.threads));
  if (status < 0) status = prepare_input(line);
  if (!all_go_on(status < 0)) {
    MPI_Finalize();
    return rank == 0 ? status : 0;
  }
  RetiredTasks retired;
  bool lost = false;
  if (rank == 0) {
    Coordinator coordinator;
    coordinator.ranks = ranks;
    coordinator.checkpoint = checkpoint;
    coordinator.job_start = line.start;
    coordinator.stop_flag = &stop_signal_flag();
    line.json_members = [&coordinator] { return checkpoint_json(coordinator); };
    status = solve_and_report(line, retired, [&coordinator](CubeDesk& desk, DeskMoment moment) {
      coordinate(coordinator, desk, moment);
    });
    finish_workers(coordinator);
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - line.start).count();
    if (!report_checkpoint(coordinator, seconds) && status == 0) status = EXIT_CHECKPOINT;
    lost = ranks_lost(coordinator);
  } else {
    if (status >= 0) line.input.graph = {};
    lost = work(line);
    status = 0;
  }
  // After a lost rank the closing handshake may wait for it for ever: the
  // answer is out, and the process ends without it.
  if (lost) std::_Exit(end_now(status));
  MPI_Finalize();
  return end_now(status);
}
