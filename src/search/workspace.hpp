// Everything one search keeps between the calls of its rules, bounds and
// path searches: the settings and the scratch of each technique, each
// kept with its storage so a repeated call allocates nothing. A search
// owns its workspace, so two searches on two threads share no state; the
// graph records are not part of it.
#pragma once

#include "bounds/disjoint_bound.hpp"
#include "flow/flow.hpp"
#include "rules/kplus_disjoint.hpp"
#include "rules/permanent_club.hpp"
#include "rules/purge.hpp"
#include "rules/simple.hpp"
#include "rules/twin.hpp"
#include "search/core_options.hpp"
#include "search/path_search.hpp"

struct Workspace {
  CoreOptions options;
  FlowPools flow_pools;  // the nodes and arcs of the flow networks
  TwinScratch twin;
  KplusScratch kplus;
  PermanentClubScratch permanent_club;
  SimpleChoiceScratch simple_choice;
  PurgeScratch purge;
  Packing packing;
  PathSearchScratch paths;
};
