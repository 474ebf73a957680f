#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string>

#include "graph/config.hpp"
#include "graph/graph.hpp"
#include "graph/reader.hpp"
#include "search/driver.hpp"
#include "search/workspace.hpp"

namespace {

constexpr int kParseError = 1;
constexpr int kInputOutputError = 3;  // standard input unreadable or standard output unwritable

constexpr const char* kProgram = "twoclub";

// `status`, unless standard output could not be written: then a message and
// kInputOutputError. Called once, after the last line is written.
int finish(int status) {
  std::cout.flush();
  // A usage line went out through stdio, before the switch away from it.
  bool written = std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout);
  if (written) return status;
  std::cerr << kProgram << ": cannot write standard output" << std::endl;
  return kInputOutputError;
}

}  // namespace

int main(int argc, char** argv) {
  Workspace ws;
  if (argc == 2) {
    read_config_from_file(argv[1], ws.options);
  } else if (argc > 2) {
    std::cout << "Usage: " << argv[0] << " [config.conf]" << std::endl;
  }
  std::ios::sync_with_stdio(false);

  GraphStore store;
  Graph G;
  bool parsed = false;
  // A read error or running out of memory is not the end of the input: the
  // run stops before anything of an answer is printed.
  std::string read_failure;
  try {
    parsed = read_edge_list(std::cin, G, store);
  } catch (const std::ios_base::failure& e) {
    read_failure = e.code().message();
  } catch (const std::bad_alloc&) {
    read_failure = "out of memory";
  }
  if (!read_failure.empty()) {
    std::cerr << kProgram << ": cannot read standard input: " << read_failure << std::endl;
    return kInputOutputError;
  }
  if (!parsed) {
    std::cout << "Parsing error" << std::endl;
    return finish(kParseError);
  }
  std::cout << "# nodes: " << G.V.size() << std::endl;
  std::cout << "# edges: " << G.E.size() << std::endl;
  std::srand(static_cast<unsigned int>(G.V.size()));
  two_club_vertex_delete(G, ws, std::cout);
  return finish(0);
}
