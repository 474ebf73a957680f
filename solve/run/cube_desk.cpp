#include "solve/run/cube_desk.hpp"

#include <algorithm>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <sstream>

#include "solve/model/far_paths.hpp"

namespace {

// The first line of a checkpoint, with its format's version.
constexpr char CHECKPOINT_HEAD[] = "twoclub-checkpoint 1";

// FNV-1a over 64-bit words.
constexpr std::uint64_t FNV_OFFSET = 0xcbf29ce484222325ull;
constexpr std::uint64_t FNV_PRIME = 0x100000001b3ull;

void mix(std::uint64_t& hash, std::uint64_t word) {
  for (int byte = 0; byte < 8; ++byte) {
    hash ^= (word >> (8 * byte)) & 0xff;
    hash *= FNV_PRIME;
  }
}

ComponentRun& run_of(CubeDesk& desk, std::size_t component) { return *(*desk.runs)[component]; }

// True when the cube fixes every variable of the split order.
bool all_fixed(const CubeSearch& search, const Cube& cube) { return cube.size() >= search.split_order.size(); }

void write_cube(std::ostream& out, const Cube& cube) {
  out << "cube " << cube.size();
  for (int l : cube) out << ' ' << l;
  out << '\n';
}

// Reads "WORD n x1 .. xn" into `values`; false when the line is not that.
template <typename T>
bool read_list(std::istream& in, const char* word, std::vector<T>& values) {
  std::string seen;
  std::size_t n = 0;
  if (!(in >> seen >> n) || seen != word) return false;
  values.resize(n);
  for (T& v : values)
    if (!(in >> v)) return false;
  return true;
}

}  // namespace

std::optional<HandedCube> desk_take(CubeDesk& desk) {
  for (std::size_t i = 0; i < desk.runs->size(); ++i) {
    ComponentRun& run = run_of(desk, i);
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

void desk_refuted(CubeDesk& desk, const HandedCube& handed) {
  ComponentRun& run = run_of(desk, handed.component);
  // Refuted below its target: that covers the question only when the
  // target is at least the best weight now (the lighter set it was asked
  // below arrived first); else the cube is asked again.
  if (handed.target < run.upper.load()) {
    give_back_cube(run.cubes, handed.cube);
    return;
  }
  if (refute_cube(run.cubes, handed.cube)) raise_lower(run, run.upper.load(), ClosedBy::cubes);
}

void desk_split(CubeDesk& desk, const HandedCube& handed) { split_cube(run_of(desk, handed.component).cubes, handed.cube); }

void desk_give_back(CubeDesk& desk, const HandedCube& handed) {
  give_back_cube(run_of(desk, handed.component).cubes, handed.cube);
}

bool desk_offer(CubeDesk& desk, std::size_t component, const std::vector<VertexId>& deleted) {
  if (component >= desk.runs->size()) return false;
  ComponentRun& run = run_of(desk, component);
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

std::string desk_checkpoint(CubeDesk& desk) {
  std::ostringstream out;
  out << CHECKPOINT_HEAD << "\nfingerprint " << std::hex << desk_fingerprint(desk) << std::dec << "\ncomponents "
      << desk.runs->size() << '\n';
  out << std::setprecision(17);
  for (std::size_t i = 0; i < desk.runs->size(); ++i) {
    ComponentRun& run = run_of(desk, i);
    const std::vector<char> best = best_solution(run);
    out << "component " << i << " lower " << run.lower.load() << '\n';
    std::vector<VertexId> deleted;
    for (VertexId v = 0; v < best.size(); ++v)
      if (best[v]) deleted.push_back(v);
    out << "best " << (best.empty() ? 0 : 1) << '\n';
    out << "deleted " << deleted.size();
    for (VertexId v : deleted) out << ' ' << v;
    out << '\n';
    const CubeFigures figures = cube_figures(run.cubes);
    const bool started = run.cubes.started.load() && !run.closed.load();
    out << "cubes " << (started ? 1 : 0) << " refuted " << figures.refuted << " share " << figures.refuted_share
        << '\n';
    if (!started) continue;
    std::vector<int> order;
    {
      std::lock_guard guard(run.cubes.lock);
      order = run.cubes.split_order;
    }
    out << "order " << order.size();
    for (int var : order) out << ' ' << var;
    out << '\n';
    const std::vector<Cube> open = unrefuted_cubes(run.cubes);
    out << "open " << open.size() << '\n';
    for (const Cube& cube : open) write_cube(out, cube);
  }
  out << "end\n";
  return out.str();
}

bool desk_restore(CubeDesk& desk, const std::string& checkpoint, std::string& why) {
  std::istringstream in(checkpoint);
  std::string line;
  if (!std::getline(in, line) || line != CHECKPOINT_HEAD) {
    why = "not a checkpoint of this program";
    return false;
  }
  std::string word;
  std::uint64_t fingerprint = 0;
  std::size_t components = 0;
  if (!(in >> word >> std::hex >> fingerprint >> std::dec) || word != "fingerprint" ||
      !(in >> word >> components) || word != "components") {
    why = "malformed head";
    return false;
  }
  if (fingerprint != desk_fingerprint(desk) || components != desk.runs->size()) {
    why = "made for another graph, other costs or other settings";
    return false;
  }
  for (std::size_t i = 0; i < components; ++i) {
    std::size_t index = 0;
    std::int64_t lower = 0;
    int has_best = 0;
    std::vector<VertexId> deleted;
    if (!(in >> word >> index) || word != "component" || index != i || !(in >> word >> lower) || word != "lower" ||
        !(in >> word >> has_best) || word != "best" || !read_list(in, "deleted", deleted)) {
      why = "malformed component " + std::to_string(i);
      return false;
    }
    ComponentRun& run = run_of(desk, i);
    if (has_best && !desk_offer(desk, i, deleted)) {
      why = "the set of component " + std::to_string(i) + " is not valid";
      return false;
    }
    int started = 0;
    std::size_t refuted = 0;
    double share = 0;
    if (!(in >> word >> started) || word != "cubes" || !(in >> word >> refuted) || word != "refuted" ||
        !(in >> word >> share) || word != "share") {
      why = "malformed cubes of component " + std::to_string(i);
      return false;
    }
    raise_lower(run, lower, ClosedBy::lower_side);
    if (!started) continue;
    std::vector<int> order;
    std::size_t open = 0;
    if (!read_list(in, "order", order) || !(in >> word >> open) || word != "open") {
      why = "malformed cubes of component " + std::to_string(i);
      return false;
    }
    const int vars = static_cast<int>(run.component->graph.size());
    const auto is_vertex_literal = [vars](int l) { return l != 0 && std::abs(l) <= vars; };
    std::vector<Cube> cubes(open);
    for (Cube& cube : cubes)
      if (!read_list(in, "cube", cube) || !std::all_of(cube.begin(), cube.end(), is_vertex_literal)) {
        why = "malformed cube of component " + std::to_string(i);
        return false;
      }
    if (!std::all_of(order.begin(), order.end(), is_vertex_literal)) {
      why = "malformed split order of component " + std::to_string(i);
      return false;
    }
    if (!run.closed.load()) resume_cubes(run.cubes, std::move(cubes), std::move(order), refuted, share);
  }
  if (!(in >> word) || word != "end") {
    why = "cut short";
    return false;
  }
  return true;
}
