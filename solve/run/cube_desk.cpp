/*
 * Hands out open cubes of the component runs and records what became of each. A cube from
 * desk_take stays with its holder until it is reported through desk_refuted, desk_split,
 * desk_split_keeping or desk_give_back. Solutions come in through desk_offer, which checks them
 * itself, and the fingerprint ties a saved state to the components it was made for.
 */
#include "solve/run/cube_desk.hpp"

#include <algorithm>
#include <limits>

#include "solve/model/far_paths.hpp"

namespace {

// FNV-1a over 64-bit words.
constexpr std::uint64_t FNV_OFFSET = 0xcbf29ce484222325ull;
constexpr std::uint64_t FNV_PRIME = 0x100000001b3ull;

void mix(std::uint64_t& hash, std::uint64_t word) {
  // Bytes are taken by shifting, lowest first, so the hash does not depend on the machine's byte
  // order.
  for (int byte = 0; byte < 8; ++byte) {
    hash ^= (word >> (8 * byte)) & 0xff;
    hash *= FNV_PRIME;
  }
}

// True when the cube fixes every variable of the split order.
bool all_fixed(const CubeSearch& search, const Cube& cube) { return cube.size() >= search.split_order.size(); }

}  // namespace

ComponentRun& desk_run(CubeDesk& desk, std::size_t component) { return *(*desk.runs)[component]; }

std::optional<HandedCube> desk_take(CubeDesk& desk) {
  // Runs are tried in index order, so a later component is served only when the earlier ones yield
  // no cube.
  for (std::size_t i = 0; i < desk.runs->size(); ++i) {
    ComponentRun& run = desk_run(desk, i);
    if (run.closed.load() || !run.cubes.started.load()) continue;
    std::optional<Cube> cube = take_cube(run.cubes);
    if (!cube) continue;
    HandedCube handed;
    handed.component = i;
    handed.target = run.upper.load();
    handed.splittable = !all_fixed(run.cubes, *cube);
    handed.cube = std::move(*cube);
    return handed;
  }
  return std::nullopt;
}

// With the best weight at 40, a cube refuted below 42 counts, since nothing below 42 means nothing
// below 40. One refuted below 38 goes back, as 38 and 39 are still unanswered.
void desk_refuted(CubeDesk& desk, const HandedCube& handed) {
  ComponentRun& run = desk_run(desk, handed.component);
  // Refuted below its target: that covers the question only when the
  // target is at least the best weight now (the lighter set it was asked
  // below arrived first); else the cube is asked again.
  if (handed.target < run.upper.load()) {
    give_back_cube(run.cubes, handed.cube);
    return;
  }
  if (refute_cube(run.cubes, handed.cube)) raise_lower(run, run.upper.load(), ClosedBy::cubes);
}

void desk_split(CubeDesk& desk, const HandedCube& handed) { split_cube(desk_run(desk, handed.component).cubes, handed.cube); }

// Returns a cube only when the half is exactly the old cube plus `kept`: from 3 -5 and kept 7 it
// must be 3 -5 7. Any other half is given back so that its part of the space is still searched.
std::optional<HandedCube> desk_split_keeping(CubeDesk& desk, const HandedCube& handed, int kept) {
  ComponentRun& run = desk_run(desk, handed.component);
  std::optional<Cube> half = split_cube(run.cubes, handed.cube, kept, kept);
  if (!half) return std::nullopt;
  Cube wanted = handed.cube;
  wanted.push_back(kept);
  if (*half != wanted) {
    // Split on another variable than the worker's: this half is not the one it holds.
    give_back_cube(run.cubes, *half);
    return std::nullopt;
  }
  // The copy keeps the old target, because the holder's question was asked against that weight and
  // not against a newer upper bound.
  HandedCube out = handed;
  out.cube = std::move(*half);
  out.splittable = !all_fixed(run.cubes, out.cube);
  return out;
}

void desk_give_back(CubeDesk& desk, const HandedCube& handed) {
  give_back_cube(desk_run(desk, handed.component).cubes, handed.cube);
}

// The weight is computed here from the flags, so a vertex listed twice counts once. True means the
// set is valid, not that it beat the best one.
bool desk_offer(CubeDesk& desk, std::size_t component, const std::vector<VertexId>& deleted) {
  if (component >= desk.runs->size()) return false;
  ComponentRun& run = desk_run(desk, component);
  const CompactGraph& g = run.component->graph;
  std::vector<char> flags(g.size(), 0);
  for (VertexId v : deleted) {
    if (v >= g.size()) return false;
    flags[v] = 1;
  }
  BallScratch scratch(g.size());
  if (!leaves_two_clubs(g, flags, scratch)) return false;
  offer_solution(run, flags, total_weight(g, flags), ClosedBy::upper_side);
  return true;
}

std::vector<std::int64_t> desk_uppers(const CubeDesk& desk) {
  std::vector<std::int64_t> uppers;
  // Each bound is loaded on its own, so the list follows component order but may mix values from
  // slightly different moments.
  for (const auto& run : *desk.runs) uppers.push_back(run->upper.load());
  return uppers;
}

std::uint64_t desk_fingerprint(const CubeDesk& desk) {
  std::vector<const Component*> components;
  for (const auto& run : *desk.runs) components.push_back(run->component);
  return components_fingerprint(components);
}

std::uint64_t components_fingerprint(const std::vector<const Component*>& components) {
  std::uint64_t hash = FNV_OFFSET;
  // Sizes go in ahead of the lists, and the order of components matters to the hash. Changing this
  // sequence would make existing checkpoints fail their fingerprint test.
  mix(hash, components.size());
  for (const Component* c : components) {
    const CompactGraph& g = c->graph;
    mix(hash, g.size());
    for (std::uint32_t o : g.offset) mix(hash, o);
    for (VertexId v : g.adj) mix(hash, v);
    for (std::int64_t w : g.weight) mix(hash, static_cast<std::uint64_t>(w));
  }
  return hash;
}

