/*
 * Finds cut vertices by an iterative depth-first search and tells from its numbering what removing
 * one vertex does to a component. map_cut_vertices walks each component of G.V, then looks from
 * its first vertex for one at distance 3. component_keys and one_far_component_around read the
 * entries afterwards, so their answers hold for the graph the map was made on. An entry counts
 * only while its epoch equals the map's, which spares clearing between passes.
 */
#include "rules/cut_vertices.hpp"

#include <algorithm>
#include <cassert>

#include "graph/traversal.hpp"

namespace {

using Entry = CutVertexMap::Entry;

// The entry of v, claimed for this pass; null when another vertex with the
// same id claimed it first.
Entry* claim(CutVertexMap& map, Vertex* v) {
  if (map.entries.size() <= v->id) map.entries.resize(v->id + 1);
  Entry& entry = map.entries[v->id];
  if (entry.epoch == map.epoch && entry.vertex != v) return nullptr;
  entry.epoch = map.epoch;
  entry.vertex = v;
  return &entry;
}

bool seen(const CutVertexMap& map, const Vertex* v) {
  return v->id < map.entries.size() && map.entries[v->id].epoch == map.epoch &&
         map.entries[v->id].vertex == v;
}

using Frame = CutVertexMap::Frame;

// Depth-first search from r over its component; false on an id clash.
bool map_component(CutVertexMap& map, Vertex* r, std::uint32_t component, std::uint32_t& time) {
  std::vector<Frame>& stack = map.stack;
  stack.clear();
  Entry* root = claim(map, r);
  if (root == nullptr) return false;
  *root = Entry{map.epoch, r, ++time, time, 0, nullptr, component, false};
  stack.push_back({r, nullptr, 0});
  std::size_t root_children = 0;
  while (!stack.empty()) {
    Frame& top = stack.back();
    // claim can resize entries and leave ex dangling, so ex is not used after that call.
    Entry& ex = map.entries[top.x->id];
    if (top.next < top.x->edges.size()) {
      Vertex* y = top.x->edges[top.next++].first;
      if (y == top.parent) continue;
      if (seen(map, y)) {
        // A neighbour already finished below x has a larger disc than x and leaves low as it is.
        ex.low = std::min(ex.low, map.entries[y->id].disc);
        continue;
      }
      Vertex* x = top.x;  // the push may move the frame
      Entry* ey = claim(map, y);
      if (ey == nullptr) return false;
      *ey = Entry{map.epoch, y, ++time, time, 0, x, component, false};
      stack.push_back({y, x, 0});
      continue;
    }
    Vertex* parent = top.parent;
    // time rises only on discovery, so the subtree of x is exactly the range disc to finish.
    ex.finish = time;
    stack.pop_back();
    if (parent == nullptr) continue;
    Entry& ep = map.entries[parent->id];
    ep.low = std::min(ep.low, ex.low);
    // On a path a-b-c searched from a, disc is 1, 2, 3; c keeps low 3, at least b's 2, so b is
    // cut. An edge c-a lowers it to 1 and b is not. Every child of r would pass this test, so r is
    // judged by its number of children.
    if (parent == r)
      ++root_children;
    else if (ex.low >= ep.disc)
      ep.cut = true;
  }
  map.entries[r->id].cut = root_children >= 2;
  return true;
}

// A vertex at distance 3 from r, or null.
Vertex* far_from(Vertex* r, LevelLists& lists) {
  r->marked = true;
  lists.touched.assign(1, r);
  lists.current.assign(1, r);
  Vertex* far = nullptr;
  for (int level = 0; level < 3 && far == nullptr; ++level) {
    lists.next.clear();
    collect_unmarked_neighbours(lists.current, lists.next);
    lists.touched.insert(lists.touched.end(), lists.next.begin(), lists.next.end());
    if (level == 2 && !lists.next.empty()) far = lists.next.front();
    lists.current.swap(lists.next);
  }
  clear_touched(lists.touched);
  // Null tells only about distances from r; other pairs of the component may still lie 3 apart.
  return far;
}

}  // namespace

void map_cut_vertices(Graph& G, CutVertexMap& map) {
  ++map.epoch;
  map.live_edges = G.E.size();
  map.far_pairs.clear();
  map.usable = true;
  std::uint32_t time = 0;
  for (Vertex* r : G.V) {
    if (seen(map, r)) continue;
    auto component = static_cast<std::uint32_t>(map.far_pairs.size());
    if (!map_component(map, r, component, time)) {
      map.usable = false;
      return;
    }
    Vertex* far = far_from(r, map.lists);
    // One entry per component, nulls included, keeps the component number a valid index.
    map.far_pairs.emplace_back(far == nullptr ? nullptr : r, far);
  }
}

void component_keys(CutVertexMap& map, Vertex* v, const std::vector<Vertex*>& neighbours,
                    std::vector<Vertex*>& keys) {
  std::vector<Vertex*>& children = map.children;
  const Entry& ev = map.entries[v->id];
  children.clear();
  for (Vertex* u : neighbours)
    if (map.entries[u->id].parent == v) children.push_back(u);
  std::sort(children.begin(), children.end(), [&map](Vertex* a, Vertex* b) {
    return map.entries[a->id].disc < map.entries[b->id].disc;
  });
  keys.clear();
  for (Vertex* u : neighbours) {
    const Entry& eu = map.entries[u->id];
    if (eu.disc < ev.disc) {  // an ancestor: the component through v's parent
      keys.push_back(v);
      continue;
    }
    // u lies in the subtree of the last child discovered before it.
    auto after = std::upper_bound(children.begin(), children.end(), eu.disc,
                                  [&map](std::uint32_t disc, Vertex* c) {
                                    return disc < map.entries[c->id].disc;
                                  });
    assert(after != children.begin());
    // With children at disc 5 and 9, a neighbour at disc 7 belongs to the child at 5.
    Vertex* child = *(after - 1);
    assert(eu.disc <= map.entries[child->id].finish);
    // A low below v's disc means an edge from the subtree climbs past v and joins it to the
    // parent's side.
    keys.push_back(map.entries[child->id].low >= ev.disc ? child : v);
  }
}

bool one_far_component_around(const CutVertexMap& map, const Vertex* v) {
  if (!map.usable || !seen(map, v)) return false;
  const Entry& entry = map.entries[v->id];
  if (entry.cut) return false;
  auto [x, y] = map.far_pairs[entry.component];
  // Removing v can only lengthen paths, so the pair stays at least 3 apart unless v is one of the
  // two.
  return x != nullptr && x != v && y != v;
}
