/*
 * Splits each line of the file into views of `line`, which the next read replaces.
 */
#include "graph/config.hpp"

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "graph/tokens.hpp"

void read_config_from_file(char* path, CoreOptions&) {
  std::ifstream in(path);
  std::string line;
  std::vector<std::string_view> tokens;
  while (std::getline(in, line)) tokenize_line(line, tokens);
}
