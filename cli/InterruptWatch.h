// Ctrl+C, a hang-up or a termination request while quillon-cli runs: the work in
// progress is given up cleanly (the engine helper ended, its unfinished output
// removed) before the program ends with status 130.
#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace quillon {

class CInterruptWatch {
public:
    // Must be created before any other thread or helper process, which inherit
    // its blocked signals; the helper then leaves them to this watch.
    CInterruptWatch();
    ~CInterruptWatch();
    CInterruptWatch(const CInterruptWatch&) = delete;
    CInterruptWatch& operator=(const CInterruptWatch&) = delete;

    // What to do before ending; cleared again with an empty function.
    void SetCleanUp(std::function<void()> cleanUp);

private:
    struct SState {
        std::mutex mutex;
        std::function<void()> cleanUp;
    };

    // Shared with the watching thread, which may outlive this object.
    std::shared_ptr<SState> m_pState = std::make_shared<SState>();
};

} // namespace quillon
