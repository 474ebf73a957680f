// Permanent club rule: settles a vertex whose neighbourhood, once it is
// removed, ends in 2-clubs that are safe to keep.
#pragma once

#include "graph/graph.hpp"

// One pass over G.V as it stood at the start; true when the rule acted.
bool tc_permanent_club(Graph& G, long long& k);

// Examines v; true when it acted on v's clubs, false when nothing changed
// (apart from component labels).
bool tc_permanent_club_single(Graph& G, long long& k, Vertex* v);
