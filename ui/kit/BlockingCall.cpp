#include "ui/kit/BlockingCall.h"

namespace quillon {

void CBlockingCall::Run(const std::function<void()>& fn)
{
    const std::lock_guard turn(m_callerTurn);
    m_pCall.store(&fn, std::memory_order_release);
    QMetaObject::invokeMethod(this, "RunCall", Qt::BlockingQueuedConnection);
    // Takes in what the call wrote, or withdraws a call that never ran.
    m_pCall.exchange(nullptr, std::memory_order_acq_rel);
}

void CBlockingCall::RunCall()
{
    const std::function<void()>* call = m_pCall.load(std::memory_order_acquire);
    if (call == nullptr) {
        return;
    }
    (*call)();
    m_pCall.store(nullptr, std::memory_order_release);
}

} // namespace quillon
