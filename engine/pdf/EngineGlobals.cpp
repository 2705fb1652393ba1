#include "engine/pdf/EngineGlobals.h"

#include "engine/pdf/EngineDiagnostics.h"

#include <GlobalParams.h>
#include <UnicodeMap.h>

#include <memory>
#include <stdexcept>

namespace quillon {

CEngineGlobals::CEngineGlobals()
{
    globalParams = std::make_unique<GlobalParams>();
    // The text device reads the encoding without a lock: it changes only under a CTextEncodingHold.
    globalParams->setTextEncoding("Latin1");
    if (globalParams->getTextEncoding() == nullptr) {
        globalParams.reset();
        throw std::runtime_error("the Latin1 text encoding is not available");
    }
    RouteEngineDiagnostics(true);
}

CEngineGlobals::~CEngineGlobals()
{
    RouteEngineDiagnostics(false);
    globalParams.reset();
}

} // namespace quillon
