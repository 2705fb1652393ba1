// The entry point of the in-process engine module, which quillon-cli loads only
// for --in-process: Poppler and its one engine environment come with the module.
#include "engine/pdf/EngineGlobals.h"
#include "engine/pdf/PdfConverter.h"

#include <exception>

namespace {

class CModuleConverter : public quillon::CInProcessConverter {
private:
    quillon::CEngineGlobals m_engine;
};

} // namespace

// A new converter the caller owns; null when the engine environment cannot be set up.
extern "C" __attribute__((visibility("default"))) quillon::IFileConverter* QuillonCreateInProcessConverter()
{
    try {
        return new CModuleConverter();
    } catch (const std::exception&) {
        return nullptr;
    }
}
