/*
 * Caches gethostname's answer in a function-local static, so the call runs only once, even across
 * threads.
 */
#include "platform/HostName.h"

#include <climits>
#include <unistd.h>

namespace quillon {

const std::string& HostName()
{
    static const std::string host = [] {
        char name[HOST_NAME_MAX + 1] = {};
        return gethostname(name, HOST_NAME_MAX) == 0 ? std::string(name) : std::string();
    }();
    return host;
}

} // namespace quillon
