// Reading the solution out of a graph: the deletion set in order, then the
// twins the merge records add, newest merge first.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "rules/twin.hpp"
#include "support/test_graph.hpp"
#include "undo/constraints.hpp"
#include "undo/edge_deletion.hpp"
#include "undo/read_sol.hpp"
#include "undo/snapshot.hpp"

namespace {

std::vector<std::string> names(const std::list<Vertex*>& L) {
  return TestGraph::names(std::vector<Vertex*>(L.begin(), L.end()));
}

// Expects every listed vertex to carry in_sol and a sol_iter that finds it.
void expect_positions(const std::list<Vertex*>& L) {
  for (auto it = L.begin(); it != L.end(); ++it) {
    EXPECT_TRUE((*it)->in_sol) << (*it)->name;
    EXPECT_TRUE((*it)->sol_iter == it) << (*it)->name;
  }
}

// Five pairwise non-adjacent vertices with the same neighbour x, so all
// are twins of one another; y hangs off x.
//
//   p  q  r  s  t
//    \ \  |  / /
//         x - y
const char* kFan = "p x\nq x\nr x\ns x\nt x\nx y\n";

TEST(ReadSol, NothingDeletedNothingRead) {
  TestGraph T(kFan);
  // Edge deletions alone, made on an empty stack, start a group of their
  // own; the read-out walks it and adds nothing.
  delete_vertex(T.G, T.v("y"));
  ASSERT_EQ(T.G.changes.size(), 1u);
  std::list<Vertex*> L;
  read_sol(T.G, L);
  EXPECT_TRUE(L.empty());
  for (Vertex& v : T.store.vertices) EXPECT_FALSE(v.in_sol) << v.name;
}

TEST(ReadSol, DeletionSetInOrderAfterWhatTheListHeld) {
  TestGraph T(kFan);
  Graph& G = T.G;
  long long k = 10;
  add_to_vds(G, k, T.v("r"));
  graph_snapshot s = create_snapshot(G);  // a success keeps everything
  add_to_vds(G, k, T.v("p"));
  add_to_vds(G, k, T.v("y"));
  (void)s;

  std::list<Vertex*> L;
  rs_add_vertex(T.v("t"), L);
  read_sol(G, L);
  EXPECT_EQ(names(L), (std::vector<std::string>{"t", "r", "p", "y"}));
  expect_positions(L);
}

TEST(ReadSol, MergedTwinsFollowTheirKeptVertexNewestMergeFirst) {
  TestGraph T(kFan);
  Graph& G = T.G;
  long long k = 10;
  merge_twin(G, T.v("p"), T.v("q"));
  merge_twin(G, T.v("s"), T.v("t"));  // s is not in the solution: adds nothing
  merge_twin(G, T.v("p"), T.v("r"));
  add_to_vds(G, k, T.v("p"));
  EXPECT_EQ(k, 7);

  std::list<Vertex*> L;
  read_sol(G, L);
  EXPECT_EQ(names(L), (std::vector<std::string>{"p", "r", "q"}));
  expect_positions(L);
  EXPECT_FALSE(T.v("s")->in_sol);
  EXPECT_FALSE(T.v("t")->in_sol);
}

TEST(ReadSol, ChainsOfMergesExpandFully) {
  // q merged into r, later r into p; with p deleted all three are read.
  TestGraph T(kFan);
  Graph& G = T.G;
  long long k = 10;
  merge_twin(G, T.v("r"), T.v("q"));
  merge_twin(G, T.v("p"), T.v("r"));
  EXPECT_EQ(T.v("p")->weight, 3);
  add_to_vds(G, k, T.v("p"));
  EXPECT_EQ(k, 7);

  std::list<Vertex*> L;
  read_sol(G, L);
  EXPECT_EQ(names(L), (std::vector<std::string>{"p", "r", "q"}));
  expect_positions(L);
}

TEST(ReadSol, KeptVertexPutInByTheCallerBringsItsTwins) {
  // The driver fills the list with the mapped solution of its copy before
  // reading the reader's graph: a kept vertex found there expands as well.
  TestGraph T(kFan);
  Graph& G = T.G;
  merge_twin(G, T.v("s"), T.v("t"));
  merge_twin(G, T.v("p"), T.v("q"));
  std::list<Vertex*> L;
  rs_add_vertex(T.v("s"), L);
  read_sol(G, L);
  EXPECT_EQ(names(L), (std::vector<std::string>{"s", "t"}));
  expect_positions(L);
}

TEST(ReadSol, RemoveUndoesAdd) {
  TestGraph T(kFan);
  std::list<Vertex*> L;
  for (const char* name : {"p", "q", "r"}) rs_add_vertex(T.v(name), L);
  rs_remove_vertex(T.v("q"), L);  // from the middle: the others keep their places
  EXPECT_EQ(names(L), (std::vector<std::string>{"p", "r"}));
  EXPECT_FALSE(T.v("q")->in_sol);
  expect_positions(L);
  rs_remove_vertex(T.v("p"), L);
  rs_add_vertex(T.v("q"), L);
  EXPECT_EQ(names(L), (std::vector<std::string>{"r", "q"}));
  expect_positions(L);
  rs_remove_vertex(T.v("r"), L);
  rs_remove_vertex(T.v("q"), L);
  EXPECT_TRUE(L.empty());
  for (Vertex& v : T.store.vertices) EXPECT_FALSE(v.in_sol) << v.name;
}

using ReadSolDeathTest = ::testing::Test;

TEST_F(ReadSolDeathTest, AddingTwiceOrRemovingAnAbsentVertexIsCaught) {
  EXPECT_DEATH(
      {
        Vertex v(0, "v");
        std::list<Vertex*> L;
        rs_add_vertex(&v, L);
        rs_add_vertex(&v, L);
      },
      "!v->in_sol");
  EXPECT_DEATH(
      {
        Vertex v(0, "v");
        std::list<Vertex*> L;
        rs_remove_vertex(&v, L);
      },
      "v->in_sol");
}

}  // namespace
