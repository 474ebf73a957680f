// The settings of one search: which rules run in which order, and the
// tunables of the rules, bounds and flow networks. Each workspace carries
// its own copy, so searches with different settings can share a process.
#pragma once

#include <cstddef>
#include <cstdint>

// Rule ids of the rule table.
enum RuleId : std::int32_t {
  RULE_NONE = 0,
  RULE_TWIN = 1,
  RULE_KPLUS_DISJOINT = 2,
  RULE_PERMANENT_CLUB = 3,
  RULE_SIMPLE_CHOICE = 4,
  RULE_TWO_CLUB_PURGE = 5,
};

// Number of slots of the rule table.
constexpr int RULE_SLOTS = 16;

// Graphs of at most this many live vertices have the disjoint-paths rule
// collect its layers on adjacency bit rows.
constexpr std::size_t DEFAULT_BIT_LAYERS_LIMIT = 128;

// Marker value of flow arcs that stand for no graph edge.
constexpr std::int64_t DEFAULT_FAKE_EDGE = 10;

// Share of positions disjoint_bound_shuffle moves, in percent.
constexpr std::int64_t DEFAULT_SHUFFLE_PCT = 50;

// Largest move of disjoint_bound_shuffle, as a fraction of the list length.
constexpr float DEFAULT_SHUFFLE_DIST = 0.5F;

struct CoreOptions {
  // The rule table, walked in slot order; ids outside 1..5 do nothing.
  std::int32_t enabled_rules[RULE_SLOTS] = {RULE_KPLUS_DISJOINT, RULE_TWIN, RULE_PERMANENT_CLUB,
                                            RULE_SIMPLE_CHOICE, RULE_TWO_CLUB_PURGE};
  // Graphs of at most this many live vertices have the layers around each
  // vertex collected on adjacency bit rows, larger ones by walking the
  // edges lists; both give the same result.
  std::size_t kplus_bit_layers_limit = DEFAULT_BIT_LAYERS_LIMIT;
  // Taken as an Edge* on forward arcs that stand for no graph edge;
  // compared with null only, never followed.
  std::int64_t fake_edge = DEFAULT_FAKE_EDGE;
  std::int64_t shuffle_pct = DEFAULT_SHUFFLE_PCT;
  float shuffle_dist = DEFAULT_SHUFFLE_DIST;
};
