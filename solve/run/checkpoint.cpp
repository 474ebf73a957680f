#include "solve/run/checkpoint.hpp"

#include <algorithm>
#include <cstdlib>
#include <iomanip>
#include <sstream>

namespace {

// The first line of a checkpoint, with its format's version.
constexpr char CHECKPOINT_HEAD[] = "twoclub-checkpoint 1";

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

std::string checkpoint_text(CubeDesk& desk) {
  std::ostringstream out;
  out << CHECKPOINT_HEAD << "\nfingerprint " << std::hex << desk_fingerprint(desk) << std::dec << "\ncomponents "
      << desk.runs->size() << '\n';
  out << std::setprecision(17);
  for (std::size_t i = 0; i < desk.runs->size(); ++i) {
    ComponentRun& run = desk_run(desk, i);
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

bool restore_checkpoint(CubeDesk& desk, const std::string& checkpoint, std::string& why) {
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
    ComponentRun& run = desk_run(desk, i);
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
