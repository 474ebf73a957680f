#include "graph/tokens.hpp"

namespace {

// False for a line to skip; otherwise strips the one trailing '\r' from
// `line`, leaving the part that is split.
bool kept_part(std::string_view& line) {
  if (line.empty() || line[0] == '#') return false;
  if (line.back() == '\r') line.remove_suffix(1);
  return true;
}

// The next token of `text` from `at` on, empty when none is left; `at`
// moves past it.
std::string_view next_token(std::string_view text, std::size_t& at) {
  while (at < text.size() && text[at] == ' ') ++at;
  std::size_t start = at;
  while (at < text.size() && text[at] != ' ') ++at;
  return text.substr(start, at - start);
}

}  // namespace

bool tokenize_line(const std::string& line, std::vector<std::string_view>& tokens) {
  tokens.clear();
  std::string_view rest(line);
  if (!kept_part(rest)) return false;
  std::size_t at = 0;
  for (std::string_view token = next_token(rest, at); !token.empty(); token = next_token(rest, at))
    tokens.push_back(token);
  return true;
}

EdgeLine split_edge_line(std::string_view line, std::string_view& first, std::string_view& second) {
  if (!kept_part(line)) return EdgeLine::SKIPPED;
  std::size_t at = 0;
  first = next_token(line, at);
  second = next_token(line, at);
  if (second.empty() || !next_token(line, at).empty()) return EdgeLine::MALFORMED;
  return EdgeLine::TWO_NAMES;
}
