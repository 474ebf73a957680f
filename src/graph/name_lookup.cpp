/*
 * Looks up a batch in stages: hash the names to buckets, take each bucket's first node, compare
 * it, then walk the rest of the chain for names still not found.
 */
#include "graph/name_lookup.hpp"

#include <algorithm>
#include <iterator>

void look_up_names(const NameMap& map, NameBatch& batch) {
  // Without buckets, the modulo below would divide by zero.
  const std::size_t buckets = map.bucket_count();
  if (buckets == 0) {
    std::fill_n(batch.found, batch.size, nullptr);
    return;
  }
  std::size_t bucket[NAME_BATCH];
  NameMap::const_local_iterator at[NAME_BATCH];
  for (std::size_t i = 0; i < batch.size; ++i) bucket[i] = map.hash_function()(batch.names[i]) % buckets;
  for (std::size_t i = 0; i < batch.size; ++i) at[i] = map.begin(bucket[i]);
  // The first entry of a bucket is the name most of the time.
  for (std::size_t i = 0; i < batch.size; ++i) {
    bool hit = at[i] != map.end(bucket[i]) && at[i]->first == batch.names[i];
    batch.found[i] = hit ? at[i]->second : nullptr;
  }
  for (std::size_t i = 0; i < batch.size; ++i) {
    if (batch.found[i] || at[i] == map.end(bucket[i])) continue;
    // The first node has already been compared, so the walk starts at the second.
    for (auto it = std::next(at[i]); it != map.end(bucket[i]); ++it)
      if (it->first == batch.names[i]) {
        batch.found[i] = it->second;
        break;
      }
  }
}
