// twoclub_read: reads an edge list from standard input with the solver's
// reader and prints the counts and the time the read took, nothing else.
// Its peak memory (e.g. /usr/bin/time -f %M) is the reader's.
#include <chrono>
#include <iostream>

#include "graph/reader.hpp"

int main() {
  std::ios::sync_with_stdio(false);
  GraphStore store;
  Graph G;
  const auto start = std::chrono::steady_clock::now();
  const bool parsed = read_edge_list(std::cin, G, store);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (!parsed) {
    std::cout << "Parsing error" << std::endl;
    return 1;
  }
  std::cout << "# nodes: " << G.n << "\n# edges: " << G.m << "\n# seconds: " << took.count() << std::endl;
  return 0;
}
