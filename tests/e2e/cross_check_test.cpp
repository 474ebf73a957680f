// The solver's printed answer on seeded random graphs of varied shape must
// be a valid deletion set of the smallest size an exhaustive search finds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/brute_force.hpp"
#include "support/run_solver.hpp"

namespace {

#ifdef TWOCLUB_CHECK_BINARY
// The companion checker's exit status on `report` as the answer for `g`.
int checker_status(const SmallGraph& g, const std::string& report) {
  char path[] = "/tmp/twoclub-graph-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return -1;
  close(fd);
  std::ofstream(path, std::ios::binary) << g.edge_list();
  int status = run_binary(TWOCLUB_CHECK_BINARY, report, std::string("'") + path + "'").status;
  std::remove(path);
  return status;
}
#endif

struct Shape {
  const char* name;
  int kind;
  int min_n;
  int max_n;
  int count;
};

const Shape kShapes[] = {
    {"sparse", 0, 5, 14, 80},      {"dense", 1, 5, 13, 60},
    {"disconnected", 2, 8, 14, 80}, {"twins", 3, 6, 14, 80},
    {"pendant_paths", 4, 6, 14, 80},
};

void check_one(const SmallGraph& g, const std::string& label) {
  RunResult run = run_solver(g.edge_list());
  ASSERT_EQ(run.status, 0) << label << "\n" << g.edge_list() << run.err;

  std::vector<bool> deleted(g.n, false);
  std::istringstream names(deleted_names(run.out));
  std::string name;
  int count = 0;
  while (std::getline(names, name)) {
    ASSERT_EQ(name[0], 'v') << label;
    int id = std::stoi(name.substr(1));
    ASSERT_FALSE(deleted[id]) << label << ": " << name << " printed twice";
    deleted[id] = true;
    ++count;
  }
  EXPECT_TRUE(is_two_club_cluster(g, deleted)) << label << "\n" << g.edge_list() << run.out;
  EXPECT_EQ(count, min_deletion_size(g)) << label << "\n" << g.edge_list() << run.out;
  EXPECT_NE(run.out.find("# VDS size = " + std::to_string(count) + "\n"), std::string::npos)
      << label << "\n" << run.out;
#ifdef TWOCLUB_CHECK_BINARY
  EXPECT_EQ(checker_status(g, run.out), 0) << label << "\n" << g.edge_list() << run.out;
#endif
}

}  // namespace

// TWOCLUB_CROSS_CHECK_SCALE=N runs N times as many graphs (by hand).
int scale() {
  const char* value = std::getenv("TWOCLUB_CROSS_CHECK_SCALE");
  return value ? std::max(1, std::atoi(value)) : 1;
}

TEST(CrossCheck, RandomGraphsAreSolvedOptimally) {
  for (const Shape& shape : kShapes) {
    for (int i = 0; i < shape.count * scale(); ++i) {
      std::uint32_t seed = 1000u * static_cast<std::uint32_t>(shape.kind) + static_cast<std::uint32_t>(i);
      int n = shape.min_n + i % (shape.max_n - shape.min_n + 1);
      SmallGraph g = random_small_graph(seed, n, shape.kind);
      check_one(g, std::string(shape.name) + " seed " + std::to_string(seed));
      if (HasFatalFailure()) return;
    }
  }
}
