// Cut vertex map of the permanent club rule: which vertices split their
// component, which are known to leave one component with a pair at
// distance 3, and which neighbours of a vertex share a component once it
// is removed; checked on small shapes and against direct searches on
// random graphs.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "rules/cut_vertices.hpp"
#include "support/test_graph.hpp"

namespace {

using Names = std::set<std::string>;

Names cut_vertices(TestGraph& T, const CutVertexMap& map) {
  Names cut;
  for (Vertex* v : T.G.V)
    if (map.entries[v->id].cut) cut.insert(v->name);
  return cut;
}

Names one_far_component(TestGraph& T, const CutVertexMap& map) {
  Names far;
  for (Vertex* v : T.G.V)
    if (one_far_component_around(map, v)) far.insert(v->name);
  return far;
}

// Distances from s in the live graph without `skip`; -1 where unreached.
std::map<Vertex*, int> distances_without(Vertex* s, Vertex* skip) {
  std::map<Vertex*, int> dist{{s, 0}};
  std::vector<Vertex*> queue{s};
  for (std::size_t i = 0; i < queue.size(); ++i)
    for (auto& [y, e] : queue[i]->edges)
      if (y != skip && !dist.count(y)) {
        dist[y] = dist[queue[i]] + 1;
        queue.push_back(y);
      }
  return dist;
}

}  // namespace

TEST(CutVertexMap, ShapesTable) {
  struct Row {
    const char* name;
    const char* edges;
    Names cut;
    Names far;
  };
  const Row rows[] = {
      // G.V begins with a: the far pair is a and d.
      {"path", "a b\nb c\nc d\nd e\n", {"b", "c", "d"}, {"e"}},
      {"six_cycle", "a b\nb c\nc d\nd e\ne f\nf a\n", {}, {"b", "c", "e", "f"}},
      {"star", "c a\nc b\nc d\n", {"c"}, {}},
      // From a, e lies at distance 3; b is the one vertex that is neither
      // a cut vertex nor in the pair.
      {"triangle_with_tail", "a b\nb c\nc a\nc d\nd e\n", {"c", "d"}, {"b"}},
      {"two_components", "a b\nb c\nc d\nx y\n", {"b", "c"}, {}},
  };
  for (const Row& row : rows) {
    TestGraph T(row.edges);
    CutVertexMap map;
    map_cut_vertices(T.G, map);
    EXPECT_TRUE(map.usable) << row.name;
    EXPECT_EQ(cut_vertices(T, map), row.cut) << row.name;
    EXPECT_EQ(one_far_component(T, map), row.far) << row.name;
    expect_scratch_clean(T);
  }
}

TEST(CutVertexMap, AgreesWithTheComponentsLeftByEachVertex) {
  // Graphs from sparse to fairly dense, so that cut vertices are common.
  std::mt19937 rng(20261222);
  for (int round = 0; round < 200; ++round) {
    int n = 4 + static_cast<int>(rng() % 14);
    std::uniform_real_distribution<double> coin(0, 1);
    double p = 1.5 / n + coin(rng) * 0.3;
    std::string text;
    for (int a = 0; a < n; ++a)
      for (int b = a + 1; b < n; ++b)
        if (coin(rng) < p) text += std::to_string(a) + " " + std::to_string(b) + "\n";
    TestGraph T(text);
    CutVertexMap map;
    map_cut_vertices(T.G, map);
    for (Vertex* v : T.G.V) {
      std::vector<Vertex*> neighbours;
      for (auto& [u, e] : v->edges) neighbours.push_back(u);
      std::vector<Vertex*> keys;
      component_keys(map, v, neighbours, keys);
      // Group v's neighbours by the component of the graph without v.
      std::set<Vertex*> reached;
      int groups = 0;
      bool far = false;
      for (std::size_t i = 0; i < neighbours.size(); ++i) {
        Vertex* u = neighbours[i];
        if (reached.count(u)) continue;
        ++groups;
        auto dist = distances_without(u, v);
        for (std::size_t j = 0; j < neighbours.size(); ++j)
          EXPECT_EQ(keys[j] == keys[i], dist.count(neighbours[j]) == 1)
              << "round " << round << " " << v->name << " " << u->name << " " << neighbours[j]->name;
        for (auto& [x, d] : dist) reached.insert(x);
        for (auto& [x, d] : dist)
          for (auto& [y, dy] : distances_without(x, v))
            if (dy >= 3) far = true;
      }
      EXPECT_EQ(map.entries[v->id].cut, groups > 1) << "round " << round << " " << v->name;
      if (one_far_component_around(map, v)) {
        EXPECT_EQ(groups, 1) << "round " << round << " " << v->name;
        EXPECT_TRUE(far) << "round " << round << " " << v->name;
      }
    }
    expect_scratch_clean(T);
  }
}
