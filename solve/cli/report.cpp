/*
 * Formats an Answer as a line report on a stream, a JSON object, a clusters listing and lines on
 * its components. The JSON and clusters writers put pieces into an OutputSink; answer_json and
 * clusters_text run those same writers through produced_text to get one string. Names may hold
 * arbitrary bytes, so the JSON writer passes them through json_string, which relies on
 * utf8_length. Deleted flags and names share the vertex number as index, so names needs an entry
 * for every flag.
 */
#include "solve/cli/report.hpp"

#include <cstdio>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string_view>

void write_report(std::ostream& out, const ReportHeader& header, const Answer& answer,
                  const std::vector<std::string>& names) {
  const char* mark = header.form == AnswerForm::pace ? "c " : "# ";
  // Counts flags equal to 1, while the listing below takes any nonzero flag; the two agree as long
  // as flags are 0 or 1.
  const std::size_t count =
      static_cast<std::size_t>(std::count(answer.deleted.begin(), answer.deleted.end(), char{1}));
  out << mark << "nodes: " << header.vertices << '\n';
  out << mark << "edges: " << header.edges << '\n';
  out << mark << "format: " << header.format << '\n';
  out << mark << "status: " << status_text(answer.status) << '\n';
  // An infeasible run has neither bound nor set to show, so these lines are left out altogether.
  if (answer.status != RunStatus::infeasible) {
    out << mark << "lower bound: " << answer.lower << '\n';
    out << mark << "VDS size = ";
    if (answer.found)
      out << count << '\n';
    else
      out << "none\n";
    // With weights the upper bound is a total cost, which can differ from the number of deleted
    // vertices printed above it.
    if (header.weighted && answer.found) out << mark << "cost: " << answer.upper << '\n';
  }
  out << mark << "seconds: " << std::fixed << std::setprecision(3) << answer.seconds << '\n';
  // The pace form states the size on a line without the comment mark, just before the names;
  // without a set the line is omitted.
  if (header.form == AnswerForm::pace && answer.found) out << "s " << count << '\n';
  for (std::size_t v = 0; v < answer.deleted.size(); ++v)
    if (answer.deleted[v]) out << names[v] << '\n';
  out.flush();
}

// The length of the well-formed UTF-8 sequence at the start of `s`, or 0
// when it does not start with one (a stray or overlong byte, a surrogate,
// a code point past U+10FFFF, a sequence cut short).
std::size_t utf8_length(std::string_view s) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  // Reads the first byte unchecked, so `s` must not be empty; json_string calls this only while
  // bytes remain.
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  // Narrowing the second byte's range is what rejects overlong forms, surrogates and code points
  // past U+10FFFF. For example ED A0 80 has lead ED, so high is 9F, and A0 lies above it: the
  // result is 0.
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The size test comes first, so that byte(1) is not read past the end of a sequence cut short.
  if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

// A JSON string for a name of arbitrary bytes. Well-formed UTF-8 is kept
// as it is; every other byte (0x80 to 0xFF) becomes the lone surrogate
// \udcXX, XX the byte in hex, as Python's "surrogateescape" writes it, so
// that the bytes come back whole: name.encode("utf-8", "surrogateescape").
std::string json_string(std::string_view s) {
  std::string out = "\"";
  char escaped[8];
  while (!s.empty()) {
    const unsigned char ch = static_cast<unsigned char>(s[0]);
    std::size_t length = utf8_length(s);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += static_cast<char>(ch);
    } else if (ch < 0x20) {
      std::snprintf(escaped, sizeof escaped, "\\u%04x", ch);
      out += escaped;
    } else if (length == 0) {
      std::snprintf(escaped, sizeof escaped, "\\udc%02x", ch);
      out += escaped;
      length = 1;
    } else {
      out.append(s.substr(0, length));
    }
    s.remove_prefix(length);
  }
  return out + "\"";
}

namespace {

const char* closed_text(ClosedBy by) {
  switch (by) {
    case ClosedBy::lower_side:
      return "lower";
    case ClosedBy::upper_side:
      return "upper";
    case ClosedBy::cubes:
      return "cubes";
    case ClosedBy::open:
      return "open";
  }
  // Reached only for a value outside the enumerators; the switch has no default.
  return "";
}

}  // namespace

void write_json(OutputSink& sink, const Answer& answer, const std::vector<std::string>& names,
                std::string_view members) {
  // The head is small: made whole, then the deleted names one by one.
  std::ostringstream out;
  out << "{\n  \"status\": " << json_string(status_text(answer.status)) << ",\n";
  // The bounds become null rather than a number when they mean nothing: lower for an infeasible
  // run, upper when no set was found.
  if (answer.status == RunStatus::infeasible)
    out << "  \"lower\": null,\n";
  else
    out << "  \"lower\": " << answer.lower << ",\n";
  if (answer.found)
    out << "  \"upper\": " << answer.upper << ",\n";
  else
    out << "  \"upper\": null,\n";
  out << "  \"seconds\": " << std::fixed << std::setprecision(3) << answer.seconds << ",\n";
  // Inserted verbatim between two members, so the text must be empty or consist of whole members
  // that each end with a comma, as provenance_members returns them.
  out << members;
  out << "  \"components\": [";
  for (std::size_t i = 0; i < answer.components.size(); ++i) {
    const ComponentAnswer& c = answer.components[i];
    out << (i ? ",\n" : "\n") << "    {\"vertices\": " << c.vertices << ", \"edges\": " << c.edges
        << ", \"kernel_vertices\": " << c.kernel_vertices << ", \"kernel_edges\": " << c.kernel_edges
        << ", \"fixed_kept\": " << c.fixed_kept << ", \"lower\": " << c.lower << ", \"upper\": " << c.upper
        << ", \"closed_by\": " << json_string(closed_text(c.closed_by));
    // The share is printed with six decimals, because std::fixed is still set from the seconds
    // above. The precision stays at six afterwards, which does not show, as the share is the only
    // fraction written in this loop.
    if (c.cube_phase)
      out << ", \"cubes\": {\"open\": " << c.cubes_open << ", \"refuted\": " << c.cubes_refuted
          << ", \"refuted_share\": " << std::setprecision(6) << c.cubes_refuted_share << "}";
    // The model is written only for a component that has counts, so readers must treat this
    // member, like the cubes, as optional.
    if (c.model.counts) {
      const ModelCounts& m = *c.model.counts;
      const FormCount compact = compact_total(m);
      out << ", \"model\": {\"form\": " << json_string(model_form_name(c.model.form))
          << ", \"counted_whole\": " << (m.whole ? "true" : "false") << ", \"path_clauses\": " << m.paths.clauses
          << ", \"path_literals\": " << m.paths.literals << ", \"compact_clauses\": " << compact.clauses
          << ", \"compact_literals\": " << compact.literals << ", \"pairs\": " << m.pairs << "}";
    }
    out << "}";
  }
  // With no components the array closes on the same line as `[]`; otherwise the bracket goes on a
  // line of its own after the last entry.
  out << (answer.components.empty() ? "],\n" : "\n  ],\n");
  out << "  \"deleted\": [";
  // The head has to go into the sink before the first name, because the names bypass the string
  // stream.
  sink.put(out.str());
  bool first = true;
  for (std::size_t v = 0; v < answer.deleted.size(); ++v)
    if (answer.deleted[v]) {
      if (!first) sink.put(", ");
      sink.put(json_string(names[v]));
      first = false;
    }
  sink.put("]\n}\n");
}

std::string answer_json(const Answer& answer, const std::vector<std::string>& names) {
  return produced_text([&](OutputSink& sink) { write_json(sink, answer, names); });
}

void write_clusters(OutputSink& sink, const CompactGraph& input, const Answer& answer,
                    const std::vector<std::string>& names) {
  // Members are vertex numbers of `input`, so `names` must be in the numbering of that same graph.
  // Each cluster is one line, its names separated by single spaces and written unescaped.
  for (const std::vector<VertexId>& members : ordered_clusters(input, answer.deleted)) {
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (i > 0) sink.put(' ');
      sink.put(names[members[i]]);
    }
    sink.put('\n');
  }
}

std::string clusters_text(const CompactGraph& input, const Answer& answer, const std::vector<std::string>& names) {
  return produced_text([&](OutputSink& sink) { write_clusters(sink, input, answer, names); });
}

std::string verbose_lines(const Answer& answer, const char* program) {
  std::ostringstream out;
  for (std::size_t i = 0; i < answer.components.size(); ++i) {
    const ComponentAnswer& c = answer.components[i];
    out << program << ": component " << i + 1 << " (" << c.vertices << " vertices, " << c.edges << " edges): kernel "
        << c.kernel_vertices << " vertices, " << c.kernel_edges << " edges, " << c.fixed_kept << " fixed kept";
    if (c.model.counts) {
      const ModelCounts& m = *c.model.counts;
      const FormCount compact = compact_total(m);
      // When the count was not made whole, the figures are lower limits and each is prefixed with
      // ">= "; the JSON says the same through counted_whole.
      const char* bound = m.whole ? "" : ">= ";
      out << "; clauses " << model_form_name(c.model.form) << "; paths " << bound << m.paths.clauses << " clauses, "
          << bound << m.paths.literals << " literals; compact " << bound << compact.clauses << " clauses, " << bound
          << compact.literals << " literals, " << bound << m.pairs << " pairs";
    }
    out << '\n';
  }
  return out.str();
}
