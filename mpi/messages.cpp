/*
 * Flattens cubes, verdicts, bounds, offers and clauses into arrays of 64-bit words and rebuilds
 * them on the other rank. Writers put a count before a run of items, and readers compare that
 * count with the words present before looping, so a broken message ends in nullopt instead of a
 * read past the end. Variable-length parts are read through a cursor `at` that the helpers move
 * on, which is why the order of reads must mirror the order of writes.
 */
#include "mpi/messages.hpp"

#include <limits>

namespace {

// Most literals of a cube and vertices of an offer a message may claim: a
// word past it is a broken message, not a size to allocate.
constexpr std::int64_t MOST_ITEMS = std::numeric_limits<VertexId>::max();

// The sign and cap tests come first, so that the cast cannot turn a negative count into a huge
// one. With `at` 2 and 5 words, a count of 3 passes (2 + 3 <= 5) and a count of 4 fails.
bool in_range(std::int64_t count, std::size_t at, const Words& words) {
  return count >= 0 && count <= MOST_ITEMS && at + static_cast<std::size_t>(count) <= words.size();
}

// Reads a clause [length, literals...] from `at` on, moving `at` past it;
// false when the message is broken there. `clause` is left empty when
// the clause does not fit: longer than `longest`, or a literal past n.
bool get_clause(const Words& words, std::size_t& at, std::size_t longest, std::int64_t n, std::vector<int>& clause) {
  if (at >= words.size()) return false;
  const std::int64_t length = words[at++];
  if (!in_range(length, at, words)) return false;
  // An unfit length does not break the message: the loop still steps over the literals, so that
  // `at` lands on the next clause.
  bool fits = length > 0 && static_cast<std::size_t>(length) <= longest;
  for (std::int64_t j = 0; j < length; ++j) {
    const std::int64_t l = words[at++];
    // With n = 5, [3, 2, -6, 1] keeps 2, turns unfit at -6 and reads 1 without keeping it; the
    // clause ends empty and `at` has moved by four.
    fits = fits && l != 0 && l >= -n && l <= n;
    if (fits) clause.push_back(static_cast<int>(l));
  }
  if (!fits) clause.clear();
  return true;
}

// The component a message of clauses [component, n, ...] speaks of, when
// it is one of `vertices`' and the count fits the message.
std::optional<std::size_t> clauses_component(const Words& words, const std::vector<VertexId>& vertices) {
  // The count test is only a first bound, since a clause takes at least two words (target and
  // length); read_learnt checks the rest clause by clause.
  if (words.size() < 2 || words[0] < 0 || words[0] >= static_cast<std::int64_t>(vertices.size()) ||
      !in_range(words[1], 2, words))
    return std::nullopt;
  return static_cast<std::size_t>(words[0]);
}

}  // namespace

// Component 2, target 40, splittable, literals 3 and -7 become [2, 40, 1, 2, 3, -7]: four fixed
// words, then the literals.
void put_cube(Words& words, const HandedCube& cube) {
  words.push_back(static_cast<std::int64_t>(cube.component));
  words.push_back(cube.target);
  words.push_back(cube.splittable ? 1 : 0);
  words.push_back(static_cast<std::int64_t>(cube.cube.size()));
  for (int l : cube.cube) words.push_back(l);
}

std::optional<HandedCube> get_cube(const Words& words, std::size_t& at) {
  // The component is only known to be non-negative after this; thread_loop compares it with its
  // runs before using it as an index.
  if (at + 4 > words.size() || words[at] < 0) return std::nullopt;
  HandedCube cube;
  cube.component = static_cast<std::size_t>(words[at]);
  cube.target = words[at + 1];
  cube.splittable = words[at + 2] != 0;
  const std::int64_t length = words[at + 3];
  at += 4;
  if (!in_range(length, at, words)) return std::nullopt;
  for (std::int64_t k = 0; k < length; ++k) cube.cube.push_back(static_cast<int>(words[at++]));
  return cube;
}

Words cubes_message(const std::vector<HandedCube>& cubes) {
  Words words{static_cast<std::int64_t>(cubes.size())};
  for (const HandedCube& c : cubes) put_cube(words, c);
  return words;
}

std::optional<std::vector<HandedCube>> read_cubes(const Words& words) {
  // A message of [0] is valid and gives an empty list, which run_worker takes as no cube to be had
  // and waits before asking again.
  if (words.empty() || !in_range(words[0], 0, words)) return std::nullopt;
  std::size_t at = 1;
  std::vector<HandedCube> cubes;
  for (std::int64_t k = 0; k < words[0]; ++k) {
    std::optional<HandedCube> cube = get_cube(words, at);
    // One broken cube drops the whole message, because the start of the next one can no longer be
    // found.
    if (!cube) return std::nullopt;
    cubes.push_back(std::move(*cube));
  }
  return cubes;
}

Words verdict_message(Verdict verdict, const HandedCube& cube, int kept) {
  Words words{static_cast<std::int64_t>(verdict)};
  put_cube(words, cube);
  words.push_back(kept);
  return words;
}

std::optional<CubeVerdict> read_verdict(const Words& words) {
  // Checked before the cast below, so that the enum holds one of its named values; give_back is
  // the highest.
  if (words.empty() || words[0] < 0 || words[0] > static_cast<std::int64_t>(Verdict::give_back)) return std::nullopt;
  std::size_t at = 1;
  std::optional<HandedCube> cube = get_cube(words, at);
  constexpr std::int64_t MOST_LITERAL = std::numeric_limits<int>::max();
  // Exactly one word, `kept`, must follow the cube; a missing or extra word refuses the message.
  // The bounds make the narrowing to int exact.
  if (!cube || at + 1 != words.size() || words[at] < -MOST_LITERAL || words[at] > MOST_LITERAL) return std::nullopt;
  CubeVerdict verdict;
  verdict.verdict = static_cast<Verdict>(words[0]);
  verdict.cube = std::move(*cube);
  verdict.kept = static_cast<int>(words[at]);
  return verdict;
}

Words best_message(const std::vector<std::int64_t>& bounds) {
  // The count is of components, two bounds for each: {40, 55, 30, 50} is sent as [2, 40, 55, 30,
  // 50].
  Words words{static_cast<std::int64_t>(bounds.size() / 2)};
  words.insert(words.end(), bounds.begin(), bounds.end());
  return words;
}

std::optional<std::vector<std::int64_t>> read_best(const Words& words) {
  // The count is bounded before it is doubled. Whether it matches the rank's own components is
  // left to take_best.
  if (words.empty() || words[0] < 0 || words[0] > MOST_ITEMS ||
      words.size() != 2 * static_cast<std::size_t>(words[0]) + 1)
    return std::nullopt;
  return std::vector<std::int64_t>(words.begin() + 1, words.end());
}

Words offer_message(std::size_t component, const std::vector<VertexId>& deleted) {
  Words words{static_cast<std::int64_t>(component), static_cast<std::int64_t>(deleted.size())};
  for (VertexId v : deleted) words.push_back(v);
  return words;
}

std::optional<std::pair<std::size_t, std::vector<VertexId>>> read_offer(const Words& words) {
  if (words.size() < 2 || words[0] < 0 || !in_range(words[1], 2, words)) return std::nullopt;
  std::vector<VertexId> deleted;
  for (std::size_t k = 2; k < words.size(); ++k) {
    // Tested before the cast, which would otherwise turn a negative or too large word into some
    // other vertex.
    if (words[k] < 0 || words[k] > MOST_ITEMS) return std::nullopt;
    deleted.push_back(static_cast<VertexId>(words[k]));
  }
  return std::make_pair(static_cast<std::size_t>(words[0]), std::move(deleted));
}

Words learnt_message(std::size_t component, const std::vector<SharedClause>& clauses) {
  Words words{static_cast<std::int64_t>(component), static_cast<std::int64_t>(clauses.size())};
  for (const SharedClause& clause : clauses) {
    words.push_back(clause.target);
    words.push_back(static_cast<std::int64_t>(clause.literals.size()));
    for (int l : clause.literals) words.push_back(l);
  }
  return words;
}

std::optional<std::pair<std::size_t, std::vector<SharedClause>>> read_learnt(const Words& words,
                                                                           std::size_t longest,
                                                                           const std::vector<VertexId>& vertices) {
  const std::optional<std::size_t> component = clauses_component(words, vertices);
  if (!component) return std::nullopt;
  // Literals are variables 1 to n with a sign, so the component's vertex count bounds them.
  const std::int64_t n = vertices[*component];
  std::vector<SharedClause> clauses;
  std::size_t at = 2;
  for (std::int64_t k = 0; k < words[1]; ++k) {
    if (at + 2 > words.size()) return std::nullopt;
    SharedClause clause;
    clause.target = words[at++];
    clause.from = FROM_ELSEWHERE;
    if (!get_clause(words, at, longest, n, clause.literals)) return std::nullopt;
    // A clause that get_clause emptied is skipped and the others are kept, so the result may hold
    // fewer clauses than the count says, or none.
    if (!clause.literals.empty()) clauses.push_back(std::move(clause));
  }
  return std::make_pair(*component, std::move(clauses));
}
