// The in-process engine for quillon-cli --in-process, loaded from the module
// beside the executable, so that the usual run never loads Poppler itself.
#pragma once

#include "engine/run/FileConverter.h"

#include <memory>
#include <string>

namespace quillon {

// The converter, or null with error set to why it could not be loaded.
std::unique_ptr<IFileConverter> LoadInProcessConverter(std::string& error);

} // namespace quillon
