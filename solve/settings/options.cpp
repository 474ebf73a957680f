/*
 * Two static tables describe the solve's numeric settings and the engine parts that can be turned
 * off, and the functions below work from them. Each row pairs a name with a pointer to a member,
 * so lookup, switching off and printing need no code per option. Names select rows in one
 * direction, and rows are turned back into text for the Markdown tables in the other. The settings
 * then pass once into the engine's own struct, where megabytes become bytes.
 */
#include "solve/settings/options.hpp"

#include <algorithm>
#include <limits>
#include <sstream>

namespace {

// Bytes in a megabyte of the memory limit.
constexpr double MEGABYTE = 1024.0 * 1024.0;

// Most worker threads one run may ask for.
constexpr std::uint64_t MOST_THREADS = 1024;

// Longest learnt clause the cube workers may share: past a few literals
// they cost more to add than they save.
constexpr std::uint64_t MOST_SHARED_LITERALS = 64;

// As the `most` of a row it means no upper limit: options_markdown compares against it and then
// prints only the lower end of the range.
constexpr std::uint64_t ANY_COUNT = std::numeric_limits<std::uint64_t>::max();

}  // namespace

// For example "time-limit" becomes "time_limit"; a name without dashes comes back unchanged.
std::string python_spelling(std::string_view name) {
  std::string keyword(name);
  std::replace(keyword.begin(), keyword.end(), '-', '_');
  return keyword;
}

// The table is built on the first call and never changes, so references and row pointers into it
// stay valid until the program exits. In the rows of double fields the two zeros are not a range
// of 0 to 0: options_markdown ignores them and prints ">= 0".
const std::vector<OptionRow>& option_rows() {
  static const std::vector<OptionRow> rows = {
      {"time-limit", &SolveSettings::time_limit, 0, 0, "SECONDS",
       "Stop after this many seconds with the best answer found"},
      {"threads", &SolveSettings::threads, 1, MOST_THREADS, "N",
       "Worker threads (default: the CPUs this process may use, by its affinity and CPU quota)", "the CPUs it may use"},
      {"memory-limit", &SolveSettings::memory_limit, 0, 0, "MB",
       "Keep the process's resident memory under this many megabytes: past 80 % the SAT solvers are "
       "dropped, past it the run stops with the best set (status \"memory limit\")"},
      {"solver-memory", &SolveSettings::solver_memory, 0, 0, "MB",
       "Most megabytes the SAT solvers of one component's lower sides may take together, as estimated from its "
       "vertices and clauses: a lower side past it keeps the bound of disjoint far paths alone (the first one "
       "needs room for its vertices only; 0: any)"},
      {"clause-limit", &SolveSettings::clause_limit, 0, ANY_COUNT, "N",
       "Most path clauses built up front per component; past it they are added as needed (0: always)"},
      {"totalizer-limit", &SolveSettings::totalizer_limit, 0, ANY_COUNT, "N",
       "Most clauses of the upper side's totalizer; past it the upper side goes on by local search"},
      {"seed", &SolveSettings::seed, 0, ANY_COUNT, "N",
       "Seed of the engines' random choices: on one thread a seed repeats its run, as far as the clock ends each "
       "step at the same point; with more threads the engines race and answers may differ"},
      {"cube-after", &SolveSettings::cube_after, 0, 0, "SECONDS",
       "Seconds without a rise of a component's lower bound after which its lower sides and walks, and the "
       "spare threads, split it into cubes and refute them one by one (0: at once)"},
      {"cube-budget", &SolveSettings::cube_budget, 0, 0, "SECONDS",
       "Solver seconds one cube gets before it is split in two"},
      {"share-longest", &SolveSettings::share_longest, 0, MOST_SHARED_LITERALS, "N",
       "Longest learnt clause, in literals, that the cube workers of a component pass to each other (0: none)"},
  };
  return rows;
}

// Each flag points into EngineParts, so a new part needs its field there and a row here before
// turn_off_parts can find it.
const std::vector<PartRow>& part_rows() {
  static const std::vector<PartRow> rows = {
      {"twins", &EngineParts::twins, "merge twins into weighted vertices"},
      {"fixed", &EngineParts::fixed, "fix kept the vertices that some smallest set leaves alone"},
      {"seed", &EngineParts::seed, "seed the lower side with disjoint far paths"},
      {"disjoint-cores", &EngineParts::disjoint_cores, "keep the literals of a core out until the next model"},
      {"trim", &EngineParts::trim, "shrink each core by solving again under it"},
      {"minimize", &EngineParts::minimize, "drop core literals one by one"},
      {"harden", &EngineParts::harden, "fix soft literals that only a heavier set could falsify"},
      {"last-two", &EngineParts::last_two, "ask the last two levels of the bound in one call: at most one more soft literal falsified"},
      {"phases", &EngineParts::phases, "start the lower side's solver from the best set"},
      {"local-search", &EngineParts::local_search, "walk from the best set on the upper side"},
      {"linear-search", &EngineParts::linear_search, "\"at most best - 1\" on the upper side's own solver"},
      {"lower-side", &EngineParts::lower_side, "run the core-guided lower side at all"},
      {"cubes", &EngineParts::cubes, "split a component whose lower side stalls into cubes"},
      {"cube-cores", &EngineParts::cube_cores, "refute a cube by core-guided search under its literals"},
  };
  return rows;
}

// Matches the dashed or the underscored spelling exactly, case included. The result points into
// the static table, so the caller must not free it; it is null when no row matches.
const OptionRow* find_option(std::string_view name) {
  for (const OptionRow& row : option_rows())
    if (name == row.name || name == python_spelling(row.name)) return &row;
  return nullptr;
}

// Returns the first name that no row has, or an empty string once all parts are off. Only the
// dashed spelling matches here, unlike in find_option.
std::string turn_off_parts(EngineParts& parts, const std::vector<std::string>& names) {
  // Flags are collected first and cleared only after every name was found, so an error leaves
  // `parts` untouched: with "trim" followed by an unknown name, trim keeps its value. A name given
  // twice just clears its flag twice.
  std::vector<bool EngineParts::*> flags;
  for (const std::string& name : names) {
    auto row = std::find_if(part_rows().begin(), part_rows().end(), [&](const PartRow& r) { return name == r.name; });
    if (row == part_rows().end()) return name;
    flags.push_back(row->flag);
  }
  for (bool EngineParts::*flag : flags) parts.*flag = false;
  return {};
}

// Fields not assigned here, such as the slice lengths, `early_cubes` and `extra_sides_smallest`,
// keep the defaults of EngineSettings. The time limit is not passed on, as that struct has no
// field for it.
EngineSettings engine_settings(const SolveSettings& settings) {
  EngineSettings engine;
  // The narrowing loses nothing within the row's range of 1 to 1024.
  engine.threads = static_cast<unsigned>(settings.threads);
  engine.clause_limit = static_cast<std::size_t>(settings.clause_limit);
  engine.totalizer_limit = static_cast<std::size_t>(settings.totalizer_limit);
  engine.parts = settings.parts;
  engine.seed = settings.seed;
  // The product is taken in double before the cast, so fractions of a megabyte count: 0.5 gives
  // 524288 bytes. Zero stays zero, which the engine reads as no limit.
  engine.memory_limit = static_cast<std::size_t>(settings.memory_limit * MEGABYTE);
  engine.solver_memory = static_cast<std::size_t>(settings.solver_memory * MEGABYTE);
  engine.cube_after = settings.cube_after;
  engine.cube_budget = settings.cube_budget;
  engine.share_longest = static_cast<std::size_t>(settings.share_longest);
  return engine;
}

std::string option_value_text(const OptionRow& row, const SolveSettings& settings) {
  // `integer` points to the variant's member pointer, so one star fetches that pointer and `.*`
  // applies it to `settings`.
  if (auto integer = std::get_if<std::uint64_t SolveSettings::*>(&row.field)) return std::to_string(settings.**integer);
  double value = settings.*std::get<double SolveSettings::*>(row.field);
  // A negative value stands for a limit that is not set.
  if (value < 0) return "none";
  std::ostringstream text;
  // The stream's default format drops trailing zeros, so 10.0 prints as "10", where std::to_string
  // would give "10.000000".
  text << value;
  return text.str();
}

std::string options_markdown() {
  const SolveSettings defaults;
  std::ostringstream out;
  out << "| Option | Python keyword | Default | Range | What it does |\n|---|---|---|---|---|\n";
  for (const OptionRow& row : option_rows()) {
    std::string range = ">= 0";
    // Only integer rows use their own bounds: threads prints "1..1024", share-longest "0..64" and
    // seed, whose top is ANY_COUNT, ">= 0".
    if (std::holds_alternative<std::uint64_t SolveSettings::*>(row.field))
      range = row.most == ANY_COUNT ? ">= " + std::to_string(row.least)
                                    : std::to_string(row.least) + ".." + std::to_string(row.most);
    // A row's `default_text` wins over the computed default, which keeps the threads cell the same
    // on every machine. Help texts go in unescaped, so a vertical bar in one would split its cell.
    out << "| `--" << row.name << ' ' << row.placeholder << "` | `" << python_spelling(row.name) << "` | "
        << (row.default_text ? row.default_text : option_value_text(row, defaults)) << " | " << range << " | " << row.help << " |\n";
  }
  out << "\n| Part (`--without`, `without=`) | What it does |\n|---|---|\n";
  for (const PartRow& row : part_rows()) out << "| `" << row.name << "` | " << row.help << " |\n";
  return out.str();
}
