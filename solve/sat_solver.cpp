#include "sat_solver.hpp"

#include <vector>

std::unique_ptr<CaDiCaL::Solver> make_solver() {
  auto solver = std::make_unique<CaDiCaL::Solver>();
  // Standard output carries the report: no solver message may reach it.
  solver->set("quiet", 1);
  // Variable elimination keeps undoing itself here: every new sum, every
  // clause added later and every assumption brings eliminated variables
  // back. Off, the engines run faster.
  solver->set("elim", 0);
  return solver;
}

void add_new_clauses(ClauseStore& store, std::size_t& taken, CaDiCaL::Solver& solver) {
  std::vector<std::vector<int>> fresh;
  take_new_clauses(store, taken, fresh);
  for (const std::vector<int>& clause : fresh) {
    for (int l : clause) solver.add(l);
    solver.add(0);
  }
}
