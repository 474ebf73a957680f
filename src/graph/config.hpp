// Configuration file reader. The file is read and tokenised like the edge
// list, but no line changes any setting: every tunable keeps its default.
#pragma once

#include "search/core_options.hpp"

// Reads the file at `path` for `options`; a missing or unreadable file is
// silent.
void read_config_from_file(char* path, CoreOptions& options);
