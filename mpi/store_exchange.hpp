// The component's clause store shared between ranks. Every clause in a
// store over vertex variables alone speaks of the component's valid sets,
// whatever rank and engine put it there: the clauses of its far paths, and
// the cores a lower side puts there only while its solver holds nothing
// that is true below a best weight alone (lower_side.cpp). So such a
// clause holds on every rank, for every target, and the ranks pass them
// on: a rank's lower side takes the others' cores as the further lower
// sides of one machine take each other's. Clauses over other variables
// (the compact model's auxiliary ones, numbered by each store itself) stay
// where they were made.
#pragma once

#include <cstddef>
#include <vector>

#include "solve/state/component_run.hpp"

// Most literals of a clause passed on, and most clauses passed on at once.
constexpr std::size_t STORE_LONGEST = 64;
constexpr std::size_t STORE_MOST_AT_ONCE = 4096;

// Where a rank stands in passing on a component's store.
struct StoreMark {
  bool started = false;  // the up-front clauses were made when the store was first looked at
  std::size_t sent = 0;  // clauses of the store looked at for passing on
};

// Adds `received` (clauses from other ranks) to the store of `run`, and
// returns the clauses its own engines added since the last time, those
// that may be passed on; `received` is dropped until the store's up-front
// clauses are made, which are every rank's already and are not passed on.
std::vector<std::vector<int>> exchange_store(ComponentRun& run, StoreMark& mark,
                                             std::vector<std::vector<int>> received);
