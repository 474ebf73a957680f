// twoclub_social: a sparse network shaped like a collaboration, an e-mail
// or a trust network, as an edge list on standard output: heavy-tailed
// degrees, triangles and one giant component (with small ones around it
// for collab). Seeded, so that the same arguments give the same file on
// every machine.
//
//   collab: papers, each a clique on its authors. A paper has a few authors
//           (a geometric number); each is new with some probability, or an
//           earlier author, picked uniformly or in proportion to the papers
//           they wrote.
//   email:  growth with triad closure. Each new vertex writes to a few
//           earlier ones, the first picked in proportion to degree, each
//           further one a neighbour of the one before with high probability
//           (closing a triangle), or again in proportion to degree.
//   trust:  who-trusts-whom on a ratings site, grown as directed links and
//           read undirected. Each new vertex trusts 1 + a geometric number
//           of earlier ones; then, often, an earlier vertex picked in
//           proportion to the trust it has given trusts one more, so that
//           out-degrees grow heavy-tailed as in-degrees do. A target is
//           picked in proportion to the trust it has received (each vertex
//           counted once more, so that newcomers can be picked), or, less
//           often than in email, is one that the truster's last target
//           trusts (closing a triangle: moderate clustering). A link is
//           returned with some probability: read undirected it adds no
//           edge, but it counts for both ends' chances to be picked.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// collab: the chance that an author of a paper is new, and that a paper
// has one more author (a geometric number of authors past the first).
constexpr double NEW_AUTHOR = 0.4;
constexpr double ONE_MORE_AUTHOR = 0.55;
// collab: the chance that an earlier author is picked uniformly rather
// than by papers written: it keeps the hubs to real networks' size.
constexpr double UNIFORM_AUTHOR = 0.5;
// collab: most authors of a paper; larger ones are cut short.
constexpr int MOST_AUTHORS = 12;
// email: links of each new vertex are 1 + a geometric number with this
// chance of one more, and each further link closes a triangle this often.
constexpr double ONE_MORE_LINK = 0.6;
constexpr double CLOSE_TRIANGLE = 0.75;
// trust: a new vertex trusts 1 + a geometric number of earlier ones with
// this chance of one more; after it an earlier vertex trusts one more this
// often; a target closes a triangle this often; a link is returned this
// often.
constexpr double ONE_MORE_TRUSTED = 0.5;
constexpr double EARLIER_TRUSTS = 0.6;
constexpr double TRUST_TRIANGLE = 0.5;
constexpr double TRUST_RETURNED = 0.3;

using Edge = std::pair<std::uint32_t, std::uint32_t>;

bool parse_count(const char* text, std::uint64_t& value) {
  char* end = nullptr;
  value = std::strtoull(text, &end, 10);
  return end != text && *end == '\0';
}

Edge ordered(std::uint32_t a, std::uint32_t b) { return a < b ? Edge{a, b} : Edge{b, a}; }

// Papers until there are n authors; `slots` holds each author once per paper.
std::vector<Edge> collab(std::uint32_t n, std::mt19937_64& rng) {
  std::bernoulli_distribution is_new(NEW_AUTHOR), more(ONE_MORE_AUTHOR), uniform(UNIFORM_AUTHOR);
  std::vector<std::uint32_t> slots;
  std::vector<Edge> edges;
  std::uint32_t authors = 0;
  std::vector<std::uint32_t> paper;
  while (authors < n) {
    paper.clear();
    int size = 1;
    while (size < MOST_AUTHORS && more(rng)) ++size;
    for (int k = 0; k < size && authors < n; ++k) {
      std::uint32_t a = slots.empty() || is_new(rng) ? authors++
                        : uniform(rng)                 ? static_cast<std::uint32_t>(rng() % authors)
                                                       : slots[rng() % slots.size()];
      if (std::find(paper.begin(), paper.end(), a) == paper.end()) paper.push_back(a);
    }
    for (std::size_t i = 0; i < paper.size(); ++i) {
      slots.push_back(paper[i]);
      for (std::size_t j = i + 1; j < paper.size(); ++j) edges.push_back(ordered(paper[i], paper[j]));
    }
  }
  return edges;
}

// Growth with triad closure; `ends` holds each vertex once per edge end.
std::vector<Edge> email(std::uint32_t n, std::mt19937_64& rng) {
  std::bernoulli_distribution more(ONE_MORE_LINK), close(CLOSE_TRIANGLE);
  std::vector<std::vector<std::uint32_t>> adj(n);
  std::vector<std::uint32_t> ends{0};
  std::vector<Edge> edges;
  std::vector<std::uint32_t> chosen;
  for (std::uint32_t v = 1; v < n; ++v) {
    chosen.clear();
    std::uint32_t last = ends[rng() % ends.size()];
    chosen.push_back(last);
    while (more(rng) && chosen.size() < v) {
      std::uint32_t next = close(rng) && !adj[last].empty() ? adj[last][rng() % adj[last].size()]
                                                            : ends[rng() % ends.size()];
      if (std::find(chosen.begin(), chosen.end(), next) == chosen.end()) chosen.push_back(next);
      last = next;
    }
    for (std::uint32_t u : chosen) {
      adj[u].push_back(v);
      adj[v].push_back(u);
      ends.push_back(u);
      ends.push_back(v);
      edges.push_back(ordered(u, v));
    }
  }
  return edges;
}

// Directed growth read undirected; `in_ends` and `out_ends` hold each vertex
// once per link it received and gave, and once more from its start.
std::vector<Edge> trust(std::uint32_t n, std::mt19937_64& rng) {
  std::bernoulli_distribution more(ONE_MORE_TRUSTED), earlier(EARLIER_TRUSTS), triangle(TRUST_TRIANGLE),
      returned(TRUST_RETURNED);
  std::vector<std::vector<std::uint32_t>> trusts(n);
  std::vector<std::uint32_t> in_ends{0}, out_ends{0};
  std::vector<Edge> edges;
  auto link = [&](std::uint32_t from, std::uint32_t to) {
    trusts[from].push_back(to);
    out_ends.push_back(from);
    in_ends.push_back(to);
    edges.push_back(ordered(from, to));
    if (returned(rng)) {
      trusts[to].push_back(from);
      out_ends.push_back(to);
      in_ends.push_back(from);
    }
  };
  // One that `last` trusts (when it trusts any) or one picked by trust received.
  auto target = [&](std::int64_t last) -> std::uint32_t {
    if (last >= 0 && !trusts[last].empty() && triangle(rng)) return trusts[last][rng() % trusts[last].size()];
    return in_ends[rng() % in_ends.size()];
  };
  for (std::uint32_t v = 1; v < n; ++v) {
    std::int64_t last = -1;
    do {
      const std::uint32_t to = target(last);
      if (to == v) continue;  // a returned link can lead back to v
      link(v, to);
      last = to;
    } while (more(rng));
    in_ends.push_back(v);
    out_ends.push_back(v);
    if (earlier(rng)) {
      const std::uint32_t from = out_ends[rng() % out_ends.size()];
      const std::int64_t via = trusts[from].empty() ? -1 : trusts[from][rng() % trusts[from].size()];
      const std::uint32_t to = target(via);
      if (to != from) link(from, to);
    }
  }
  return edges;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t n = 0, seed = 1;
  const bool known = argc >= 3 && (std::strcmp(argv[1], "collab") == 0 || std::strcmp(argv[1], "email") == 0 ||
                                    std::strcmp(argv[1], "trust") == 0);
  if (!known || argc > 4 || !parse_count(argv[2], n) || (argc == 4 && !parse_count(argv[3], seed)) || n < 2 ||
      n > (1ULL << 31)) {
    std::fprintf(stderr, "usage: twoclub_social collab|email|trust N [SEED]  (2 <= N <= 2^31)\n");
    return 2;
  }
  std::mt19937_64 rng(seed);
  const std::uint32_t size = static_cast<std::uint32_t>(n);
  std::vector<Edge> edges = std::strcmp(argv[1], "collab") == 0  ? collab(size, rng)
                            : std::strcmp(argv[1], "email") == 0 ? email(size, rng)
                                                                 : trust(size, rng);
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  // The file comes in random order, as real edge lists rarely are sorted.
  std::shuffle(edges.begin(), edges.end(), rng);
  std::string line;
  for (const Edge& e : edges) {
    line = std::to_string(e.first);
    line += ' ';
    line += std::to_string(e.second);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return std::fflush(stdout) == 0 ? 0 : 3;
}
