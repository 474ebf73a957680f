// Permanent club rule.
//
// Remove a vertex v of weight 1 for a moment and look at the components of
// the rest that hold a neighbour of v. A component that is a 2-club (a
// club) can be kept whole: if the neighbours of v in every other component
// pass the safety guarantee, keeping each club and cutting it down to one
// shortest path from v to a farthest club vertex loses nothing. So club
// vertices become permanent, the rest of each club loses its edges, and
// when a club reaches distance 3 from v, v itself must go. The temporary
// removal is undone through the rule's own snapshot before any lasting
// change. One call costs the components around v and a 2-club test of each.
#include "rules/permanent_club.hpp"

#include <cassert>
#include <utility>
#include <vector>

#include "rules/purge.hpp"
#include "rules/safety.hpp"
#include "undo/constraints.hpp"
#include "undo/edge_deletion.hpp"
#include "undo/snapshot.hpp"

namespace {

// One component around v: members in dfs preorder, and whether it is a club.
using Component = std::pair<std::vector<Vertex*>, bool>;

// Components of the graph without v that hold a neighbour of v, labelled
// 1, 2, ... in order of their first neighbour.
std::vector<Component> components_around(const std::vector<Vertex*>& neighbours) {
  std::vector<Component> components;
  for (Vertex* u : neighbours) {
    if (u->component != 0) continue;
    std::vector<Vertex*> members;
    dfs(u, components.size() + 1, members);
    bool club = is_2club(members);
    components.emplace_back(std::move(members), club);
  }
  return components;
}

bool has_club(const std::vector<Component>& components) {
  for (auto& entry : components)
    if (entry.second) return true;
  return false;
}

// True when the neighbours of v in every non-club component are safe.
bool all_safe(const std::vector<Component>& components, const std::vector<Vertex*>& neighbours,
              long long k) {
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (components[i].second) continue;
    std::vector<Vertex*> M;
    for (Vertex* u : neighbours)
      if (u->component == i + 1) M.push_back(u);
    if (!safety_guarantee(M, k)) return false;
  }
  return true;
}

// Search from v inside the club labelled `label`; leaves in `current` the
// farthest level and returns one more than its distance from v. Every
// reached vertex's tmp is the vertex through which it was first reached.
int farthest_level(Vertex* v, std::uint64_t label, std::vector<Vertex*>& touched,
                   std::vector<Vertex*>& current) {
  std::vector<Vertex*> next;
  v->marked = true;
  touched.push_back(v);
  current.push_back(v);
  int dist = 1;
  while (true) {
    for (Vertex* a : current)
      for (auto& [z, e] : a->edges) {
        if (z->marked) continue;
        if (z->component == label) {
          z->marked = true;
          z->tmp = a;
          next.push_back(z);
          touched.push_back(z);
        } else {
          assert(dist == 1);
        }
      }
    if (next.empty()) break;
    assert(dist != 4);
    ++dist;
    current.swap(next);
    next.clear();
  }
  assert(current.size() != 0);
  return dist;
}

// Makes the club permanent and cuts it down to the path from v to the first
// farthest vertex; true when that vertex lies at distance 3 from v.
bool settle_club(Graph& G, Vertex* v, std::uint64_t label, const std::vector<Vertex*>& members) {
  for (Vertex* x : members) mark_permanent(G, x);
  std::vector<Vertex*> touched;
  std::vector<Vertex*> current;
  int dist = farthest_level(v, label, touched, current);
  for (Vertex* t : touched) t->marked = false;
  for (Vertex* p = current.front(); p != v; p = p->tmp) p->marked = true;
  for (Vertex* x : members) {
    x->tmp = nullptr;
    if (!x->marked)
      delete_vertex(G, x);
    else
      x->marked = false;
  }
  return dist == 4;
}

}  // namespace

bool tc_permanent_club_single(Graph& G, long long& k, Vertex* v) {
  if (v->deg == 0 || v->weight != 1 || v->permanent) return false;
  graph_snapshot snapshot = create_snapshot(G);
  for (Vertex* a : G.V) {
    assert(!a->marked);
    a->component = 0;
  }
  std::vector<Vertex*> neighbours;
  for (auto& entry : v->edges) neighbours.push_back(entry.first);
  delete_vertex(G, v);

  std::vector<Component> components = components_around(neighbours);
  if (!has_club(components) || !all_safe(components, neighbours, k)) {
    restore_snapshot(G, snapshot);
    assert(v->deg != 0);
    return false;
  }

  restore_snapshot(G, snapshot);
  assert(v->deg != 0);
  bool reaches_distance_3 = false;
  for (std::size_t i = 0; i < components.size(); ++i)
    if (components[i].second && settle_club(G, v, i + 1, components[i].first))
      reaches_distance_3 = true;

  if (reaches_distance_3) {
    add_to_vds(G, k, v);
    for (auto& [members, club] : components) {
      if (!club) continue;
      for (Vertex* x : members)
        if (x->deg != 0) delete_vertex(G, x);
    }
  }
  return true;
}

bool tc_permanent_club(Graph& G, long long& k) {
  std::vector<Vertex*> order = G.V;
  bool result = false;
  for (Vertex* v : order) {
    if (v->deg == 0) continue;
    if (tc_permanent_club_single(G, k, v)) result = true;
  }
  return result;
}
