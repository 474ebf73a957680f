// Safety guarantee of the permanent club rule: among a vertex's neighbours
// in one component, no non-adjacent pair that could lose every other common
// neighbour within the budget is joined by an induced path on four vertices.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/graph.hpp"

// One flag per vertex id; the guarantee clears every flag it sets.
struct IdFlags {
  std::vector<std::uint8_t> of;
};

// The lists and marks of the guarantee, kept between calls with their
// storage; every flag is clear between calls.
struct SafetyScratch {
  std::vector<Vertex*> partners;  // the candidate partners of one w
  std::vector<Vertex*> first;     // the partners not adjacent to w
  std::vector<Vertex*> second;    // their neighbours
  std::vector<Vertex*> third;     // those of them not adjacent to w: the middle candidates
  IdFlags partner;                // the candidate partners of the w examined
  IdFlags next_to_z;              // the partners adjacent to the z examined
  IdFlags collected;              // the vertices in `second`
};

// True when no w of M has an induced path w-u-z-x to a candidate partner x:
// a vertex of M other than w, not adjacent to w, without a permanent common
// neighbour, whose common neighbours with w weigh less than k in total.
// Leaves marked false and every flag of S clear.
bool safety_guarantee(const std::vector<Vertex*>& M, long long k, SafetyScratch& S);

// True when some x of X (none adjacent to w) ends an induced path w-u-z-x.
// Leaves marked false and every flag of S clear.
bool induced_p4_exists(Vertex* w, const std::vector<Vertex*>& X, SafetyScratch& S);
