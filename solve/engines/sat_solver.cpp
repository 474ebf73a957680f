#include "solve/engines/sat_solver.hpp"

#include <vector>

namespace {

// Clause literals added between two looks at the stop test.
constexpr std::size_t LITERALS_PER_LOOK = 1 << 16;
// Clauses copied from the store at a time: a feed that stops copies
// little that it does not add.
constexpr std::size_t CLAUSES_PER_TAKE = 1 << 14;

}  // namespace

std::unique_ptr<CaDiCaL::Solver> make_solver(const ComponentRun& run, const SteadyClock::time_point& slice_end,
                                             std::unique_ptr<GiveUp>& give_up, VariablePool& vars) {
  auto solver = std::make_unique<CaDiCaL::Solver>();
  give_up = std::make_unique<GiveUp>([&run, &slice_end] { return should_stop(run) || SteadyClock::now() >= slice_end; });
  solver->connect_terminator(give_up.get());
  // The store's auxiliary variables come first, numbered as its clauses
  // define them; they are fixed before any solver is made (make_clauses
  // runs first), so every solver that loads the store agrees on them.
  vars.next = static_cast<int>(run.component->graph.size()) + 1 + run.clauses.aux_vars.load();
  // Standard output carries the report: no solver message may reach it.
  solver->set("quiet", 1);
  // Variable elimination keeps undoing itself here: every new sum, every
  // clause added later and every assumption brings eliminated variables
  // back. Off, the engines run faster.
  solver->set("elim", 0);
  return solver;
}

std::vector<std::pair<int, std::int64_t>> vertex_weight_inputs(const CompactGraph& g) {
  std::vector<std::pair<int, std::int64_t>> inputs;
  inputs.reserve(g.size());
  for (VertexId v = 0; v < g.size(); ++v) inputs.emplace_back(vertex_var(v), g.weight[v]);
  return inputs;
}

bool weight_totalizer_fits(const CompactGraph& g, std::int64_t bound, std::size_t limit) {
  return totalizer_cost(vertex_weight_inputs(g), bound) <= limit;
}

std::vector<char> model_deletion_set(const CompactGraph& g, CaDiCaL::Solver& solver) {
  std::vector<char> deleted(g.size(), 0);
  for (VertexId v = 0; v < g.size(); ++v) deleted[v] = solver.val(vertex_var(v)) > 0;
  return deleted;
}

bool add_new_clauses(ClauseStore& store, std::size_t& taken, CaDiCaL::Solver& solver, const StopTest& stop) {
  StopPoll poll = poll_every(stop, LITERALS_PER_LOOK);
  std::vector<std::vector<int>> fresh;
  for (;;) {
    fresh.clear();
    take_new_clauses(store, taken, fresh, CLAUSES_PER_TAKE);
    if (fresh.empty()) return true;
    for (std::size_t i = 0; i < fresh.size(); ++i) {
      for (int l : fresh[i]) solver.add(l);
      solver.add(0);
      if (stop_after(poll, fresh[i].size())) {
        taken -= fresh.size() - i - 1;
        return false;
      }
    }
  }
}
