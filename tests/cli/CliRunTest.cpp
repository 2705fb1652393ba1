// quillon-cli as a user runs it: its output lines, exit status, passwords, settings file, --open, and
// the paths and values it refuses.
#include "cli/CliRunFixture.h"
#include "support/PdfEncrypt.h"
#include "support/PdfWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace quillon::test {
namespace {

// Good files convert with exit status 0; one failing file makes the status 1 while the others
// still convert. Progress lines go to stdout and per-file messages go to stderr.
TEST_F(CliRunTest, StatusOnStdoutMessagesOnStderrAndExitStatus)
{
    // The folder is given as the input, and a.pdf inside it gets its a.txt beside it.
    std::filesystem::create_directory(m_dir.File("in"));
    WritePdf(m_dir.File("in/a.pdf"), SimpleDoc(1));
    const SProcessResult allGood = Cli({m_dir.File("in")});
    EXPECT_EQ(allGood.nExitCode, 0);
    EXPECT_EQ(Lines(allGood.strOut),
              (std::vector<std::string>{"Converting.....", "File 1 of 1, 100%", "Convert Finished"}));
    EXPECT_TRUE(std::filesystem::exists(m_dir.File("in/a.txt")));

    WriteWholeFile(m_dir.File("bad.pdf"), "not a pdf");
    const SProcessResult oneBad = Cli({m_dir.File("bad.pdf"), m_dir.File("in/a.pdf"), m_dir.File("bad.pdf")});
    // The good file still converts, but any failed file makes the whole run end with status 1.
    EXPECT_EQ(oneBad.nExitCode, 1);
    EXPECT_EQ(Lines(oneBad.strOut),
              (std::vector<std::string>{"Converting.....", "File 2 of 2, 100%", "Convert Finished"}));
    EXPECT_EQ(Lines(oneBad.strErr, "Not a valid"),
              (std::vector<std::string>{m_dir.File("bad.pdf") + ": Not a valid pdf file!"}));

    WriteWholeFile(m_dir.File("in/a.txt"), "");
    // /proc does not accept a new file, so creating /proc/a.txt fails. The run then goes on to its
    // closing line.
    const SProcessResult unwritable = Cli({"--output-dir", "/proc", m_dir.File("in/a.pdf")});
    EXPECT_EQ(unwritable.nExitCode, 1);
    // The message, then the closing line.
    const std::vector<std::string> errLines = Lines(unwritable.strErr);
    // ASSERT stops here, so front() below is never read from an empty vector. It also proves
    // stderr holds nothing beyond the message and the closing line.
    ASSERT_EQ(errLines.size(), 2u) << unwritable.strErr;
    EXPECT_EQ(errLines.front(), m_dir.File("in/a.pdf") + ": Can not create the output file: /proc/a.txt");
    // A file whose output cannot be created counts as skipped, not as converted.
    EXPECT_EQ(ClosingCounts(unwritable.strErr), "Converted 0, up to date 0, skipped 1");

    // A message that names its file already is printed as it is.
    const std::string empty = WritePdf(m_dir.File("empty.pdf"), SPdfSpec());
    // A default SPdfSpec is written as a document without pages. Such a file still ends the run
    // with status 1.
    const SProcessResult noPages = Cli({empty});
    EXPECT_EQ(noPages.nExitCode, 1);
    EXPECT_EQ(Lines(noPages.strErr, "no pages"),
              (std::vector<std::string>{"The '" + empty + "' file has no pages and was skipped."}));
}

// The link points at real/inner, so link/.. is real once the link is followed. Resolving ".." by
// text alone would give m_dir/doc.pdf, which does not exist.
TEST_F(CliRunTest, PathThroughALinkAndItsParentConvertsTheFileItNames)
{
    std::filesystem::create_directories(m_dir.File("real/inner"));
    WritePdf(m_dir.File("real/doc.pdf"), SimpleDoc(1));
    // The relative target is resolved from the link's own folder, m_dir.
    std::filesystem::create_directory_symlink("real/inner", m_dir.File("link"));
    const SProcessResult result = Cli({m_dir.File("link/../doc.pdf")});
    EXPECT_EQ(result.nExitCode, 0) << result.strErr;
    // The output lands beside the file that the path reaches, real/doc.txt.
    EXPECT_NE(ReadWholeFile(m_dir.File("real/doc.txt")).find("Page 1 line one"), std::string::npos);
}

// An output that is a symbolic link is written through it, in the helper and in process alike:
// the link stays, its target gets the text.
TEST_F(CliRunTest, AnOutputThatIsALinkIsWrittenThroughIt)
{
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(1));
    std::filesystem::create_directory(m_dir.File("kept"));
    // The first pass adds no engine option, which uses the helper. The second pass adds
    // --in-process.
    for (const std::vector<std::string>& engine : {std::vector<std::string>{}, {"--in-process"}}) {
        SCOPED_TRACE(engine.empty() ? "helper" : "in process");
        // The target is reset to "old" on each pass, so the check below sees text written by this
        // pass and not by the one before.
        const std::string target = WriteWholeFile(m_dir.File("kept/doc.txt"), "old");
        // This removes the link left by the previous pass. On the first pass nothing is there, and
        // remove() just returns false.
        std::filesystem::remove(m_dir.File("doc.txt"));
        // The link stores "kept/doc.txt", which resolves from m_dir to the target written above.
        std::filesystem::create_symlink("kept/doc.txt", m_dir.File("doc.txt"));
        std::vector<std::string> args = engine;
        args.push_back(pdf);
        EXPECT_EQ(Cli(args).nExitCode, 0);
        // The run must not replace the link with a regular file.
        EXPECT_TRUE(std::filesystem::is_symlink(m_dir.File("doc.txt")));
        EXPECT_NE(ReadWholeFile(target).find("Page 1 line one"), std::string::npos);
    }
}

TEST_F(CliRunTest, InProcessEngineGivesTheSameText)
{
    // Two pages are used, so the comparison covers more than the first page.
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(2));
    std::filesystem::create_directories(m_dir.File("helper"));
    std::filesystem::create_directories(m_dir.File("inside"));
    EXPECT_EQ(Cli({"--output-dir", m_dir.File("helper"), pdf}).nExitCode, 0);
    EXPECT_EQ(Cli({"--in-process", "--output-dir", m_dir.File("inside"), pdf}).nExitCode, 0);
    const std::string text = ReadWholeFile(m_dir.File("inside/doc.txt"));
    EXPECT_NE(text.find("Page 2 line one"), std::string::npos);
    // Both engines must produce byte-for-byte the same text.
    EXPECT_EQ(text, ReadWholeFile(m_dir.File("helper/doc.txt")));
}

TEST_F(CliRunTest, UsageErrorsAndHelp)
{
    // The error and one line that points at --help, not the whole help.
    const SProcessResult noPath = Cli({"--html"});
    // Usage errors exit with 2, which sets them apart from conversion failures (1).
    EXPECT_EQ(noPath.nExitCode, 2);
    // The whole stderr is compared, so no help text may follow the pointer line.
    EXPECT_EQ(noPath.strErr,
              "quillon-cli: no PDF file or folder given\nTry 'quillon-cli --help' for more information.\n");
    const SProcessResult help = Cli({"--help"});
    EXPECT_EQ(help.nExitCode, 0);
    EXPECT_NE(help.strOut.find("--page-breaks"), std::string::npos);
    EXPECT_NE(help.strOut.find("--jobs N"), std::string::npos);
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(1));
    // 65 is one above the accepted range of 0 to 64.
    const SProcessResult tooMany = Cli({"--jobs", "65", pdf});
    EXPECT_EQ(tooMany.nExitCode, 2);
    EXPECT_EQ(tooMany.strOut, "");
    // rfind(..., 0) == 0 is a prefix test: the message must come first, and more text may follow
    // it.
    EXPECT_EQ(tooMany.strErr.rfind("quillon-cli: invalid value for --jobs: a number from 0 to 64\n", 0), 0u)
        << tooMany.strErr;
    // A refused value stops the run before doc.txt is written.
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("doc.txt")));
    EXPECT_EQ(Cli({"--jobs", "2", pdf}).nExitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(m_dir.File("doc.txt")));
    EXPECT_EQ(Cli({"--version"}).strOut, "quillon-cli 2.1\n");
    // A password file that does not exist is a usage error (2). This is so even though x.pdf does
    // not exist either, which would otherwise give 1.
    EXPECT_EQ(Cli({"--user-password-file", m_dir.File("none"), "x.pdf"}).nExitCode, 2);
}

TEST_F(CliRunTest, OcrLanguageThatIsNotInstalledIsAUsageErrorNamingItsPackage)
{
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(1));
    // The stored OCR Language is used by the third case and by the --no-ocr run below.
    const std::string settings = WriteWholeFile(
        m_dir.File("Settings.ini"), "[Text Options]\nRead Scanned Pages=0\nOCR Language=chi_xyz\n");
    // A language maps to its package name with "_" turned into "-", so chi_xyz becomes
    // tesseract-ocr-chi-xyz. In "eng+chi_xyz" each part is checked, and only the uninstalled one
    // is named. The settings case shows that a stored language is checked even when no OCR option
    // is given on the command line.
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
        // No refused case may leave doc.txt behind.
        EXPECT_FALSE(std::filesystem::exists(m_dir.File("doc.txt")));
    }
    // Not read, a stored language is not checked; an installed one passes.
    EXPECT_EQ(Cli({"--settings", settings, "--no-ocr", pdf}).nExitCode, 0);
    // doc.txt already exists from the previous call. --no-skip-existing is passed so this run
    // converts the file again with eng.
    EXPECT_EQ(Cli({"--ocr", "--ocr-language", "eng", "--no-skip-existing", pdf}).nExitCode, 0);
}

TEST_F(CliRunTest, PasswordsFromEnvironmentOrFile)
{
    const std::string plain = WritePdf(m_dir.File("plain.pdf"), SimpleDoc(1));
    const std::string locked = m_dir.File("locked.pdf");
    // The user password contains a space. It must arrive whole, both through the environment and
    // through the file.
    ASSERT_TRUE(EncryptPdf(plain, locked, "s3cret pw", "owner", true));
    WriteWholeFile(m_dir.File("pw.txt"), "s3cret pw\r\nsecond line\n");

    const SProcessResult noPassword = Cli({locked});
    EXPECT_EQ(noPassword.nExitCode, 1);
    // With no password the file fails alone, and the message names the option to use.
    EXPECT_EQ(Lines(noPassword.strErr, locked),
              std::vector<std::string>{locked + ": needs a password: give --user-password-file"});
    EXPECT_EQ(Cli({locked}, {"QUILLON_USER_PASSWORD=s3cret pw"}).nExitCode, 0);
    EXPECT_EQ(Cli({"--user-password-file", m_dir.File("pw.txt"), locked}).nExitCode, 0);
    // The owner password alone also opens the file.
    EXPECT_EQ(Cli({locked}, {"QUILLON_OWNER_PASSWORD=owner"}).nExitCode, 0);
    EXPECT_NE(ReadWholeFile(m_dir.File("locked.txt")).find("Page 1 line one"), std::string::npos);
}

TEST_F(CliRunTest, SettingsFileIsReadAndNeverWritten)
{
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(3));
    // Output Mode=1 makes the output doc.htm. Page Range with Start and End Page 2 keeps only page
    // 2 of the three.
    const std::string settings = WriteWholeFile(
        m_dir.File("Settings.ini"), "[Output Options]\nOutput Mode=1\n[Output General]\nPage Range=1\n"
                                    "Start Page=2\nEnd Page=2\n");
    // The file is made read-only, and its bytes are compared after the run. Together these check
    // that the settings file is never written.
    chmod(settings.c_str(), 0444);
    const std::string before = ReadWholeFile(settings);
    EXPECT_EQ(Cli({"--settings", settings, "--no-meta", pdf}).nExitCode, 0);

    const std::string html = ReadWholeFile(m_dir.File("doc.htm"));
    // With --no-meta the head is expected to be empty.
    EXPECT_EQ(html.rfind("<html>\n<head>\n</head>\n", 0), 0u);
    EXPECT_NE(html.find("Page 2 line one"), std::string::npos);
    EXPECT_EQ(html.find("Page 1 line one"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(settings), before);
    // A settings file that does not exist is a usage error (2), not a per-file failure.
    EXPECT_EQ(Cli({"--settings", m_dir.File("missing.ini"), pdf}).nExitCode, 2);
}

TEST_F(CliRunTest, OpenHandsTheResultToTheDesktopOnlyWhenAsked)
{
    // A stand-in xdg-open first in PATH records what it was asked to open.
    std::filesystem::create_directory(m_dir.File("bin"));
    // The script appends its first argument to $OPENED and its blocked-signal mask line to
    // $OPENED.signals.
    const std::string fake =
        WriteWholeFile(m_dir.File("bin/xdg-open"), "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$OPENED\"\n"
                                                   "grep SigBlk /proc/self/status >> \"$OPENED.signals\"\n");
    // The script must be executable for PATH lookup to run it.
    chmod(fake.c_str(), 0755);
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(1));
    // bin comes first in PATH, so this script is found before any system xdg-open.
    const std::vector<std::string> env = {"PATH=" + m_dir.File("bin") + ":/usr/bin:/bin",
                                          "OPENED=" + m_dir.File("opened.log")};

    EXPECT_EQ(Cli({pdf}, env).nExitCode, 0);
    // Without --open the script never runs, so the log is never created.
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("opened.log")));
    EXPECT_EQ(Cli({"--open", pdf}, env).nExitCode, 0);
    // The log holds exactly one line: the output path, not the input.
    EXPECT_EQ(ReadWholeFile(m_dir.File("opened.log")), m_dir.File("doc.txt") + "\n");
    // The opened program may be interrupted as usual.
    EXPECT_EQ(ReadWholeFile(m_dir.File("opened.log.signals")), "SigBlk:\t0000000000000000\n");
}

// What cannot work is refused before any file is touched, with the error and a line that points at --help.
TEST_F(CliRunTest, UnusablePathsAndValuesAreUsageErrors)
{
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(1));
    const std::string notes = WriteWholeFile(m_dir.File("notes.txt"), "mine");
    const std::string pdfReport = WriteWholeFile(m_dir.File("run.jsonl"), BuildPdf(SimpleDoc(1)));
    std::filesystem::create_directory(m_dir.File("folder"));
    // The cases cover these: a reversed range (2-1), a malformed range (1--3), an unknown
    // encoding, an output folder that does not exist, an output folder that is a file, report
    // names ending in .pdf in any letter case, a report that already holds a PDF, and a settings
    // path that is a folder.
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
        // The whole stderr is compared: the error plus the one pointer line, and nothing else.
        EXPECT_EQ(result.strErr,
                  "quillon-cli: " + c.error + "\nTry 'quillon-cli --help' for more information.\n");
    }
    // None of the refused runs may create or change anything. There is no doc.txt, no out.pdf, no
    // typo folder made without --mkdir, and the existing files keep their bytes.
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("doc.txt")));
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("out.pdf")));
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("typo")));
    EXPECT_EQ(ReadWholeFile(pdfReport), BuildPdf(SimpleDoc(1)));
    EXPECT_EQ(ReadWholeFile(notes), "mine");
    // Page 0 counts as page 1.
    EXPECT_EQ(Cli({"--pages", "0-1", pdf}).nExitCode, 0);
}

// --mkdir creates a missing output folder with its parents; the report names every output by its absolute
// path, also when --output-dir is relative.
TEST_F(CliRunTest, MkdirCreatesTheOutputFolderAndTheReportsOutputIsAbsolute)
{
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(1));
    // The shell changes into m_dir, with $0 as the folder, and exec replaces the shell with the
    // program. The relative out/a/b is therefore resolved from m_dir, and the exit status is the
    // program's own.
    const SProcessResult result =
        RunProcess({"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", m_dir.Path(), QUILLON_CLI_PATH, "--mkdir",
                    "--output-dir", "out/a/b", "--report", "-", "doc.pdf"});
    EXPECT_EQ(result.nExitCode, 0) << result.strErr;
    EXPECT_NE(ReadWholeFile(m_dir.File("out/a/b/doc.txt")).find("Page 1 line one"), std::string::npos);
    // The output field is absolute even though --output-dir was given as a relative path.
    EXPECT_EQ(
        ReportFields(result.strOut),
        std::vector<std::string>{pdf + " | " + m_dir.File("out/a/b/doc.txt") + " | converted | null | 1"});
    // An existing folder needs no --mkdir.
    EXPECT_EQ(Cli({"--output-dir", m_dir.File("out/a"), pdf}).nExitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(m_dir.File("out/a/doc.txt")));
    // A folder that cannot be made is said with the system's reason, and nothing is converted.
    const SProcessResult below = Cli({"--mkdir", "--output-dir", pdf + "/out", pdf});
    // This is status 1, not 2, and the whole stderr is this one line: no file messages and no
    // closing counts.
    EXPECT_EQ(below.nExitCode, 1);
    EXPECT_EQ(below.strErr,
              "quillon-cli: cannot create the output folder " + pdf + "/out: Not a directory\n");
}

// A file that cannot be read gets the system's reason and an outcome of its own, and the run goes on.
TEST_F(CliRunTest, AnInputThatCannotBeReadGetsTheSystemsReason)
{
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(1));
    const std::string missing = m_dir.File("missing.pdf");
    // A path that goes through a regular file fails with ENOTDIR rather than ENOENT.
    const std::string throughFile = pdf + "/inner.pdf";
    // Both the helper and the in-process engine must give the same messages and report.
    for (const char* szEngine : {"--jobs=1", "--in-process"}) {
        SCOPED_TRACE(szEngine);
        const SProcessResult result = Cli({szEngine, "--report", "-", missing, throughFile, pdf});
        // Status is 1 because of the two unreadable files, yet the last line of the report shows
        // doc.pdf still converted.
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
    // Root passes permission checks, so a mode of 0 would not stop it from reading.
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not restrict root";
    }
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(1));
    // Mode 0 makes opening the file fail with "Permission denied".
    chmod(pdf.c_str(), 0);
    const SProcessResult unreadable = Cli({pdf});
    EXPECT_EQ(unreadable.nExitCode, 1);
    EXPECT_EQ(Lines(unreadable.strErr, pdf), std::vector<std::string>{pdf + ": Permission denied"});
}

// A run with no PDF file says so and fails.
TEST_F(CliRunTest, NoPdfFileAtAllIsAnError)
{
    // The folders are searched down into sub, but the only file found there is not a PDF.
    std::filesystem::create_directories(m_dir.File("empty/sub"));
    WriteWholeFile(m_dir.File("empty/sub/notes.txt"), "no pdf here");
    std::filesystem::create_directory(m_dir.File("other"));
    const SProcessResult result = Cli({m_dir.File("empty"), m_dir.File("other")});
    EXPECT_EQ(result.nExitCode, 1);
    EXPECT_EQ(result.strOut, "");
    // stdout stays empty, and the message lists every searched path, joined by ", ".
    EXPECT_EQ(result.strErr, "quillon-cli: no PDF files found in " + m_dir.File("empty") + ", " +
                                 m_dir.File("other") + "\n");
    // --summary does not change the failing status.
    EXPECT_EQ(Cli({"--summary", m_dir.File("empty")}).nExitCode, 1);
}

} // namespace
} // namespace quillon::test
