// The first far path from a source, found without the whole search.
//
// A breadth-first search to depth 3 expands every vertex at depth 1 before
// it meets the first vertex at depth 3, though deciding that a vertex w is
// at depth 3 needs far less: w is neither the source nor next to it, and
// no neighbour of w is next to it. This search lists the vertices at depth
// 2 in the order the breadth-first search finds them, looks at the
// neighbours of each as soon as it is listed, and so reports the very path
// that the breadth-first search reports first, usually after a small part
// of its work. When there is none, it has made the whole search.
#pragma once

#include "graph/compact_graph.hpp"
#include "solve/model/far_paths.hpp"

// Sets `path` to the far path that far_paths_from(g, deleted, s, scratch,
// 1, false, ...) would append, and returns true, when s has a vertex at
// distance 3 in g minus `deleted`. Returns false otherwise, with scratch
// holding that search in full: the queue is s, then the vertices at depth
// 1 and 2 in visiting order, which is the component of s when s reaches
// all of it within distance 2.
bool first_far_path(const CompactGraph& g, const std::vector<char>& deleted, VertexId s, BallScratch& scratch,
                    FarPath& path);
