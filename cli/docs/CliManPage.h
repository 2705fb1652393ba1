// The man page quillon-cli(1), made from the --help text.
#pragma once

#include "cli/docs/HelpText.h"

#include <string>

namespace quillon {

// The roff source of quillon-cli(1) for help; tessdataFolder names where the OCR languages are
// found when TESSDATA_PREFIX names none.
std::string CliManPage(const SHelpText& help, const std::string& version, const std::string& tessdataFolder);

} // namespace quillon
