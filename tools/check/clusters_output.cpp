/*
 * Joins vertex names cluster by cluster, relying on the order already fixed in Clustering and
 * sorting nothing itself.
 */
#include "tools/check/clusters_output.hpp"

std::string clusters_text(const EdgeGraph& g, const Clustering& clusters) {
  std::string text;
  for (const std::vector<int>& members : clusters.members) {
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (i > 0) text += ' ';
      text += g.names[members[i]];
    }
    text += '\n';
  }
  return text;
}
