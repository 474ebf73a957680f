/*
 * Builds graphs from text, inspects them and merges twins in them. The checks use EXPECT macros,
 * which record a failure and carry on, so one call can report several broken fields. They walk the
 * store as well as the graph's own lists, because vertices that have left G.V must still be in
 * order.
 */
#include "support/test_graph.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "rules/twin.hpp"
#include "undo/constraints.hpp"
#include "undo/edge_deletion.hpp"

TestGraph::TestGraph(const std::string& text) {
  std::istringstream in(text);
  bool ok = read_edge_list(in, G, store);
  EXPECT_TRUE(ok) << "fixture text does not parse";
}

Vertex* TestGraph::v(const std::string& name) {
  auto found = G.name_map.find(name);
  EXPECT_NE(found, G.name_map.end()) << "no vertex " << name;
  // EXPECT_NE does not stop the function, so a missing name must not reach found->second.
  return found == G.name_map.end() ? nullptr : found->second;
}

std::vector<std::string> TestGraph::names(const std::vector<Vertex*>& list) {
  std::vector<std::string> out;
  for (Vertex* x : list) out.push_back(x ? x->name : "<null>");
  return out;
}

void expect_scratch_clean(TestGraph& T) {
  for (Vertex& x : T.store.vertices) {
    EXPECT_FALSE(x.marked) << x.name;
    EXPECT_EQ(x.tmp, nullptr) << x.name;
    EXPECT_EQ(x.dist, 0) << x.name;
  }
}

void expect_consistent(TestGraph& T) {
  Graph& G = T.G;
  for (std::size_t i = 0; i < G.V.size(); ++i) {
    // As a vertex holds a single iterV, this also rules out duplicates in G.V; together with the
    // count of positive degrees below, the list is proven complete.
    EXPECT_EQ(G.V[i]->iterV, i);
    EXPECT_GT(G.V[i]->deg, 0u);
  }
  std::size_t positive = 0;
  for (Vertex& x : T.store.vertices) {
    EXPECT_EQ(x.deg, x.edges.size()) << x.name;
    if (x.deg > 0) ++positive;
    for (std::size_t i = 0; i < x.edges.size(); ++i) {
      Edge* e = x.edges[i].second;
      EXPECT_FALSE(e->covered);
      // An edge keeps one position per end: side selects this vertex's entry, and 1 - side the
      // neighbour. For end = {a, b} seen from b, side is 1 and the neighbour is end[0].
      int side = e->end[0] == &x ? 0 : 1;
      EXPECT_EQ(e->end[side], &x);
      EXPECT_EQ(e->pos[side], i);
      EXPECT_EQ(x.edges[i].first, e->end[1 - side]);
    }
    for (std::size_t i = 0; i < x.covered.size(); ++i) {
      Edge* e = x.covered[i].second;
      EXPECT_TRUE(e->covered);
      int side = e->end[0] == &x ? 0 : 1;
      EXPECT_EQ(e->pos[side], i);
    }
  }
  EXPECT_EQ(G.V.size(), positive);
  for (std::size_t i = 0; i < G.E.size(); ++i) {
    EXPECT_EQ(G.E[i]->iterE, i);
    EXPECT_FALSE(G.E[i]->covered);
  }
}

std::string live_edges(TestGraph& T) {
  std::vector<std::string> pairs;
  for (Edge* e : T.G.E) {
    std::string a = e->end[0]->name, b = e->end[1]->name;
    // An edge stored as c, b is written "b-c", so the text does not depend on the order of ends or
    // edges.
    if (b < a) std::swap(a, b);
    pairs.push_back(a + "-" + b);
  }
  std::sort(pairs.begin(), pairs.end());
  std::string out;
  for (auto& p : pairs) out += (out.empty() ? "" : " ") + p;
  return out;
}

std::vector<std::string> split_names(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  std::string name;
  while (in >> name) out.push_back(name);
  return out;
}

void merge_twin(Graph& G, Vertex* kept, Vertex* merged) {
  // Created before the deletion but pushed after it, so the merge follows the edge deletions in
  // G.changes, which receives the raw pointer.
  auto* record = new GM_Twin_Merge(kept, merged);
  merged->merged_into = kept;
  delete_vertex(G, merged);
  kept->weight += merged->weight;
  G.changes.push_back(record);
  if (merged->permanent) mark_permanent(G, kept);
}
