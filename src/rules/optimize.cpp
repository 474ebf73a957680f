#include "rules/optimize.hpp"

#include "rules/kplus_disjoint.hpp"
#include "rules/permanent_club.hpp"
#include "rules/purge.hpp"
#include "rules/simple.hpp"
#include "rules/twin.hpp"

std::int32_t enabled_rules[RULE_SLOTS] = {RULE_KPLUS_DISJOINT, RULE_TWIN, RULE_PERMANENT_CLUB,
                                          RULE_SIMPLE_CHOICE, RULE_TWO_CLUB_PURGE};

void graph_optimize(Graph& G, long long& k) {
  for (int i = 0; i < RULE_SLOTS; ++i) {
    if (k <= 0) return;
    switch (enabled_rules[i]) {
      case RULE_TWIN:
        tc_twin(G);
        break;
      case RULE_KPLUS_DISJOINT:
        tc_kplus_disjoint(G, k);
        break;
      case RULE_PERMANENT_CLUB:
        tc_permanent_club(G, k);
        break;
      case RULE_SIMPLE_CHOICE:
        tc_simple_choice(G, k);
        break;
      case RULE_TWO_CLUB_PURGE:
        tc_2club_purge(G);
        break;
      default:
        break;
    }
  }
}
