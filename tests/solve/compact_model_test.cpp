// The compact model: its clauses with the auxiliary variables projected
// away allow exactly the valid deletion sets, and its counts are those of
// the clauses built, in both forms.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine_fixtures.hpp"
#include "solve/model/compact_model.hpp"

namespace {

using namespace engine_fixtures;

// Whether some values of the auxiliary variables (those past n) satisfy
// every clause under the vertex values of `deleted`. With the vertices
// fixed, each clause must have at most one auxiliary literal that is
// positive (Horn), so the least assignment that the clauses force is the
// test: it satisfies them all exactly when any assignment does.
bool extends_to_model(const std::vector<std::vector<int>>& clauses, VertexId n, int aux,
                      const std::vector<char>& deleted) {
  std::vector<char> value(static_cast<std::size_t>(aux) + 1, 0);
  auto vertex_true = [&](int l) {
    const bool x = deleted.at(static_cast<std::size_t>(std::abs(l) - 1));
    return l > 0 ? x : !x;
  };
  auto is_aux = [&](int l) { return std::abs(l) > static_cast<int>(n); };
  auto aux_of = [&](int l) { return static_cast<std::size_t>(std::abs(l) - static_cast<int>(n)); };
  // Forced true: the positive literal of a clause whose other literals are all false.
  for (bool changed = true; changed;) {
    changed = false;
    for (const std::vector<int>& clause : clauses) {
      int positive = 0, positives = 0;
      bool satisfied = false;
      for (int l : clause) {
        if (!is_aux(l)) {
          satisfied = satisfied || vertex_true(l);
        } else if (l > 0) {
          positive = l;
          ++positives;
          satisfied = satisfied || value[aux_of(l)];
        } else {
          satisfied = satisfied || !value[aux_of(l)];
        }
      }
      EXPECT_LE(positives, 1) << "a clause is not Horn over the auxiliaries";
      if (!satisfied && positive != 0) {
        value[aux_of(positive)] = 1;
        changed = true;
      }
    }
  }
  for (const std::vector<int>& clause : clauses) {
    bool satisfied = false;
    for (int l : clause) satisfied = satisfied || (is_aux(l) ? (l > 0) == (value[aux_of(l)] != 0) : vertex_true(l));
    if (!satisfied) return false;
  }
  return true;
}

// A seeded random graph with a hub: vertex 0 joined to about two thirds of
// the others, the rest of the edges random at the given density.
SmallGraph graph_with_hub(std::uint32_t seed, int n, int density_percent) {
  std::mt19937 rng(seed);
  SmallGraph s;
  s.n = n;
  for (int u = 0; u < n; ++u)
    for (int v = u + 1; v < n; ++v)
      if (static_cast<int>(rng() % 100) < (u == 0 ? 66 : density_percent)) s.edges.emplace_back(u, v);
  return s;
}

void expect_exact(const CompactGraph& g, const std::string& label) {
  ClauseStore store;
  ASSERT_TRUE(add_compact_model(g, store)) << label;
  EXPECT_TRUE(store.complete);
  const int aux = store.aux_vars.load();
  for (const std::vector<int>& clause : store.clauses)
    for (int l : clause) ASSERT_TRUE(l != 0 && std::abs(l) <= static_cast<int>(g.size()) + aux) << label;
  for (std::uint32_t mask = 0; mask < (1u << g.size()); ++mask) {
    const std::vector<char> deleted = from_mask(mask, g.size());
    EXPECT_EQ(extends_to_model(store.clauses, g.size(), aux, deleted), valid_deletion(g, deleted))
        << label << "\ndeleted " << letters_of(deleted);
  }
}

TEST(CompactModel, ModelsProjectToExactlyTheValidDeletionSets) {
  // The cycles of five and six, the cycle of five with a pendant, a 3-cube
  // (many common neighbours) and a star with a path hanging off one leaf.
  const char* fixtures[] = {"ab bc cd de ea", "ab bc cd de ef fa", "ab bc cd de ea af",
                            "ab bc cd da ef fg gh he ae bf cg dh", "ab ac ad ae af fg gh"};
  for (const char* edges : fixtures) expect_exact(letters(edges), edges);
  for (int i = 0; i < 60; ++i) {
    const SmallGraph s = varied_graph(i, 4, 11);
    expect_exact(compact(s), "graph " + std::to_string(i) + ":\n" + s.edge_list());
  }
  for (std::uint32_t seed = 0; seed < 40; ++seed) {
    const SmallGraph s = graph_with_hub(seed, 8 + static_cast<int>(seed % 5), 15 + static_cast<int>(seed % 4) * 10);
    expect_exact(compact(s), "hub graph " + std::to_string(seed) + ":\n" + s.edge_list());
  }
}

// Shapes where the forms differ most: stars and cliques share middles,
// grids and sparse random graphs hardly do.
CompactGraph grid(VertexId w, VertexId h) {
  std::vector<std::pair<VertexId, VertexId>> edges;
  for (VertexId y = 0; y < h; ++y)
    for (VertexId x = 0; x < w; ++x) {
      if (x + 1 < w) edges.emplace_back(y * w + x, y * w + x + 1);
      if (y + 1 < h) edges.emplace_back(y * w + x, (y + 1) * w + x);
    }
  return make_compact_graph(w * h, edges);
}

CompactGraph clique_with_tails(VertexId k, VertexId tails, VertexId length) {
  std::vector<std::pair<VertexId, VertexId>> edges;
  for (VertexId u = 0; u < k; ++u)
    for (VertexId v = u + 1; v < k; ++v) edges.emplace_back(u, v);
  VertexId next = k;
  for (VertexId t = 0; t < tails; ++t)
    for (VertexId step = 0, from = t % k; step < length; ++step, from = next++) edges.emplace_back(from, next);
  return make_compact_graph(next, edges);
}

CompactGraph star_of_stars(VertexId arms, VertexId leaves) {
  std::vector<std::pair<VertexId, VertexId>> edges;
  VertexId next = arms + 1;
  for (VertexId a = 1; a <= arms; ++a) {
    edges.emplace_back(0, a);
    for (VertexId l = 0; l < leaves; ++l) edges.emplace_back(a, next++);
  }
  return make_compact_graph(next, edges);
}

FormCount count_of(const ClauseStore& store) {
  FormCount count;
  for (const std::vector<int>& clause : store.clauses) {
    ++count.clauses;
    count.literals += clause.size();
  }
  return count;
}

TEST(CountModels, CountsAreThoseOfTheClausesBuilt) {
  struct Row {
    std::string name;
    CompactGraph g;
  };
  std::vector<Row> rows;
  rows.push_back({"star", letters("ab ac ad ae af ag")});
  rows.push_back({"star of stars", star_of_stars(5, 4)});
  rows.push_back({"clique with tails", clique_with_tails(6, 4, 3)});
  rows.push_back({"grid", grid(6, 5)});
  rows.push_back({"cycle of five", letters("ab bc cd de ea")});
  for (std::uint32_t seed = 0; seed < 4; ++seed)
    rows.push_back({"random " + std::to_string(seed), random_sparse(seed, 60, 90 + 40 * seed)});
  rows.push_back({"dense random", random_sparse(1, 40, 300)});
  rows.push_back({"hub graph", compact(graph_with_hub(3, 30, 8))});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<ModelCounts> counts = count_models(row.g);
    ASSERT_TRUE(counts.has_value());
    EXPECT_TRUE(counts->whole);
    ClauseStore paths, model;
    ASSERT_TRUE(add_all_clauses(row.g, 10'000'000, paths));
    ASSERT_TRUE(add_compact_model(row.g, model));
    const FormCount built_paths = count_of(paths), built_model = count_of(model);
    EXPECT_EQ(counts->paths.clauses, built_paths.clauses);
    EXPECT_EQ(counts->paths.literals, built_paths.literals);
    EXPECT_EQ(compact_total(*counts).clauses, built_model.clauses);
    EXPECT_EQ(compact_total(*counts).literals, built_model.literals);
    EXPECT_EQ(static_cast<std::size_t>(model.aux_vars.load()), counts->pairs);
    // Each pair is defined by one clause with its variable negated and no
    // other auxiliary literal: the upper clauses.
    std::size_t upper = 0;
    for (const std::vector<int>& clause : model.clauses)
      if (clause.front() < -static_cast<int>(row.g.size()) && clause.size() > 1 && clause[1] < 0 &&
          -clause[1] <= static_cast<int>(row.g.size()))
        ++upper;
    EXPECT_EQ(upper, counts->upper.clauses);
  }
  // A star of stars: every pair of leaves of one arm is a pair with one
  // middle, and so is each leaf with the other arms: its paths of four
  // vertices (leaf-arm-centre-arm) share the centre.
  const std::optional<ModelCounts> stars = count_models(star_of_stars(5, 4));
  EXPECT_EQ(stars->paths.clauses, 5u * 4 * 4);  // leaf, its arm, the centre, another arm
  EXPECT_EQ(stars->pairs, 5u * 6 + 10 + 5 * 4);  // leaves of one arm, arms, leaf and centre
}

TEST(CountModels, StopsPastTheCapAndWhenStopped) {
  const CompactGraph g = random_sparse(7, 400, 1600);
  const std::optional<ModelCounts> whole = count_models(g);
  ASSERT_TRUE(whole && whole->whole);
  const std::optional<ModelCounts> capped = count_models(g, 50);
  ASSERT_TRUE(capped.has_value());
  EXPECT_FALSE(capped->whole);
  EXPECT_LT(capped->paths.clauses, whole->paths.clauses);
  int looks = 0;
  EXPECT_FALSE(count_models(g, static_cast<std::size_t>(-1), stop_after_looks(0, looks)).has_value());
  ClauseStore store;
  looks = 0;
  EXPECT_FALSE(add_compact_model(g, store, stop_after_looks(1, looks)));
  EXPECT_TRUE(store.clauses.empty());
  EXPECT_FALSE(store.complete);
  EXPECT_EQ(store.aux_vars.load(), 0);
}

}  // namespace
