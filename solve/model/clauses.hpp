// The clauses of a component: variable x_v = v + 1 is true when v is
// deleted.
//
// For an induced path a-b-c-d of the graph, the clause
//   x_a | x_b | x_c | x_d | OR over w in N(a) & N(d) of !x_w
// says that the path may not survive with every common neighbour of its
// ends gone, for then a and d would be at distance 3. These clauses alone
// are complete: a component of diameter 3 or more has a pair at distance
// exactly 3, and its shortest path is such an induced path with every
// common neighbour of its ends deleted. All of them are added when they
// fit; otherwise the engines add them lazily, one per far pair that a model
// leaves, and every model is checked.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "graph/compact_graph.hpp"
#include "solve/model/far_paths.hpp"
#include "solve/model/stop_poll.hpp"

// The SAT variable of vertex v.
inline int vertex_var(VertexId v) { return static_cast<int>(v) + 1; }

// The clauses of one component, shared by its engines: append-only, so an
// engine keeps how many it has taken.
struct ClauseStore {
  std::mutex lock;                         // guards clauses
  std::vector<std::vector<int>> clauses;   // every clause known, in order of discovery
  bool complete = false;                   // every induced path has its clause here
  std::atomic<int> aux_vars{0};            // auxiliary variables its clauses define, numbered past the vertex variables
};

// The clause of a far path (a shortest path whose ends are at distance 3 in
// what some deletion set leaves).
std::vector<int> far_path_clause(const CompactGraph& g, const FarPath& p);

// Appends the clauses of every induced path of g when there are at most
// `limit` of them, and returns whether it did; adds none once `stop` said so.
bool add_all_clauses(const CompactGraph& g, std::size_t limit, ClauseStore& store, const StopTest& stop = {});

// Appends the clauses of `paths`; returns how many were added.
std::size_t add_far_path_clauses(const CompactGraph& g, const std::vector<FarPath>& paths, ClauseStore& store);

// Appends the clauses of the far pairs that g minus `deleted` leaves, at
// most `per_source` from each kept vertex (through different vertices next
// to the far end where it can) and `limit` in all, each pair once, and
// returns how many; nothing once `stop` said so, the clauses found until
// then added all the same.
std::optional<std::size_t> add_far_pair_clauses(const CompactGraph& g, const std::vector<char>& deleted,
                                                BallScratch& scratch, std::size_t per_source, std::size_t limit,
                                                ClauseStore& store, const StopTest& stop = {});

// Far pairs taken from each vertex when a model is checked: many while the
// component's store has room for them, few past it. The lower bound rises
// with the clauses its cores can use, and a model of a large component
// leaves far more far pairs than a few per vertex (on 10^5-edge networks,
// 32 per vertex gives a lower bound 2-6 % higher after a minute than 2,
// and a network of autonomous systems is proven in seconds, not left
// open; 256 adds under 2 % more for half as much memory again).
constexpr std::size_t MODEL_PAIRS_MANY = 32;
constexpr std::size_t MODEL_PAIRS_FEW = 2;

// Checks a model: appends the clauses of the far pairs that the deletion
// set leaves (at most `per_source` from each vertex) and returns how many,
// 0 when the set leaves only 2-clubs; nothing when `stop` cut the check
// short, and the set is then unchecked.
std::optional<std::size_t> add_model_clauses(const CompactGraph& g, const std::vector<char>& deleted,
                                             BallScratch& scratch, std::size_t per_source, ClauseStore& store,
                                             const StopTest& stop = {});

// Copies the clauses from `taken` on into `out`, at most `most` of them,
// and moves `taken` past them.
void take_new_clauses(ClauseStore& store, std::size_t& taken, std::vector<std::vector<int>>& out,
                      std::size_t most = static_cast<std::size_t>(-1));
