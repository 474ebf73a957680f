// Simple choice rule: a shortest path between two vertices at distance 3
// with three permanent vertices forces the deletion of the fourth.
#pragma once

#include "graph/graph.hpp"

// One pass; true when k changed (some vertex was forced into the deletion set).
bool tc_simple_choice(Graph& G, long long& k);
