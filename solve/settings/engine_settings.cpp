#include "solve/settings/engine_settings.hpp"

#include <algorithm>
#include <thread>

unsigned default_threads() { return std::max(1u, std::thread::hardware_concurrency()); }
