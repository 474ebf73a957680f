#include "solve/run/checkpoint.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <mutex>
#include <sstream>

#include "solve/model/far_paths.hpp"

namespace {

// The first line of the format before checksums; its files are refused.
constexpr std::string_view FIRST_FORMAT_HEAD = "twoclub-checkpoint 1";
// How far the open cubes and the refuted share may miss the whole space
// by rounding alone: a little, and the rounding of each cube's share added
// to the sums (half a unit in the last place of a sum up to 1 each).
constexpr double COVER_TOLERANCE = 1e-9;
constexpr double COVER_TOLERANCE_PER_CUBE = 4e-16;
constexpr double MOST_COVER_TOLERANCE = 1e-6;

// FNV-1a over the bytes of the body.
std::uint64_t body_checksum(std::string_view body) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : body) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// The cube phase of a run as one consistent picture: what is open and
// what is refuted are read under one hold of the lock, so that they cover
// the space together.
struct CubeSnapshot {
  bool started = false;
  std::size_t refuted = 0;
  double refuted_share = 0;
  std::vector<int> split_order;
  std::vector<Cube> open;
};

CubeSnapshot snapshot_cubes(CubeSearch& search) {
  CubeSnapshot snapshot;
  if (!search.started.load()) return snapshot;
  std::lock_guard guard(search.lock);
  snapshot.started = true;
  snapshot.refuted = search.refuted;
  snapshot.refuted_share = std::min(1.0, search.refuted_share);
  snapshot.split_order = search.split_order;
  snapshot.open.assign(search.open.begin(), search.open.end());
  snapshot.open.insert(snapshot.open.end(), search.taken.begin(), search.taken.end());
  return snapshot;
}

template <typename T>
void write_list(std::ostream& out, const char* word, const std::vector<T>& values) {
  out << word << ' ' << values.size();
  for (const T& v : values) out << ' ' << v;
  out << '\n';
}

void write_component(std::ostream& out, std::size_t index, ComponentRun& run) {
  // The cubes first: a lower bound read after them is at least the one
  // they were refuted against.
  CubeSnapshot cubes = snapshot_cubes(run.cubes);
  const bool phase = cubes.started && !run.closed.load() && !cubes.open.empty();
  out << "component " << index << " lower " << run.lower.load() << '\n';
  const std::vector<char> best = best_solution(run);
  std::vector<VertexId> deleted;
  for (VertexId v = 0; v < best.size(); ++v)
    if (best[v]) deleted.push_back(v);
  out << "best " << (best.empty() ? 0 : 1) << '\n';
  write_list(out, "deleted", deleted);
  out << "cubes " << (phase ? 1 : 0) << " refuted " << (phase ? cubes.refuted : 0) << " share "
      << (phase ? cubes.refuted_share : 0.0) << '\n';
  if (!phase) return;
  write_list(out, "order", cubes.split_order);
  out << "open " << cubes.open.size() << '\n';
  for (const Cube& cube : cubes.open) write_list(out, "cube", cube);
}

// The checkpoint's lines, read one at a time as words.
struct Lines {
  std::string_view text;
  std::size_t line = 0;  // lines read so far

  // The next line's words; nothing past the end.
  std::optional<std::vector<std::string_view>> next() {
    if (text.empty()) return std::nullopt;
    const std::size_t end = text.find('\n');
    std::string_view current = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++line;
    std::vector<std::string_view> words;
    while (!current.empty()) {
      const std::size_t space = current.find(' ');
      words.push_back(current.substr(0, space));
      current.remove_prefix(space == std::string_view::npos ? current.size() : space + 1);
    }
    return words;
  }
};

template <typename T>
bool parse_number(std::string_view word, T& value, int base = 10) {
  if (word.empty()) return false;
  const char* end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, value, base);
  return error == std::errc() && stop == end;
}

// A finite decimal number.
bool parse_decimal(std::string_view word, double& value) {
  if (word.empty() || word.size() > 64) return false;
  const std::string text(word);
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(value);
}

// Reads "WORD value" pairs of a line: the words at even places must be
// the ones given, the values come back in order.
bool parse_pairs(const std::vector<std::string_view>& words, std::initializer_list<std::string_view> names,
                 std::vector<std::string_view>& values) {
  if (words.size() != 2 * names.size()) return false;
  values.clear();
  std::size_t i = 0;
  for (std::string_view name : names) {
    if (words[i] != name) return false;
    values.push_back(words[i + 1]);
    i += 2;
  }
  return true;
}

// Reads "WORD n x1 .. xn"; false when the line is not that.
template <typename T>
bool parse_list(const std::optional<std::vector<std::string_view>>& words, std::string_view name,
                std::vector<T>& values) {
  std::size_t n = 0;
  if (!words || words->size() < 2 || (*words)[0] != name || !parse_number((*words)[1], n) || words->size() - 2 != n)
    return false;
  values.resize(n);
  for (std::size_t i = 0; i < n; ++i)
    if (!parse_number((*words)[i + 2], values[i])) return false;
  return true;
}

// Why a component's best set and lower bound cannot be taken, or "".
std::string check_best(const ComponentRun& run, const ComponentCheckpoint& c) {
  const CompactGraph& g = run.component->graph;
  if (c.lower < 0) return "a negative lower bound";
  if (!c.has_best && !c.deleted.empty()) return "deleted vertices without a best set";
  std::vector<char> flags(g.size(), 0);
  for (std::size_t i = 0; i < c.deleted.size(); ++i) {
    if (c.deleted[i] >= g.size()) return "a deleted vertex out of range";
    if (i > 0 && c.deleted[i] <= c.deleted[i - 1]) return "deleted vertices out of order";
    flags[c.deleted[i]] = 1;
  }
  if (c.has_best) {
    BallScratch scratch(g.size());
    if (!leaves_two_clubs(g, flags, scratch)) return "a best set that is not valid";
  } else {
    // Deleting every vertex is valid: no lower bound lies above it.
    flags.assign(g.size(), 1);
  }
  if (c.lower > total_weight(g, flags)) return "a lower bound above its best set";
  return "";
}

// Why a component's cube phase cannot be taken, or "": the split order a
// list of distinct vertex variables, each cube the first literals of that
// order with their signs, no cube within another, and the open cubes with
// the refuted share covering the whole space.
std::string check_cubes(const ComponentRun& run, const ComponentCheckpoint& c) {
  if (!(c.refuted_share >= 0 && c.refuted_share <= 1)) return "a refuted share outside 0 to 1";
  if (c.refuted_share > 0 && c.refuted == 0) return "a refuted share without refuted cubes";
  if (!c.cube_phase) return "";
  const std::size_t vars = run.component->graph.size();
  std::vector<char> seen(vars + 1, 0);
  for (int var : c.split_order) {
    if (var <= 0 || static_cast<std::size_t>(var) > vars || seen[var]) return "a split order that is not one";
    seen[var] = 1;
  }
  if (c.open.empty()) return "a cube phase with no open cube";
  double share = c.refuted_share;
  for (const Cube& cube : c.open) {
    if (cube.size() > c.split_order.size()) return "a cube longer than the split order";
    for (std::size_t j = 0; j < cube.size(); ++j)
      if (std::abs(cube[j]) != c.split_order[j]) return "a cube off the split order";
    share += std::ldexp(1.0, -static_cast<int>(cube.size()));
  }
  std::vector<Cube> sorted = c.open;
  std::sort(sorted.begin(), sorted.end());
  // In lexicographic order a cube within another (a prefix of it) comes
  // right before it or before cubes that it holds too.
  for (std::size_t i = 0; i + 1 < sorted.size(); ++i)
    if (sorted[i].size() <= sorted[i + 1].size() &&
        std::equal(sorted[i].begin(), sorted[i].end(), sorted[i + 1].begin()))
      return "open cubes that overlap";
  const double tolerance = std::min(
      MOST_COVER_TOLERANCE,
      COVER_TOLERANCE + COVER_TOLERANCE_PER_CUBE * static_cast<double>(c.refuted + c.open.size()));
  if (std::abs(share - 1) > tolerance) return "open and refuted cubes that do not cover the space";
  return "";
}

// Reads one component's lines; false with the reason.
bool read_component(Lines& lines, std::size_t index, ComponentCheckpoint& c, std::string& why) {
  std::vector<std::string_view> values;
  std::size_t seen_index = 0;
  auto words = lines.next();
  if (!words || !parse_pairs(*words, {"component", "lower"}, values) || !parse_number(values[0], seen_index) ||
      seen_index != index || !parse_number(values[1], c.lower)) {
    why = "malformed head of component " + std::to_string(index);
    return false;
  }
  int best = 0;
  words = lines.next();
  if (!words || !parse_pairs(*words, {"best"}, values) || !parse_number(values[0], best) || (best != 0 && best != 1) ||
      !parse_list(lines.next(), "deleted", c.deleted)) {
    why = "malformed best set of component " + std::to_string(index);
    return false;
  }
  c.has_best = best == 1;
  int phase = 0;
  words = lines.next();
  if (!words || !parse_pairs(*words, {"cubes", "refuted", "share"}, values) || !parse_number(values[0], phase) ||
      (phase != 0 && phase != 1) || !parse_number(values[1], c.refuted) || !parse_decimal(values[2], c.refuted_share)) {
    why = "malformed cubes of component " + std::to_string(index);
    return false;
  }
  c.cube_phase = phase == 1;
  if (!c.cube_phase) return true;
  std::size_t open = 0;
  words = lines.next();
  if (!parse_list(words, "order", c.split_order) || !(words = lines.next()) ||
      !parse_pairs(*words, {"open"}, values) || !parse_number(values[0], open)) {
    why = "malformed cubes of component " + std::to_string(index);
    return false;
  }
  // Cubes are read as their lines come, so that a count too large costs nothing.
  for (std::size_t k = 0; k < open; ++k) {
    Cube cube;
    if (!parse_list(lines.next(), "cube", cube)) {
      why = "malformed cube of component " + std::to_string(index);
      return false;
    }
    c.open.push_back(std::move(cube));
  }
  return true;
}

// The body of a checkpoint once its last line, the checksum, matches it;
// nothing with the reason when the file is not whole.
std::optional<std::string_view> checked_body(std::string_view text, std::string& why) {
  if (text.empty() || text.back() != '\n') {
    why = "cut short";
    return std::nullopt;
  }
  const std::size_t last = text.rfind('\n', text.size() - 2);
  const std::string_view body = last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
  const std::string_view tail = text.substr(body.size(), text.size() - body.size() - 1);
  std::uint64_t sum = 0;
  if (tail.substr(0, 9) != "checksum " || !parse_number(tail.substr(9), sum, 16) ||
      body.size() < 4 || body.substr(body.size() - 4) != "end\n") {
    why = "cut short";
    return std::nullopt;
  }
  if (sum != body_checksum(body)) {
    why = "damaged: its checksum does not match";
    return std::nullopt;
  }
  return body;
}

}  // namespace

std::string checkpoint_text(CubeDesk& desk, const CheckpointJobs& jobs) {
  std::ostringstream out;
  out << std::setprecision(17);
  out << CHECKPOINT_HEAD << "\nfingerprint " << std::hex << desk_fingerprint(desk) << std::dec << "\njobs "
      << jobs.jobs << " seconds " << jobs.seconds << "\ncomponents " << desk.runs->size() << '\n';
  for (std::size_t i = 0; i < desk.runs->size(); ++i) write_component(out, i, desk_run(desk, i));
  out << "end\n";
  return with_checksum(out.str());
}

std::string with_checksum(std::string body) {
  std::ostringstream sum;
  sum << "checksum " << std::hex << body_checksum(body) << '\n';
  return body + sum.str();
}

std::optional<Checkpoint> read_checkpoint(const CubeDesk& desk, std::string_view text, std::string& why) {
  const std::string_view head = text.substr(0, text.find('\n'));
  if (head == FIRST_FORMAT_HEAD) {
    why = "a checkpoint of the first format, which carries no checksum; start without it";
    return std::nullopt;
  }
  if (head != CHECKPOINT_HEAD || head.size() == text.size()) {
    why = text.empty() ? "empty" : "not a checkpoint of this program";
    return std::nullopt;
  }
  std::optional<std::string_view> body = checked_body(text, why);
  if (!body) return std::nullopt;
  Lines lines{*body};
  lines.next();
  Checkpoint checkpoint;
  std::vector<std::string_view> values;
  std::uint64_t fingerprint = 0;
  std::size_t components = 0;
  auto words = lines.next();
  const bool has_fingerprint =
      words && parse_pairs(*words, {"fingerprint"}, values) && parse_number(values[0], fingerprint, 16);
  words = lines.next();
  const bool has_jobs = words && parse_pairs(*words, {"jobs", "seconds"}, values) &&
                        parse_number(values[0], checkpoint.jobs.jobs) && parse_decimal(values[1], checkpoint.jobs.seconds) &&
                        checkpoint.jobs.seconds >= 0;
  words = lines.next();
  if (!has_fingerprint || !has_jobs || !words || !parse_pairs(*words, {"components"}, values) ||
      !parse_number(values[0], components)) {
    why = "malformed head";
    return std::nullopt;
  }
  if (fingerprint != desk_fingerprint(desk) || components != desk.runs->size()) {
    why = "made for another graph, other costs or other settings";
    return std::nullopt;
  }
  checkpoint.components.resize(components);
  for (std::size_t i = 0; i < components; ++i) {
    ComponentCheckpoint& c = checkpoint.components[i];
    if (!read_component(lines, i, c, why)) return std::nullopt;
    const ComponentRun& run = *(*desk.runs)[i];
    std::string fault = check_best(run, c);
    if (fault.empty()) fault = check_cubes(run, c);
    if (!fault.empty()) {
      why = fault + " in component " + std::to_string(i);
      return std::nullopt;
    }
  }
  words = lines.next();
  if (!words || words->size() != 1 || (*words)[0] != "end" || lines.next()) {
    why = "lines past its components";
    return std::nullopt;
  }
  return checkpoint;
}

void apply_checkpoint(CubeDesk& desk, const Checkpoint& checkpoint) {
  for (std::size_t i = 0; i < checkpoint.components.size(); ++i) {
    const ComponentCheckpoint& c = checkpoint.components[i];
    ComponentRun& run = desk_run(desk, i);
    if (c.has_best) desk_offer(desk, i, c.deleted);
    raise_lower(run, c.lower, ClosedBy::lower_side);
    if (c.cube_phase && !run.closed.load())
      resume_cubes(run.cubes, c.open, c.split_order, c.refuted, c.refuted_share);
  }
}

bool restore_checkpoint(CubeDesk& desk, std::string_view text, std::string& why) {
  std::optional<Checkpoint> checkpoint = read_checkpoint(desk, text, why);
  if (!checkpoint) return false;
  apply_checkpoint(desk, *checkpoint);
  return true;
}
