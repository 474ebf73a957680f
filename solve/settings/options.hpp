// The settings of a solve that a user may choose, written once: the table
// below gives each one's name, range and help, and the command line, the
// list of engine parts, the option list of the documentation and the
// Python keywords are all made from it. Defaults are the values of a
// default SolveSettings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "solve/settings/engine_settings.hpp"

struct SolveSettings {
  double time_limit = -1;    // seconds, < 0 for none
  std::uint64_t threads = default_threads();  // worker threads
  double memory_limit = 0;   // megabytes of resident memory, 0 for none
  double solver_memory = static_cast<double>(DEFAULT_SOLVER_MEMORY >> 20);  // megabytes, 0 for any
  std::uint64_t clause_limit = DEFAULT_CLAUSE_LIMIT;
  std::uint64_t totalizer_limit = DEFAULT_TOTALIZER_LIMIT;
  std::uint64_t seed = 0;    // seed of the engines' random choices
  double cube_after = DEFAULT_CUBE_AFTER;    // seconds of a stalled lower bound before the cubes
  double cube_budget = DEFAULT_CUBE_BUDGET;  // solver seconds of a cube before it is split
  std::uint64_t share_longest = DEFAULT_SHARE_LONGEST;  // longest learnt clause the cube workers share
  EngineParts parts;         // the engine parts turned on
};

// One setting: integers lie in [least, most]; reals are >= 0, and a real
// whose default is negative means "none" until given.
struct OptionRow {
  const char* name;  // as the command line spells it after "--"; the Python keyword has '_' for '-'
  std::variant<std::uint64_t SolveSettings::*, double SolveSettings::*> field;
  std::uint64_t least = 0;  // integers only
  std::uint64_t most = 0;
  const char* placeholder;  // the value's name in help texts
  const char* help;         // one line
  const char* default_text = nullptr;  // the default as documented, when not SolveSettings{}'s
};

// One engine part that --without may turn off.
struct PartRow {
  const char* name;
  bool EngineParts::*flag;
  const char* help;  // one line: what the part does
};

const std::vector<OptionRow>& option_rows();
const std::vector<PartRow>& part_rows();

// A row's name as a Python keyword: '_' for '-'.
std::string python_spelling(std::string_view name);

// The row named `name` (command-line or Python spelling), or null.
const OptionRow* find_option(std::string_view name);

// Turns the named parts off; returns the first name that is no part, or
// an empty string when all are known (the parts are then all turned off).
std::string turn_off_parts(EngineParts& parts, const std::vector<std::string>& names);

// The engine's settings for `settings`.
EngineSettings engine_settings(const SolveSettings& settings);

// The value of a row in `settings` as help texts show it ("none" for a
// negative real).
std::string option_value_text(const OptionRow& row, const SolveSettings& settings);

// The options and the parts as Markdown tables, for the documentation.
std::string options_markdown();
