// Component labelling of the live graph: labels in order of first vertex,
// labelled vertices left alone, and a component far deeper than any call
// stack.
#include "graph/traversal.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/test_graph.hpp"

namespace {

TEST(ComponentDfs, LabelsInOrderOfFirstVertex) {
  // G.V: a, b, x, y, c, p, q, z, r. Components {a,b,c}, {x,y,z}, {p,q,r}.
  TestGraph T("a b\nx y\nb c\np q\ny z\nq r\nz x\n");
  EXPECT_EQ(label_components(T.G), 3u);
  const std::pair<const char*, unsigned long> expected[] = {
      {"a", 1}, {"b", 1}, {"c", 1}, {"x", 2}, {"y", 2},
      {"z", 2}, {"p", 3}, {"q", 3}, {"r", 3},
  };
  for (auto& [name, label] : expected) EXPECT_EQ(T.v(name)->component, label) << name;
  expect_scratch_clean(T);
}

TEST(ComponentDfs, LeavesLabelledVerticesAlone) {
  // b already carries label 7: the walk from a must not cross it.
  TestGraph T("a b\nb c\nc d\n");
  for (Vertex* v : T.G.V) v->component = 0;
  T.v("b")->component = 7;
  component_dfs(T.v("a"), 1);
  EXPECT_EQ(T.v("a")->component, 1u);
  EXPECT_EQ(T.v("b")->component, 7u);
  EXPECT_EQ(T.v("c")->component, 0u);
  EXPECT_EQ(T.v("d")->component, 0u);
}

TEST(ComponentDfs, DeepPathDoesNotExhaustTheStack) {
  constexpr int kLength = 300000;
  std::string text;
  for (int i = 0; i + 1 < kLength; ++i)
    text += "p" + std::to_string(i) + " p" + std::to_string(i + 1) + "\n";
  text += "lone1 lone2\n";
  TestGraph T(text);
  ASSERT_EQ(T.G.V.size(), static_cast<std::size_t>(kLength) + 2);

  EXPECT_EQ(label_components(T.G), 2u);
  std::size_t ones = 0;
  for (Vertex* v : T.G.V) {
    bool lone = v->name.rfind("lone", 0) == 0;
    EXPECT_EQ(v->component, lone ? 2u : 1u) << v->name;
    if (v->component == 1) ++ones;
  }
  EXPECT_EQ(ones, static_cast<std::size_t>(kLength));
}

}  // namespace
