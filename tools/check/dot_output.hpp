// The --dot file: a Graphviz drawing of the answer. Each cluster is a boxed
// subgraph with one fill colour of its own; deleted vertices are grey and
// dashed, and the edges that touch them faint. Vertex v has the node id
// "v<id>" and its name as label.
#pragma once

#include <string>
#include <vector>

#include "tools/check/clusters.hpp"
#include "tools/check/edge_list.hpp"

std::string dot_text(const EdgeGraph& g, const std::vector<bool>& deleted, const Clustering& clusters);

// `name` as a quoted Graphviz label that shows exactly its bytes: quotes,
// backslashes, '&' and control characters are escaped, and a name that is
// not valid UTF-8 has its high bytes written as Latin-1 character entities.
std::string dot_label(const std::string& name);
