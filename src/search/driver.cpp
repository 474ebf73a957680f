#include "search/driver.hpp"

#include <algorithm>
#include <cassert>
#include <ostream>
#include <list>
#include <vector>

#include "bounds/cut_bound.hpp"
#include "bounds/disjoint_bound.hpp"
#include "rules/optimize.hpp"
#include "rules/stats.hpp"
#include "search/branch.hpp"
#include "undo/constraints.hpp"
#include "search/workspace.hpp"
#include "undo/read_sol.hpp"

namespace {

constexpr int INITIAL_OPTIMIZE_PASSES = 5;

// Copies the live part of G into G2, whose records live in the two arrays.
// Both arrays are reserved to their final size first so no record moves
// while G2 points at it. Leaves each live vertex's tmp at its copy.
void build_working_copy(Graph& G, Graph& G2, std::vector<Vertex>& vertices,
                        std::vector<Edge>& edges) {
  vertices.reserve(G.V.size());
  edges.reserve(G.E.size());
  for (Vertex* v : G.V) {
    vertices.emplace_back(v->id, v->name);
    Vertex* copy = &vertices.back();
    copy->permanent = v->permanent;
    copy->weight = v->weight;
    v->tmp = copy;
  }
  for (Edge* e : G.E) {
    edges.emplace_back(G2, e->id, e->end[0]->tmp, e->end[1]->tmp);
    Edge* e2 = &edges.back();
    assert(e2->end[0]->edges[e2->pos[0]].second == e2);
  }
  G2.constraints.push_back(new NoPermanentVertexConstraint());
}

}  // namespace

void two_club_vertex_delete(Graph& G, Workspace& ws, std::ostream& out) {
  long long k0 = G.V.size() < 3 ? 0 : static_cast<long long>(G.V.size()) - 3;
  G.constraints.push_back(new NoPermanentVertexConstraint());
  for (int pass = 0; pass < INITIAL_OPTIMIZE_PASSES; ++pass) graph_optimize(G, ws, k0);

  // G2 goes before the arrays that hold its records.
  std::vector<Vertex> vertices;
  std::vector<Edge> edges;
  Graph G2;
  build_working_copy(G, G2, vertices, edges);

  print_graph_optimization(G, out);

  long long k = std::max(disjoint_bound(G2, ws), cut_bound(G2));
  out << "# initial lower bound k = " << k << std::endl;
  while (true) {
    assert(G2.VDS.S.size() == 0);
    if (vds_branch(G2, ws, k)) break;
    ++k;
    out << "# k = " << k << std::endl;
  }

  std::list<Vertex*> L;
  read_sol(G2, L);
  std::list<Vertex*> L2;
  for (Vertex* v : L) {
    assert(G.name_map.find(v->name) != G.name_map.end());
    rs_add_vertex(G.name_map.find(v->name)->second, L2);
  }
  read_sol(G, L2);

  out << "# VDS size = " << static_cast<std::uint64_t>(L2.size()) << std::endl;
  out << "# recursive steps: " << G2.steps << std::endl;
  out << "# cuts: " << G2.cuts << std::endl;
  for (Vertex* v : L2) out << v->name << std::endl;
}
