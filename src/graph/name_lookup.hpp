// Looking names up in the name table a batch at a time. One lookup waits on
// a few cache misses in a row (the bucket, the node before it, the node and
// its key); taken one stage at a time for a whole batch, the misses of
// different names overlap instead of queueing.
#pragma once

#include <cstddef>
#include <string_view>

#include "graph/graph.hpp"

// Names looked up together; up to NAME_BATCH of them.
constexpr std::size_t NAME_BATCH = 128;

struct NameBatch {
  std::string_view names[NAME_BATCH];  // the names, in input order
  Vertex* found[NAME_BATCH];           // after look_up_names: the vertex of each name, or null
  std::size_t size = 0;                // names held
};

// Sets found[i] to the vertex that `map` holds under names[i]. A null entry
// means the name was not found there; it may still be in the map (the
// bucket is computed the way libstdc++ places names, a guess elsewhere), so
// a null is to be followed by an ordinary lookup. A vertex found is always
// the one named.
void look_up_names(const NameMap& map, NameBatch& batch);
