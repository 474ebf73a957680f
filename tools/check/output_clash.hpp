// Refusing output paths that would destroy what the run reads or writes.
//
// An output clashes with an input when both name the same path (other than
// "-") or the same existing regular file, compared by device and inode so
// that links and other spellings count; "-" stands for the standard input
// or output, whichever file that is. Two outputs clash when their paths are
// equal or they name the same existing file of any kind.
#pragma once

#include <string>
#include <vector>

// A file of the command line: `role` names it in messages ("the graph",
// "--dot"), `path` is as given, "-" for a standard stream.
struct NamedFile {
  std::string role;
  std::string path;
};

// One-line message naming both files of the first clash, checking each
// output against every input and then against the outputs before it; empty
// when there is none. `outputs` holds only the outputs asked for.
std::string output_clash(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs);

// True when `path` is "-" or names the file that is the standard output
// (such as /dev/stdout, or the file it is redirected to): that output is
// written to the standard output, after the summary line.
bool names_standard_output(const std::string& path);
