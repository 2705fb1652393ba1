// The machine's name, as run reports give it.
#pragma once

#include <string>

namespace quillon {

// gethostname's answer, read once; empty when the system gives none. Any thread.
const std::string& HostName();

} // namespace quillon
