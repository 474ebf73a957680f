/*
 * Joins the results of the component runs into one answer over the input graph, checks it and
 * renders it as a report, JSON or cluster lines. The parts share the `deleted` flags, indexed by
 * input vertex, and the writers look up names by the same index, so `names` needs an entry for
 * each flag. gather_answer leaves status and seconds at their defaults, so they must be set before
 * the answer is rendered. The JSON and cluster texts are built whole in memory, and
 * write_file_atomically puts such a text in place by a rename.
 */
#include "answer.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "far_paths.hpp"
#include "reduce.hpp"

Answer gather_answer(std::size_t input_vertices, std::vector<std::unique_ptr<ComponentRun>>& runs) {
  Answer answer;
  answer.deleted.assign(input_vertices, 0);
  for (auto& run : runs) {
    const Component& c = *run->component;
    std::vector<char> best = best_solution(*run);
    // `best` is indexed by the component's own vertices, and one of them can stand for several
    // input vertices: if members[v] holds 4 and 9, deleting v flags both.
    for (VertexId v = 0; v < best.size(); ++v)
      if (best[v])
        for (VertexId input : c.members[v]) answer.deleted[input] = 1;
    ComponentAnswer line;
    line.vertices = c.input_vertices;
    line.edges = c.input_edges;
    line.upper = run->upper.load();
    // The lower bound is capped at the upper one, so a component never shows crossed bounds: lower
    // 7 with upper 5 is given as 5 and 5. The totals below add up the capped values.
    line.lower = std::min(run->lower.load(), line.upper);
    line.closed_by = run->closed ? run->closed_by : ClosedBy::open;
    answer.lower += line.lower;
    answer.upper += line.upper;
    answer.components.push_back(line);
  }
  return answer;
}

// Tests the flags on the input graph itself, not on the components, so an error in mapping a
// solution back would show here too.
bool answer_is_valid(const CompactGraph& input, const Answer& answer) {
  BallScratch scratch(input.size());
  // Never stopped: no answer is printed unchecked, so the test must be fast
  // instead (near-linear on hubs and cliques).
  return leaves_two_clubs(input, answer.deleted, scratch);
}

const char* status_text(RunStatus status) {
  switch (status) {
    case RunStatus::optimal:
      return "optimal";
    case RunStatus::time_limit:
      return "time limit";
    case RunStatus::interrupted:
      return "interrupted";
  }
  return "";
}

void write_report(std::ostream& out, std::size_t vertices, std::size_t edges, const Answer& answer,
                  const std::vector<std::string>& names) {
  out << "# nodes: " << vertices << '\n';
  out << "# edges: " << edges << '\n';
  out << "# status: " << status_text(answer.status) << '\n';
  out << "# lower bound: " << answer.lower << '\n';
  out << "# VDS size = " << answer.upper << '\n';
  // Three decimals are written, so 1.5 gives "1.500". The stream keeps this setting, which does
  // not affect integers.
  out << "# seconds: " << std::fixed << std::setprecision(3) << answer.seconds << '\n';
  for (std::size_t v = 0; v < answer.deleted.size(); ++v)
    if (answer.deleted[v]) out << names[v] << '\n';
  out.flush();
}

namespace {

std::string json_string(const std::string& s) {
  std::string out = "\"";
  // Read as unsigned so that bytes from 0x80 up do not turn negative where char is signed and fall
  // into the control character branch.
  for (unsigned char ch : s) {
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += static_cast<char>(ch);
    } else if (ch < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", ch);
      out += buf;
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out + "\"";
}

const char* closed_text(ClosedBy by) {
  switch (by) {
    case ClosedBy::lower_side:
      return "lower";
    case ClosedBy::upper_side:
      return "upper";
    case ClosedBy::open:
      return "open";
  }
  return "";
}

}  // namespace

std::string answer_json(const Answer& answer, const std::vector<std::string>& names) {
  std::ostringstream out;
  out << "{\n  \"status\": " << json_string(status_text(answer.status)) << ",\n";
  out << "  \"lower\": " << answer.lower << ",\n  \"upper\": " << answer.upper << ",\n";
  out << "  \"seconds\": " << std::fixed << std::setprecision(3) << answer.seconds << ",\n";
  out << "  \"components\": [";
  for (std::size_t i = 0; i < answer.components.size(); ++i) {
    const ComponentAnswer& c = answer.components[i];
    out << (i ? ",\n" : "\n") << "    {\"vertices\": " << c.vertices << ", \"edges\": " << c.edges
        << ", \"lower\": " << c.lower << ", \"upper\": " << c.upper
        << ", \"closed_by\": " << json_string(closed_text(c.closed_by)) << "}";
  }
  // With no components the bracket closes on the same line, giving "[]".
  out << (answer.components.empty() ? "],\n" : "\n  ],\n");
  out << "  \"deleted\": [";
  // The vertex index cannot tell whether a comma is due, as the first deleted vertex may have any
  // index, so a flag keeps track.
  bool first = true;
  for (std::size_t v = 0; v < answer.deleted.size(); ++v)
    if (answer.deleted[v]) {
      out << (first ? "" : ", ") << json_string(names[v]);
      first = false;
    }
  out << "]\n}\n";
  return out.str();
}

std::string clusters_text(const CompactGraph& input, const Answer& answer, const std::vector<std::string>& names) {
  std::vector<std::vector<VertexId>> clusters = connected_components(input, answer.deleted);
  // The sort is stable, so clusters of equal size keep the order connected_components gave them:
  // sizes 2, 5, 2 become 5, 2, 2 with the two pairs in their old order.
  std::stable_sort(clusters.begin(), clusters.end(),
                   [](const auto& a, const auto& b) { return a.size() > b.size(); });
  std::string text;
  for (const std::vector<VertexId>& members : clusters) {
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (i > 0) text += ' ';
      text += names[members[i]];
    }
    text += '\n';
  }
  return text;
}

bool write_file_atomically(const std::string& path, const std::string& content) {
  // The temporary file lies in the same folder as the target, so the rename stays within one file
  // system and a failed write leaves the old file untouched.
  std::string temporary = path + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file << content;
    // Flushing brings out errors such as a full disk while the stream can still be tested. The
    // enclosing block then closes the file before it is renamed.
    file.flush();
    if (!file) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}
