// The compact model of a component: the far-path conditions with one
// auxiliary variable per two-step pair, so that neither the common
// neighbours of a pair nor the middle vertices of its paths are written
// out again in every clause of a path.
//
// A two-step pair {a, c} is two vertices, not adjacent, with a common
// neighbour (a middle). Its variable s_ac is defined by
//   upper:  !s_ac | OR over middles b of !x_b     (s_ac: some middle is kept)
//   lower:  x_a | x_b | x_c | s_ac, each middle b  (a, b, c kept: s_ac)
// and for each ordered pair (a, c) and each neighbour d of c that is not a
// nor next to a, with d of lower rank than a (in order of degree, then of
// number) and some middle b not next to d (so that a-b-c-d is an induced
// path):
//   extension:  !s_ac | x_d | s_ad
// where s_ad is left out when a and d have no common neighbour.
//
// The model is exact.
// Every valid set extends to a model: take s_ac true exactly when a, c and
// one of their middles are kept. The upper and lower clauses hold by that
// definition. For an extension with s_ac true and d kept, a-b-c-d keeps a
// and d in one component; they are not adjacent, so a valid set keeps them
// at distance 2, through a kept common neighbour: s_ad exists and is true.
// Every model's vertex values are a valid set: were a component left of
// diameter 3 or more, it would have two vertices at distance exactly 3,
// joined by a shortest path a-b-c-d, induced, with every common neighbour
// of a and d deleted. Read it from the end of higher rank, so that d ranks
// below a. The lower clause of b forces s_ac; the extension of (a, c) by d
// exists (b is a middle not next to d) and forces s_ad, or is false outright
// when a and d have no common neighbour; and the upper clause of s_ad keeps
// one of their common neighbours, a contradiction. (Reading each path from
// its end of higher degree lets the pairs of the hubs, which have the most
// middles, carry it: 13 % fewer clauses on a collaboration network than
// from the other end.)
//
// The auxiliary variables are numbered after the vertex variables, pair by
// pair in order of the smaller vertex, then the larger: the numbers depend
// on the graph alone, and the store's clauses define them. A solver that
// loads the store from its start therefore defines every auxiliary the
// same way, and its own fresh variables start past them. Clauses shared
// between engines in any other way (cores, cubes, the far pairs of a
// model) speak of vertex variables alone.
#pragma once

#include <cstddef>
#include <optional>

#include "graph/compact_graph.hpp"
#include "solve/model/clauses.hpp"
#include "solve/model/stop_poll.hpp"

// Clauses of one form and their literals.
struct FormCount {
  std::size_t clauses = 0;
  std::size_t literals = 0;
};

// The size of the two exact models of a component.
struct ModelCounts {
  FormCount paths;        // one clause per induced path, with the common neighbours of its ends
  FormCount upper;        // the compact model: one per two-step pair
  FormCount lower;        // one per middle of a two-step pair
  FormCount extensions;   // one per two-step pair, ordered, and neighbour of its second vertex
  std::size_t pairs = 0;  // two-step pairs: the compact model's auxiliary variables
  bool whole = true;      // false: counting stopped once both forms passed its cap, the counts so far
};

// The compact model's clauses and literals together.
FormCount compact_total(const ModelCounts& counts);

// Counts both models of g without building them. Once both pass `cap`
// clauses the count stops (whole false); nothing once `stop` said so.
std::optional<ModelCounts> count_models(const CompactGraph& g, std::size_t cap = static_cast<std::size_t>(-1),
                                        const StopTest& stop = {});

// Appends the compact model of g to the store, with its auxiliary
// variables numbered from g.size() + 1 on, and marks the store complete;
// false, with nothing appended, once `stop` said so or when its variables
// would pass the largest number a solver takes. The store must hold no
// auxiliary variable yet.
bool add_compact_model(const CompactGraph& g, ClauseStore& store, const StopTest& stop = {});

// How a component's clauses are made: every clause up front in either
// form, or lazily, the far pairs of the models checked.
enum class ModelForm { lazy, paths, compact };

// The form chosen for a component, with the counts it was chosen by
// (none when it was stopped before they were counted).
struct ModelChoice {
  ModelForm form = ModelForm::lazy;
  std::optional<ModelCounts> counts;
};

// The name of a form in reports: "lazy", "paths" or "compact".
const char* model_form_name(ModelForm form);
