// The graph records every other module works on.
//
// Undo contract: a graph is only ever changed by edge deletions (see
// undo/edge_deletion.hpp) and twin merges, each recorded on `changes`.
// Deleted edges come back strictly in reverse order of deletion, and only
// through the modification stack and snapshot restore (undo/snapshot.hpp).
// Records are never freed while a graph uses them; deleting only unlinks.
//
// Every list that changes during the search stores each element's index in
// the element; removal moves the last element into the hole and insertion
// appends. The orders this produces are behaviour: rules, bounds and search
// walk `V` and the `edges` lists in order and break ties by that order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#ifdef NDEBUG
#error "twoclub relies on its assertions: never build it with NDEBUG"
#endif

struct Edge;
struct F_Vertex;
struct GraphModification;
struct Constraint;
struct Graph;

// Index value of a vertex outside `G.V` or of a deleted edge in `G.E`.
constexpr std::uint64_t NOT_LISTED = static_cast<std::uint64_t>(-1);

using Adjacency = std::vector<std::pair<class Vertex*, Edge*>>;

class Vertex {
 public:
  Vertex(std::uint64_t id, std::string name);
  virtual ~Vertex() = default;
  Vertex(Vertex&&) = default;
  Vertex& operator=(Vertex&&) = default;
  Vertex(const Vertex&) = delete;
  Vertex& operator=(const Vertex&) = delete;

  // True when some live edge of this vertex leads to u.
  bool contains_edge(Vertex* u);

  std::uint64_t id;             // creation number, 0.. in order of first appearance
  std::string name;             // the name as read
  Adjacency edges;              // live incident edges: (other end, edge)
  Adjacency covered;            // deleted incident edges, a stack in deletion order
  std::uint64_t deg = 0;        // == edges.size(); > 0 exactly while in G.V
  std::int64_t weight = 1;      // input vertices this one stands for, >= 1
  std::uint64_t iterV = NOT_LISTED;  // index in G.V while deg > 0
  std::uint64_t component = 0;  // component label, 0 = none
  std::list<Vertex*>::iterator sol_iter{};  // position in a solution list while in_sol
  bool in_sol = false;          // in a solution list
  bool marked = false;          // general scratch mark, false between operations
  Vertex* tmp = nullptr;        // scratch link: breadth-first parent, or copy in the driver
  Vertex* merged_into = nullptr;  // vertex this twin was merged into, or null
  std::int32_t dist = 0;        // scratch breadth-first distance, 0 between operations
  bool cstr_in_sol = false;     // in the deletion set VDS.S
  bool permanent = false;       // must not be deleted
};

struct Edge {
  // Builds the edge and links it into both ends' `edges`, into `G.E` and
  // into the degrees (a before b).
  Edge(Graph& G, std::uint64_t id, Vertex* a, Vertex* b);

  // Swaps the two ends together with their positions.
  void flip();

  std::uint64_t id;               // creation number
  Vertex* end[2];                 // the two ends; end[0] is the first name of its input line
  bool covered = false;           // deleted
  std::uint64_t iterE = NOT_LISTED;  // index in G.E while live
  std::uint64_t pos[2];           // index of the entry in end[j]'s edges (live) or covered (deleted)
};

// Hash of the name table, transparent so that a lookup can take a view of
// the input line without building a string.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const;
};

// The reader's vertices by name; looked up by string or string_view.
using NameMap = std::unordered_map<std::string, Vertex*, NameHash, std::equal_to<>>;

// Deletion set and its edge log.
struct DeletionSet {
  std::vector<Vertex*> S;  // vertices put into the deletion set, in order
  std::vector<Edge*> E;    // every edge deleted by delete_edge, in order; cut back by restores
};

struct Graph {
  Graph() = default;
  ~Graph();
  Graph(const Graph&) = delete;
  Graph& operator=(const Graph&) = delete;

  // True when a live edge joins a and b; scans the list of the end of
  // smaller degree (a on equal degrees).
  bool contains_edge(Vertex* a, Vertex* b);

  // Writes the live edges, each once from its end of smaller id.
  void print();

  std::vector<Vertex*> V;        // the vertices with deg > 0
  std::vector<Edge*> E;          // the live edges
  std::uint64_t n = 0;           // vertices the reader created; next vertex id
  std::uint64_t m = 0;           // edges the reader created; next edge id
  NameMap name_map;              // reader's vertices by name
  std::uint64_t steps = 0;       // search steps past the budget test
  std::uint64_t cuts = 0;        // component splits past the budget test
  DeletionSet VDS;               // deletion set and edge-deletion log
  std::vector<GraphModification*> changes;  // owning modification stack
  std::vector<Constraint*> constraints;     // owning active constraints
  std::vector<Vertex*> permanent_vertices;  // marked by mark_permanent, in order
};

// Sets v's degree to d and keeps G.V exact: a vertex leaves G.V when its
// degree drops to 0 (the last element takes its slot) and is appended when
// it rises from 0.
void vert_change_deg(Graph& G, Vertex* v, std::size_t d);
