/*
 * Applies the configured rules one after another, each on the graph as the slots before it left
 * it, so the order of the table matters and a rule may stand in it twice.
 */
#include "rules/optimize.hpp"

#include "rules/kplus_disjoint.hpp"
#include "rules/permanent_club.hpp"
#include "rules/purge.hpp"
#include "rules/simple.hpp"
#include "rules/twin.hpp"
#include "search/workspace.hpp"

void graph_optimize(Graph& G, Workspace& ws, long long& k) {
  for (int i = 0; i < RULE_SLOTS; ++i) {
    if (k <= 0) return;
    switch (ws.options.enabled_rules[i]) {
      case RULE_TWIN:
        tc_twin(G, ws);
        break;
      case RULE_KPLUS_DISJOINT:
        tc_kplus_disjoint(G, ws, k);
        break;
      case RULE_PERMANENT_CLUB:
        tc_permanent_club(G, ws, k);
        break;
      case RULE_SIMPLE_CHOICE:
        tc_simple_choice(G, ws, k);
        break;
      case RULE_TWO_CLUB_PURGE:
        tc_2club_purge(G, ws);
        break;
      // Any other value is passed over and the later slots still run.
      default:
        break;
    }
  }
}
