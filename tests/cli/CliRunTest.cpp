// quillon-cli as a user runs it: its output lines, exit status, passwords, settings file, --open and the run
// report.
#include "engine/protocol/EngineLimits.h"
#include "engine/run/SummaryReport.h"
#include "platform/ProcessArgs.h"
#include "support/PdfEncrypt.h"
#include "support/PdfWriter.h"
#include "support/Process.h"
#include "support/PseudoTerminal.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quillon::test {
namespace {

// "Converted C, up to date U, skipped S" of the closing line, the last line on standard error.
std::string ClosingCounts(const std::string& err)
{
    std::smatch match;
    const std::regex closing("Converted \\d+, up to date \\d+, skipped \\d+(?=, in \\d+\\.\\d s\n$)");
    return std::regex_search(err, match, closing) ? match.str() : "no closing line in: " + err;
}

class CliRunTest : public testing::Test {
protected:
    SProcessResult Cli(std::vector<std::string> args, const std::vector<std::string>& env = {},
                       const std::function<void(pid_t)>& whileRunning = {})
    {
        args.insert(args.begin(), QUILLON_CLI_PATH);
        return RunProcess(args, env, whileRunning);
    }

    // The lines of the text, or only those that hold keep.
    static std::vector<std::string> Lines(const std::string& text, const std::string& keep = "")
    {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = text.substr(start, end - start);
            if (keep.empty() || line.find(keep) != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    // Runs quillon-cli with its standard error on the terminal, which it takes; strErr is what
    // the terminal received, strOut standard output.
    SProcessResult CliOnTerminal(CPseudoTerminal& terminal, std::vector<std::string> args)
    {
        args.insert(args.begin(), QUILLON_CLI_PATH);
        const int master = terminal.Master();
        const std::string outPath = m_dir.File("stdout.txt");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, terminal.Slave(), STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, master);
        std::vector<char*> argv = NullTerminated(args);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        terminal.CloseSlave();
        SProcessResult result;
        char buffer[4096];
        // The terminal reports an error once the program's end closed its last end.
        for (ssize_t n; spawned == 0 && (n = read(master, buffer, sizeof buffer)) > 0;) {
            result.strErr.append(buffer, static_cast<std::size_t>(n));
        }
        int status = 0;
        if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
            result.nExitCode = WEXITSTATUS(status);
        }
        result.strOut = ReadFile(outPath);
        return result;
    }

    // The lines a terminal shows for the text: a carriage return goes back to the line's start,
    // and what follows overwrites it; trailing spaces do not show.
    static std::vector<std::string> Screen(const std::string& text)
    {
        std::vector<std::string> lines(1);
        std::size_t column = 0;
        for (const char c : text) {
            if (c == '\r') {
                column = 0;
            } else if (c == '\n') {
                lines.emplace_back();
                column = 0;
            } else {
                std::string& line = lines.back();
                line.resize(std::max(line.size(), column + 1), ' ');
                line[column++] = c;
            }
        }
        for (std::string& line : lines) {
            line.erase(line.find_last_not_of(' ') + 1);
        }
        return lines;
    }

    CTempDir m_dir;
};

TEST_F(CliRunTest, StatusOnStdoutMessagesOnStderrAndExitStatus)
{
    std::filesystem::create_directory(m_dir.File("in"));
    WritePdf(m_dir.File("in/a.pdf"), SimpleDoc(1));
    const SProcessResult allGood = Cli({m_dir.File("in")});
    EXPECT_EQ(allGood.nExitCode, 0);
    EXPECT_EQ(Lines(allGood.strOut),
              (std::vector<std::string>{"Converting.....", "File 1 of 1, 100%", "Convert Finished"}));
    EXPECT_TRUE(std::filesystem::exists(m_dir.File("in/a.txt")));

    WriteFile(m_dir.File("bad.pdf"), "not a pdf");
    const SProcessResult oneBad = Cli({m_dir.File("bad.pdf"), m_dir.File("in/a.pdf"), m_dir.File("bad.pdf")});
    EXPECT_EQ(oneBad.nExitCode, 1);
    EXPECT_EQ(Lines(oneBad.strOut),
              (std::vector<std::string>{"Converting.....", "File 2 of 2, 100%", "Convert Finished"}));
    EXPECT_EQ(Lines(oneBad.strErr, "Not a valid"),
              (std::vector<std::string>{m_dir.File("bad.pdf") + ": Not a valid pdf file!"}));

    WriteFile(m_dir.File("in/a.txt"), "");
    const SProcessResult unwritable = Cli({"--output-dir", "/proc", m_dir.File("in/a.pdf")});
    EXPECT_EQ(unwritable.nExitCode, 1);
    // The message, then the closing line.
    const std::vector<std::string> errLines = Lines(unwritable.strErr);
    ASSERT_EQ(errLines.size(), 2u) << unwritable.strErr;
    EXPECT_EQ(errLines.front(), m_dir.File("in/a.pdf") + ": Can not create the output file: /proc/a.txt");
    EXPECT_EQ(ClosingCounts(unwritable.strErr), "Converted 0, up to date 0, skipped 1");

    // A message that names its file already is printed as it is.
    const std::string empty = WritePdf(m_dir.File("empty.pdf"), SPdfSpec());
    const SProcessResult noPages = Cli({empty});
    EXPECT_EQ(noPages.nExitCode, 1);
    EXPECT_EQ(Lines(noPages.strErr, "no pages"),
              (std::vector<std::string>{"The '" + empty + "' file has no pages and was skipped."}));
}

TEST_F(CliRunTest, PathThroughALinkAndItsParentConvertsTheFileItNames)
{
    std::filesystem::create_directories(m_dir.File("real/inner"));
    WritePdf(m_dir.File("real/doc.pdf"), SimpleDoc(1));
    std::filesystem::create_directory_symlink("real/inner", m_dir.File("link"));
    const SProcessResult result = Cli({m_dir.File("link/../doc.pdf")});
    EXPECT_EQ(result.nExitCode, 0) << result.strErr;
    EXPECT_NE(ReadFile(m_dir.File("real/doc.txt")).find("Page 1 line one"), std::string::npos);
}

// An output that is a symbolic link is written through it, in the helper and in process alike:
// the link stays, its target gets the text.
TEST_F(CliRunTest, AnOutputThatIsALinkIsWrittenThroughIt)
{
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(1));
    std::filesystem::create_directory(m_dir.File("kept"));
    for (const std::vector<std::string>& engine : {std::vector<std::string>{}, {"--in-process"}}) {
        SCOPED_TRACE(engine.empty() ? "helper" : "in process");
        const std::string target = WriteFile(m_dir.File("kept/doc.txt"), "old");
        std::filesystem::remove(m_dir.File("doc.txt"));
        std::filesystem::create_symlink("kept/doc.txt", m_dir.File("doc.txt"));
        std::vector<std::string> args = engine;
        args.push_back(pdf);
        EXPECT_EQ(Cli(args).nExitCode, 0);
        EXPECT_TRUE(std::filesystem::is_symlink(m_dir.File("doc.txt")));
        EXPECT_NE(ReadFile(target).find("Page 1 line one"), std::string::npos);
    }
}

TEST_F(CliRunTest, InProcessEngineGivesTheSameText)
{
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(2));
    std::filesystem::create_directories(m_dir.File("helper"));
    std::filesystem::create_directories(m_dir.File("inside"));
    EXPECT_EQ(Cli({"--output-dir", m_dir.File("helper"), pdf}).nExitCode, 0);
    EXPECT_EQ(Cli({"--in-process", "--output-dir", m_dir.File("inside"), pdf}).nExitCode, 0);
    const std::string text = ReadFile(m_dir.File("inside/doc.txt"));
    EXPECT_NE(text.find("Page 2 line one"), std::string::npos);
    EXPECT_EQ(text, ReadFile(m_dir.File("helper/doc.txt")));
}

TEST_F(CliRunTest, UsageErrorsAndHelp)
{
    // The error and one line that points at --help, not the whole help.
    const SProcessResult noPath = Cli({"--html"});
    EXPECT_EQ(noPath.nExitCode, 2);
    EXPECT_EQ(noPath.strErr,
              "quillon-cli: no PDF file or folder given\nTry 'quillon-cli --help' for more information.\n");
    const SProcessResult help = Cli({"--help"});
    EXPECT_EQ(help.nExitCode, 0);
    EXPECT_NE(help.strOut.find("--page-breaks"), std::string::npos);
    EXPECT_NE(help.strOut.find("--jobs N"), std::string::npos);
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(1));
    const SProcessResult tooMany = Cli({"--jobs", "65", pdf});
    EXPECT_EQ(tooMany.nExitCode, 2);
    EXPECT_EQ(tooMany.strOut, "");
    EXPECT_EQ(tooMany.strErr.rfind("quillon-cli: invalid value for --jobs: a number from 0 to 64\n", 0), 0u)
        << tooMany.strErr;
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("doc.txt")));
    EXPECT_EQ(Cli({"--jobs", "2", pdf}).nExitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(m_dir.File("doc.txt")));
    EXPECT_EQ(Cli({"--version"}).strOut, "quillon-cli 2.1\n");
    EXPECT_EQ(Cli({"--user-password-file", m_dir.File("none"), "x.pdf"}).nExitCode, 2);
}

TEST_F(CliRunTest, OcrLanguageThatIsNotInstalledIsAUsageErrorNamingItsPackage)
{
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(1));
    const std::string settings =
        WriteFile(m_dir.File("Settings.ini"), "[Text Options]\nRead Scanned Pages=0\nOCR Language=chi_xyz\n");
    const struct {
        std::vector<std::string> args;
        const char* szError;
    } arrCases[] = {
        {{"--ocr", "--ocr-language", "xyz", pdf},
         "'xyz' is not installed: install the package tesseract-ocr-xyz"},
        {{"--ocr-language", "eng+chi_xyz", pdf}, "install the package tesseract-ocr-chi-xyz"},
        {{"--settings", settings, pdf}, "install the package tesseract-ocr-chi-xyz"},
        {{"--ocr", "--ocr-language", "../eng", pdf}, "'../eng' is not an OCR language"},
        {{"--ocr", "--ocr-language", "", pdf}, "no OCR language is given"},
    };
    for (const auto& c : arrCases) {
        const SProcessResult result = Cli(c.args);
        EXPECT_EQ(result.nExitCode, 2) << testing::PrintToString(c.args);
        EXPECT_EQ(result.strErr.rfind(std::string("quillon-cli: "), 0), 0u) << result.strErr;
        EXPECT_NE(result.strErr.find(c.szError), std::string::npos) << result.strErr;
        EXPECT_FALSE(std::filesystem::exists(m_dir.File("doc.txt")));
    }
    // Not read, a stored language is not checked; an installed one passes.
    EXPECT_EQ(Cli({"--settings", settings, "--no-ocr", pdf}).nExitCode, 0);
    EXPECT_EQ(Cli({"--ocr", "--ocr-language", "eng", "--no-skip-existing", pdf}).nExitCode, 0);
}

TEST_F(CliRunTest, PasswordsFromEnvironmentOrFile)
{
    const std::string plain = WritePdf(m_dir.File("plain.pdf"), SimpleDoc(1));
    const std::string locked = m_dir.File("locked.pdf");
    ASSERT_TRUE(EncryptPdf(plain, locked, "s3cret pw", "owner", true));
    WriteFile(m_dir.File("pw.txt"), "s3cret pw\r\nsecond line\n");

    const SProcessResult noPassword = Cli({locked});
    EXPECT_EQ(noPassword.nExitCode, 1);
    EXPECT_EQ(Lines(noPassword.strErr, locked),
              std::vector<std::string>{locked + ": needs a password: give --user-password-file"});
    EXPECT_EQ(Cli({locked}, {"QUILLON_USER_PASSWORD=s3cret pw"}).nExitCode, 0);
    EXPECT_EQ(Cli({"--user-password-file", m_dir.File("pw.txt"), locked}).nExitCode, 0);
    EXPECT_EQ(Cli({locked}, {"QUILLON_OWNER_PASSWORD=owner"}).nExitCode, 0);
    EXPECT_NE(ReadFile(m_dir.File("locked.txt")).find("Page 1 line one"), std::string::npos);
}

TEST_F(CliRunTest, SettingsFileIsReadAndNeverWritten)
{
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(3));
    const std::string settings = WriteFile(m_dir.File("Settings.ini"),
                                           "[Output Options]\nOutput Mode=1\n[Output General]\nPage Range=1\n"
                                           "Start Page=2\nEnd Page=2\n");
    chmod(settings.c_str(), 0444);
    const std::string before = ReadFile(settings);
    EXPECT_EQ(Cli({"--settings", settings, "--no-meta", pdf}).nExitCode, 0);

    const std::string html = ReadFile(m_dir.File("doc.htm"));
    EXPECT_EQ(html.rfind("<html>\n<head>\n</head>\n", 0), 0u);
    EXPECT_NE(html.find("Page 2 line one"), std::string::npos);
    EXPECT_EQ(html.find("Page 1 line one"), std::string::npos);
    EXPECT_EQ(ReadFile(settings), before);
    EXPECT_EQ(Cli({"--settings", m_dir.File("missing.ini"), pdf}).nExitCode, 2);
}

TEST_F(CliRunTest, OpenHandsTheResultToTheDesktopOnlyWhenAsked)
{
    // A stand-in xdg-open first in PATH records what it was asked to open.
    std::filesystem::create_directory(m_dir.File("bin"));
    const std::string fake =
        WriteFile(m_dir.File("bin/xdg-open"), "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$OPENED\"\n"
                                              "grep SigBlk /proc/self/status >> \"$OPENED.signals\"\n");
    chmod(fake.c_str(), 0755);
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(1));
    const std::vector<std::string> env = {"PATH=" + m_dir.File("bin") + ":/usr/bin:/bin",
                                          "OPENED=" + m_dir.File("opened.log")};

    EXPECT_EQ(Cli({pdf}, env).nExitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("opened.log")));
    EXPECT_EQ(Cli({"--open", pdf}, env).nExitCode, 0);
    EXPECT_EQ(ReadFile(m_dir.File("opened.log")), m_dir.File("doc.txt") + "\n");
    // The opened program may be interrupted as usual.
    EXPECT_EQ(ReadFile(m_dir.File("opened.log.signals")), "SigBlk:\t0000000000000000\n");
}

// Kills quillon-cli with the signal once it has nHelpers helper processes and ready() holds;
// returns the exit status and the helpers.
std::pair<int, std::vector<pid_t>> KillWhen(const std::vector<std::string>& args,
                                            const std::function<bool()>& ready, int signal,
                                            std::size_t nHelpers = 1)
{
    std::vector<pid_t> helpers;
    std::vector<std::string> argv = args;
    argv.insert(argv.begin(), QUILLON_CLI_PATH);
    const SProcessResult result = RunProcess(argv, {}, [&](pid_t cli) {
        while ((helpers = ChildProcesses(cli)).size() != nHelpers || !ready()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        kill(cli, signal);
    });
    return {result.nExitCode, helpers};
}

// Whether the process ends (and is collected by its new parent) within five seconds.
bool Ends(pid_t pid)
{
    for (int i = 0; i < 500 && std::filesystem::exists("/proc/" + std::to_string(pid)); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !std::filesystem::exists("/proc/" + std::to_string(pid));
}

bool AllEnd(const std::vector<pid_t>& processes)
{
    return std::all_of(processes.begin(), processes.end(), Ends);
}

TEST_F(CliRunTest, InterruptEndsTheHelpersAndLeavesNoOutputBehind)
{
    // The small file is converted ahead while the big one is in work: neither is kept.
    const std::string big = WritePdf(m_dir.File("big.pdf"), SimpleDoc(3000));
    const std::string small = WritePdf(m_dir.File("small.pdf"), SimpleDoc(1));
    WriteFile(m_dir.File("small.txt"), "last week's text");
    const auto [nExitCode, helpers] = KillWhen(
        {"--jobs", "2", big, small}, [&] { return PartFilesIn(m_dir.Path()).size() == 2; }, SIGINT, 2);
    EXPECT_EQ(nExitCode, 130);
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("big.txt")));
    EXPECT_EQ(ReadFile(m_dir.File("small.txt")), "last week's text");
    EXPECT_EQ(PartFilesIn(m_dir.Path()), std::vector<std::string>());
    EXPECT_TRUE(AllEnd(helpers));
}

TEST_F(CliRunTest, HelpersDoNotOutliveAKilledProgramAndTheNextRunRemovesItsLeftovers)
{
    // One helper blocks for ever opening a named pipe that nobody writes; the other converts ahead.
    const std::string fifo = m_dir.File("hang.pdf");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string small = WritePdf(m_dir.File("small.pdf"), SimpleDoc(1));
    const auto bConvertedAhead = [&] {
        const std::vector<std::string> parts = PartFilesIn(m_dir.Path());
        return std::any_of(parts.begin(), parts.end(), [](const std::string& part) {
            std::error_code ec;
            return std::filesystem::file_size(part, ec) > 0;
        });
    };
    const auto [nExitCode, helpers] = KillWhen({"--jobs", "2", fifo, small}, bConvertedAhead, SIGKILL, 2);
    EXPECT_EQ(nExitCode, -1);
    EXPECT_TRUE(AllEnd(helpers));
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("small.txt")));
    const std::vector<std::string> left = PartFilesIn(m_dir.Path());
    EXPECT_EQ(left.size(), 2u) << "the file in work and the one converted ahead are left in their part files";
    // Their locks went with the program; a part file is taken for a leftover once some seconds old.
    for (const std::string& part : left) {
        SetFileAge(part, 60);
    }

    // A live run's part file, named with this test's process, is not a leftover.
    const std::string live =
        WriteFile(m_dir.File(".other.txt." + std::to_string(getpid()) + "-0.quillon-part"), "");
    ASSERT_EQ(Cli({WritePdf(m_dir.File("next.pdf"), SimpleDoc(1))}).nExitCode, 0);
    EXPECT_EQ(PartFilesIn(m_dir.Path()), std::vector<std::string>{live});
}

// A PDF cut off before its cross-reference table: Poppler complains and cannot open it.
std::string WriteTruncatedPdf(const std::string& path)
{
    const std::string bytes = BuildPdf(SimpleDoc(1));
    return WriteFile(path, bytes.substr(0, bytes.find("\nxref\n") + 1));
}

TEST_F(CliRunTest, PopplersOwnTextsOnlyWithVerboseEachAfterTheFilesPath)
{
    const std::string truncated = WriteTruncatedPdf(m_dir.File("truncated.pdf"));
    const std::string good = WritePdf(m_dir.File("good.pdf"), SimpleDoc(1));
    const SProcessResult quiet = Cli({truncated, good});
    EXPECT_EQ(quiet.nExitCode, 1);
    EXPECT_EQ(quiet.strErr.find("Syntax"), std::string::npos) << quiet.strErr;

    const std::string trailerLine = truncated + ": Syntax Error: Couldn't find trailer dictionary";
    std::vector<std::vector<std::string>> arrEngineLines;
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--verbose", truncated, good},
                                                 {"--in-process", "--verbose", truncated, good},
                                                 {"--summary", "--verbose", truncated, good}}) {
        SCOPED_TRACE(args.front());
        const SProcessResult verbose = Cli(args);
        EXPECT_EQ(verbose.nExitCode, 1);
        const std::vector<std::string> lines = Lines(verbose.strErr, "Syntax");
        EXPECT_THAT(lines, testing::Contains(trailerLine)) << verbose.strErr;
        for (const std::string& line : lines) {
            EXPECT_EQ(line.rfind(truncated + ": Syntax ", 0), 0u) << line;
        }
        EXPECT_EQ(verbose.strOut.find("Syntax"), std::string::npos);
        arrEngineLines.push_back(lines);
    }
    EXPECT_EQ(arrEngineLines[0], arrEngineLines[1]) << "the helper and the in-process engine tell the same";
}

// The summary pane's text of a file, as the window builds it.
std::string SummaryHeadText(const std::string& path)
{
    std::string text;
    for (const SSummarySegment& segment : SummaryHead(ReadSummaryFile(path))) {
        text += segment.strText;
    }
    return text;
}

TEST_F(CliRunTest, SummaryPrintsEachFilesReportAsPlainText)
{
    std::filesystem::create_directory(m_dir.File("in"));
    const std::string letter = WritePdf(m_dir.File("in/letter.pdf"), SimpleDoc(3));
    const std::string bad = WriteFile(m_dir.File("bad.pdf"), "not a pdf");
    const std::string locked = m_dir.File("locked.pdf");
    // RC4 keeps the header's version 1.4; qpdf writes AES-256 files as 1.7.
    ASSERT_TRUE(EncryptPdf(letter, locked, "", "owner", false, true, true, true, EEncryption::Rc4_128));

    const SProcessResult result = Cli({"--summary", m_dir.File("in"), bad, locked});
    EXPECT_EQ(result.nExitCode, 1);
    const std::string body = "\tPDF Version: 1.4 (Acrobat 5.x) \n\tPage Size: 816 x 1056 Pixel\n"
                             "\tNumber of Pages: 3\nPDF Security:\n\tPrinting: Allowed\n"
                             "\tDocument Assembly: Allowed\n\tContent Copying or Extraction: %s\n"
                             "\tCommenting: Allowed\n";
    const auto bodyWith = [&](const std::string& copying) {
        std::string text = body;
        return text.replace(text.find("%s"), 2, copying);
    };
    EXPECT_EQ(result.strOut, SummaryHeadText(letter) + bodyWith("Allowed") + "\n" + SummaryHeadText(bad) +
                                 "\n" + SummaryHeadText(locked) + bodyWith("Not Allowed"));
    EXPECT_EQ(Lines(result.strErr), std::vector<std::string>{bad + ": Not a valid pdf file!"});

    const SProcessResult allGood = Cli({"--summary", letter});
    EXPECT_EQ(allGood.nExitCode, 0);
    EXPECT_EQ(allGood.strOut, SummaryHeadText(letter) + bodyWith("Allowed"));
    EXPECT_EQ(allGood.strErr, "");
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("in/letter.txt")));
}

TEST_F(CliRunTest, SummaryCountsPagesWithoutTextOnlyWhenThereAreAny)
{
    SPdfSpec doc = SimpleDoc(3);
    doc.pages[1].lines.clear();
    const std::string pdf = WritePdf(m_dir.File("gap.pdf"), doc);
    const SProcessResult result = Cli({"--summary", pdf});
    EXPECT_EQ(result.nExitCode, 0);
    EXPECT_NE(result.strOut.find("\tNumber of Pages: 3\n\tPages Without Text: 1 of 3\nPDF Security:\n"),
              std::string::npos)
        << result.strOut;
    const SProcessResult full = Cli({"--summary", WritePdf(m_dir.File("full.pdf"), SimpleDoc(3))});
    EXPECT_EQ(full.strOut.find("Without Text"), std::string::npos);
}

// Characters Latin-1 cannot write and pages without text are told once, at the end, with what would help;
// each file's counts are in the report, and on standard error only with --verbose.
TEST_F(CliRunTest, HintsComeOnceAtTheEndAndEachFilesCountsOnlyWithVerbose)
{
    SPdfSpec doc;
    doc.pages.push_back({612, 792, {"\x80 5 and \x80 6 \x93quoted\x94"}}); // two euro signs
    const std::string euro = WritePdf(m_dir.File("euro.pdf"), doc);
    const std::string euro2 = WritePdf(m_dir.File("euro2.pdf"), doc);
    SPdfSpec gapDoc = SimpleDoc(3);
    gapDoc.pages[1].lines.clear();
    const std::string gap = WritePdf(m_dir.File("gap.pdf"), gapDoc);
    const std::string latin1Hint =
        "quillon-cli: 2 files lost characters that Latin-1 cannot write; --encoding utf-8 keeps them";
    const std::string ocrHint = "quillon-cli: 1 page had no text; --ocr reads scanned pages";
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> expectedLines; // before the closing line
    } cases[] = {
        {{}, {latin1Hint, ocrHint}},
        {{"--quiet"}, {latin1Hint, ocrHint}},
        {{"--verbose"},
         {euro + ": 2 characters could not be written in Latin-1",
          euro2 + ": 2 characters could not be written in Latin-1", gap + ": 1 page without text", latin1Hint,
          ocrHint}},
        {{"--encoding", "utf-8"}, {ocrHint}},
        {{"--ocr"}, {latin1Hint}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::vector<std::string> args = c.args;
        const std::string report = m_dir.File("run.jsonl");
        std::filesystem::remove(report);
        args.insert(args.end(), {"--no-skip-existing", "--report", report, euro, euro2, gap});
        const SProcessResult result = Cli(args);
        EXPECT_EQ(result.nExitCode, 0);
        std::vector<std::string> lines = Lines(result.strErr);
        if (!lines.empty() && lines.back().rfind("Converted 3,", 0) == 0) {
            lines.pop_back();
        }
        EXPECT_EQ(lines, c.expectedLines) << result.strErr;
        const bool bLatin1 = c.args.empty() || c.args.front() != "--encoding";
        EXPECT_EQ(
            Lines(ReadFile(report), bLatin1 ? "\"dropped_characters\":2" : "\"dropped_characters\":0").size(),
            bLatin1 ? 2u : 3u)
            << ReadFile(report);
        EXPECT_EQ(Lines(ReadFile(report), "\"pages_without_text\":1,").size(), 1u) << ReadFile(report);
    }
}

TEST_F(CliRunTest, SummaryRefusesConversionOptionsAndHelpNamesIt)
{
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(1));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--summary", "--html", pdf},
          {"--pages", "1-2", "--summary", pdf},
          {"--summary", "--output-dir", m_dir.Path(), pdf},
          {"--summary", "--settings", m_dir.File("Settings.ini"), pdf},
          {"--summary", "--open", pdf},
          {"--summary", "--in-process", pdf},
          {"--summary", "--owner-password-file", m_dir.File("pw"), pdf}}) {
        const SProcessResult result = Cli(args);
        EXPECT_EQ(result.nExitCode, 2) << testing::PrintToString(args);
        EXPECT_EQ(result.strOut, "");
    }
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("doc.txt")));
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("doc.htm")));
    const std::string help = Cli({"--help"}).strOut;
    EXPECT_NE(help.find("--summary"), std::string::npos);
    EXPECT_NE(help.find("--verbose"), std::string::npos);
}

TEST_F(CliRunTest, ATerminalGetsOneLiveProgressLineAPipeTheStatusLines)
{
    const std::string bad = WriteFile(m_dir.File("bad.pdf"), "not a pdf");
    const std::string pdf = WritePdf(m_dir.File("long.pdf"), SimpleDoc(300));
    const std::string message = bad + ": Not a valid pdf file!";

    const SProcessResult piped = Cli({bad, pdf});
    EXPECT_EQ(piped.nExitCode, 1);
    EXPECT_EQ(Lines(piped.strOut),
              (std::vector<std::string>{"Converting.....", "File 2 of 2, 100%", "Convert Finished"}));
    const std::string closing = "Converted 1, up to date 0, skipped 1, in ";
    ASSERT_EQ(Lines(piped.strErr).size(), 2u) << piped.strErr;
    EXPECT_EQ(Lines(piped.strErr)[0], message);
    EXPECT_EQ(Lines(piped.strErr)[1].rfind(closing, 0), 0u) << piped.strErr;

    CPseudoTerminal terminal;
    if (!terminal.Error().empty()) {
        GTEST_SKIP() << terminal.Error();
    }
    const SProcessResult live = CliOnTerminal(terminal, {bad, pdf});
    EXPECT_EQ(live.nExitCode, 1);
    EXPECT_EQ(live.strOut, "");
    // The line was drawn after each file, cleared for the message and at the end.
    EXPECT_NE(live.strErr.find("\r1 of 2 files"), std::string::npos) << live.strErr;
    EXPECT_NE(live.strErr.find("\r2 of 2 files"), std::string::npos) << live.strErr;
    const std::vector<std::string> screen = Screen(live.strErr);
    ASSERT_EQ(screen.size(), 3u) << live.strErr;
    EXPECT_EQ(screen[0], message);
    EXPECT_EQ(screen[1].rfind(closing, 0), 0u) << live.strErr;
    EXPECT_EQ(screen[2], "");
    EXPECT_TRUE(std::filesystem::exists(m_dir.File("long.txt")));
}

// Each report line's input, output, outcome and message, and whether its pages and seconds are numbers.
std::vector<std::string> ReportFields(const std::string& text)
{
    std::vector<std::string> fields;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json object = nlohmann::json::parse(line);
        const auto textOf = [&](const char* key) {
            return object.at(key).is_null() ? std::string("null") : object.at(key).get<std::string>();
        };
        fields.push_back(textOf("input") + " | " + textOf("output") + " | " + textOf("outcome") + " | " +
                         textOf("message") + " | " + std::to_string(object.at("pages").get<int>()) +
                         (object.at("seconds").is_number() ? "" : " | no seconds"));
    }
    return fields;
}

TEST_F(CliRunTest, ReportHoldsALinePerFileOfAMixedRun)
{
    // A named pipe nobody writes hangs the engine until the lowered time limit.
    std::filesystem::create_directories(m_dir.File("one"));
    std::filesystem::create_directories(m_dir.File("two"));
    std::filesystem::create_directories(m_dir.File("out"));
    const std::string good = WritePdf(m_dir.File("one/good.pdf"), SimpleDoc(2));
    const std::string twin = WritePdf(m_dir.File("two/good.pdf"), SimpleDoc(2));
    const std::string bad = WriteFile(m_dir.File("bad.pdf"), "not a pdf");
    const std::string locked = m_dir.File("locked.pdf");
    ASSERT_TRUE(EncryptPdf(good, locked, "user-pw", "owner-pw", true));
    const std::string hang = m_dir.File("hang.pdf");
    ASSERT_EQ(mkfifo(hang.c_str(), 0600), 0);
    const std::string short1 = WritePdf(m_dir.File("short.pdf"), SimpleDoc(1));
    const std::string last = WritePdf(m_dir.File("last.pdf"), SimpleDoc(2));
    const std::string settings = WriteFile(m_dir.File("Settings.ini"), "[Engine]\nFile Timeout=1\n");
    const std::string report = WriteFile(m_dir.File("run.jsonl"), "");
    const std::vector<std::string> expected = {
        good + " | " + m_dir.File("out/good.txt") + " | converted | null | 1",
        twin + " | " + m_dir.File("out/good (2).txt") + " | converted | null | 1",
        bad + " | null | not_pdf | Not a valid pdf file! | 0",
        locked + " | null | needs_password | needs a password: give --user-password-file | 0",
        hang + " | null | no_progress | The '" + hang +
            "' file could not be converted (no progress for 1 seconds) and was skipped. | 0",
        short1 + " | null | page_range | The '" + short1 +
            "' file only contain 1 pages, please correct the page range in the setting dialog and try again. "
            "| 0",
        last + " | null | stopped | null | 0",
    };
    const std::vector<std::string> files = {good, twin, bad, locked, hang, short1, last};
    std::vector<std::string> args = {"--settings", settings,       "--pages",
                                     "2-2",        "--output-dir", m_dir.File("out")};
    args.insert(args.end(), files.begin(), files.end());

    std::vector<std::string> toFile = args;
    toFile.insert(toFile.begin(), {"--report", report});
    const SProcessResult first = Cli(toFile);
    EXPECT_EQ(first.nExitCode, 1);
    EXPECT_EQ(ReportFields(ReadFile(report)), expected);
    EXPECT_EQ(ClosingCounts(first.strErr), "Converted 2, up to date 0, skipped 4");
    EXPECT_EQ(Lines(first.strOut).front(), "Converting.....");

    // "-" puts the lines on standard output and the status lines on standard error.
    std::vector<std::string> toOut = args;
    toOut.insert(toOut.begin(), {"--report", "-"});
    const SProcessResult second = Cli(toOut);
    EXPECT_EQ(second.nExitCode, 1);
    EXPECT_EQ(ReportFields(second.strOut), expected);
    EXPECT_EQ(Lines(second.strErr, "Converting").size(), 1u);
    EXPECT_EQ(ReportFields(ReadFile(report)), expected) << "standard output's lines went to the file";

    // Appended, never replaced.
    EXPECT_EQ(Cli(toFile).nExitCode, 1);
    std::vector<std::string> twice = expected;
    twice.insert(twice.end(), expected.begin(), expected.end());
    EXPECT_EQ(ReportFields(ReadFile(report)), twice);
}

TEST_F(CliRunTest, ClosingLineAgreesWithTheExitStatusAndQuietDropsIt)
{
    const std::string a = WritePdf(m_dir.File("a.pdf"), SimpleDoc(1));
    const std::string b = WritePdf(m_dir.File("b.pdf"), SimpleDoc(1));
    const std::string bad = WriteFile(m_dir.File("bad.pdf"), "not a pdf");
    // a.txt is up to date (converted, then its text replaced in place, which keeps what made it), b.txt
    // missing.
    const auto makeUpToDate = [&] {
        std::filesystem::remove(m_dir.File("b.txt"));
        EXPECT_EQ(Cli({"--quiet", a}).nExitCode, 0);
        WriteFile(m_dir.File("a.txt"), "kept");
    };
    struct SCase {
        const char* name;
        std::vector<std::string> args;
        int nExitCode;
        std::string expectedCounts;
        bool bKept;
    };
    const SCase cases[] = {
        {"every file converted", {a, b}, 0, "Converted 2, up to date 0, skipped 0", false},
        {"skip up to date", {"--skip-existing", a, b}, 0, "Converted 1, up to date 1, skipped 0", true},
        {"no skip", {"--no-skip-existing", a, b}, 0, "Converted 2, up to date 0, skipped 0", false},
        {"one skipped", {"--skip-existing", a, bad, b}, 1, "Converted 1, up to date 1, skipped 1", true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        makeUpToDate();
        const SProcessResult result = Cli(c.args);
        EXPECT_EQ(result.nExitCode, c.nExitCode);
        EXPECT_EQ(ClosingCounts(result.strErr), c.expectedCounts);
        EXPECT_EQ(ReadFile(m_dir.File("a.txt")) == "kept", c.bKept);
        EXPECT_NE(ReadFile(m_dir.File("b.txt")).find("Page 1 line one"), std::string::npos);

        // --quiet keeps the messages only.
        makeUpToDate();
        std::vector<std::string> quietArgs = c.args;
        quietArgs.insert(quietArgs.begin(), "--quiet");
        const SProcessResult quiet = Cli(quietArgs);
        EXPECT_EQ(quiet.nExitCode, c.nExitCode);
        EXPECT_EQ(quiet.strOut, "");
        EXPECT_EQ(quiet.strErr, c.nExitCode == 0 ? "" : bad + ": Not a valid pdf file!\n");
    }
}

// What cannot work is refused before any file is touched, with the error and a line that points at --help.
TEST_F(CliRunTest, UnusablePathsAndValuesAreUsageErrors)
{
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(1));
    const std::string notes = WriteFile(m_dir.File("notes.txt"), "mine");
    const std::string pdfReport = WriteFile(m_dir.File("run.jsonl"), BuildPdf(SimpleDoc(1)));
    std::filesystem::create_directory(m_dir.File("folder"));
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--pages", "2-1", pdf}, "--pages: expected FIRST-LAST, e.g. 3-10"},
        {{"--pages", "1--3", pdf}, "--pages: expected FIRST-LAST, e.g. 3-10"},
        {{"--encoding", "x", pdf}, "--encoding: 'x' is not one of latin1|utf-8"},
        {{"--output-dir", m_dir.File("typo"), pdf},
         "--output-dir: " + m_dir.File("typo") + " does not exist; --mkdir creates it"},
        {{"--output-dir", notes, pdf}, "--output-dir: " + notes + " is not a folder"},
        {{"--report", m_dir.File("out.pdf"), pdf},
         "--report: " + m_dir.File("out.pdf") + " names a PDF file"},
        {{"--report", m_dir.File("OUT.Pdf"), pdf},
         "--report: " + m_dir.File("OUT.Pdf") + " names a PDF file"},
        {{"--report", pdfReport, pdf}, "--report: " + pdfReport + " names a PDF file"},
        {{"--settings", m_dir.File("folder"), pdf}, "--settings: " + m_dir.File("folder") + " is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const SProcessResult result = Cli(c.args);
        EXPECT_EQ(result.nExitCode, 2);
        EXPECT_EQ(result.strOut, "");
        EXPECT_EQ(result.strErr,
                  "quillon-cli: " + c.error + "\nTry 'quillon-cli --help' for more information.\n");
    }
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("doc.txt")));
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("out.pdf")));
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("typo")));
    EXPECT_EQ(ReadFile(pdfReport), BuildPdf(SimpleDoc(1)));
    EXPECT_EQ(ReadFile(notes), "mine");
    // Page 0 counts as page 1.
    EXPECT_EQ(Cli({"--pages", "0-1", pdf}).nExitCode, 0);
}

// --mkdir creates a missing output folder with its parents; the report names every output by its absolute
// path, also when --output-dir is relative.
TEST_F(CliRunTest, MkdirCreatesTheOutputFolderAndTheReportsOutputIsAbsolute)
{
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(1));
    const SProcessResult result =
        RunProcess({"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", m_dir.Path(), QUILLON_CLI_PATH, "--mkdir",
                    "--output-dir", "out/a/b", "--report", "-", "doc.pdf"});
    EXPECT_EQ(result.nExitCode, 0) << result.strErr;
    EXPECT_NE(ReadFile(m_dir.File("out/a/b/doc.txt")).find("Page 1 line one"), std::string::npos);
    EXPECT_EQ(
        ReportFields(result.strOut),
        std::vector<std::string>{pdf + " | " + m_dir.File("out/a/b/doc.txt") + " | converted | null | 1"});
    // An existing folder needs no --mkdir.
    EXPECT_EQ(Cli({"--output-dir", m_dir.File("out/a"), pdf}).nExitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(m_dir.File("out/a/doc.txt")));
}

// A file that cannot be read gets the system's reason and an outcome of its own, and the run goes on.
TEST_F(CliRunTest, AnInputThatCannotBeReadGetsTheSystemsReason)
{
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(1));
    const std::string missing = m_dir.File("missing.pdf");
    const std::string throughFile = pdf + "/inner.pdf";
    for (const char* szEngine : {"--jobs=1", "--in-process"}) {
        SCOPED_TRACE(szEngine);
        const SProcessResult result = Cli({szEngine, "--report", "-", missing, throughFile, pdf});
        EXPECT_EQ(result.nExitCode, 1);
        EXPECT_EQ(Lines(result.strErr, m_dir.Path()),
                  (std::vector<std::string>{missing + ": No such file or directory",
                                            throughFile + ": Not a directory"}));
        EXPECT_EQ(
            ReportFields(result.strOut),
            (std::vector<std::string>{missing + " | null | cannot_read | No such file or directory | 0",
                                      throughFile + " | null | cannot_read | Not a directory | 0",
                                      pdf + " | " + m_dir.File("doc.txt") + " | converted | null | 1"}));
    }
}

TEST_F(CliRunTest, AnInputWithoutReadPermissionSaysSo)
{
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not restrict root";
    }
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(1));
    chmod(pdf.c_str(), 0);
    const SProcessResult unreadable = Cli({pdf});
    EXPECT_EQ(unreadable.nExitCode, 1);
    EXPECT_EQ(Lines(unreadable.strErr, pdf), std::vector<std::string>{pdf + ": Permission denied"});
}

// A run with no PDF file says so and fails.
TEST_F(CliRunTest, NoPdfFileAtAllIsAnError)
{
    std::filesystem::create_directories(m_dir.File("empty/sub"));
    WriteFile(m_dir.File("empty/sub/notes.txt"), "no pdf here");
    std::filesystem::create_directory(m_dir.File("other"));
    const SProcessResult result = Cli({m_dir.File("empty"), m_dir.File("other")});
    EXPECT_EQ(result.nExitCode, 1);
    EXPECT_EQ(result.strOut, "");
    EXPECT_EQ(result.strErr, "quillon-cli: no PDF files found in " + m_dir.File("empty") + ", " +
                                 m_dir.File("other") + "\n");
    EXPECT_EQ(Cli({"--summary", m_dir.File("empty")}).nExitCode, 1);
}

TEST_F(CliRunTest, InterruptGivesTheFileInWorkAStoppedLine)
{
    const std::string big = WritePdf(m_dir.File("big.pdf"), SimpleDoc(3000));
    const std::string small = WritePdf(m_dir.File("small.pdf"), SimpleDoc(1));
    const std::string report = m_dir.File("run.jsonl");
    const auto [nExitCode, helpers] = KillWhen(
        {"--jobs", "2", "--report", report, big, small},
        [&] { return PartFilesIn(m_dir.Path()).size() == 2; }, SIGINT, 2);
    EXPECT_EQ(nExitCode, 130);
    EXPECT_EQ(ReportFields(ReadFile(report)),
              (std::vector<std::string>{big + " | null | stopped | null | 0",
                                        small + " | null | stopped | null | 0"}));
    EXPECT_TRUE(AllEnd(helpers));
}

TEST_F(CliRunTest, InterruptGivesEveryFileTheLineOfWhatBecameOfItsOutput)
{
    const std::string first = WritePdf(m_dir.File("first.pdf"), SimpleDoc(1));
    const std::string big = WritePdf(m_dir.File("big.pdf"), SimpleDoc(3000));
    const std::string ahead = WritePdf(m_dir.File("ahead.pdf"), SimpleDoc(1));
    const std::string last = WritePdf(m_dir.File("last.pdf"), SimpleDoc(1));
    WriteFile(m_dir.File("ahead.txt"), "last week's text");
    const std::string report = m_dir.File("run.jsonl");
    const auto bigInWork = [&] {
        const std::vector<std::string> parts = PartFilesIn(m_dir.Path());
        return !ReadFile(report).empty() &&
               std::any_of(parts.begin(), parts.end(), [](const std::string& part) {
                   return part.find("/.big.txt.") != std::string::npos;
               });
    };
    const auto [nExitCode, helpers] =
        KillWhen({"--jobs", "2", "--report", report, first, big, ahead, last}, bigInWork, SIGINT, 2);
    EXPECT_EQ(nExitCode, 130);
    EXPECT_EQ(ReportFields(ReadFile(report)),
              (std::vector<std::string>{
                  first + " | " + m_dir.File("first.txt") + " | converted | null | 1",
                  big + " | null | stopped | null | 0",
                  ahead + " | null | stopped | null | 0",
                  last + " | null | stopped | null | 0",
              }));
    EXPECT_EQ(ReadFile(m_dir.File("ahead.txt")), "last week's text");
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("last.txt")));
    EXPECT_EQ(PartFilesIn(m_dir.Path()), std::vector<std::string>());
    EXPECT_TRUE(AllEnd(helpers));
}

TEST_F(CliRunTest, EachSignalEndsTheRunWithItsOwnStatusAndTheHelpNamesThem)
{
    for (const auto& [signal, nStatus] : {std::pair{SIGTERM, 143}, std::pair{SIGHUP, 129}}) {
        const std::string folder = m_dir.File(std::to_string(signal));
        std::filesystem::create_directory(folder);
        const std::string big = WritePdf(folder + "/big.pdf", SimpleDoc(3000));
        const auto [nExitCode, helpers] = KillWhen(
            {"--jobs", "1", big}, [&] { return PartFilesIn(folder).size() == 1; }, signal);
        EXPECT_EQ(nExitCode, nStatus) << strsignal(signal);
        EXPECT_EQ(PartFilesIn(folder), std::vector<std::string>());
        EXPECT_TRUE(AllEnd(helpers));
    }
    const std::string help = Cli({"--help"}).strOut;
    for (const char* szStatus : {"129 a hang-up", "130 Ctrl+C", "141 standard output", "143 SIGTERM"}) {
        EXPECT_NE(help.find(szStatus), std::string::npos) << szStatus << " in\n" << help;
    }
}

TEST_F(CliRunTest, AReportThatCannotBeWrittenIsAMessageAndNoLineIsCut)
{
    const std::string pdf = WritePdf(m_dir.File("a.pdf"), SimpleDoc(1));
    const SProcessResult full = Cli({"--report", "/dev/full", pdf});
    EXPECT_EQ(full.nExitCode, 1);
    EXPECT_THAT(Lines(full.strErr), testing::Contains("quillon-cli: /dev/full: No space left on device"));
    EXPECT_TRUE(std::filesystem::exists(m_dir.File("a.txt"))) << "the run went on";

    // A file-size limit ends the report in the middle of a line, as a full disk does.
    std::vector<std::string> args = {"sh",
                                     "-c",
                                     "trap '' XFSZ; exec prlimit --fsize=1000 \"$@\"",
                                     "sh",
                                     QUILLON_CLI_PATH,
                                     "--report",
                                     m_dir.File("run.jsonl")};
    for (int n = 0; n < 12; ++n) {
        args.push_back(
            WritePdf(m_dir.File("doc-with-a-rather-long-name-" + std::to_string(n) + ".pdf"), SimpleDoc(1)));
    }
    const SProcessResult limited = RunProcess(args);
    if (limited.strErr.find("prlimit") != std::string::npos) {
        GTEST_SKIP() << "prlimit cannot lower the file-size limit here: " << limited.strErr;
    }
    EXPECT_EQ(limited.nExitCode, 1);
    EXPECT_THAT(Lines(limited.strErr),
                testing::Contains("quillon-cli: " + m_dir.File("run.jsonl") + ": File too large"));
    const std::string text = ReadFile(m_dir.File("run.jsonl"));
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "a line was cut";
    EXPECT_LT(Lines(text).size(), 12u);
    EXPECT_EQ(ReportFields(text).size(), Lines(text).size());
}

// Starts quillon-cli in a process group of its own, standard output on outFd and standard error
// into errPath; its process id, or 0.
pid_t SpawnCli(std::vector<std::string> args, int outFd, const std::string& errPath)
{
    args.insert(args.begin(), QUILLON_CLI_PATH);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    std::vector<char*> argv = NullTerminated(args);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return error == 0 ? pid : 0;
}

// The exit status of the process, or 1000 + the signal that ended it.
int WaitForExit(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

TEST_F(CliRunTest, AClosedStandardOutputEndsTheRunAsAnInterruptDoes)
{
    std::vector<std::string> files = {
        WritePdf(m_dir.File("a.pdf"), SimpleDoc(1)), WritePdf(m_dir.File("b.pdf"), SimpleDoc(1)),
        WritePdf(m_dir.File("big.pdf"), SimpleDoc(3000)), WritePdf(m_dir.File("c.pdf"), SimpleDoc(1))};
    // As `quillon-cli DIR | head -2` reads two lines, of the status lines or of the report.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--jobs", "2"}, {"--jobs", "2", "--quiet", "--report", "-"}}) {
        SCOPED_TRACE(options.back());
        std::vector<std::string> args = options;
        args.insert(args.end(), files.begin(), files.end());
        int fds[2];
        ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
        const pid_t cli = SpawnCli(args, fds[1], m_dir.File("err.txt"));
        close(fds[1]);
        ASSERT_NE(cli, 0);
        std::string text;
        char c = 0;
        while (std::count(text.begin(), text.end(), '\n') < 2 && read(fds[0], &c, 1) == 1) {
            text += c;
        }
        const std::vector<pid_t> helpers = ChildProcesses(cli);
        close(fds[0]);
        EXPECT_EQ(WaitForExit(cli), 141) << ReadFile(m_dir.File("err.txt"));
        EXPECT_EQ(PartFilesIn(m_dir.Path()), std::vector<std::string>());
        EXPECT_FALSE(std::filesystem::exists(m_dir.File("c.txt"))) << "the run went on";
        EXPECT_TRUE(AllEnd(helpers));
    }
}

// Whether the process has not yet ended; a process that ended and waits to be collected has.
bool IsRunning(pid_t pid)
{
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t end = stat.rfind(')');
    return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] != 'Z';
}

TEST_F(CliRunTest, ManyJobsOnOneFileStartOneHelper)
{
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(1));
    std::size_t nMostHelpers = 0;
    const SProcessResult result = Cli({"--jobs", "64", pdf}, {}, [&](pid_t cli) {
        while (IsRunning(cli)) {
            nMostHelpers = std::max(nMostHelpers, ChildProcesses(cli).size());
        }
    });
    EXPECT_EQ(result.nExitCode, 0) << result.strErr;
    EXPECT_EQ(nMostHelpers, 1u);
}

TEST_F(CliRunTest, TimeStoppedWithCtrlZDoesNotCountAgainstTheFileTimeout)
{
    const std::string big = WritePdf(m_dir.File("big.pdf"), SimpleDoc(6000));
    const std::string settings = WriteFile(m_dir.File("Settings.ini"), "[Engine]\nFile Timeout=2\n");
    const int out = open(m_dir.File("out.txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const pid_t cli = SpawnCli({"--settings", settings, big}, out, m_dir.File("err.txt"));
    close(out);
    ASSERT_NE(cli, 0);
    ASSERT_FALSE(WaitForPartFile(m_dir.File("big.txt")).empty());
    kill(-cli, SIGTSTP);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    kill(-cli, SIGCONT);
    EXPECT_EQ(WaitForExit(cli), 0) << ReadFile(m_dir.File("err.txt"));
    EXPECT_TRUE(std::filesystem::exists(m_dir.File("big.txt")));
}

TEST_F(CliRunTest, EngineLimitsOutOfRangeAreUsageErrorsNamingTheRange)
{
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(1));
    const struct {
        const char* szSettings;
        const char* szError;
    } arrCases[] = {
        {"Memory Limit=100", "Memory Limit"},     {"Memory Limit=-1", "Memory Limit"},
        {"File Timeout=4294968", "File Timeout"}, {"File Timeout=2147484", "File Timeout"},
        {"File Timeout=-3", "File Timeout"},
    };
    for (const auto& c : arrCases) {
        SCOPED_TRACE(c.szSettings);
        const std::string settings =
            WriteFile(m_dir.File("Settings.ini"), std::string("[Engine]\n") + c.szSettings + "\n");
        const SProcessResult result = Cli({"--settings", settings, pdf});
        EXPECT_EQ(result.nExitCode, 2);
        EXPECT_EQ(result.strErr.rfind(std::string("quillon-cli: ") + settings + ": [Engine] " + c.szError +
                                          " must be a number from ",
                                      0),
                  0u)
            << result.strErr;
        EXPECT_FALSE(std::filesystem::exists(m_dir.File("doc.txt")));
    }
    // At the floor the helper still converts.
    const std::string floor = WriteFile(m_dir.File("Settings.ini"),
                                        "[Engine]\nMemory Limit=" + std::to_string(kMinMemoryLimitMb) + "\n");
    const SProcessResult atFloor = Cli({"--settings", floor, "--report", "-", pdf});
    EXPECT_EQ(atFloor.nExitCode, 0) << atFloor.strOut << atFloor.strErr;
    EXPECT_NE(ReadFile(m_dir.File("doc.txt")).find("Page 1 line one"), std::string::npos);
}

} // namespace
} // namespace quillon::test
