// The desk of a solve's cubes, as a process elsewhere uses it: cubes
// worked on a copy of the component by a worker of its own still close
// each component at its optimum; a set offered from outside is taken only
// when valid; a checkpoint restored into a new solve of the same input
// goes on to the same optimum, and one of another input, or damaged in any
// way, is refused whole with its reason, nothing of it applied.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <sstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine_fixtures.hpp"
#include "solve/engines/cube_worker.hpp"
#include "solve/model/reduce.hpp"
#include "solve/run/checkpoint.hpp"
#include "solve/run/cube_desk.hpp"
#include "solve/run/schedule.hpp"
#include "solve/state/run_setup.hpp"

namespace {

using namespace engine_fixtures;

using DeskHook = std::function<void(CubeDesk&, DeskMoment)>;

// Settings that send every component into its cube phase at once: the
// lower side's first step does next to nothing, then it has stalled.
EngineSettings cubes_at_once(unsigned threads) {
  EngineSettings settings;
  settings.threads = threads;
  settings.cube_after = 0;
  settings.cube_budget = 0.0005;
  settings.first_slice = std::chrono::microseconds(1);
  return settings;
}

// The components of g solved with `hook` at the desk, as a solve calls it,
// and completed; the summed bounds, or -1 when some component is open.
struct Solved {
  std::int64_t lower = 0;
  std::int64_t upper = 0;
  bool closed = true;
};

Solved solve_with_desk(const CompactGraph& g, const EngineSettings& settings, const DeskHook& hook,
                       double time_limit = -1) {
  std::vector<Component> components = reduce_and_split(g);
  RunControl control;
  set_time_limit(control, time_limit);
  CubeDesk desk;
  RunList runs = solve_components(
      components, control, settings,
      [&](const RunList&) {
        if (desk.runs) hook(desk, DeskMoment::during);
      },
      nullptr,
      [&](RunList& made) {
        desk.runs = &made;
        hook(desk, DeskMoment::before);
      });
  desk.runs = &runs;
  hook(desk, DeskMoment::after);
  complete_solutions(runs);
  Solved solved;
  for (const auto& run : runs) {
    solved.lower += run->lower.load();
    solved.upper += run->upper.load();
    solved.closed = solved.closed && run->closed.load();
  }
  return solved;
}

// A worker elsewhere: its own run over a copy of each component, fed the
// targets the desk hands out. With `keep_halves` it splits a cube on a
// variable of its own choice and goes on with one half, which the desk
// leaves in its hands: every cube past its budget, and at once every cube
// it takes of the first two depths below the desk's first split (which the
// small graphs refute within any budget); every second choice is a
// variable the cube fixes already or none at all, which the desk cannot
// split on.
struct Elsewhere {
  RunControl control;
  EngineSettings settings;
  std::vector<Component> components;
  std::vector<std::unique_ptr<ComponentRun>> runs;
  std::vector<std::unique_ptr<CubeWorker>> workers;
  std::size_t answered = 0;  // cubes given a verdict
  bool keep_halves = false;
  std::vector<HandedCube> held;  // halves kept, worked before new cubes
  std::size_t splits = 0;        // cubes split keeping a half (from where the test starts the count)
  std::size_t kept = 0;          // halves the desk left in hand
  std::size_t first_depth = 0;   // literals of the first cube taken

  // The literal of the half to go on with: the vertex of the lowest
  // variable the cube leaves free kept, or on every second split, in turn,
  // a literal the cube has or one of no vertex.
  int half_to_keep(const HandedCube& handed) {
    ++splits;
    if (splits % 4 == 2 && !handed.cube.empty()) return handed.cube.front();
    if (splits % 2 == 0) return -(1 << 20);
    for (int var = 1;; ++var)
      if (std::find(handed.cube.begin(), handed.cube.end(), var) == handed.cube.end() &&
          std::find(handed.cube.begin(), handed.cube.end(), -var) == handed.cube.end())
        return -var;
  }

  void split(CubeDesk& desk, const HandedCube& handed) {
    if (!keep_halves) return desk_split(desk, handed);
    const int literal = half_to_keep(handed);
    std::optional<HandedCube> half = desk_split_keeping(desk, handed, literal);
    if (!half) return;
    HandedCube expected = handed;
    expected.cube.push_back(literal);
    EXPECT_EQ(half->cube, expected.cube);
    ++kept;
    held.push_back(std::move(*half));
  }

  std::optional<HandedCube> next(CubeDesk& desk) {
    if (!held.empty()) {
      HandedCube handed = std::move(held.back());
      held.pop_back();
      return handed;
    }
    std::optional<HandedCube> handed = desk_take(desk);
    if (!keep_halves || !handed) return handed;
    if (first_depth == 0) first_depth = handed->cube.size();
    if (!handed->splittable || handed->cube.size() >= first_depth + 2) return handed;
    split(desk, *handed);
    return std::nullopt;
  }

  void copy(CubeDesk& desk) {
    for (const auto& run : *desk.runs) components.push_back(*run->component);
    for (Component& c : components) {
      auto run = std::make_unique<ComponentRun>();
      set_up_run(*run, c, control, settings);
      runs.push_back(std::move(run));
      workers.push_back(std::make_unique<CubeWorker>());
      workers.back()->totalizer_limit = 1'000'000;
    }
  }

  // One cube, if one is open, worked and answered through the desk.
  void answer_one(CubeDesk& desk) {
    std::optional<HandedCube> handed = next(desk);
    if (!handed) return;
    ComponentRun& run = *runs[handed->component];
    run.upper = handed->target;
    const CubeResult result = work_on_cube(run, *workers[handed->component], handed->cube, handed->target,
                                           SteadyClock::now() + std::chrono::milliseconds(5));
    ++answered;
    if (result == CubeResult::refuted) {
      desk_refuted(desk, *handed);
    } else if (result == CubeResult::lighter) {
      std::vector<VertexId> deleted;
      const std::vector<char> best = best_solution(run);
      for (VertexId v = 0; v < best.size(); ++v)
        if (best[v]) deleted.push_back(v);
      EXPECT_TRUE(desk_offer(desk, handed->component, deleted));
      desk_give_back(desk, *handed);
    } else if (handed->splittable) {
      split(desk, *handed);
    } else {
      desk_give_back(desk, *handed);
    }
  }
};

TEST(CubeDesk, CubesWorkedElsewhereCloseEachComponentAtItsOptimum) {
  std::size_t answered = 0;
  for (int i = 0; i < 30; ++i) {
    SCOPED_TRACE(i);
    CompactGraph g = compact(varied_graph(1000 + i, 10, 14));
    const std::int64_t optimum = min_weight_deletion(g);
    Elsewhere elsewhere;
    const Solved solved = solve_with_desk(g, cubes_at_once(1), [&](CubeDesk& desk, DeskMoment moment) {
      if (moment == DeskMoment::before) elsewhere.copy(desk);
      if (moment == DeskMoment::during)
        for (int k = 0; k < 20; ++k) elsewhere.answer_one(desk);
    });
    EXPECT_TRUE(solved.closed);
    EXPECT_EQ(solved.upper, optimum);
    EXPECT_EQ(solved.lower, optimum);
    answered += elsewhere.answered;
  }
  EXPECT_GT(answered, 0u) << "no cube was worked elsewhere";
}

TEST(CubeDesk, CubesSplitElsewhereKeepingAHalfCloseEachComponentAtItsOptimum) {
  std::size_t kept = 0, splits = 0;
  for (int i = 0; i < 30; ++i) {
    SCOPED_TRACE(i);
    CompactGraph g = compact(varied_graph(3000 + i, 10, 14));
    const std::int64_t optimum = min_weight_deletion(g);
    Elsewhere elsewhere;
    elsewhere.keep_halves = true;
    // Graphs split a few times each: their choices start at other turns.
    elsewhere.splits = static_cast<std::size_t>(i);
    const Solved solved = solve_with_desk(g, cubes_at_once(1), [&](CubeDesk& desk, DeskMoment moment) {
      if (moment == DeskMoment::before) elsewhere.copy(desk);
      if (moment == DeskMoment::during)
        for (int k = 0; k < 20; ++k) elsewhere.answer_one(desk);
      // Halves still in hand at the end are the worker's to give back.
      if (moment == DeskMoment::after)
        for (const HandedCube& half : elsewhere.held) desk_give_back(desk, half);
    });
    EXPECT_TRUE(solved.closed);
    EXPECT_EQ(solved.upper, optimum);
    EXPECT_EQ(solved.lower, optimum);
    kept += elsewhere.kept;
    splits += elsewhere.splits - static_cast<std::size_t>(i);
  }
  EXPECT_GT(kept, 0u) << "no half was kept";
  EXPECT_LT(kept, splits) << "no split fell back to the desk's own variable";
}

TEST(CubeDesk, TakesOnlyValidSetsFromOutside) {
  // The path a - b - c - d - e: {c} is valid, {a} is not, 9 is no vertex.
  CompactGraph g = make_compact_graph(5, {{0, 1}, {1, 2}, {2, 3}, {3, 4}});
  std::vector<bool> taken;
  const Solved solved = solve_with_desk(g, cubes_at_once(1), [&](CubeDesk& desk, DeskMoment moment) {
    if (moment == DeskMoment::before)
      taken = {desk_offer(desk, 0, {0}), desk_offer(desk, 0, {9}), desk_offer(desk, 0, {2})};
  });
  EXPECT_EQ(taken, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(solved.upper, 1);
}

TEST(CubeDesk, ACheckpointRestoredGoesOnToTheSameOptimumAndOnlyForItsInput) {
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    CompactGraph g = compact(varied_graph(2000 + i, 11, 14));
    const std::int64_t optimum = min_weight_deletion(g);
    // A first solve stopped at once, its state kept.
    std::string checkpoint;
    solve_with_desk(
        g, cubes_at_once(2),
        [&](CubeDesk& desk, DeskMoment moment) {
          if (moment == DeskMoment::after) checkpoint = checkpoint_text(desk, {});
        },
        0.001);
    ASSERT_FALSE(checkpoint.empty());
    // The next one goes on from it.
    bool restored = false;
    std::string why;
    const Solved solved = solve_with_desk(g, cubes_at_once(2), [&](CubeDesk& desk, DeskMoment moment) {
      if (moment == DeskMoment::before) restored = restore_checkpoint(desk, checkpoint, why);
    });
    EXPECT_TRUE(restored) << why;
    EXPECT_TRUE(solved.closed);
    EXPECT_EQ(solved.upper, optimum);
    EXPECT_EQ(solved.lower, optimum);
    // The same graph with other costs is another input, when it needs deletions.
    if (optimum == 0) continue;
    CompactGraph other = g;
    for (std::int64_t& w : other.weight) w *= 2;
    bool other_restored = true;
    solve_with_desk(other, cubes_at_once(1), [&](CubeDesk& desk, DeskMoment moment) {
      if (moment == DeskMoment::before) other_restored = restore_checkpoint(desk, checkpoint, why);
    });
    EXPECT_FALSE(other_restored);
  }
}

// The lines of a text, each with its newline.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
  return lines;
}

std::string joined(const std::vector<std::string>& lines, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  std::string text;
  for (std::size_t i = from; i < std::min(to, lines.size()); ++i) text += lines[i];
  return text;
}

// The body of a checkpoint (without its checksum line), changed by
// `change` and signed again: damage that the checksum does not catch.
std::string resigned(const std::string& checkpoint, const std::function<void(std::vector<std::string>&)>& change) {
  std::vector<std::string> lines = lines_of(checkpoint);
  lines.pop_back();
  change(lines);
  return with_checksum(joined(lines));
}

// The text with the last digit of `line` in it changed.
std::string digit_changed(std::string text, const std::string& line) {
  char& digit = text[text.find(line) + line.size() - 2];
  digit = static_cast<char>('0' + (digit - '0' + 1) % 10);
  return text;
}

// The index of the first line starting with `start`.
std::size_t line_starting(const std::vector<std::string>& lines, const std::string& start) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind(start, 0) == 0) return i;
  ADD_FAILURE() << "no line starts with " << start;
  return 0;
}

// A checkpoint of a solve of g stopped in its cube phase with a best set,
// a lower bound below it and at least two cubes open.
struct StoppedSolve {
  CompactGraph graph;
  std::string checkpoint;
};

// The solve is stopped from the desk's calls as soon as its first
// component is there, not by a time limit, which a loaded machine may
// reach before the phase starts.
StoppedSolve stopped_in_cube_phase() {
  for (int seed = 3000; seed < 3400; ++seed) {
    StoppedSolve stopped{compact(varied_graph(seed, 16, 22)), ""};
    solve_with_desk(
        stopped.graph, cubes_at_once(1),
        [&](CubeDesk& desk, DeskMoment moment) {
          if (moment == DeskMoment::during && !desk.runs->empty()) {
            ComponentRun& run = *desk.runs->front();
            if (cube_figures(run.cubes).open >= 2 && run.lower.load() < run.upper.load() &&
                run.upper.load() < std::numeric_limits<std::int64_t>::max())
              request_stop(*run.control, StopCause::outside);
          }
          if (moment == DeskMoment::after) stopped.checkpoint = checkpoint_text(desk, {2, 7.5});
        },
        1.0);
    const std::vector<std::string> lines = lines_of(stopped.checkpoint);
    const auto cubes = std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("cube ", 0) == 0; });
    if (cubes >= 2 && stopped.checkpoint.find("\nbest 1\n") != std::string::npos &&
        stopped.checkpoint.find("\ncubes 1 ") != std::string::npos)
      return stopped;
  }
  ADD_FAILURE() << "no solve stopped in its cube phase";
  return {};
}

// Restores `text` into a fresh solve of g stopped at once; the reason
// when refused, and whether any component's state then differs from a
// fresh one (something of the refused file applied).
struct Restored {
  bool restored = false;
  std::string why;
  bool touched = false;
  CheckpointJobs jobs{0, 0};
};

Restored restore_into(const CompactGraph& g, const std::string& text) {
  Restored result;
  solve_with_desk(
      g, cubes_at_once(1),
      [&](CubeDesk& desk, DeskMoment moment) {
        if (moment != DeskMoment::before) return;
        std::optional<Checkpoint> read = read_checkpoint(desk, text, result.why);
        result.restored = restore_checkpoint(desk, text, result.why);
        if (read) result.jobs = read->jobs;
        for (const auto& run : *desk.runs)
          result.touched = result.touched || run->lower.load() != 0 ||
                           run->upper.load() != std::numeric_limits<std::int64_t>::max() || run->cubes.started.load();
      },
      0);
  return result;
}

TEST(CubeDesk, ADamagedCheckpointIsRefusedWholeWithItsReason) {
  const StoppedSolve stopped = stopped_in_cube_phase();
  ASSERT_FALSE(stopped.checkpoint.empty());
  const std::vector<std::string> lines = lines_of(stopped.checkpoint);
  const std::size_t lower = line_starting(lines, "component 0 lower ");
  const std::size_t first_cube = line_starting(lines, "cube ");
  const std::size_t open = line_starting(lines, "open ");
  const std::size_t share = line_starting(lines, "cubes 1 ");
  // The weight of component 0's best set: the lower bound may not pass it.
  const std::size_t deleted = line_starting(lines, "deleted ");
  std::int64_t best_weight = 0;
  {
    std::istringstream in(lines[deleted]);
    std::string word;
    std::size_t n = 0;
    in >> word >> n;
    for (VertexId v; in >> v;) best_weight += reduce_and_split(stopped.graph)[0].graph.weight[v];
  }
  CompactGraph other = stopped.graph;
  for (std::int64_t& w : other.weight) w *= 2;

  struct Case {
    std::string name;
    std::string text;
    std::string reason;  // a part of the reason given
    const CompactGraph* graph;
  };
  std::vector<Case> cases = {
      {"empty", "", "empty", &stopped.graph},
      {"binary", std::string("\x7f""ELF\0\x01\x02\xff\n", 9), "not a checkpoint", &stopped.graph},
      {"first format", "twoclub-checkpoint 1\nfingerprint 0\ncomponents 0\nend\n", "first format", &stopped.graph},
      {"end gone", joined(lines, 0, lines.size() - 2) + lines.back(), "cut short", &stopped.graph},
      {"checksum gone", joined(lines, 0, lines.size() - 1), "cut short", &stopped.graph},
      {"another graph's", stopped.checkpoint, "another graph", &other},
      {"a digit changed in a bound", digit_changed(stopped.checkpoint, lines[lower]), "checksum", &stopped.graph},
      {"a cube removed", joined(lines, 0, first_cube) + joined(lines, first_cube + 1), "checksum", &stopped.graph},
      {"a lower bound above the best set, signed again",
       resigned(stopped.checkpoint,
                [&](auto& l) { l[lower] = "component 0 lower " + std::to_string(best_weight + 1) + "\n"; }),
       "above its best set", &stopped.graph},
      {"a cube removed, signed again",
       resigned(stopped.checkpoint,
                [&](auto& l) {
                  l.erase(l.begin() + first_cube);
                  l[open] = "open " + std::to_string(std::stoul(l[open].substr(5)) - 1) + "\n";
                }),
       "do not cover", &stopped.graph},
      {"a cube duplicated, signed again",
       resigned(stopped.checkpoint,
                [&](auto& l) {
                  l.insert(l.begin() + first_cube, l[first_cube]);
                  l[open] = "open " + std::to_string(std::stoul(l[open].substr(5)) + 1) + "\n";
                }),
       "overlap", &stopped.graph},
      {"a refuted share raised, signed again",
       resigned(stopped.checkpoint,
                [&](auto& l) {
                  const std::size_t at = l[share].find(" share ");
                  l[share] = l[share].substr(0, at) + " share 0.999\n";
                }),
       "refuted", &stopped.graph},
      {"a cube off the split order, signed again",
       resigned(stopped.checkpoint,
                [&](auto& l) { l[first_cube] = "cube 1 " + std::to_string(stopped.graph.size() + 5) + "\n"; }),
       "split order", &stopped.graph},
      {"a line added after the end, signed again",
       resigned(stopped.checkpoint, [](auto& l) { l.push_back("cube 0\n"); }), "cut short", &stopped.graph},
  };
  // Cut after every line but the last.
  for (std::size_t kept = 1; kept < lines.size(); ++kept)
    cases.push_back({"cut after line " + std::to_string(kept), joined(lines, 0, kept), "", &stopped.graph});
  // Cut in the middle of the first cube's line.
  cases.push_back({"cut within a cube", stopped.checkpoint.substr(0, stopped.checkpoint.find(lines[first_cube]) + 6),
                   "cut short", &stopped.graph});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Restored restored = restore_into(*c.graph, c.text);
    EXPECT_FALSE(restored.restored);
    EXPECT_FALSE(restored.touched);
    EXPECT_NE(restored.why.find(c.reason), std::string::npos) << restored.why;
    EXPECT_FALSE(restored.why.empty());
  }
  // Any byte changed and the file signed again: refused with a reason, or
  // taken only as a whole that passes every check (a changed digit of a
  // lower bound below its best set, say).
  std::mt19937 rng(7);
  const std::string body = stopped.checkpoint.substr(0, stopped.checkpoint.rfind("checksum "));
  for (int k = 0; k < 300; ++k) {
    std::string changed = body;
    changed[rng() % (changed.size() - 4)] = " -019x\n"[rng() % 7];
    const Restored restored = restore_into(stopped.graph, with_checksum(changed));
    EXPECT_TRUE(restored.restored || !restored.why.empty());
    EXPECT_TRUE(restored.restored || !restored.touched) << restored.why;
  }
  // Whole, it is taken, with the jobs that made it.
  const Restored intact = restore_into(stopped.graph, stopped.checkpoint);
  EXPECT_TRUE(intact.restored) << intact.why;
  EXPECT_TRUE(intact.touched);
  EXPECT_EQ(intact.jobs.jobs, 2u);
  EXPECT_EQ(intact.jobs.seconds, 7.5);
}

}  // namespace
