// What the helper's confinement allows, seen from quillon-cli: its level for --verbose, and
// --sandbox-check, which has a helper try what a document that took it over would try.
#pragma once

#include "engine/protocol/EngineLimits.h"

#include <ostream>
#include <string>

namespace quillon {

// "sandbox: landlock 7, seccomp, no network", as a helper started with the limits tells it.
std::string SandboxLevelLine(const std::string& enginePath, const SEngineLimits& limits);

// Starts helpers as a run does and has them try, one after the other, each thing a confined
// helper must be refused, printing "WHAT: denied" or "WHAT: ALLOWED" per attempt on out. The
// exit status: 0 when every attempt was denied, 1 otherwise or when the helper cannot be
// confined here (no Landlock, the sandbox turned off), which err tells.
int CheckSandbox(const std::string& enginePath, const SEngineLimits& limits, std::ostream& out,
                 std::ostream& err);

} // namespace quillon
