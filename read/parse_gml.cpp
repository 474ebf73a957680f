// GML: a list of "key value" pairs, a value being a number, a "string" or
// a [ list ]. The graph is the list "graph [ ... ]": its "node [ id N
// label \"x\" ... ]" lists declare the vertices (isolated ones too), its
// "edge [ source A target B ... ]" lists the edges, by node id. "directed
// 1" and every other key are passed over, with the lists they hold. The
// vertices are named by their labels (or, without a label, their "name",
// as igraph writes it) when every node has one and no two share it, else
// by their ids. Character entities in strings ("&#38;", "&amp;", "&#233;",
// as networkx writes '&', '"' and accents) are decoded. '#' starts a
// comment up to the line's end.
#include <string>
#include <unordered_map>
#include <vector>

#include "read/edge_builder.hpp"
#include "read/fields.hpp"
#include "read/parsers.hpp"

namespace {

enum class Token { key_or_value, string, open, close, end };

// The tokens of a GML text, line by line; a string may run over lines.
class GmlTokens {
 public:
  explicit GmlTokens(TextLines& lines) : lines_(lines) {}

  // The next token, its text in `text` (a string without its quotes).
  Token next(std::string& text) {
    for (;;) {
      while (at_ < line_.size() && is_space(line_[at_])) ++at_;
      if (at_ < line_.size() && line_[at_] != '#') break;
      if (!lines_.next(line_)) return Token::end;
      line_ = without_return(line_);
      at_ = 0;
    }
    token_line_ = lines_.line_number();
    const char c = line_[at_];
    if (c == '[' || c == ']') {
      ++at_;
      return c == '[' ? Token::open : Token::close;
    }
    text.clear();
    if (c == '"') {
      ++at_;
      for (;;) {
        const std::size_t close = line_.find('"', at_);
        if (close != std::string_view::npos) {
          text.append(line_.substr(at_, close - at_));
          at_ = close + 1;
          return Token::string;
        }
        text.append(line_.substr(at_));
        text += '\n';
        if (!lines_.next(line_)) {
          at_ = 0;
          line_ = {};
          unclosed_ = true;
          return Token::end;
        }
        line_ = without_return(line_);
        at_ = 0;
      }
    }
    const std::size_t start = at_;
    while (at_ < line_.size() && !is_space(line_[at_]) && line_[at_] != '[' && line_[at_] != ']' &&
           line_[at_] != '"')
      ++at_;
    text.assign(line_.substr(start, at_ - start));
    return Token::key_or_value;
  }

  // The line of the last token, from 1.
  std::uint64_t line() const { return token_line_; }
  // The input ended inside a string.
  bool unclosed() const { return unclosed_; }
  std::uint64_t last_line() const { return lines_.line_number(); }

 private:
  static bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r'; }

  TextLines& lines_;
  std::string_view line_;
  std::size_t at_ = 0;
  std::uint64_t token_line_ = 0;
  bool unclosed_ = false;
};

enum class Context { top, graph, node, edge, other };

struct GmlNode {
  std::string id, label;
  bool has_id = false, has_label = false;
  std::uint64_t line = 0;  // the line of its "node"
};

struct GmlEdge {
  std::string source, target;
  bool has_source = false, has_target = false;
  std::uint64_t line = 0;  // the line of its "edge"
};

// `code` in UTF-8.
void append_utf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The value of the entity that `text` starts with ("&#38;", "&#x26;",
// "&amp;", ...) and its length; 0 when it starts with none.
std::size_t entity(std::string_view text, std::string& out) {
  static constexpr std::pair<std::string_view, char> NAMED[] = {
      {"&amp;", '&'}, {"&quot;", '"'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&apos;", '\''}};
  for (const auto& [name, c] : NAMED)
    if (text.substr(0, name.size()) == name) {
      out += c;
      return name.size();
    }
  if (text.size() < 4 || text[1] != '#') return 0;
  const bool hex = text[2] == 'x' || text[2] == 'X';
  std::uint32_t code = 0;
  std::size_t at = hex ? 3 : 2;
  const std::size_t first = at;
  for (; at < text.size() && at < first + 8; ++at) {
    const char c = text[at];
    int digit = c >= '0' && c <= '9' ? c - '0' : -1;
    if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) break;
    code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
  }
  if (at == first || at >= text.size() || text[at] != ';' || code == 0 || code > 0x10FFFF) return 0;
  append_utf8(out, code);
  return at + 1;
}

std::string decoded(const std::string& text) {
  if (text.find('&') == std::string::npos) return text;
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t used = text[i] == '&' ? entity(std::string_view(text).substr(i), out) : 0;
    if (used == 0) out += text[i++];
    else i += used;
  }
  return out;
}

bool fail(ReadFailure& failure, std::uint64_t line, std::string message) {
  failure = {line, std::move(message)};
  return false;
}

std::string quoted(const std::string& text) {
  return "\"" + text.substr(0, QUOTED_LINE_BYTES) + "\"";
}

}  // namespace

bool parse_gml(TextLines& lines, GraphInput& input, ReadFailure& failure) {
  GmlTokens tokens(lines);
  std::vector<Context> open{Context::top};
  std::vector<GmlNode> nodes;
  std::vector<GmlEdge> edges;
  bool graph_seen = false;
  std::string key, value;
  for (;;) {
    Token t = tokens.next(key);
    if (t == Token::end) break;
    const Context here = open.back();
    if (t == Token::close) {
      if (here == Context::top) return fail(failure, tokens.line(), "expected a key, got \"]\" closing no list");
      open.pop_back();
      if (here == Context::node && !nodes.back().has_id)
        return fail(failure, nodes.back().line, "expected an \"id\" in the node list starting here, got none");
      if (here == Context::edge && !(edges.back().has_source && edges.back().has_target))
        return fail(failure, edges.back().line,
                    "expected a \"source\" and a \"target\" in the edge list starting here, got " +
                        std::string(edges.back().has_source ? "no target" : "no source"));
      continue;
    }
    if (t != Token::key_or_value)
      return fail(failure, tokens.line(), "expected a key, got " + (t == Token::open ? std::string("\"[\"") : quoted(key)));
    const std::uint64_t key_line = tokens.line();
    Token v = tokens.next(value);
    if (v == Token::end)
      return fail(failure, tokens.last_line() + (tokens.unclosed() ? 0 : 1),
                  tokens.unclosed() ? "expected a closing '\"', got the end of the input"
                                    : "expected a value after " + quoted(key) + ", got the end of the input");
    if (v == Token::close)
      return fail(failure, tokens.line(), "expected a value after " + quoted(key) + ", got \"]\"");
    if (v == Token::open) {
      Context inner = Context::other;
      if (here == Context::top && key == "graph") {
        inner = Context::graph;
        graph_seen = true;
      } else if (here == Context::graph && key == "node") {
        inner = Context::node;
        nodes.push_back({});
        nodes.back().line = key_line;
      } else if (here == Context::graph && key == "edge") {
        inner = Context::edge;
        edges.push_back({});
        edges.back().line = key_line;
      }
      open.push_back(inner);
      continue;
    }
    if (here == Context::node && key == "id") {
      nodes.back().id = v == Token::string ? decoded(value) : value;
      nodes.back().has_id = true;
    } else if (here == Context::node && (key == "label" || (key == "name" && !nodes.back().has_label))) {
      nodes.back().label = v == Token::string ? decoded(value) : value;
      nodes.back().has_label = true;
    } else if (here == Context::edge && (key == "source" || key == "target")) {
      (key == "source" ? edges.back().source : edges.back().target) = v == Token::string ? decoded(value) : value;
      (key == "source" ? edges.back().has_source : edges.back().has_target) = true;
    }
  }
  if (open.size() > 1)
    return fail(failure, tokens.last_line() + 1,
                tokens.unclosed() ? "expected a closing '\"', got the end of the input"
                                  : "expected \"]\" closing a list, got the end of the input");
  if (!graph_seen) return fail(failure, tokens.last_line() + 1, "expected \"graph [\", got the end of the input");

  std::unordered_map<std::string, VertexId> by_id;
  std::unordered_map<std::string, VertexId> by_label;
  bool labelled = true;
  for (const GmlNode& node : nodes) {
    const auto id = static_cast<VertexId>(by_id.size());
    if (!by_id.emplace(node.id, id).second)
      return fail(failure, node.line, "expected a node id not used before, got " + quoted(node.id) + " again");
    labelled = labelled && node.has_label && by_label.emplace(node.label, id).second;
  }
  EdgeBuilder builder(lines.watch());
  for (const GmlEdge& edge : edges) {
    auto u = by_id.find(edge.source), v = by_id.find(edge.target);
    if (u == by_id.end() || v == by_id.end())
      return fail(failure, edge.line,
                  "expected the id of a node, got " + quoted(u == by_id.end() ? edge.source : edge.target) +
                      " in the edge starting here");
    builder.add(u->second, v->second);
  }
  input.graph = build_graph(static_cast<VertexId>(nodes.size()), builder);
  input.names.clear();
  input.names.reserve(nodes.size());
  for (GmlNode& node : nodes) input.names.push_back(std::move(labelled ? node.label : node.id));
  return true;
}
