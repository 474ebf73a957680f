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
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "graph/traversal.hpp"
#include "rules/cut_vertices.hpp"
#include "rules/purge.hpp"
#include "rules/safety.hpp"
#include "search/workspace.hpp"
#include "undo/constraints.hpp"
#include "undo/edge_deletion.hpp"
#include "undo/snapshot.hpp"

namespace {

using Component = ClubComponent;

// The root at the end of i's chain of sightings.
std::size_t root_of(std::vector<Sighting>& sightings, std::size_t i) {
  while (sightings[i].root != i) i = sightings[i].root = sightings[sightings[i].root].root;
  return i;
}

// Search by levels from the neighbour `root` in the graph without v; the
// vertices it reaches are marked and carry root + 1 in `dist`, and are
// appended to `seen`. A neighbour of v carries its index + 1 in
// `component` (every other vertex 0); the ones reached are recorded as
// sharing the root's component. The search stops at the first vertex at
// distance 3, or at the first vertex of an earlier search that stopped (the
// root then joins that search's component), so over all roots no vertex is
// entered twice. True when it closed within distance 2: the vertices it
// appended are then the whole component.
bool closes_within_2(Vertex* u, std::size_t root, PermanentClubScratch& P) {
  std::vector<Sighting>& sightings = P.sightings;
  LevelLists& lists = P.lists;
  const std::int32_t tag = static_cast<std::int32_t>(root + 1);
  u->marked = true;
  u->dist = tag;
  P.seen.push_back(u);
  lists.current.assign(1, u);
  for (int level = 0; level < 3; ++level) {
    lists.next.clear();
    for (Vertex* x : lists.current)
      for (auto& [y, e] : x->edges) {
        if (y->marked) {
          if (y->dist == tag) continue;
          sightings[root].root = root_of(sightings, static_cast<std::size_t>(y->dist - 1));
          return false;
        }
        if (level == 2) return false;
        y->marked = true;
        y->dist = tag;
        ++P.search_work;
        if (y->component != 0) sightings[y->component - 1].root = root;
        lists.next.push_back(y);
        P.seen.push_back(y);
      }
    lists.current.swap(lists.next);
  }
  return true;
}

// Unmarks the vertices of seen from `first` on and drops them from the list.
void forget_from(std::vector<Vertex*>& seen, std::size_t first) {
  for (std::size_t i = first; i < seen.size(); ++i) {
    Vertex* b = seen[i];
    assert(b->marked);
    b->marked = false;
    b->dist = 0;
  }
  seen.resize(first);
}

// Runs a bounded search from every neighbour that no earlier search
// reached, and tells whether any of them closed on a club.
bool sight_components(PermanentClubScratch& P) {
  const std::vector<Vertex*>& neighbours = P.neighbours;
  std::vector<Sighting>& sightings = P.sightings;
  std::vector<Vertex*>& seen = P.seen;
  std::vector<Vertex*>& component = P.component;
  const std::size_t none = neighbours.size();
  sightings.assign(neighbours.size(), Sighting{none, false, false});
  for (std::size_t i = 0; i < neighbours.size(); ++i) neighbours[i]->component = i + 1;
  seen.clear();
  bool any_club = false;
  for (std::size_t i = 0; i < neighbours.size(); ++i) {
    if (sightings[i].root != none) continue;
    sightings[i].root = i;
    std::size_t first = seen.size();
    if (!closes_within_2(neighbours[i], i, P)) continue;
    // The whole component, within distance 2 of the root.
    sightings[i].closed = true;
    component.assign(seen.begin() + static_cast<std::ptrdiff_t>(first), seen.end());
    forget_from(seen, first);
    sightings[i].club = is_2club(component, P.club_test);
    any_club = any_club || sightings[i].club;
  }
  forget_from(seen, 0);
  for (Vertex* u : neighbours) u->component = 0;
  return any_club;
}

// Disjoint sets over the roots of open searches, by root index.
std::size_t find_set(std::vector<std::size_t>& parent, std::size_t x) {
  while (parent[x] != x) x = parent[x] = parent[parent[x]];
  return x;
}

// Joins the roots of open searches (components too large to close within
// distance 2) that lie in one component. One search per root grows in
// turn, a vertex at a time, each vertex owned by the root that reached it
// first (its index + 1 in `dist`); searches that meet are joined. The walk
// ends when at most one set of joined searches can still grow: every other
// set has then exhausted its component, so nothing is left to join. The
// work is about the number of roots times the size of all but the largest
// of these components, not the size of the largest.
void join_open_roots(PermanentClubScratch& P) {
  const std::vector<Vertex*>& neighbours = P.neighbours;
  std::vector<Sighting>& sightings = P.sightings;
  std::vector<std::size_t>& parent = P.parent;
  std::vector<std::size_t>& roots = P.roots;
  std::vector<std::vector<Vertex*>>& queue = P.queue;
  std::vector<std::size_t>& head = P.head;
  std::vector<Vertex*>& owned = P.owned;
  roots.clear();
  for (std::size_t i = 0; i < neighbours.size(); ++i)
    if (root_of(sightings, i) == i && !sightings[i].closed) roots.push_back(i);
  parent.resize(neighbours.size());
  for (std::size_t i = 0; i < neighbours.size(); ++i) parent[i] = i;
  if (roots.size() < 2) return;

  if (queue.size() < roots.size()) queue.resize(roots.size());
  head.assign(roots.size(), 0);
  owned.clear();
  for (std::size_t p = 0; p < roots.size(); ++p) {
    Vertex* r = neighbours[roots[p]];
    r->dist = static_cast<std::int32_t>(p + 1);
    queue[p].assign(1, r);
    owned.push_back(r);
  }
  while (true) {
    for (std::size_t p = 0; p < roots.size(); ++p) {
      if (head[p] == queue[p].size()) continue;
      Vertex* x = queue[p][head[p]++];
      for (auto& [y, e] : x->edges) {
        if (y->dist == 0) {
          y->dist = static_cast<std::int32_t>(p + 1);
          queue[p].push_back(y);
          owned.push_back(y);
        } else {
          std::size_t a = find_set(parent, roots[p]);
          std::size_t b = find_set(parent, roots[y->dist - 1]);
          if (a != b) parent[std::max(a, b)] = std::min(a, b);
        }
      }
    }
    std::size_t growing = neighbours.size();  // the one set that may still grow
    bool more = false;
    for (std::size_t p = 0; p < roots.size() && !more; ++p) {
      if (head[p] == queue[p].size()) continue;
      std::size_t set = find_set(parent, roots[p]);
      if (growing == neighbours.size())
        growing = set;
      else if (set != growing)
        more = true;
    }
    if (!more) break;
  }
  P.search_work += owned.size();
  for (Vertex* x : owned) x->dist = 0;
}

// The same sets as join_open_roots, read off a cut vertex map made on the
// graph of this call: each neighbour points at the first neighbour with
// its component key.
void join_by_keys(PermanentClubScratch& P, Vertex* v) {
  const std::vector<Vertex*>& neighbours = P.neighbours;
  std::vector<std::size_t>& parent = P.parent;
  std::vector<Vertex*>& keys = P.keys;
  component_keys(P.map, v, neighbours, keys);
  parent.resize(neighbours.size());
  for (std::size_t i = 0; i < neighbours.size(); ++i) {
    Vertex* key = keys[i];
    if (key->dist == 0) key->dist = static_cast<std::int32_t>(i + 1);
    parent[i] = static_cast<std::size_t>(key->dist - 1);
  }
  for (Vertex* key : keys) key->dist = 0;
}

// Components of the graph without v that hold a neighbour of v, labelled
// 1, 2, ... in order of their first neighbour. Every neighbour carries its
// component's label; so does every member of a club, collected by dfs.
// The labelled vertices are appended to P.labelled. With the map made on
// the graph of this call (`map_is_current`), the open searches are joined
// from it.
std::vector<Component>& components_around(Vertex* v, PermanentClubScratch& P, bool map_is_current) {
  const std::vector<Vertex*>& neighbours = P.neighbours;
  std::vector<Sighting>& sightings = P.sightings;
  std::vector<Vertex*>& labelled = P.labelled;
  std::vector<Component>& components = P.components;
  std::vector<std::size_t>& parent = P.parent;
  std::vector<std::size_t>& label_of = P.label_of;
  if (map_is_current)
    join_by_keys(P, v);
  else
    join_open_roots(P);
  label_of.assign(neighbours.size(), 0);
  std::size_t count = 0;
  for (std::size_t i = 0; i < neighbours.size(); ++i) {
    Vertex* u = neighbours[i];
    std::size_t root = root_of(sightings, i);
    std::size_t set = sightings[root].closed ? root : find_set(parent, root);
    if (label_of[set] != 0) {
      if (u->component == 0) {
        u->component = label_of[set];
        labelled.push_back(u);
      }
      continue;
    }
    label_of[set] = ++count;
    if (components.size() < count) components.resize(count);
    Component& entry = components[count - 1];
    entry.first.clear();
    entry.second = sightings[root].club;
    if (entry.second) {
      dfs(u, count, entry.first, P.stack);
      labelled.insert(labelled.end(), entry.first.begin(), entry.first.end());
    } else {
      u->component = count;
      labelled.push_back(u);
    }
  }
  components.resize(count);
  return components;
}

bool has_club(const std::vector<Component>& components) {
  for (auto& entry : components)
    if (entry.second) return true;
  return false;
}

// True when the neighbours of v in every non-club component are safe.
bool all_safe(const std::vector<Component>& components, PermanentClubScratch& P, long long k) {
  const std::vector<Vertex*>& neighbours = P.neighbours;
  std::vector<Vertex*>& M = P.members;
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (components[i].second) continue;
    M.clear();
    for (Vertex* u : neighbours)
      if (u->component == i + 1) M.push_back(u);
    if (!safety_guarantee(M, k, P.safety)) return false;
  }
  return true;
}

// Search from v inside the club labelled `label`; leaves in `current` the
// farthest level and returns one more than its distance from v. Every
// reached vertex's tmp is the vertex through which it was first reached.
int farthest_level(Vertex* v, std::uint64_t label, std::vector<Vertex*>& touched,
                   std::vector<Vertex*>& current, std::vector<Vertex*>& next) {
  next.clear();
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
bool settle_club(Graph& G, PermanentClubScratch& P, Vertex* v, std::uint64_t label,
                 const std::vector<Vertex*>& members) {
  for (Vertex* x : members) mark_permanent(G, x);
  std::vector<Vertex*>& touched = P.touched;
  std::vector<Vertex*>& current = P.current;
  touched.clear();
  current.clear();
  int dist = farthest_level(v, label, touched, current, P.next);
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

namespace {

// True when the cut vertex map, brought up to date if the searches since
// it was made have cost more than making it again, shows that removing v
// leaves one component around it that is no club.
bool surely_no_club(Graph& G, PermanentClubScratch& P, Vertex* v) {
  CutVertexMap& map = P.map;
  if (G.E.size() != map.live_edges && P.search_work > 4 * (G.V.size() + G.E.size())) {
    map_cut_vertices(G, map);
    P.search_work = 0;
  }
  return G.E.size() == map.live_edges && one_far_component_around(map, v);
}

// The rule for v inside a pass: labels are 0 on every vertex except those
// in P.labelled (written by the call before), and no vertex is marked.
// With `use_map`, P.map was made on the live graph earlier in the pass.
bool examine(Graph& G, PermanentClubScratch& P, long long& k, Vertex* v, bool use_map) {
  if (v->deg == 0 || v->weight != 1 || v->permanent) return false;
  for (Vertex* x : P.labelled) x->component = 0;
  P.labelled.clear();
  if (use_map && surely_no_club(G, P, v)) {
    // Nothing to look at: only what the removal and its undo do to the
    // list orders is left to do.
    delete_and_restore_vertex(G, v, P.removed);
    assert(v->deg != 0);
    return false;
  }
  const bool map_is_current = use_map && G.E.size() == P.map.live_edges;
  graph_snapshot snapshot = create_snapshot(G);
  std::vector<Vertex*>& neighbours = P.neighbours;
  neighbours.clear();
  for (auto& entry : v->edges) neighbours.push_back(entry.first);
  delete_vertex(G, v);

  // Only a club makes the rule act, and a club lies within distance 2 of
  // each of its vertices: bounded searches settle most vertices without
  // walking the components around them.
  if (!sight_components(P)) {
    restore_snapshot(G, snapshot);
    assert(v->deg != 0);
    return false;
  }
  std::vector<Component>& components = components_around(v, P, map_is_current);
  if (!has_club(components) || !all_safe(components, P, k)) {
    restore_snapshot(G, snapshot);
    assert(v->deg != 0);
    return false;
  }

  restore_snapshot(G, snapshot);
  assert(v->deg != 0);
  bool reaches_distance_3 = false;
  for (std::size_t i = 0; i < components.size(); ++i)
    if (components[i].second && settle_club(G, P, v, i + 1, components[i].first))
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

// Clears the labels of G.V, checking that no vertex is marked.
void clear_labels(Graph& G) {
  for (Vertex* a : G.V) {
    assert(!a->marked);
    a->component = 0;
  }
}

}  // namespace

bool tc_permanent_club_single(Graph& G, Workspace& ws, long long& k, Vertex* v) {
  if (v->deg == 0 || v->weight != 1 || v->permanent) return false;
  PermanentClubScratch& P = ws.permanent_club;
  clear_labels(G);
  P.labelled.clear();
  bool result = examine(G, P, k, v, false);
  P.labelled.clear();
  return result;
}

bool tc_permanent_club(Graph& G, Workspace& ws, long long& k) {
  PermanentClubScratch& P = ws.permanent_club;
  std::vector<Vertex*>& order = P.order;
  std::vector<Vertex*>& labelled = P.labelled;
  order.assign(G.V.begin(), G.V.end());
  // Within the pass only this rule writes labels, and each call clears the
  // ones the call before it left, so one clearing here serves every call.
  clear_labels(G);
  labelled.clear();
  // Most vertices are no cut vertex and sit in a component with a pair at
  // distance 3: one map per pass rules them out without a search.
  map_cut_vertices(G, P.map);
  P.search_work = 0;
  bool result = false;
  for (Vertex* v : order) {
    if (v->deg == 0) continue;
    if (examine(G, P, k, v, true)) result = true;
  }
  labelled.clear();
  return result;
}
