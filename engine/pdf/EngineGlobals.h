// Poppler's process-wide parameters. Poppler needs them whenever any document is
// open, from any thread, so every executable creates exactly one instance at
// start-up, before any document opens or any worker starts, and keeps it until exit.
#pragma once

#include <string>

namespace quillon {

class CEngineGlobals {
public:
    // Creates Poppler's global parameters with the "Latin1" text encoding, and routes
    // Poppler's error texts to the diagnostics captures (EngineDiagnostics.h).
    // Throws std::runtime_error when the encoding is not available.
    CEngineGlobals();
    ~CEngineGlobals();
    CEngineGlobals(const CEngineGlobals&) = delete;
    CEngineGlobals& operator=(const CEngineGlobals&) = delete;
};

} // namespace quillon
