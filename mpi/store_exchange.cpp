#include "mpi/store_exchange.hpp"

#include <cstdlib>
#include <mutex>

namespace {

bool passes_on(const std::vector<int>& clause, int vertex_vars) {
  if (clause.empty() || clause.size() > STORE_LONGEST) return false;
  for (int l : clause)
    if (l == 0 || std::abs(l) > vertex_vars) return false;
  return true;
}

}  // namespace

std::vector<std::vector<int>> exchange_store(ComponentRun& run, StoreMark& mark,
                                             std::vector<std::vector<int>> received) {
  if (!mark.started) {
    // The up-front clauses are made under this lock, which may take
    // seconds: the caller, which talks for its rank, does not wait.
    std::unique_lock made(run.clauses_lock, std::try_to_lock);
    if (!made.owns_lock() || !run.clauses_made) return {};
  }
  const int vertex_vars = static_cast<int>(run.component->graph.size());
  std::vector<std::vector<int>> own;
  std::lock_guard guard(run.clauses.lock);
  std::vector<std::vector<int>>& store = run.clauses.clauses;
  if (!mark.started) {
    // What is there now was made here as on every rank (or by engines
    // before this first look, which then stays unshared).
    mark.started = true;
    mark.sent = store.size();
  }
  for (std::size_t k = mark.sent; k < store.size() && own.size() < STORE_MOST_AT_ONCE; ++k)
    if (passes_on(store[k], vertex_vars)) own.push_back(store[k]);
  for (std::vector<int>& clause : received)
    if (passes_on(clause, vertex_vars)) store.push_back(std::move(clause));
  mark.sent = store.size();
  return own;
}
