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
  auto it = std::find(search.taken.begin(), search.taken.end(), cube);
  if (it == search.taken.end()) return false;
  search.taken.erase(it);
  return true;
}

// The first variable of the split order that `cube` does not fix, or 0.
int next_split(const CubeSearch& search, const Cube& cube) {
  for (int var : search.split_order)
    if (std::none_of(cube.begin(), cube.end(), [var](int l) { return std::abs(l) == var; })) return var;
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
  search.refuted_share += share_of(cube);
  return search.open.empty() && search.taken.empty();
}

void split_cube(CubeSearch& search, const Cube& cube) {
  std::lock_guard guard(search.lock);
  if (!untake(search, cube)) return;
  const int var = next_split(search, cube);
  if (var == 0) {
    search.open.push_back(cube);
    return;
  }
  for (int literal : {var, -var}) {
    Cube half = cube;
    half.push_back(literal);
    search.open.push_back(std::move(half));
  }
}

void give_back_cube(CubeSearch& search, const Cube& cube) {
  std::lock_guard guard(search.lock);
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
  cubes.insert(cubes.end(), search.taken.begin(), search.taken.end());
  return cubes;
}
