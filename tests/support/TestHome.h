// A home of its own for a test program: HOME and the XDG base folders point into a fresh
// temporary folder, so no test reads or writes the user's settings, caches or Qt's dialog
// state. Made first thing in main, before anything reads the environment.
#pragma once

#include "support/TempDir.h"

namespace quillon::test {

class CTestHome {
public:
    // Sets HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME, XDG_STATE_HOME and
    // XDG_RUNTIME_DIR to folders of their own, each readable by the user alone (Qt takes
    // a runtime folder only then).
    CTestHome();

private:
    CTempDir m_dir;
};

} // namespace quillon::test
