// A pseudo-terminal opens, or tells why not, so the tests that need one can skip with the reason.
#include "support/PseudoTerminal.h"

#include "support/TempDir.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace quillon::test {
namespace {

TEST(PseudoTerminalTest, WithoutAMultiplexerItTellsWhyAndHoldsNoEnd)
{
    CTempDir dir;
    const std::string missing = dir.File("ptmx");
    const std::string plain = WriteWholeFile(dir.File("plain"), "x");
    const struct {
        std::string strPath;
        std::string strReason;
    } arrCases[] = {
        {missing, ": No such file or directory"}, {plain, ""}, // opens, but is no terminal multiplexer
    };
    for (const auto& c : arrCases) {
        const CPseudoTerminal terminal(c.strPath);
        EXPECT_EQ(terminal.Error().rfind("cannot open a pseudo-terminal: " + c.strPath + c.strReason, 0), 0u)
            << terminal.Error();
        EXPECT_EQ(terminal.Master(), -1);
        EXPECT_EQ(terminal.Slave(), -1);
    }
}

TEST(PseudoTerminalTest, WhatTheChildsEndWritesTheMasterReads)
{
    CPseudoTerminal terminal;
    if (!terminal.Error().empty()) {
        GTEST_SKIP() << terminal.Error();
    }
    ASSERT_TRUE(isatty(terminal.Slave()));
    ASSERT_EQ(write(terminal.Slave(), "ok\n", 3), 3);
    char buffer[16] = {};
    // The terminal turns the line end into a carriage return and a line feed.
    const ssize_t nRead = read(terminal.Master(), buffer, sizeof buffer);
    ASSERT_GT(nRead, 0);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(nRead)), "ok\r\n");
    terminal.CloseSlave();
    EXPECT_EQ(terminal.Slave(), -1);
}

} // namespace
} // namespace quillon::test
