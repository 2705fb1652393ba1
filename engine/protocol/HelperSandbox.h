// Asking quillon-engine about its confinement: the level it reached, and whether it could do
// one thing its confinement should forbid.
#pragma once

#include "engine/protocol/EngineProcess.h"
#include "engine/protocol/EngineProtocol.h"

#include <cstdint>
#include <optional>

namespace quillon {

// The helper's answer within nTimeoutMs; nullopt when it died (a probe that the confinement
// kills counts as denied), failed, gave no answer in time (*pTimedOut, when given, says so) or
// sent something else, and the helper is then ended.
std::optional<SSandboxReply> AskSandbox(CEngineProcess& process, const SSandboxRequest& request,
                                        std::int64_t nTimeoutMs, bool* pTimedOut = nullptr);

} // namespace quillon
