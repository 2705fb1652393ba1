// A pseudo-terminal for a program a test starts, or the reason there is none: containers and
// chroots often lack /dev/pts, and a test that needs a terminal then skips with that reason.
#pragma once

#include <string>

namespace quillon::test {

class CPseudoTerminal {
public:
    // Opens a new terminal through the multiplexer (the master side) at strMultiplexer.
    explicit CPseudoTerminal(const std::string& strMultiplexer = "/dev/ptmx");
    ~CPseudoTerminal();
    CPseudoTerminal(const CPseudoTerminal&) = delete;
    CPseudoTerminal& operator=(const CPseudoTerminal&) = delete;

    // Why no terminal could be opened ("cannot open a pseudo-terminal: /dev/ptmx: No such file
    // or directory"); empty when both ends are open.
    const std::string& Error() const { return m_strError; }
    int Master() const { return m_nMaster; }
    // The end a child process gets; -1 once closed.
    int Slave() const { return m_nSlave; }
    // Once the child holds its copy: reading the master then ends when the child's last copy closes.
    void CloseSlave();

private:
    void Fail(const std::string& strWhat, int nError);

    int m_nMaster = -1;
    int m_nSlave = -1;
    std::string m_strError;
};

} // namespace quillon::test
