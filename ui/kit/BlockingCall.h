// A call a worker thread makes on the GUI thread and waits for. Qt's queue orders the call
// after the worker's work and the return after the call, but out of sight of ThreadSanitizer,
// as the system's Qt is built without it; an atomic of our own says the same where it looks.
#pragma once

#include <QObject>

#include <atomic>
#include <functional>

namespace quillon {

class CBlockingCall : public QObject {
    Q_OBJECT

public:
    // Runs fn on this object's thread, the one that made it, and returns once it is done;
    // from any other thread. Returns at once when that thread no longer takes calls.
    void Run(const std::function<void()>& fn);

private:
    // Called by name with the address of the call, so that Qt holds no copy of ours that
    // the two threads would share.
    Q_INVOKABLE void RunCall(quintptr call);

    std::atomic<unsigned> m_nHandovers{0};
};

} // namespace quillon
