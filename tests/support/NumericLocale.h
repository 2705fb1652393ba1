// Numbers as a German desktop writes them, for tests of locale-free formatting.
#pragma once

#include "support/TempDir.h"

#include <memory>
#include <string>

namespace quillon::test {

// Switches the C library's LC_NUMERIC to a locale with a decimal comma for its lifetime,
// as a Qt program under such a desktop runs. When the system has none installed, one is
// built from the system's locale sources into a temporary folder.
class CDecimalCommaNumbers {
public:
    CDecimalCommaNumbers();
    ~CDecimalCommaNumbers();
    CDecimalCommaNumbers(const CDecimalCommaNumbers&) = delete;
    CDecimalCommaNumbers& operator=(const CDecimalCommaNumbers&) = delete;

    // False when no such locale could be set; the C locale then stays.
    bool IsActive() const;

private:
    std::unique_ptr<CTempDir> m_pBuilt; // a locale built for the test
    std::string m_strOldLocPath;
    bool m_bHadLocPath = false;
};

} // namespace quillon::test
