// The report's claim about how good its set is, against the set itself:
// "# lower bound: L" says no smaller set exists, so L cannot exceed the
// set's size, and "# status: optimal" says the bound was met, so L must
// equal it.
#pragma once

#include <string>

#include "tools/check/report.hpp"

// One-line message naming the lower bound's line when the claim cannot hold
// for a set of size (or cost) `set_size`; empty when it can, or when the report
// gives no lower bound. `report_source` is the report's name in messages.
std::string bound_claim_failure(const Report& report, long long set_size, const std::string& report_source);
