// The cubes of a solve as something outside its threads sees them: the
// desk where workers elsewhere (other processes, other machines) take
// cubes of a component in its cube phase, hand back their verdicts and
// offer the lighter sets they find.
//
// Every verdict passes through the component's CubeSearch, so the bounds
// stay as honest as with the solve's own workers: a cube handed out counts
// as open until its verdict comes back, and a worker that never answers
// only keeps its component open. Sets offered from outside are checked
// before they are taken.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "solve/run/run_solve.hpp"
#include "solve/run/schedule.hpp"
#include "solve/state/cube_search.hpp"

// The components whose engines a solve of `graph` (given the request's
// costs and kept vertices) runs, made as the solve makes them when nothing
// stops it: a worker elsewhere holds the same components in the same order.
// Nothing when the solve runs no engine (costs too large, kept vertices
// far apart). The graph takes the weights as in run_solve.
std::optional<std::vector<Component>> input_components(CompactGraph& graph, const SolveRequest& request,
                                                       const SolveSettings& settings);

// A fingerprint of components (their graphs and weights).
std::uint64_t components_fingerprint(const std::vector<const Component*>& components);

// The runs of one solve, as its desk hook sees them.
struct CubeDesk {
  RunList* runs = nullptr;  // the solve's component runs, in component order
};

// The run of component `component` of the desk.
ComponentRun& desk_run(CubeDesk& desk, std::size_t component);

// When the desk hook is called.
enum class DeskMoment {
  before,  // the runs are made, no engine has started: a checkpoint may be restored
  during,  // from the calling thread, at least ten times a second
  after,   // the engines are done, before the answer is gathered
};

// A cube handed out, with what its worker must know.
struct HandedCube {
  std::size_t component = 0;  // index of its component in the desk
  Cube cube;                  // its literals
  std::int64_t target = 0;    // the question: a valid set lighter than this?
  bool splittable = true;     // false when it fixes every split variable: no budget applies
};

// Takes an open cube of any component in its cube phase, lowest index
// first; nothing when none is open.
std::optional<HandedCube> desk_take(CubeDesk& desk);

// The verdicts of a worker on a cube it was handed; a refutation below a
// target lighter than the best weight now counts as a cube given back.
void desk_refuted(CubeDesk& desk, const HandedCube& handed);
void desk_split(CubeDesk& desk, const HandedCube& handed);

// Splits a handed cube on the variable of `kept` (a literal the cube does
// not fix) and hands its worker the half of `kept`, which it goes on with,
// as desk_take would; the other half is open. Nothing when the cube was
// not in hand, or `kept` cannot split it (the cube is then split as
// desk_split does, both halves open).
std::optional<HandedCube> desk_split_keeping(CubeDesk& desk, const HandedCube& handed, int kept);
void desk_give_back(CubeDesk& desk, const HandedCube& handed);

// Offers a deletion set of component `component` (its vertex numbers);
// false when it is not valid there (it is then not taken).
bool desk_offer(CubeDesk& desk, std::size_t component, const std::vector<VertexId>& deleted);

// The best weight of each component, max for none yet.
std::vector<std::int64_t> desk_uppers(const CubeDesk& desk);

// A fingerprint of the components (their graphs and weights): a checkpoint
// belongs to the solve whose fingerprint it carries.
std::uint64_t desk_fingerprint(const CubeDesk& desk);
