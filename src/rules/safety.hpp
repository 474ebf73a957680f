// Safety guarantee of the permanent club rule: among a vertex's neighbours
// in one component, no non-adjacent pair that could lose every other common
// neighbour within the budget is joined by an induced path on four vertices.
#pragma once

#include <vector>

#include "graph/graph.hpp"

// The lists of the guarantee, kept between calls with their storage.
struct SafetyScratch {
  std::vector<Vertex*> partners;  // the candidate partners of one w
  std::vector<Vertex*> first;     // the partners not adjacent to w
  std::vector<Vertex*> second;    // their neighbours
  std::vector<Vertex*> third;     // those of them not adjacent to w: the middle candidates
};

// True when no w of M has an induced path w-u-z-x to a candidate partner x:
// a vertex of M other than w, not adjacent to w, without a permanent common
// neighbour, whose common neighbours with w weigh less than k in total.
// Leaves marked, marked2, marked3 and visited false.
bool safety_guarantee(const std::vector<Vertex*>& M, long long k, SafetyScratch& S);

// True when some x of X (none adjacent to w) ends an induced path w-u-z-x.
// Leaves marked, marked2, marked3 and visited false.
bool induced_p4_exists(Vertex* w, const std::vector<Vertex*>& X, SafetyScratch& S);
