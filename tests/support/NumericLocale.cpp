/*
 * Sets a decimal-comma LC_NUMERIC for a test's lifetime. It prefers an installed German locale and
 * otherwise compiles one with localedef into a temporary folder reached through LOCPATH. The
 * destructor puts back LOCPATH and the C locale.
 */
#include "support/NumericLocale.h"

#include "support/Process.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace quillon::test {

CDecimalCommaNumbers::CDecimalCommaNumbers()
{
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) {
        return;
    }
    // The C library looks for locales in LOCPATH before its own folder.
    m_pBuilt = std::make_unique<CTempDir>();
    if (RunProcess({"localedef", "-i", "de_DE", "-f", "ISO-8859-1", m_pBuilt->File("de_DE")}).nExitCode !=
        0) {
        return;
    }
    if (const char* szOld = std::getenv("LOCPATH")) {
        m_bHadLocPath = true;
        m_strOldLocPath = szOld;
    }
    setenv("LOCPATH", m_pBuilt->Path().c_str(), 1);
    std::setlocale(LC_NUMERIC, "de_DE");
}

CDecimalCommaNumbers::~CDecimalCommaNumbers()
{
    std::setlocale(LC_NUMERIC, "C");
    if (!m_pBuilt) {
        return;
    }
    if (m_bHadLocPath) {
        setenv("LOCPATH", m_strOldLocPath.c_str(), 1);
    } else {
        unsetenv("LOCPATH");
    }
}

bool CDecimalCommaNumbers::IsActive() const
{
    // Asks the C library rather than keeping a flag, so it reports what the switch actually
    // achieved.
    return std::strcmp(std::localeconv()->decimal_point, ",") == 0;
}

} // namespace quillon::test
