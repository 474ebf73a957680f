// The deletion set, permanence and the two constraints checked at every
// search node.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_graph.hpp"
#include "undo/constraints.hpp"
#include "undo/edge_deletion.hpp"

namespace {

// Turns pointer lists into name lists that keep their order, so the expected values below pin the
// order of entries as well as their membership.
std::vector<std::string> names(const std::vector<Vertex*>& list) { return TestGraph::names(list); }

// ---------------------------------------------------------------------------
// add_to_vds

TEST(AddToVds, ChargesWeightRecordsNeighboursAndDeletesEdges) {
  //   a - v - b - c
  TestGraph T("v a\nv b\nb c\n");
  Graph& G = T.G;
  Vertex* v = T.v("v");
  // A weight other than 1 tells the two ways of charging apart: 2 - 3 gives -1, while a flat
  // charge of one per vertex would leave 1.
  v->weight = 3;
  long long k = 2;
  add_to_vds(G, k, v);

  EXPECT_EQ(k, -1);  // below 0 without complaint
  ASSERT_EQ(G.constraints.size(), 1u);
  // The graph stores base pointers, and the cast yields null for any other constraint type, so the
  // assertion after it must stop the test before c is used.
  auto* c = dynamic_cast<NotAllNeighboursConstraint*>(G.constraints[0]);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->vertex, v);
  EXPECT_EQ(names(c->neighbours), (std::vector<std::string>{"a", "b"}));  // edges order
  EXPECT_EQ(names(G.VDS.S), (std::vector<std::string>{"v"}));
  EXPECT_TRUE(v->cstr_in_sol);
  EXPECT_EQ(v->deg, 0u);
  EXPECT_EQ(v->iterV, NOT_LISTED);
  // Edges go from the back of v's list: v-b first, then v-a.
  ASSERT_EQ(G.VDS.E.size(), 2u);
  // Both edges were written with v first, so end[1] is the neighbour.
  EXPECT_EQ(G.VDS.E[0]->end[1]->name, "b");
  EXPECT_EQ(G.VDS.E[1]->end[1]->name, "a");
  // G.V starts as v, a, b, c. Deleting v-b empties nobody. Deleting v-a empties both ends: v
  // leaves first and c, the last entry, takes its slot (c, a, b), then a leaves and b takes its
  // slot (c, b).
  EXPECT_EQ(names(G.V), (std::vector<std::string>{"c", "b"}));
  // Recording the constraint marks nobody; that waits for a check to find a single neighbour left.
  EXPECT_TRUE(G.permanent_vertices.empty());
  expect_consistent(T);
}

TEST(AddToVds, RefusesNeitherAPermanentVertexNorAnEmptyBudget) {
  TestGraph T("a b\nb c\n");
  Graph& G = T.G;
  long long k = 0;
  mark_permanent(G, T.v("b"));
  add_to_vds(G, k, T.v("b"));
  EXPECT_EQ(k, -1);
  EXPECT_TRUE(T.v("b")->cstr_in_sol);
  NoPermanentVertexConstraint none;
  EXPECT_FALSE(none.check(G));  // rejected at the next check instead
}

TEST(AddToVds, VertexWithoutLiveEdgesGetsAConstraintThatAlwaysFails) {
  TestGraph T("a b\n");
  Graph& G = T.G;
  // delete_vertex charges nothing and adds no constraint, so the changed budget and the one
  // constraint seen below come from add_to_vds alone.
  delete_vertex(G, T.v("a"));
  long long k = 1;
  add_to_vds(G, k, T.v("a"));
  EXPECT_EQ(k, 0);
  ASSERT_EQ(G.constraints.size(), 1u);
  auto* c = dynamic_cast<NotAllNeighboursConstraint*>(G.constraints[0]);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->neighbours.empty());
  // No entry means no neighbour left, which is the failing case. The repeat shows that the answer
  // does not depend on an earlier call.
  EXPECT_FALSE(c->check(G));
  EXPECT_FALSE(c->check(G));
  EXPECT_TRUE(G.permanent_vertices.empty());
}

// ---------------------------------------------------------------------------
// mark_permanent

TEST(MarkPermanent, ListsEachVertexOnce) {
  TestGraph T("a b\nb c\n");
  Graph& G = T.G;
  mark_permanent(G, T.v("b"));
  mark_permanent(G, T.v("a"));
  // The repeated mark neither adds a second entry nor moves b behind a.
  mark_permanent(G, T.v("b"));
  EXPECT_TRUE(T.v("a")->permanent);
  EXPECT_TRUE(T.v("b")->permanent);
  EXPECT_FALSE(T.v("c")->permanent);
  EXPECT_EQ(names(G.permanent_vertices), (std::vector<std::string>{"b", "a"}));
}

// ---------------------------------------------------------------------------
// NotAllNeighboursConstraint::check
//
// v was deleted with neighbours a, b, c; w and z lie elsewhere.
//
//   a   b   c     w - z
//    \  |  /
//       v
struct NeighbourCase {
  // Becomes part of the generated test name, so it has to be unique in the table and made of
  // letters, digits and underscores.
  const char* name;
  std::vector<std::pair<const char*, const char*>> merges;  // (twin, kept)
  std::vector<const char*> deleted;                          // cstr_in_sol set
  bool expected;
  std::vector<std::string> made_permanent;
};

// Each row follows every recorded neighbour along merged_into to its end and counts the entries
// whose end is not deleted: none fails, exactly one passes and makes that end permanent, two or
// more pass without marking. In chain_end_is_the_one_left, a leads over w to z while b and c are
// deleted, so z is marked, not a or w.
const NeighbourCase kNeighbourCases[] = {
    {"none_deleted", {}, {}, true, {}},
    {"one_deleted_two_left", {}, {"a"}, true, {}},
    {"last_left_becomes_permanent", {}, {"a", "b"}, true, {"c"}},
    {"middle_left_becomes_permanent", {}, {"a", "c"}, true, {"b"}},
    {"all_deleted", {}, {"a", "b", "c"}, false, {}},
    {"merged_counts_as_deleted_with_its_kept", {{"a", "w"}}, {"w", "b"}, true, {"c"}},
    {"merged_kept_is_what_becomes_permanent", {{"a", "w"}}, {"b", "c"}, true, {"w"}},
    {"merged_and_kept_deleted_all_gone", {{"a", "w"}}, {"w", "b", "c"}, false, {}},
    {"chain_end_deleted", {{"a", "w"}, {"w", "z"}}, {"z"}, true, {}},
    {"chain_end_is_the_one_left", {{"a", "w"}, {"w", "z"}}, {"b", "c"}, true, {"z"}},
    {"chain_end_deleted_all_gone", {{"a", "w"}, {"w", "z"}}, {"z", "b", "c"}, false, {}},
    // The count is over list entries: two entries standing for w are two left.
    {"two_entries_resolve_to_one_vertex", {{"a", "w"}, {"b", "w"}}, {"c"}, true, {}},
    {"two_entries_resolve_to_a_deleted_vertex", {{"a", "w"}, {"b", "w"}}, {"w"}, true, {"c"}},
};

class NotAllNeighbours : public ::testing::TestWithParam<NeighbourCase> {};

TEST_P(NotAllNeighbours, Check) {
  const NeighbourCase& c = GetParam();
  TestGraph T("v a\nv b\nv c\nw z\n");
  Graph& G = T.G;
  long long k = 10;
  // This has to come before the merges and flags, because the constraint takes its neighbours from
  // v's live edges and the check then reads their later state.
  add_to_vds(G, k, T.v("v"));
  Constraint* constraint = G.constraints.back();
  // Just the link is set, with no edges deleted and no weight moved as a real merge would do. A
  // row must not list a merged twin as deleted, since the check asserts against that.
  for (auto [twin, kept] : c.merges) T.v(twin)->merged_into = T.v(kept);
  for (const char* name : c.deleted) T.v(name)->cstr_in_sol = true;

  EXPECT_EQ(constraint->check(G), c.expected);
  EXPECT_EQ(names(G.permanent_vertices), c.made_permanent);
  // A second check changes nothing more.
  EXPECT_EQ(constraint->check(G), c.expected);
  // The neighbour marked by the first check is already permanent, so marking it again adds no
  // entry. This matters because constraints are checked again at every search node.
  EXPECT_EQ(names(G.permanent_vertices), c.made_permanent);
}

INSTANTIATE_TEST_SUITE_P(Cases, NotAllNeighbours, ::testing::ValuesIn(kNeighbourCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NotAllNeighboursConstraint, NeighboursAreTakenAtEntryNotLater) {
  // a - v - b: v deleted, then b's edge to c deleted and b deleted as well;
  // the constraint still lists a and b.
  TestGraph T("a v\nv b\nb c\n");
  Graph& G = T.G;
  long long k = 10;
  // The order decides both lists: deleting v first also takes v-b out of b's list, which leaves c
  // as the only neighbour recorded for b.
  add_to_vds(G, k, T.v("v"));
  add_to_vds(G, k, T.v("b"));
  auto* first = dynamic_cast<NotAllNeighboursConstraint*>(G.constraints[0]);
  auto* second = dynamic_cast<NotAllNeighboursConstraint*>(G.constraints[1]);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(names(first->neighbours), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(names(second->neighbours), (std::vector<std::string>{"c"}));  // v was gone already
  // Of a and b, b is now in the deletion set, so a is the last one left and is marked.
  EXPECT_TRUE(first->check(G));
  EXPECT_EQ(names(G.permanent_vertices), (std::vector<std::string>{"a"}));
  // With a single recorded neighbour, the very first check already makes it permanent.
  EXPECT_TRUE(second->check(G));
  EXPECT_EQ(names(G.permanent_vertices), (std::vector<std::string>{"a", "c"}));
}

// ---------------------------------------------------------------------------
// NoPermanentVertexConstraint::check

struct PermanentCase {
  const char* name;
  std::vector<const char*> marked;                           // through mark_permanent
  // Setting the flag alone leaves the vertex off G.permanent_vertices, which is the list the check
  // walks.
  std::vector<const char*> flagged;                          // flag set directly
  std::vector<std::pair<const char*, const char*>> merges;  // (twin, kept)
  std::vector<const char*> deleted;                          // cstr_in_sol set
  bool expected;
};

// A listed vertex counts as deleted when the end of its merge chain is. With a merged into b and b
// into c, deleting c fails the check although a itself carries no deletion flag.
const PermanentCase kPermanentCases[] = {
    {"empty_list", {}, {}, {}, {"a"}, true},
    {"marked_not_deleted", {"a", "b"}, {}, {}, {"c"}, true},
    {"marked_then_deleted", {"a", "b"}, {}, {}, {"b"}, false},
    {"flag_set_directly_is_not_looked_at", {}, {"a"}, {}, {"a"}, true},
    {"merged_whose_kept_is_deleted", {"a"}, {}, {{"a", "b"}}, {"b"}, false},
    {"merged_whose_kept_is_not_deleted", {"a"}, {}, {{"a", "b"}}, {"c"}, true},
    {"merged_chain_end_deleted", {"a"}, {}, {{"a", "b"}, {"b", "c"}}, {"c"}, false},
    {"merged_chain_middle_only", {"a"}, {}, {{"a", "b"}, {"b", "c"}}, {}, true},
};

class NoPermanentVertex : public ::testing::TestWithParam<PermanentCase> {};

TEST_P(NoPermanentVertex, Check) {
  const PermanentCase& c = GetParam();
  TestGraph T("a b\nb c\nc d\n");
  Graph& G = T.G;
  for (const char* name : c.marked) mark_permanent(G, T.v(name));
  for (const char* name : c.flagged) T.v(name)->permanent = true;
  for (auto [twin, kept] : c.merges) T.v(twin)->merged_into = T.v(kept);
  for (const char* name : c.deleted) T.v(name)->cstr_in_sol = true;
  NoPermanentVertexConstraint none;
  EXPECT_EQ(none.check(G), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoPermanentVertex, ::testing::ValuesIn(kPermanentCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Assertions guarding the merge chains

using ConstraintsDeathTest = ::testing::Test;

// A merged vertex is represented by its kept one, so the deletion flag belongs at the end of the
// chain and never on a merged link. Each block runs in a child process, and the pattern must match
// the text of the failed condition, so renaming a variable in that condition breaks the test.
TEST_F(ConstraintsDeathTest, MergedVertexInTheDeletionSetIsCaught) {
  EXPECT_DEATH(
      {
        TestGraph T("v a\nw z\n");
        long long k = 5;
        add_to_vds(T.G, k, T.v("v"));
        T.v("a")->merged_into = T.v("w");
        T.v("a")->cstr_in_sol = true;
        T.G.constraints.back()->check(T.G);
      },
      "m->cstr_in_sol == false");
  // The same rule in the walk over permanent vertices: a has to be marked first, or the check
  // would not visit it and nothing would stop the program.
  EXPECT_DEATH(
      {
        TestGraph T("a b\n");
        mark_permanent(T.G, T.v("a"));
        T.v("a")->merged_into = T.v("b");
        T.v("a")->cstr_in_sol = true;
        NoPermanentVertexConstraint().check(T.G);
      },
      "v->cstr_in_sol == false");
}

}  // namespace
