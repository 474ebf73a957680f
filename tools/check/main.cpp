// twoclub-check GRAPH [REPORT] [--format F] [--costs FILE] [--keep FILE]
//               [--clusters FILE] [--dot FILE]
//
// Verifies a solver answer (names form, or PACE form with 'c' lines and an
// "s COUNT" line): every name the report lists is a vertex of GRAPH, none
// is listed twice, the report's "# VDS size = " (and "s" line) agrees with
// the list, no kept vertex is deleted, its "# cost: " (if any) is the
// set's cost, its lower bound (if any) is not above the set's size (its
// cost when vertices have costs) and equals it when the report says
// optimal, and every component left after deleting them has diameter at
// most 2. Exit status 0 with a summary line on
// standard output when it holds; 1 with a one-line reason on standard error
// when it does not; 2 on bad input (a cut-off report included), an unusable
// file, an output that would overwrite an input or the other output, an
// unwritable standard output or a bad command line. The --clusters and --dot
// files are written only for a valid answer, and only whole; "-" (or the
// file that is standard output) writes one of them to standard output after
// the summary line.
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "read/graph_format.hpp"
#include "tools/check/bound_claim.hpp"
#include "tools/check/clusters.hpp"
#include "tools/check/clusters_output.hpp"
#include "tools/check/deletion_set.hpp"
#include "tools/check/dot_output.hpp"
#include "tools/check/edge_list.hpp"
#include "tools/check/far_pair.hpp"
#include "tools/check/graph_formats.hpp"
#include "tools/check/input_file.hpp"
#include "tools/check/output_clash.hpp"
#include "tools/check/output_files.hpp"
#include "tools/check/pace_answer.hpp"
#include "tools/check/report.hpp"
#include "tools/check/vertex_claims.hpp"
#include "twoclub_version.hpp"

namespace {

constexpr int kValid = 0;       // the answer holds
constexpr int kInvalid = 1;     // the answer is wrong
constexpr int kBadInput = 2;    // input, file or command line unusable

constexpr const char* kProgram = "twoclub-check";

struct Options {
  std::string graph_path;     // edge list the solver read; "-" is the standard input
  std::string report_path;    // solver output; "-" is the standard input
  std::string clusters_path;  // empty when not asked for
  std::string dot_path;       // empty when not asked for
  std::string format = "auto";  // the graph's format
  std::string costs_path;     // vertex costs; empty when none
  std::string keep_path;      // vertices never to delete; empty when none
};

std::string path_text(const std::vector<int>& path, const EdgeGraph& g) {
  std::string text;
  for (std::size_t i = 0; i < path.size(); ++i) text += (i > 0 ? " - " : "") + g.names[path[i]];
  return text;
}

// The outputs asked for, with the role each plays in messages.
std::vector<NamedFile> requested_outputs(const Options& options) {
  std::vector<NamedFile> outputs;
  if (!options.clusters_path.empty()) outputs.push_back({"--clusters", options.clusters_path});
  if (!options.dot_path.empty()) outputs.push_back({"--dot", options.dot_path});
  return outputs;
}

// The set's cost, by the costs given.
long long cost_of(const FormatGraph& read, const DeletionSet& deletion) {
  long long cost = 0;
  for (std::size_t v = 0; v < deletion.deleted.size(); ++v)
    if (deletion.deleted[v]) cost += read.costs[v];
  return cost;
}

// The first claim of the report the set does not bear out, or that a
// kept vertex is deleted; empty when none.
std::string claims_failure(const FormatGraph& read, const std::vector<bool>& kept, const Report& report,
                           const PaceAnswer& pace, const DeletionSet& deletion, const std::string& report_source) {
  for (std::size_t v = 0; v < kept.size(); ++v)
    if (kept[v] && deletion.deleted[v]) return "\"" + read.graph.names[v] + "\" is to be kept but is deleted";
  if (pace.count && *pace.count != deletion.count)
    return report_source + ":" + std::to_string(pace.count_line) + ": the \"s\" line gives " +
           std::to_string(*pace.count) + " but the answer lists " + std::to_string(deletion.count);
  const long long cost = cost_of(read, deletion);
  if (report.stated_cost && *report.stated_cost != cost)
    return report_source + ":" + std::to_string(report.stated_cost_line) + ": the report gives cost " +
           std::to_string(*report.stated_cost) + " but the set costs " + std::to_string(cost);
  // The bounds are costs when the vertices have them.
  const bool costed = report.stated_cost || read.weighted;
  return bound_claim_failure(report, costed ? cost : deletion.count, report_source);
}

int run(const Options& options) {
  auto source = [](const std::string& path) { return path == "-" ? std::string(kStandardInputName) : path; };
  if (options.graph_path == "-" && options.report_path == "-")
    throw InputError("the graph and the report cannot both come from standard input");
  const std::vector<NamedFile> outputs = requested_outputs(options);
  std::vector<NamedFile> inputs = {{"the graph", options.graph_path}, {"the report", options.report_path}};
  if (!options.costs_path.empty()) inputs.push_back({"the costs", options.costs_path});
  if (!options.keep_path.empty()) inputs.push_back({"the kept vertices", options.keep_path});
  const std::string clash = output_clash(inputs, outputs);
  if (!clash.empty()) throw InputError(clash);
  const std::string graph_source = source(options.graph_path);
  FormatGraph read = read_any_format(read_whole_file(options.graph_path), options.format, graph_source);
  const EdgeGraph& g = read.graph;
  if (!options.costs_path.empty())
    read_vertex_costs(read_whole_file(options.costs_path), source(options.costs_path), g, read.costs);
  std::vector<bool> kept(g.names.size(), false);
  if (!options.keep_path.empty()) kept = read_kept_vertices(read_whole_file(options.keep_path), source(options.keep_path), g);
  const std::string report_source = source(options.report_path);
  std::string report_text = read_whole_file(options.report_path);
  PaceAnswer pace;
  if (is_pace_answer(report_text)) {
    pace = pace_to_names(report_text, report_source);
    report_text = std::move(pace.report);
  }
  Report report = parse_report(report_text, report_source);

  DeletionSet deletion = resolve_deletion_set(g, report, report_source, graph_source);
  if (deletion.failure.empty()) deletion.failure = claims_failure(read, kept, report, pace, deletion, report_source);
  if (!deletion.failure.empty()) {
    std::cerr << kProgram << ": " << deletion.failure << "\n";
    return kInvalid;
  }
  Clustering clusters = find_clusters(g, deletion.deleted);
  if (auto path = find_distance3_path(g, deletion.deleted, clusters)) {
    std::cerr << kProgram << ": \"" << g.names[path->front()] << "\" and \"" << g.names[path->back()]
              << "\" are at distance 3 after the deletion: " << path_text(*path, g) << "\n";
    return kInvalid;
  }

  std::vector<OutputFile> files;
  std::string standard_output;  // the output that goes there, after the summary line
  auto deliver = [&](const std::string& path, std::string content) {
    if (names_standard_output(path))
      standard_output = std::move(content);
    else
      files.push_back({path, std::move(content)});
  };
  if (!options.clusters_path.empty()) deliver(options.clusters_path, clusters_text(g, clusters));
  if (!options.dot_path.empty()) deliver(options.dot_path, dot_text(g, deletion.deleted, clusters));
  write_output_files(files);

  std::size_t largest = clusters.members.empty() ? 0 : clusters.members.front().size();
  std::cout << "ok: deleted " << deletion.count << ", clusters " << clusters.members.size() << ", largest "
            << largest << "\n"
            << standard_output;
  return kValid;
}

// `status`, unless what went to standard output could not be written: then
// a message and kBadInput. Called once, after the last output.
int finish(int status) {
  errno = 0;
  std::cout.flush();
  if (std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  const int error = errno;
  std::cerr << kProgram << ": cannot write standard output" << (error != 0 ? ": " : "")
            << (error != 0 ? std::strerror(error) : "") << "\n";
  return kBadInput;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  options.report_path = "-";
  CLI::App app{"Checks that a twoclub answer leaves only 2-clubs, and writes its clusters or a drawing.\n"
               "Exit status: 0 valid, 1 invalid answer, 2 bad input or usage."};
  app.add_option("GRAPH", options.graph_path, "graph given to the solver, any format, gzip or not (- for standard input)")->required();
  app.add_option("REPORT", options.report_path, "solver output, names or pace form (standard input when omitted or -)");
  app.add_option("--clusters", options.clusters_path,
                 "write the clusters, one per line, largest first (- for standard output)")
      ->type_name("FILE");
  app.add_option("--format", options.format,
                 "the graph's format, as twoclub-solve takes it (auto: by extension, then by the first lines)")
      ->check(CLI::IsMember(graph_format_names()))
      ->capture_default_str();
  app.add_option("--costs", options.costs_path, "vertex costs given to the solver: the report's cost is checked")
      ->type_name("FILE");
  app.add_option("--keep", options.keep_path, "vertices the solver had to keep: none may be deleted")->type_name("FILE");
  app.set_version_flag("--version", std::string(kProgram) + " " TWOCLUB_VERSION " (revision " TWOCLUB_REVISION ")",
                       "Print the version and the source revision, and exit");
  app.add_option("--dot", options.dot_path, "write a Graphviz drawing of the answer (- for standard output)")->type_name("FILE");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return finish(app.exit(e) == 0 ? kValid : kBadInput);
  }
  try {
    return finish(run(options));
  } catch (const InputError& e) {
    std::cerr << kProgram << ": " << e.what() << "\n";
    return kBadInput;
  } catch (const std::exception& e) {
    // Caught so that the stack unwinds and no temporary file stays behind.
    std::cerr << kProgram << ": " << e.what() << "\n";
    return kBadInput;
  }
}
