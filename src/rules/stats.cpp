/*
 * Prints how far the graph has shrunk, setting the live sizes of G.V and G.E against G.n and G.m;
 * the graph is only read.
 */
#include "rules/stats.hpp"

#include <cstdint>
#include <ostream>

// Single-precision share of part in whole, in percent; 0 for an empty whole.
static double percent_of(std::uint64_t part, std::uint64_t whole) {
  if (whole == 0) return 0;
  float p = static_cast<float>(part) * 100 / static_cast<float>(whole);
  return p;
}

// The permanent share divides first, then scales.
static double share_of(std::uint64_t part, std::uint64_t whole) {
  if (whole == 0) return 0;
  // Each float step rounds, so merging this with percent_of, which multiplies first, could change
  // the last printed digits.
  float r = static_cast<float>(part) / static_cast<float>(whole) * 100;
  return r;
}

void print_graph_optimization(Graph& G, std::ostream& out) {
  std::uint64_t live_vertices = G.V.size();
  std::uint64_t live_edges = G.E.size();
  std::uint64_t permanent = 0;
  for (Vertex* v : G.V)
    if (v->permanent) ++permanent;
  out << "# graph optimized" << std::endl;
  out << "# n: " << G.n << " -> " << live_vertices << " ("
            << percent_of(live_vertices, G.n) << " %)" << std::endl;
  out << "# m: " << G.m << " -> " << live_edges << " (" << percent_of(live_edges, G.m)
            << " %)" << std::endl;
  // The base here is the live vertices, not G.n: 5 permanent among 20 live prints 25 %.
  out << "# permanent: " << permanent << " (" << share_of(permanent, live_vertices)
            << " %)" << std::endl;
}
