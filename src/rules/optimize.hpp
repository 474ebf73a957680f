// The rule pipeline: one pass of each rule in the order of the rule table,
// stopping as soon as the budget is used up.
#pragma once

#include <cstdint>

#include "graph/graph.hpp"
#include "search/core_options.hpp"

struct Workspace;

// Runs each slot of ws.options.enabled_rules once while k > 0 (tested
// before every slot).
void graph_optimize(Graph& G, Workspace& ws, long long& k);
