#include "graph/tokens.hpp"

bool tokenize_line(const std::string& line, std::vector<std::string_view>& tokens) {
  tokens.clear();
  if (line.empty() || line[0] == '#') return false;
  std::string_view rest(line);
  if (rest.back() == '\r') rest.remove_suffix(1);
  std::size_t start = 0;
  while (start < rest.size()) {
    std::size_t space = rest.find(' ', start);
    if (space == std::string_view::npos) space = rest.size();
    if (space > start) tokens.push_back(rest.substr(start, space - start));
    start = space + 1;
  }
  return true;
}
