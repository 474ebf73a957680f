// Writing the output files of a run, so that an existing file is either
// replaced whole or left as it was.
//
// A path that names an existing file which is not a regular file (a FIFO,
// a terminal, /dev/null) is opened and written through, as nothing there
// could be replaced. Every other path, a symbolic link followed to its
// target, gets a new temporary file beside that target; once all of them
// are written they are renamed into place, so a link stays a link. The
// temporary files are removed on every way out, and SIGHUP, SIGINT, SIGQUIT
// and SIGTERM wait while any exist.
#pragma once

#include <string>
#include <vector>

struct OutputFile {
  std::string path;     // as given on the command line
  std::string content;
};

// Writes every file of `files`: first those written through, then the
// replaced ones. Throws InputError "cannot write PATH: ..." naming the first
// that fails; a directory, or a link chain that does not end, fails before
// anything is written, and a failure while writing the replaced files
// leaves all of them as they were.
void write_output_files(const std::vector<OutputFile>& files);
