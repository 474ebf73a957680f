// twoclub_read_formats FILE [FORMAT]: reads a graph file with
// twoclub-solve's reader (FORMAT as --format takes it, auto by default) and
// prints the counts, the format read and the time the read took. Its peak
// memory (e.g. /usr/bin/time -f %M) is the reader's.
#include <chrono>
#include <iostream>

#include "read/read_graph.hpp"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: twoclub_read_formats FILE [FORMAT]\n";
    return 2;
  }
  GraphFormat format = GraphFormat::automatic;
  if (argc == 3 && !parse_graph_format(argv[2], format)) {
    std::cerr << "twoclub_read_formats: unknown format " << argv[2] << '\n';
    return 2;
  }
  std::ios::sync_with_stdio(false);
  GraphInput input;
  ReadFailure failure;
  const auto start = std::chrono::steady_clock::now();
  const bool read = read_graph_file(argv[1], format, input, failure);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (!read) {
    std::cerr << "twoclub_read_formats: line " << failure.line << ": " << failure.message << '\n';
    return 1;
  }
  std::cout << "# nodes: " << input.graph.size() << "\n# edges: " << input.graph.edge_count()
            << "\n# format: " << graph_format_name(input.format) << "\n# seconds: " << took.count() << std::endl;
  return 0;
}
