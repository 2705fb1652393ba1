// One quillon-engine helper process seen from the program: started when first
// needed, spoken to over a socket, watched with a time limit, and ended when it
// misbehaves, so the next request starts a new one.
#pragma once

#include "engine/protocol/EngineProtocol.h"
#include "engine/protocol/WireFormat.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <sys/types.h>

namespace quillon {

// OCR reads a page on one thread, as the helpers already convert files in parallel. OpenMP
// reads the variable once, when its library loads, so a helper has it from its start.
inline constexpr const char* kOcrThreadsVariable = "OMP_THREAD_LIMIT";
inline constexpr const char* kOcrThreads = "1";

class CEngineProcess {
public:
    enum class EEnd {
        None,        // a reply arrived
        NoProgress,  // no reply within the time limit
        OutOfMemory, // the helper hit its memory limit
        Failed,      // the helper crashed, could not be started, or sent nonsense
    };

    struct SReceived {
        std::optional<EngineReply> reply;
        EEnd eEnd = EEnd::None;
    };

    CEngineProcess(std::string helperPath, int nMemoryLimitMb, bool bSandbox = true);
    ~CEngineProcess();
    CEngineProcess(const CEngineProcess&) = delete;
    CEngineProcess& operator=(const CEngineProcess&) = delete;

    // Starts a helper when none runs; false when that fails.
    bool Prepare();
    // Sends a request with the descriptors it names, starting a helper when none runs; false when
    // that fails.
    bool Send(const EngineRequest& request, std::span<const int> fds = {});
    // Waits up to timeoutMs for the next reply. Any failure ends the helper and says why.
    SReceived Receive(std::int64_t timeoutMs);
    // Ends the helper at once; safe from any thread while another waits in Receive.
    void Kill();
    // Ends the helper at once, and no helper starts afterwards: Prepare and Send fail. For a
    // process about to end; safe from any thread.
    void Close();
    // Ends the helper, if one runs, and waits for it; the next Send starts a new one.
    void End();
    // The helper's process id, 0 when none runs.
    pid_t ProcessId() const;

private:
    bool Start();
    EEnd Reap(bool bKill);

    std::string m_strHelperPath;
    int m_nMemoryLimitMb;
    bool m_bSandbox;
    mutable std::mutex m_mutex; // guards m_pid and m_bClosed against Kill and Close from another thread
    pid_t m_pid = 0;
    bool m_bClosed = false;
    int m_fd = -1;
    CFrameReader m_reader{-1};
};

// Sends the request with its descriptors and waits up to nTimeoutMs for its one reply, a TReply;
// nothing when it could not be sent, the helper ended or gave no answer in time (*pTimedOut, when
// given, tells that), or it answered something else (the helper is then ended).
template <class TReply>
std::optional<TReply> AskHelper(CEngineProcess& process, const EngineRequest& request,
                                std::span<const int> fds, std::int64_t nTimeoutMs, bool* pTimedOut = nullptr)
{
    if (!process.Send(request, fds)) {
        return std::nullopt;
    }
    const CEngineProcess::SReceived received = process.Receive(nTimeoutMs);
    if (pTimedOut != nullptr) {
        *pTimedOut = received.eEnd == CEngineProcess::EEnd::NoProgress;
    }
    if (received.reply) {
        if (const auto* pReply = std::get_if<TReply>(&*received.reply)) {
            return *pReply;
        }
        process.End();
    }
    return std::nullopt;
}

} // namespace quillon
