#include "ui/kit/BlockingCall.h"

namespace quillon {

void CBlockingCall::Run(const std::function<void()>& fn)
{
    m_nHandovers.fetch_add(1, std::memory_order_acq_rel);
    QMetaObject::invokeMethod(this, "RunCall", Qt::BlockingQueuedConnection,
                              Q_ARG(quintptr, reinterpret_cast<quintptr>(&fn)));
    m_nHandovers.fetch_add(1, std::memory_order_acq_rel);
}

void CBlockingCall::RunCall(quintptr call)
{
    m_nHandovers.fetch_add(1, std::memory_order_acq_rel);
    (*reinterpret_cast<const std::function<void()>*>(call))();
    m_nHandovers.fetch_add(1, std::memory_order_acq_rel);
}

} // namespace quillon
