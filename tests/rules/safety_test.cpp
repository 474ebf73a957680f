// Safety guarantee of the permanent club rule: candidate partners (budget,
// permanent common neighbours) and the induced-path test, on worked cases
// and against a direct reading of the definition on random graphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "rules/safety.hpp"
#include "support/test_graph.hpp"

namespace {

std::vector<Vertex*> vertices(TestGraph& T, const std::vector<std::string>& names) {
  std::vector<Vertex*> out;
  for (auto& name : names) out.push_back(T.v(name));
  return out;
}

// Expects every flag of the guarantee's scratch clear again.
void expect_flags_clear(const SafetyScratch& scratch) {
  for (const IdFlags* flags : {&scratch.partner, &scratch.next_to_z, &scratch.collected})
    EXPECT_EQ(std::count(flags->of.begin(), flags->of.end(), 0), static_cast<std::ptrdiff_t>(flags->of.size()));
}

bool guarantee(TestGraph& T, const std::vector<std::string>& M, long long k) {
  SafetyScratch scratch;
  bool result = safety_guarantee(vertices(T, M), k, scratch);
  expect_scratch_clean(T);
  expect_flags_clear(scratch);
  return result;
}

bool induced(TestGraph& T, const std::string& w, const std::vector<std::string>& X) {
  SafetyScratch scratch;
  bool result = induced_p4_exists(T.v(w), vertices(T, X), scratch);
  expect_scratch_clean(T);
  expect_flags_clear(scratch);
  return result;
}

//   path     w - u - z - x
//   chord    w - u - z - x, u - x
//   common   w - u - z - x, w - p - x
const char* kPath = "w u\nu z\nz x\n";
const char* kChord = "w u\nu z\nz x\nu x\n";
const char* kCommon = "w u\nu z\nz x\nw p\np x\n";

struct SafetyCase {
  const char* name;
  const char* input;
  std::vector<std::string> permanent;
  std::vector<std::string> M;
  long long k;
  bool safe;
};

const SafetyCase kSafetyCases[] = {
    {"one_vertex", kPath, {}, {"w"}, 5, true},
    {"adjacent_pair", kPath, {}, {"w", "u"}, 5, true},
    {"pairwise_adjacent", "a b\nb c\nc a\nc d\nd e\n", {}, {"a", "b", "c"}, 5, true},
    // No common neighbour (sum 0 < 1) and an induced path: unsafe, in
    // either order of M.
    {"induced_path", kPath, {}, {"w", "x"}, 1, false},
    {"induced_path_reversed", kPath, {}, {"x", "w"}, 1, false},
    // The budget is tested before anything else can make a partner.
    {"induced_path_k0", kPath, {}, {"w", "x"}, 0, true},
    {"induced_path_negative_k", kPath, {}, {"w", "x"}, -3, true},
    // u is a common neighbour of weight 1: not less than k = 1.
    {"chord_k1", kChord, {}, {"w", "x"}, 1, true},
    // x is a partner at k = 2, but every path w - u - z - x has u - x.
    {"chord_k2", kChord, {}, {"w", "x"}, 2, true},
    {"common_k1", kCommon, {}, {"w", "x"}, 1, true},
    {"common_k2", kCommon, {}, {"w", "x"}, 2, false},
    // A permanent common neighbour cannot go, whatever the budget.
    {"permanent_common", kCommon, {"p"}, {"w", "x"}, 100, true},
    // Permanence elsewhere on the path does not matter.
    {"permanent_inner", kCommon, {"u"}, {"w", "x"}, 2, false},
};

}  // namespace

TEST(SafetyGuarantee, WorkedCases) {
  for (const SafetyCase& c : kSafetyCases) {
    SCOPED_TRACE(c.name);
    TestGraph T(c.input);
    for (auto& name : c.permanent) T.v(name)->permanent = true;
    EXPECT_EQ(guarantee(T, c.M, c.k), c.safe);
  }
}

TEST(SafetyGuarantee, CommonNeighbourWeightsAreSummed) {
  // Two common neighbours p, q of weights 2 and 1: sum 3.
  TestGraph T("w u\nu z\nz x\nw p\np x\nw q\nq x\n");
  T.v("p")->weight = 2;
  EXPECT_TRUE(guarantee(T, {"w", "x"}, 3));
  EXPECT_FALSE(guarantee(T, {"w", "x"}, 4));
}

namespace {

struct InducedCase {
  const char* name;
  const char* input;
  const char* w;
  std::vector<std::string> X;
  bool found;
};

const InducedCase kInducedCases[] = {
    {"path", kPath, "w", {"x"}, true},
    {"chord", kChord, "w", {"x"}, false},
    {"empty_partners", kPath, "w", {}, false},
    // z sees x1 and x2; u sees x1 only, so w - u - z - x2 is induced.
    {"second_partner", "w u\nu z\nz x1\nz x2\nu x1\n", "w", {"x1", "x2"}, true},
    {"first_partner_only", "w u\nu z\nz x1\nz x2\nu x1\n", "w", {"x1"}, false},
    {"u_sees_both", "w u\nu z\nz x1\nz x2\nu x1\nu x2\n", "w", {"x1", "x2"}, false},
    // Through u1 every path has a chord, through u2 not.
    {"second_middle", "w u1\nw u2\nu1 z\nu2 z\nz x\nu1 x\n", "w", {"x"}, true},
    // z adjacent to w: w - u - z - x is not induced.
    {"z_adjacent_to_w", "w u\nu z\nz x\nw z\n", "w", {"x"}, false},
    // x at distance 4 from w: no path on four vertices reaches it.
    {"too_far", "w u\nu z\nz y\ny x\n", "w", {"x"}, false},
};

}  // namespace

TEST(InducedPathTest, FindsAnInducedPathToSomePartner) {
  for (const InducedCase& c : kInducedCases) {
    SCOPED_TRACE(c.name);
    TestGraph T(c.input);
    EXPECT_EQ(induced(T, c.w, c.X), c.found);
  }
}

// The definition read directly, on an adjacency matrix built from the
// same random edge list: some w of M and partner x with an induced path
// w - u - z - x.
TEST(SafetyGuarantee, AgreesWithTheDefinitionOnRandomGraphs) {
  std::mt19937 rng(20261222);
  SafetyScratch scratch;  // one for every round: nothing may carry over
  int unsafe_seen = 0;
  for (int round = 0; round < 3000; ++round) {
    const int n = 5 + static_cast<int>(rng() % 5);
    const double p = 0.25 + 0.05 * (rng() % 6);
    std::vector<std::vector<bool>> adj(n, std::vector<bool>(n, false));
    std::string text;
    for (int a = 0; a < n; ++a)
      for (int b = a + 1; b < n; ++b)
        if (std::uniform_real_distribution<double>(0, 1)(rng) < p) {
          adj[a][b] = adj[b][a] = true;
          text += "v" + std::to_string(a) + " v" + std::to_string(b) + "\n";
        }
    TestGraph T(text);
    std::map<int, Vertex*> vx;
    for (int a = 0; a < n; ++a) {
      auto it = T.G.name_map.find("v" + std::to_string(a));
      if (it != T.G.name_map.end()) vx[a] = it->second;
    }
    if (vx.size() < 2) continue;
    std::vector<int> present;
    for (auto& [a, x] : vx) {
      present.push_back(a);
      x->weight = 1 + static_cast<int>(rng() % 3);
      x->permanent = rng() % 7 == 0;
    }
    std::shuffle(present.begin(), present.end(), rng);
    present.resize(2 + rng() % std::min<std::size_t>(present.size() - 1, 4));
    const long long k = static_cast<long long>(rng() % 7) - 1;

    bool expected_safe = true;
    for (int w : present)
      for (int x : present) {
        if (x == w || adj[w][x]) continue;
        long long common = 0;
        bool permanent_common = false;
        for (int y = 0; y < n; ++y)
          if (adj[w][y] && adj[x][y]) {
            common += vx[y]->weight;
            permanent_common = permanent_common || vx[y]->permanent;
          }
        if (permanent_common || common >= k) continue;
        for (int u = 0; u < n; ++u)
          for (int z = 0; z < n; ++z)
            if (adj[w][u] && adj[u][z] && adj[z][x] && !adj[w][z] && !adj[u][x])
              expected_safe = false;
      }
    if (!expected_safe) ++unsafe_seen;

    std::vector<Vertex*> M;
    for (int a : present) M.push_back(vx[a]);
    EXPECT_EQ(safety_guarantee(M, k, scratch), expected_safe) << text << "k = " << k;
    expect_scratch_clean(T);
    expect_flags_clear(scratch);
  }
  // The sample must exercise both answers.
  EXPECT_GT(unsafe_seen, 100);
}
