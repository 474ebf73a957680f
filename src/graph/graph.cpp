/*
 * Links edges into lists whose elements know their own index, and keeps the degrees in step. The
 * Edge constructor fills both ends' lists and `G.E` first, then has vert_change_deg enter an end
 * that had no edges into `G.V`.
 */
#include "graph/graph.hpp"

#include <cassert>
#include <cstring>
#include <iostream>

#include "undo/constraints.hpp"
#include "undo/modification.hpp"

Vertex::Vertex(std::uint64_t id, std::string name) : id(id), name(std::move(name)) {}

std::size_t NameHash::operator()(std::string_view name) const {
  // Eight bytes at a time, each word mixed in by a multiply; the last,
  // partial word is padded with zeros and the length is mixed in too.
  constexpr std::uint64_t MIX = 0x9E3779B97F4A7C15ULL;
  std::uint64_t h = name.size() * MIX;
  std::size_t at = 0;
  for (; at + 8 <= name.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, name.data() + at, 8);
    h = (h ^ word) * MIX;
    h ^= h >> 29;
  }
  // An 11-byte name gives one full word above and its last 3 bytes here.
  if (at < name.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, name.data() + at, name.size() - at);
    h = (h ^ word) * MIX;
    h ^= h >> 29;
  }
  // A multiply carries bits upward only, so the shift after it brings the high bits down to the
  // low ones.
  h *= 0xBF58476D1CE4E5B9ULL;
  return static_cast<std::size_t>(h ^ (h >> 32));
}

bool Vertex::contains_edge(Vertex* u) {
  for (auto& entry : edges)
    if (entry.first == u) return true;
  return false;
}

Edge::Edge(Graph& G, std::uint64_t id, Vertex* a, Vertex* b) : id(id), end{a, b} {
  a->edges.emplace_back(b, this);
  b->edges.emplace_back(a, this);
  // Each entry was just appended, so it is the last of its list. The ends must differ: with a
  // equal to b, both positions would name the second entry.
  pos[0] = a->edges.size() - 1;
  pos[1] = b->edges.size() - 1;
  G.E.push_back(this);
  iterE = G.E.size() - 1;
  vert_change_deg(G, a, a->deg + 1);
  vert_change_deg(G, b, b->deg + 1);
}

void Edge::flip() {
  std::swap(end[0], end[1]);
  std::swap(pos[0], pos[1]);
}

Graph::~Graph() {
  for (GraphModification* change : changes) delete change;
  for (Constraint* constraint : constraints) delete constraint;
}

bool Graph::contains_edge(Vertex* a, Vertex* b) {
  if (b->deg < a->deg) return b->contains_edge(a);
  return a->contains_edge(b);
}

void Graph::print() {
  std::cout << "# Printing Graph" << std::endl;
  for (Vertex* v : V)
    for (auto& [w, e] : v->edges)
      if (w->id >= v->id) std::cout << "# " << v->name << " " << w->name << std::endl;
  std::cout << "# Printing done" << std::endl;
}

void vert_change_deg(Graph& G, Vertex* v, std::size_t d) {
  if (d == v->deg) return;
  // The old degree decides whether v is listed yet, so `deg` is written last.
  if (v->deg == 0) {
    G.V.push_back(v);
    v->iterV = G.V.size() - 1;
  }
  if (d == 0) {
    std::uint64_t idx = v->iterV;
    assert(G.V[idx] == v);
    // With V = [p, v, q], q moves to index 1 and V becomes [p, q]. When v is itself the last
    // element, `last` is v, so NOT_LISTED has to be stored after `last->iterV`.
    Vertex* last = G.V.back();
    G.V[idx] = last;
    last->iterV = idx;
    G.V.pop_back();
    v->iterV = NOT_LISTED;
  }
  v->deg = d;
}
