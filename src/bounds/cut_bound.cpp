#include "bounds/cut_bound.hpp"

#include <cassert>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

long long cut_bound(Graph&) { return 0; }

// ---------------------------------------------------------------------------

// Marker that precedes the answer on the first line of "pipe.solution".
static constexpr std::string_view ANSWER_MARKER = "2-club:\t";

static bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Writes one line per pairing of a copy of u with a copy of w, flushed.
static void write_copies(std::ofstream& out, Vertex* u, Vertex* w) {
  for (std::int64_t i = 0; i < u->weight; ++i)
    for (std::int64_t j = 0; j < w->weight; ++j) {
      out << i << "_" << u->name << "\t" << j << "_" << w->name << "\n";
      out.flush();
    }
}

// The number after the first marker that is followed by a digit.
static bool scan_answer(const std::string& line, long long& answer) {
  for (std::size_t p = 0; p < line.size(); ++p) {
    if (line.compare(p, ANSWER_MARKER.size(), ANSWER_MARKER) != 0) continue;
    std::size_t digits = p + ANSWER_MARKER.size();
    if (digits >= line.size() || !is_digit(line[digits])) continue;
    answer = 0;
    for (std::size_t q = digits; q < line.size() && is_digit(line[q]); ++q)
      answer = answer * 10 + (line[q] - '0');
    return true;
  }
  return false;
}

long long maximum_2club(Graph& G) {
  std::ofstream dimacs("pipe.dimacs", std::ios::out | std::ios::trunc);
  for (Vertex* u : G.V)
    for (auto& [w, e] : u->edges)
      if (u->id <= w->id) write_copies(dimacs, u, w);

  assert(system("./2club_wrapper.sh") == 0);

  std::ifstream solution("pipe.solution");
  std::string line;
  long long answer = 0;
  bool found = false;
  if (std::getline(solution, line)) found = scan_answer(line, answer);
  assert(found);
  return answer;
}
