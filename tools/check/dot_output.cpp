/*
 * Builds the Graphviz text in one pass over clusters, then deleted vertices, then edges. Nodes are
 * named by vertex id, so only the labels carry names from the input, and these go through
 * dot_label. Clusters take palette colours by index and computed hues after that.
 */
#include "tools/check/dot_output.hpp"

#include <cstdio>

namespace {

// Fill colours of the first clusters, largest first (a pastel qualitative
// palette without grey, which marks deleted vertices).
constexpr const char* kPalette[] = {"#8dd3c7", "#ffffb3", "#bebada", "#fb8072", "#80b1d3", "#fdb462",
                                    "#b3de69", "#fccde5", "#bc80bd", "#ccebc5", "#ffed6f"};
constexpr std::size_t kPaletteSize = sizeof kPalette / sizeof kPalette[0];

// Hue step for the clusters beyond the palette: the golden ratio conjugate
// spreads successive hues evenly around the circle.
constexpr double kHueStep = 0.618033988749895;

// Saturation and value of the generated colours, pastel like the palette.
constexpr double kSaturation = 0.35;
constexpr double kValue = 0.95;

std::string cluster_colour(std::size_t index) {
  if (index < kPaletteSize) return kPalette[index];
  // The first index past the palette gets hue 0.000, the next 0.618, and the third 1.236, which is
  // cut to 0.236 below.
  double hue = static_cast<double>(index - kPaletteSize) * kHueStep;
  hue -= static_cast<double>(static_cast<long long>(hue));
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.3f %.3f %.3f", hue, kSaturation, kValue);
  return buffer;
}

// True when `s` is well-formed UTF-8 (shortest forms, no surrogates).
bool valid_utf8(const std::string& s) {
  static constexpr unsigned long kSmallest[] = {0, 0x80, 0x800, 0x10000};  // by continuation count
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the number of continuation bytes; -1 marks a byte that cannot start a
    // character.
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    // The whole character must fit, which keeps s[i + k] in range: a lead byte needing 2 more with
    // only 2 bytes left fails, as 2 <= 2.
    if (extra < 0 || s.size() - i <= static_cast<std::size_t>(extra)) return false;
    unsigned long code = extra == 0 ? c : c & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
      unsigned char next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    // Overlong forms fail the first test: C0 80 decodes to 0, below the 0x80 minimum for two
    // bytes.
    if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

}  // namespace

std::string dot_label(const std::string& name) {
  // Decided for the whole name, so one bad byte turns all its high bytes into entities.
  const bool utf8 = valid_utf8(name);
  std::string out = "\"";
  for (char ch : name) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (ch == '&' || c < 0x20 || c == 0x7F || (c >= 0x80 && !utf8)) {
      // Graphviz decodes entities in labels, so a bare '&' would let a name such as "&lt;" show as
      // "<".
      out += "&#" + std::to_string(c) + ";";
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

std::string dot_text(const EdgeGraph& g, const std::vector<bool>& deleted, const Clustering& clusters) {
  auto node = [](int v) { return "v" + std::to_string(v); };
  std::string text = "graph twoclub {\n";
  text += "  node [shape=ellipse, style=filled, fontname=\"Helvetica\"];\n";
  text += "  edge [color=\"#555555\"];\n";
  for (std::size_t c = 0; c < clusters.members.size(); ++c) {
    const std::string colour = cluster_colour(c);
    text += "  subgraph cluster_" + std::to_string(c) + " {\n";
    text += "    style=rounded; color=\"#999999\";\n";
    // A node default applies to nodes created after it in this subgraph, so it must precede them.
    text += "    node [fillcolor=\"" + colour + "\"];\n";
    for (int v : clusters.members[c]) text += "    " + node(v) + " [label=" + dot_label(g.names[v]) + "];\n";
    text += "  }\n";
  }
  for (int v = 0; v < g.vertex_count(); ++v) {
    if (!deleted[v]) continue;
    text += "  " + node(v) + " [label=" + dot_label(g.names[v]) +
            ", style=\"filled,dashed\", fillcolor=\"#dddddd\", color=\"#888888\", fontcolor=\"#666666\"];\n";
  }
  // Edges come last because an edge naming an undeclared node would create it at the top level,
  // without its cluster's fill.
  for (auto [a, b] : g.edges) {
    text += "  " + node(a) + " -- " + node(b);
    if (deleted[a] || deleted[b]) text += " [color=\"#cccccc\", style=dashed]";
    text += ";\n";
  }
  return text + "}\n";
}
