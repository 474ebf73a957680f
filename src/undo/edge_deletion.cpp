#include "undo/edge_deletion.hpp"

#include <cassert>
#include <vector>

#include "undo/modification.hpp"

void GraphModification::translate(Graph&, std::list<Vertex*>&) {}

void GM_Edge_Deletion::undo(Graph& G) {
  for (auto it = deleted_edges.rbegin(); it != deleted_edges.rend(); ++it) uncover_edge(G, *it);
}

// ---------------------------------------------------------------------------

// Removes the entry at `slot` of v's live list by moving the last entry into
// it, and points the moved edge's position on v's side at the slot.
static void unlink_entry(Vertex* v, std::uint64_t slot) {
  v->edges[slot] = v->edges.back();
  Edge* f = v->edges[slot].second;
  if (f->end[0] == v)
    f->pos[0] = slot;
  else
    f->pos[1] = slot;
  v->edges.pop_back();
}

// Takes e out of G.E by moving the last edge into its slot.
static void unlist_edge(Graph& G, Edge* e) {
  assert(G.E[e->iterE] == e);
  Edge* last = G.E.back();
  G.E[e->iterE] = last;
  last->iterE = e->iterE;
  e->iterE = NOT_LISTED;
  G.E.pop_back();
}

void delete_edge(Graph& G, Edge* e) {
  Vertex* a = e->end[0];
  Vertex* b = e->end[1];
  assert(a->edges[e->pos[0]].first == b);
  assert(b->edges[e->pos[1]].first == a);
  unlink_entry(a, e->pos[0]);
  unlink_entry(b, e->pos[1]);
  a->covered.emplace_back(b, e);
  b->covered.emplace_back(a, e);
  e->pos[0] = a->covered.size() - 1;
  e->pos[1] = b->covered.size() - 1;
  register_edge_deletion(G, e);
  G.VDS.E.push_back(e);
  unlist_edge(G, e);
  e->covered = true;
  vert_change_deg(G, a, a->edges.size());
  vert_change_deg(G, b, b->edges.size());
}

void register_edge_deletion(Graph& G, Edge* e) {
  if (!G.changes.empty() && G.changes.back() != nullptr) {
    if (auto* group = dynamic_cast<GM_Edge_Deletion*>(G.changes.back())) {
      group->deleted_edges.push_back(e);
      return;
    }
  }
  auto* group = new GM_Edge_Deletion();
  group->deleted_edges.push_back(e);
  G.changes.push_back(group);
}

void uncover_edge(Graph& G, Edge* e) {
  assert(e->covered == true);
  e->covered = false;
  for (int j = 0; j < 2; ++j) {
    Vertex* v = e->end[j];
    std::uint64_t idx = e->pos[j];
    assert(idx == v->covered.size() - 1);
    v->edges.push_back(v->covered[idx]);
    v->covered.pop_back();
    e->pos[j] = v->edges.size() - 1;
  }
  Vertex* a = e->end[0];
  Vertex* b = e->end[1];
  assert(a->edges[e->pos[0]].first == b);
  assert(b->edges[e->pos[1]].first == a);
  assert(a->deg + 1 == a->edges.size());
  assert(b->deg + 1 == b->edges.size());
  vert_change_deg(G, a, a->deg + 1);
  vert_change_deg(G, b, b->deg + 1);
  G.E.push_back(e);
  e->iterE = G.E.size() - 1;
}

void delete_and_restore_vertex(Graph& G, Vertex* v, std::vector<Edge*>& removed) {
  removed.clear();
  // As delete_vertex: from the back of v's list, each edge leaves both
  // lists and G.E, and the degrees follow (a before b).
  while (!v->edges.empty()) {
    Edge* e = v->edges.back().second;
    Vertex* a = e->end[0];
    Vertex* b = e->end[1];
    unlink_entry(a, e->pos[0]);
    unlink_entry(b, e->pos[1]);
    unlist_edge(G, e);
    removed.push_back(e);
    vert_change_deg(G, a, a->edges.size());
    vert_change_deg(G, b, b->edges.size());
  }
  // As the restore: the last edge deleted comes back first, appended to
  // end[0]'s list, then end[1]'s, then the degrees, then G.E.
  for (auto it = removed.rbegin(); it != removed.rend(); ++it) {
    Edge* e = *it;
    Vertex* a = e->end[0];
    Vertex* b = e->end[1];
    a->edges.emplace_back(b, e);
    e->pos[0] = a->edges.size() - 1;
    b->edges.emplace_back(a, e);
    e->pos[1] = b->edges.size() - 1;
    vert_change_deg(G, a, a->deg + 1);
    vert_change_deg(G, b, b->deg + 1);
    G.E.push_back(e);
    e->iterE = G.E.size() - 1;
  }
}

void delete_vertex(Graph& G, Vertex* v) {
  while (!v->edges.empty()) delete_edge(G, v->edges.back().second);
}
