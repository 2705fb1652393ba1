/*
 * Opens a pseudo-terminal pair. The master comes from the multiplexer path, is granted and
 * unlocked, and ptsname_r names the slave device, which is then opened. Any failure goes through
 * Fail, which records the reason and closes the master, so a non-empty Error() always comes with
 * both ends at -1. The destructor closes whatever ends remain open.
 */
#include "support/PseudoTerminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace quillon::test {

CPseudoTerminal::CPseudoTerminal(const std::string& strMultiplexer)
{
    // O_NOCTTY keeps the test process from taking the terminal as its controlling terminal.
    m_nMaster = open(strMultiplexer.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_nMaster < 0) {
        Fail(strMultiplexer, errno);
        return;
    }
    char szSlave[256];
    // ptsname_r returns its error number; the other two set errno.
    const int nError = (grantpt(m_nMaster) == 0 && unlockpt(m_nMaster) == 0)
                           ? ptsname_r(m_nMaster, szSlave, sizeof szSlave)
                           : errno;
    if (nError != 0) {
        Fail(strMultiplexer, nError);
        return;
    }
    // When the slave cannot be opened, Fail also closes the master, so no half-open pair remains.
    m_nSlave = open(szSlave, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_nSlave < 0) {
        Fail(szSlave, errno);
    }
}

CPseudoTerminal::~CPseudoTerminal()
{
    CloseSlave();
    if (m_nMaster >= 0) {
        close(m_nMaster);
    }
}

void CPseudoTerminal::CloseSlave()
{
    if (m_nSlave >= 0) {
        close(m_nSlave);
        // Resetting the descriptor to -1 lets later calls and the destructor skip it, so it is
        // closed only once.
        m_nSlave = -1;
    }
}

void CPseudoTerminal::Fail(const std::string& strWhat, int nError)
{
    m_strError = "cannot open a pseudo-terminal: " + strWhat + ": " + std::strerror(nError);
    if (m_nMaster >= 0) {
        close(m_nMaster);
        m_nMaster = -1;
    }
}

} // namespace quillon::test
