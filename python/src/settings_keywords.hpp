// The solve's settings from Python keywords, read off the settings table:
// each keyword is a row's name with '_' for '-'; None leaves the default.
#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

#include "solve/settings/options.hpp"

namespace py = pybind11;

// Raises TypeError for a keyword that is no row or a value of the wrong
// type, ValueError for a value out of range or an unknown part, each
// naming the keyword.
SolveSettings settings_from_keywords(const py::dict& keywords, const std::vector<std::string>& without);

// The table as a list of dicts (name, keyword, kind, default, least, most, help).
py::list option_table();

// The parts as a list of (name, help).
py::list part_table();
