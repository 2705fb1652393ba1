// The helper's side of the engine protocol.
#pragma once

#include "engine/protocol/EngineProtocol.h"

#include <functional>
#include <string>
#include <vector>

namespace quillon {

// What the helper adds to the serving loop; each may be empty.
struct SEngineServerHooks {
    // Texts added to each file's and each facts request's diagnostics, e.g. refused system calls.
    std::function<std::vector<std::string>()> takeNotes;
    // Serves a sandbox probe; without it the reply says the probes are not available here.
    std::function<SSandboxReply(const SSandboxRequest&)> serveSandbox;
    // Runs before each conversion (a test helper's fault injection).
    std::function<void()> beforeConversion;
};

// Answers requests read from inFd on outFd, one after another, until the program closes its end
// or sends something that is not a request, or a request without the descriptors it names.
// Needs a CEngineGlobals.
void ServeEngineRequests(int inFd, int outFd, const SEngineServerHooks& hooks = {});

} // namespace quillon
