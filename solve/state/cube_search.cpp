/*
 * Cubes move between two lists: take_cube shifts one from open to taken, and a worker ends its
 * hold by refuting it, splitting it or giving it back. Each of these steps first removes the cube
 * from taken, so a second verdict on the same hold changes nothing. The search's lock covers each
 * move whole. Learnt clauses travel separately through an append-only exchange with its own lock,
 * which readers walk with a position they keep themselves.
 */
#include "solve/state/cube_search.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The part of the space a cube of `depth` literals covers.
double share_of(const Cube& cube) { return std::ldexp(1.0, -static_cast<int>(cube.size())); }

// Drops one copy of `cube` from the taken ones; false when it was not
// taken (a verdict on it counts for nothing). The lock is held.
bool untake(CubeSearch& search, const Cube& cube) {
  // Cubes match by value and literal order: {3, -5} is not found as {-5, 3}.
  auto it = std::find(search.taken.begin(), search.taken.end(), cube);
  if (it == search.taken.end()) return false;
  search.taken.erase(it);
  return true;
}

bool fixes(const Cube& cube, int var) {
  return std::any_of(cube.begin(), cube.end(), [var](int l) { return std::abs(l) == var; });
}

// The first variable of the split order that `cube` does not fix, or 0.
int next_split(const CubeSearch& search, const Cube& cube) {
  for (int var : search.split_order)
    if (!fixes(cube, var)) return var;
  return 0;
}

}  // namespace

bool start_cubes(CubeSearch& search, std::vector<Cube> cubes, std::vector<int> split_order) {
  return resume_cubes(search, std::move(cubes), std::move(split_order), 0, 0);
}

bool resume_cubes(CubeSearch& search, std::vector<Cube> cubes, std::vector<int> split_order, std::size_t refuted,
                  double refuted_share) {
  std::lock_guard guard(search.lock);
  if (search.started.load()) return false;
  search.open.assign(cubes.begin(), cubes.end());
  search.split_order = std::move(split_order);
  search.refuted = refuted;
  search.refuted_share = refuted_share;
  // Set last and under the lock, so a second starter returns false and cannot overwrite cubes in
  // use.
  search.started = true;
  return true;
}

std::optional<Cube> take_cube(CubeSearch& search) {
  std::lock_guard guard(search.lock);
  if (search.open.empty()) return std::nullopt;
  Cube cube = std::move(search.open.front());
  search.open.pop_front();
  search.taken.push_back(cube);
  return cube;
}

bool refute_cube(CubeSearch& search, const Cube& cube) {
  std::lock_guard guard(search.lock);
  if (!untake(search, cube)) return false;
  ++search.refuted;
  // A cube of two literals adds 2^-2 = 0.25, the empty cube 1.
  search.refuted_share += share_of(cube);
  // Open being empty is not enough: a taken cube may still be split or given back.
  return search.open.empty() && search.taken.empty();
}

std::optional<Cube> split_cube(CubeSearch& search, const Cube& cube, int var, int keep) {
  std::lock_guard guard(search.lock);
  // From here the cube is in neither list; without the lock held until its halves are stored,
  // another worker's refute_cube could report the whole space refuted.
  if (!untake(search, cube)) return std::nullopt;
  if (var == 0 || fixes(cube, std::abs(var)) || std::abs(var) > static_cast<int>(search.split_order.size()))
    var = next_split(search, cube);
  var = std::abs(var);
  // Turns the sign into the literal to compare with: var 7 and keep -1 give -7.
  if (keep != 0) keep = keep > 0 ? var : -var;
  if (var == 0) {
    search.open.push_back(cube);
    return std::nullopt;
  }
  std::optional<Cube> kept;
  // Cube {3} split on 5 with keep -1 puts {3, 5} last in open and {3, -5} in taken.
  for (int literal : {var, -var}) {
    Cube half = cube;
    half.push_back(literal);
    if (literal == keep) {
      search.taken.push_back(half);
      kept = std::move(half);
    } else {
      search.open.push_back(std::move(half));
    }
  }
  return kept;
}

int next_split_variable(CubeSearch& search, const Cube& cube) {
  std::lock_guard guard(search.lock);
  return next_split(search, cube);
}

std::size_t join_exchange(ClauseExchange& exchange) {
  std::lock_guard guard(exchange.lock);
  return exchange.senders++;
}

void share_clauses(ClauseExchange& exchange, std::vector<SharedClause>& batch) {
  std::lock_guard guard(exchange.lock);
  for (SharedClause& clause : batch) {
    if (exchange.clauses.size() >= MOST_SHARED_CLAUSES) break;
    exchange.clauses.push_back(std::move(clause));
  }
  // Clauses that found no room are dropped here too, not kept for another try.
  batch.clear();
}

std::vector<SharedClause> own_shared(ClauseExchange& exchange, std::size_t& taken, std::size_t most) {
  std::lock_guard guard(exchange.lock);
  std::vector<SharedClause> own;
  // Only clauses returned count towards the limit; the next call resumes at the first one not
  // looked at.
  for (; taken < exchange.clauses.size() && own.size() < most; ++taken)
    if (exchange.clauses[taken].from != FROM_ELSEWHERE) own.push_back(exchange.clauses[taken]);
  return own;
}

void take_shared(ClauseExchange& exchange, std::size_t& taken, std::size_t self, std::int64_t target,
                 std::vector<std::vector<int>>& out) {
  std::lock_guard guard(exchange.lock);
  for (; taken < exchange.clauses.size(); ++taken) {
    const SharedClause& clause = exchange.clauses[taken];
    if (clause.from != self && holds_for(clause, target)) out.push_back(clause.literals);
  }
}

void give_back_cube(CubeSearch& search, const Cube& cube) {
  std::lock_guard guard(search.lock);
  // Goes to the front, so it is the next cube taken.
  if (untake(search, cube)) search.open.push_front(cube);
}

CubeFigures cube_figures(CubeSearch& search) {
  CubeFigures figures;
  if (!search.started.load()) return figures;
  std::lock_guard guard(search.lock);
  figures.open = search.open.size() + search.taken.size();
  figures.refuted = search.refuted;
  figures.refuted_share = std::min(1.0, search.refuted_share);
  return figures;
}

std::vector<Cube> unrefuted_cubes(CubeSearch& search) {
  std::lock_guard guard(search.lock);
  std::vector<Cube> cubes(search.open.begin(), search.open.end());
  // Taken cubes have no verdict yet; leaving them out would lose their part of the space on
  // resuming.
  cubes.insert(cubes.end(), search.taken.begin(), search.taken.end());
  return cubes;
}
