// Landlock: the file system rights and the network and signal scopes the helper keeps.
#pragma once

#include <string>
#include <vector>

namespace quillon {

struct SLandlockResult {
    int nAbi = 0;            // the ABI applied; 0 when the kernel has no Landlock or it failed
    bool bNoNetwork = false; // TCP bind and connect denied (ABI 4 and later)
};

// Denies every file system right the kernel's ABI knows, except reading beneath arrReadable
// (folders or files; missing ones are left out) and, when given, reading and writing beneath
// arrWritable; denies TCP bind and connect, abstract Unix sockets and signals out of the domain
// where the ABI has them. Applies to the calling thread and the threads it starts afterwards.
SLandlockResult RestrictWithLandlock(const std::vector<std::string>& arrReadable,
                                     const std::vector<std::string>& arrWritable = {});

} // namespace quillon
