// A call a worker thread makes on the GUI thread and waits for. Qt's queue orders the call
// after the worker's work and the return after the call, but out of sight of ThreadSanitizer,
// as the system's Qt is built without it. So the call travels in an atomic of our own, not as
// an argument that Qt's generated code would read unseen, and the atomic says the same where
// ThreadSanitizer looks.
#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <mutex>

namespace quillon {

class CBlockingCall : public QObject {
    Q_OBJECT

public:
    // Runs fn on this object's thread, the one that made it, and returns once it is done;
    // from any other thread, one caller at a time. Returns at once when that thread no longer
    // takes calls.
    void Run(const std::function<void()>& fn);

private:
    Q_INVOKABLE void RunCall();

    std::mutex m_callerTurn;
    std::atomic<const std::function<void()>*> m_pCall{nullptr};
};

} // namespace quillon
