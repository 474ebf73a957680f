// Batch lookups in the name table agree with find: a vertex found is the
// one named, and a name the table holds is found.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graph/name_lookup.hpp"

namespace {

TEST(NameLookup, FindsWhatFindFindsAcrossSizesAndChains) {
  NameMap map;
  map.max_load_factor(4.0F);  // long bucket chains: names behind the first entry
  std::vector<std::unique_ptr<Vertex>> vertices;
  for (int size : {1, 30, 500, 4000}) {
    while (vertices.size() < static_cast<std::size_t>(size)) {
      std::string name = "name" + std::to_string(vertices.size() * 7919);
      vertices.push_back(std::make_unique<Vertex>(vertices.size(), name));
      map.emplace(name, vertices.back().get());
    }
    // Present and absent names mixed, one batch after another.
    std::vector<std::string> asked;
    for (int i = 0; i < 2 * size + 50; ++i)
      asked.push_back(i % 3 == 0 ? "absent" + std::to_string(i) : "name" + std::to_string((i * 31 % size) * 7919));
    for (std::size_t start = 0; start < asked.size(); start += NAME_BATCH) {
      NameBatch batch;
      for (std::size_t i = start; i < asked.size() && batch.size < NAME_BATCH; ++i)
        batch.names[batch.size++] = asked[i];
      look_up_names(map, batch);
      for (std::size_t i = 0; i < batch.size; ++i) {
        auto it = map.find(batch.names[i]);
        Vertex* expected = it == map.end() ? nullptr : it->second;
        EXPECT_EQ(batch.found[i], expected) << batch.names[i] << " among " << size;
      }
    }
  }
}

TEST(NameLookup, EmptyTableAndEmptyBatch) {
  NameMap map;
  NameBatch batch;
  look_up_names(map, batch);
  batch.names[batch.size++] = "a";
  look_up_names(map, batch);
  EXPECT_EQ(batch.found[0], nullptr);
}

}  // namespace
