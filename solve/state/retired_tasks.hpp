// The engines of a finished run, their SAT solvers among them, whose
// teardown (seconds on large graphs) can wait until the answer is out.
#pragma once

#include <memory>
#include <vector>

using RetiredTasks = std::vector<std::shared_ptr<void>>;
