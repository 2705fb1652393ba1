// The confinement quillon-engine puts itself under before it reads any request: no new
// privileges, no descriptor but its own, Landlock and a seccomp filter, at the level the kernel offers.
#pragma once

#include <string>

namespace quillon {

struct SSandboxLevel {
    int nLandlockAbi = 0;
    bool bSeccomp = false;
    bool bNoNetwork = false;
    std::string strRelaxed; // what a sanitizer build needs beyond it

    // Such as "landlock 7, seccomp, no network"; "off" for none.
    std::string Text() const;
};

// Keeps the standard descriptors (output points at error) and keepFd, and confines the process for
// good.
SSandboxLevel ConfineHelper(int keepFd);

} // namespace quillon
