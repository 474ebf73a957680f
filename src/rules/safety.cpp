#include "rules/safety.hpp"

#include <cassert>

#include "graph/traversal.hpp"

static bool flagged(const IdFlags& F, const Vertex* x) { return x->id < F.of.size() && F.of[x->id] != 0; }

static void raise_flag(IdFlags& F, const Vertex* x) {
  if (x->id >= F.of.size()) F.of.resize(x->id + 1, 0);
  F.of[x->id] = 1;
}

static void lower_flag(IdFlags& F, const Vertex* x) {
  assert(flagged(F, x));
  F.of[x->id] = 0;
}

// Fills X with the vertices x of M that are candidate partners of w; w's
// neighbours are marked.
static void candidate_partners(Vertex* w, const std::vector<Vertex*>& M, long long k,
                               std::vector<Vertex*>& X) {
  X.clear();
  for (Vertex* x : M) {
    if (x == w || x->marked) continue;
    long long common = 0;
    bool rejected = false;
    for (auto& [y, e] : x->edges) {
      if (!y->marked) continue;
      common += y->weight;
      if (y->permanent) {
        rejected = true;
        break;
      }
    }
    if (!rejected && common < k) X.push_back(x);
  }
}

bool safety_guarantee(const std::vector<Vertex*>& M, long long k, SafetyScratch& S) {
  for (Vertex* w : M) {
    for (auto& [b, e] : w->edges) {
      assert(!b->marked);
      b->marked = true;
    }
    std::vector<Vertex*>& X = S.partners;
    candidate_partners(w, M, k, X);
    for (auto& [b, e] : w->edges) b->marked = false;
    if (induced_p4_exists(w, X, S)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------

// The neighbours of the vertices of S.first that are not adjacent to w (not
// marked), each once: the candidates for z.
static const std::vector<Vertex*>& middle_candidates(SafetyScratch& S) {
  std::vector<Vertex*>& from = S.first;
  std::vector<Vertex*>& second = S.second;
  std::vector<Vertex*>& third = S.third;
  second.clear();
  for (Vertex* x : from)
    for (auto& [y, e] : x->edges)
      if (!flagged(S.collected, y)) {
        raise_flag(S.collected, y);
        second.push_back(y);
      }
  for (Vertex* x : second) lower_flag(S.collected, x);
  third.clear();
  for (Vertex* y : second)
    if (!y->marked) third.push_back(y);
  return third;
}

// True when some neighbour u of z adjacent to w misses a candidate partner
// adjacent to z, i.e. w-u-z-x is induced for that partner x.
static bool induced_through(Vertex* z, SafetyScratch& S) {
  std::size_t partners_of_z = 0;
  for (auto& [y, e] : z->edges)
    if (flagged(S.partner, y)) {
      ++partners_of_z;
      raise_flag(S.next_to_z, y);
    }
  bool result = false;
  for (auto& [u, e] : z->edges) {
    if (!u->marked) continue;
    std::size_t partners_of_u = 0;
    for (auto& [y, f] : u->edges)
      if (flagged(S.partner, y) && flagged(S.next_to_z, y)) ++partners_of_u;
    if (partners_of_z > partners_of_u) {
      result = true;
      break;
    }
  }
  for (auto& [y, e] : z->edges)
    if (flagged(S.partner, y)) lower_flag(S.next_to_z, y);
  return result;
}

bool induced_p4_exists(Vertex* w, const std::vector<Vertex*>& X, SafetyScratch& S) {
  for (Vertex* t : X) {
    assert(!flagged(S.partner, t));
    raise_flag(S.partner, t);
  }
  for (auto& [a, e] : w->edges) {
    assert(!a->marked);
    a->marked = true;
  }
  std::vector<Vertex*>& first = S.first;
  first.clear();
  for (Vertex* t : X)
    if (!t->marked) first.push_back(t);

  bool result = false;
  for (Vertex* z : middle_candidates(S))
    if (induced_through(z, S)) {
      result = true;
      break;
    }

  for (auto& [a, e] : w->edges) {
    assert(a->marked);
    a->marked = false;
  }
  for (Vertex* t : X) lower_flag(S.partner, t);
  return result;
}
