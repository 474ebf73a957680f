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

struct CubeSearch {
  std::atomic<bool> started{false};  // the cube phase began; never ends before the run does
  std::mutex lock;                   // guards what follows
  std::deque<Cube> open;             // cubes waiting for a worker
  std::vector<Cube> taken;           // cubes in workers' hands
  std::size_t refuted = 0;           // cubes refuted
  double refuted_share = 0;          // sum of 2^-depth over the refuted cubes
  std::vector<int> split_order;      // vertex variables to split on, best first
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
// the next variable of the split order it does not fix (back whole when
// every variable is fixed).
void split_cube(CubeSearch& search, const Cube& cube);

// The worker gives `cube` back undecided (it stopped, or died).
void give_back_cube(CubeSearch& search, const Cube& cube);

// The figures of the phase; all zero before it started.
CubeFigures cube_figures(CubeSearch& search);

// The cubes not refuted, open and taken, as a checkpoint keeps them.
std::vector<Cube> unrefuted_cubes(CubeSearch& search);
