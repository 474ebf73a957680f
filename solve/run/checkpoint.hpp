// The checkpoint of a solve, which lets a later one go on from its best
// sets, its bounds and the cubes still open: the file's format, written
// from the desk and read back into it.
#pragma once

#include <string>

#include "solve/run/cube_desk.hpp"

// The solve's state as a checkpoint: per component its bounds, best set
// and cubes not refuted, with the refuted share.
std::string checkpoint_text(CubeDesk& desk);

// Restores a checkpoint made by checkpoint_text of the same input: its
// sets (checked), its lower bounds and its cube phases; false with the
// reason when it does not belong to this solve or is malformed.
bool restore_checkpoint(CubeDesk& desk, const std::string& checkpoint, std::string& why);
