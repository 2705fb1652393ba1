#include "engine/protocol/HelperSandbox.h"

namespace quillon {

std::optional<SSandboxReply> AskSandbox(CEngineProcess& process, const SSandboxRequest& request,
                                        std::int64_t nTimeoutMs, bool* pTimedOut)
{
    if (!process.Send(request)) {
        return std::nullopt;
    }
    const CEngineProcess::SReceived received = process.Receive(nTimeoutMs);
    if (pTimedOut != nullptr) {
        *pTimedOut = received.eEnd == CEngineProcess::EEnd::NoProgress;
    }
    if (received.reply) {
        if (const auto* pSandbox = std::get_if<SSandboxReply>(&*received.reply)) {
            return *pSandbox;
        }
        process.End();
    }
    return std::nullopt;
}

} // namespace quillon
