#include <cstdlib>
#include <iostream>

#include "graph/config.hpp"
#include "graph/graph.hpp"
#include "graph/reader.hpp"
#include "search/driver.hpp"

int main(int argc, char** argv) {
  if (argc == 2) {
    read_config_from_file(argv[1]);
  } else if (argc > 2) {
    std::cout << "Usage: " << argv[0] << " [config.conf]" << std::endl;
  }
  std::ios::sync_with_stdio(false);

  GraphStore store;
  Graph G;
  if (!read_edge_list(std::cin, G, store)) {
    std::cout << "Parsing error" << std::endl;
    return 1;
  }
  std::cout << "# nodes: " << G.V.size() << std::endl;
  std::cout << "# edges: " << G.E.size() << std::endl;
  std::srand(static_cast<unsigned int>(G.V.size()));
  two_club_vertex_delete(G);
  return 0;
}
