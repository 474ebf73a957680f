// Cube and conquer over one component, once its lower side stalls: the
// space of deletion sets is split into cubes, each a few vertices fixed
// deleted (x_v) or kept (!x_v), and every cube is asked "is there a valid
// set lighter than the best in here?".
//
// Why the bound is honest: the open cubes and the refuted ones always
// cover the whole space (a cube is only ever replaced by its two halves,
// which cover it). A cube is refuted for the best weight B read before its
// solver call, so no valid set of weight below B lies in it; the best only
// gets lighter, so that stays true below every later best. Once no cube is
// open or in a worker's hands, no valid set lighter than the best exists
// anywhere and the best is optimal. Before that the component's lower
// bound stays what the other engines proved.
//
// This record is the cube phase's state, shared by the cube workers of
// the component and by anything else that hands cubes out (another
// process, say): every field is under `lock` but `started`.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

// A cube: the literals it assumes over vertex variables, in the order
// they were split on.
using Cube = std::vector<int>;

// The figures of a cube phase at one moment.
struct CubeFigures {
  std::size_t open = 0;      // waiting or in a worker's hands
  std::size_t refuted = 0;   // refuted for some best weight
  double refuted_share = 0;  // part of the whole space those cover, in [0, 1]
};

// A learnt clause that one cube worker of a component passes to the
// others. A worker's solver holds the component's clauses, definitions of
// fresh variables (totalizers: every deletion set extends to them), and
// "weight below B" fixed for its target B; its cubes are only assumptions,
// never clauses. A clause it learns over vertex variables alone therefore
// holds for every valid set lighter than B, whichever cube it was learnt
// in. A receiver whose own target is B or lower looks only at sets lighter
// than its target, which are all lighter than B: the clause holds for each
// of them, and whatever the receiver proves with it stays proven for them.
// A receiver with a higher target would lose sets it must still see.
struct SharedClause {
  std::vector<int> literals;  // over vertex variables only
  std::int64_t target = 0;    // the sender's target when it learnt the clause
  std::size_t from = 0;       // the sender, which does not take it back
};

// The sender of a clause that came from another process's workers of the
// same component (its vertex variables are the same), where they were
// learnt under the same rule; no worker here has this number.
constexpr std::size_t FROM_ELSEWHERE = static_cast<std::size_t>(-1);

// True when a clause learnt under `target` holds for a receiver of
// `receiver_target`.
inline bool holds_for(const SharedClause& clause, std::int64_t receiver_target) {
  return receiver_target <= clause.target;
}

// The learnt clauses a component's cube workers share: append-only, so
// each worker keeps how many it has looked at; bounded, so that sharing
// never takes more memory and time than it saves.
struct ClauseExchange {
  std::mutex lock;                    // guards what follows
  std::vector<SharedClause> clauses;  // every clause shared, in order
  std::size_t senders = 0;            // workers that joined
};

// Most clauses one component's exchange takes.
constexpr std::size_t MOST_SHARED_CLAUSES = 200'000;

struct CubeSearch {
  std::atomic<bool> started{false};  // the cube phase began; never ends before the run does
  std::atomic<bool> at_once{false};  // threads are spare for it: it begins once a best set is known
  std::mutex lock;                   // guards what follows
  std::deque<Cube> open;             // cubes waiting for a worker
  std::vector<Cube> taken;           // cubes in workers' hands
  std::size_t refuted = 0;           // cubes refuted
  double refuted_share = 0;          // sum of 2^-depth over the refuted cubes
  std::vector<int> split_order;      // vertex variables to split on, best first
  ClauseExchange learnt;             // learnt clauses shared between the workers (its own lock)
};

// Starts the cube phase with `cubes` open (the one empty cube: the whole
// space) and splits on `split_order`; false when it had started already.
bool start_cubes(CubeSearch& search, std::vector<Cube> cubes, std::vector<int> split_order);

// Starts the phase as an earlier solve left it: `cubes` open, `refuted`
// cubes of `refuted_share` of the space refuted.
bool resume_cubes(CubeSearch& search, std::vector<Cube> cubes, std::vector<int> split_order, std::size_t refuted,
                  double refuted_share);

// Takes an open cube for a worker, or nothing when none is waiting.
std::optional<Cube> take_cube(CubeSearch& search);

// The worker refuted `cube`; true when no cube is left open or taken: the
// whole space is refuted. A verdict on a cube not taken counts for nothing,
// here and below.
bool refute_cube(CubeSearch& search, const Cube& cube);

// The worker's budget ran out on `cube`: its two halves go back open, on
// `var` when the cube does not fix it, else on the next variable of the
// split order it does not fix (back whole when every variable is fixed).
// With `keep` nonzero, the half whose literal has its sign stays in the
// worker's hands and is returned; the other goes open behind the cubes
// waiting (put first in line, it made the workers dig into the hardest
// corner of football's space, and they refuted a third as much of it).
std::optional<Cube> split_cube(CubeSearch& search, const Cube& cube, int var = 0, int keep = 0);

// The first variable of the split order that `cube` does not fix, or 0.
int next_split_variable(CubeSearch& search, const Cube& cube);

// A sender's number in the exchange.
std::size_t join_exchange(ClauseExchange& exchange);

// Adds `batch` to the exchange, as far as it has room; empties `batch`.
void share_clauses(ClauseExchange& exchange, std::vector<SharedClause>& batch);

// The clauses of the exchange from `taken` on that its own workers shared
// (not those from elsewhere), at most `most`; moves `taken` past the
// clauses looked at.
std::vector<SharedClause> own_shared(ClauseExchange& exchange, std::size_t& taken, std::size_t most);

// Appends to `out` the clauses of the exchange from `taken` on that hold
// for a receiver `self` of `target` and were not sent by it; moves `taken`
// past all of them.
void take_shared(ClauseExchange& exchange, std::size_t& taken, std::size_t self, std::int64_t target,
                 std::vector<std::vector<int>>& out);

// The worker gives `cube` back undecided (it stopped, or died).
void give_back_cube(CubeSearch& search, const Cube& cube);

// The figures of the phase; all zero before it started.
CubeFigures cube_figures(CubeSearch& search);

// The cubes not refuted, open and taken, as a checkpoint keeps them.
std::vector<Cube> unrefuted_cubes(CubeSearch& search);
