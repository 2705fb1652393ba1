#include "engine/pdf/EngineGlobals.h"

#include "engine/pdf/EngineDiagnostics.h"

#include <GlobalParams.h>
#include <UnicodeMap.h>

#include <array>
#include <memory>
#include <stdexcept>

namespace quillon {

CEngineGlobals::CEngineGlobals()
{
    globalParams = std::make_unique<GlobalParams>();
    // The text device reads the encoding without a lock, so it is set once here, before any worker starts.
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

std::string EncodeCodePoint(unsigned int codePoint)
{
    std::array<char, 8> buffer{};
    const int nBytes = globalParams->getTextEncoding()->mapUnicode(codePoint, buffer.data(), buffer.size());
    return std::string(buffer.data(), static_cast<std::size_t>(nBytes));
}

} // namespace quillon
