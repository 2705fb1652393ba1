#include "cli/InProcessEngine.h"

#include "engine/protocol/EngineProcess.h"
#include "platform/FileSystem.h"

#include <cstdlib>
#include <dlfcn.h>

namespace quillon {

std::unique_ptr<IFileConverter> LoadInProcessConverter(std::string& error)
{
    const std::string path = GetExecutableDir() + "quillon-inprocess.so";
    // Before the module brings OCR's thread library, which reads its limit as it loads.
    setenv(kOcrThreadsVariable, kOcrThreads, 1);
    // Never unloaded: the converter's code lives in the module until the process ends.
    void* pModule = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (pModule == nullptr) {
        error = "cannot load the in-process engine " + path;
        return nullptr;
    }
    using CreateFn = IFileConverter* (*)();
    const auto create = reinterpret_cast<CreateFn>(dlsym(pModule, "QuillonCreateInProcessConverter"));
    std::unique_ptr<IFileConverter> pConverter(create != nullptr ? create() : nullptr);
    if (!pConverter) {
        error = "cannot start the in-process engine " + path;
    }
    return pConverter;
}

} // namespace quillon
