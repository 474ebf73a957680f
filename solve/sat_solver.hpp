// The SAT solvers of the engines: made alike, and fed from a component's
// clause store.
#pragma once

#include <cstddef>
#include <memory>

#include <cadical.hpp>

#include "clauses.hpp"

// A solver that prints nothing and keeps its variables (see the .cpp).
std::unique_ptr<CaDiCaL::Solver> make_solver();

// Adds the clauses of `store` from `taken` on, and moves `taken` to the end.
void add_new_clauses(ClauseStore& store, std::size_t& taken, CaDiCaL::Solver& solver);
