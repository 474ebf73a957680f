// What the reader tests share: reading a text, the edges read as names,
// gzip-compressing a text.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "read/read_graph.hpp"

struct Read {
  bool ok = false;
  GraphInput input;
  ReadFailure failure;
};

inline Read read_text(const std::string& text, GraphFormat format, const std::string& file_name = "",
               const ReadWatch& watch = {}) {
  std::istringstream in(text);
  Read r;
  r.ok = read_graph(in, format, file_name, r.input, r.failure, watch);
  return r;
}

// The edges as pairs of names, each smaller name first.
inline std::set<std::pair<std::string, std::string>> named_edges(const GraphInput& input) {
  std::set<std::pair<std::string, std::string>> edges;
  for (VertexId v = 0; v < input.graph.size(); ++v)
    for (VertexId u : input.graph.neighbours(v))
      edges.insert(std::minmax(input.names[u], input.names[v]));
  return edges;
}

inline std::string gzip_of(const std::string& text) {
  z_stream z{};
  // Window bits 15 + 16 write a gzip header.
  EXPECT_EQ(deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&z, text.size()) + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// The edges as "u-v" words, smaller name first, sorted.
inline std::string edge_words(const GraphInput& input) {
  std::string words;
  for (const auto& [a, b] : named_edges(input)) words += (words.empty() ? "" : " ") + a + "-" + b;
  return words;
}

