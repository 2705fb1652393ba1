// The helper's side of the sandbox check: it tries what its confinement should forbid.
#pragma once

#include "engine/protocol/EngineProtocol.h"
#include "helper/Sandbox.h"

namespace quillon {

// Tries the probe inside the confinement and tells whether it succeeded. A probe the seccomp
// filter answers by killing never returns; replyFd is where an allowed shell would answer.
SSandboxReply ServeSandboxProbe(const SSandboxRequest& request, const SSandboxLevel& level, int replyFd);

} // namespace quillon
