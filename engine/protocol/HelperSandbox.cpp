/*
 * Asks the helper about its confinement in one request without descriptors, expecting one
 * SSandboxReply back.
 */
#include "engine/protocol/HelperSandbox.h"

namespace quillon {

std::optional<SSandboxReply> AskSandbox(CEngineProcess& process, const SSandboxRequest& request,
                                        std::int64_t nTimeoutMs, bool* pTimedOut)
{
    return AskHelper<SSandboxReply>(process, request, {}, nTimeoutMs, pTimedOut);
}

} // namespace quillon
