// Documents that hang, exhaust or crash the engine cost one file of a run, never the program.
#include "engine/pdf/PdfConverter.h"
#include "engine/protocol/HelperConverter.h"
#include "engine/protocol/HelperFacts.h"
#include "engine/run/ConvertRun.h"
#include "support/Corpus.h"
#include "support/PdfEncrypt.h"
#include "support/PdfWriter.h"
#include "support/RecordingHost.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <zlib.h>

namespace quillon::test {
namespace {

using namespace std::chrono_literals;

// The bytes of a one-page document whose Flate content stream fills the page with text
// nBlocks times over, 7,000 characters each time: with thousands of blocks a few hundred
// kilobytes on disk, gigabytes in the text device, which keeps every character that
// lands on the page.
std::string BuildTextBomb(int nBlocks)
{
    // One block is 70 lines of 100 'x' shown with Tj, each moving down 10 points, so 7,000
    // characters; the cursor falls from 750 to 50, and "0 700 Td" lifts it back to 750, so every
    // block lands on the page again.
    std::string block;
    for (int line = 0; line < 70; ++line) {
        block += "(" + std::string(100, 'x') + ") Tj 0 -10 Td\n";
    }
    block += "0 700 Td\n";
    std::string content = "BT /F1 10 Tf 20 750 Td\n";
    for (int i = 0; i < nBlocks; ++i) {
        content += block;
    }
    content += "ET";
    // compressBound gives the worst-case size, so compress2 never runs out of room; it then writes
    // the real compressed length into size, and packed is shrunk to that length.
    uLongf size = compressBound(content.size());
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(content.data()),
              content.size(), Z_BEST_SPEED);
    packed.resize(size);
    // The objects are numbered 1 to 4 in this order, which the "N 0 R" references, the xref count
    // "0 5" and /Size 5 (object 0 plus four) all rely on.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        "/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >>",
        "<< /Length " + std::to_string(packed.size()) + " /Filter /FlateDecode >>\nstream\n" + packed +
            "\nendstream",
    };
    std::string pdf = "%PDF-1.4\n";
    // Each object's byte position is taken before it is appended, so offsets[i] points at its "N 0
    // obj" line, as the xref table needs.
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // The subsection starts at object 0 and lists 5 entries; entry 0 is the free head with
    // generation 65535.
    pdf += "xref\n0 5\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char entry[21];
        // An xref entry must be exactly 20 bytes: a 10-digit offset, space, 5-digit generation,
        // space, 'n', space, newline; entry has 21 bytes so snprintf has room for its terminating
        // NUL.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    // startxref holds the byte offset of the "xref" keyword, so a reader starting from the file's
    // end finds the table.
    pdf += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

std::string WriteTextBomb(const std::string& path, int nBlocks)
{
    return WriteWholeFile(path, BuildTextBomb(nBlocks));
}

// The document pdf made nBytes long: its objects take the first bytes, its last line
// points back to them, and the rest is a hole that takes no disk space.
std::string WriteSparsePdf(const std::string& path, const std::string& pdf, std::uintmax_t nBytes)
{
    // Adding 10 skips "startxref\n" (nine letters and the newline) to land on the first digit of
    // the offset.
    const std::size_t xref = pdf.rfind("startxref\n") + 10;
    // The tail repeats the original startxref offset; the objects and the table stay at the start
    // of the file, so that offset still points at them.
    const std::string tail = "\nstartxref\n" + pdf.substr(xref, pdf.find('\n', xref) - xref) + "\n%%EOF\n";
    WriteWholeFile(path, pdf);
    // Growing the file fills the gap with zeros; taking off the tail's length first means that
    // after the tail is appended the file is exactly nBytes, for example 448 MiB = 469,762,048
    // bytes.
    std::filesystem::resize_file(path, nBytes - tail.size());
    // Opening in append mode writes the tail after the hole, so the file's last lines point back
    // to the table at the front.
    std::ofstream(path, std::ios::binary | std::ios::app) << tail;
    return path;
}

class EngineHelperTest : public testing::Test {
protected:
    // The environment of a helper started now, once it has converted a small file.
    std::string HelperEnvironmentAfterAConversion()
    {
        // The conversion makes sure a helper process exists; its environment is then read from
        // /proc, where entries are separated by NUL bytes.
        CHelperConverter converter(QUILLON_ENGINE_PATH, m_limits);
        const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(1));
        EXPECT_EQ(
            converter.ConvertFile(SConvertJob::InPlace(pdf, m_dir.File("doc.txt")), ConversionOptions(), {})
                .eResult,
            EFileResult::Converted);
        // This only works on Linux and only while the helper is still running, which holds because
        // converter is still alive here.
        return ReadWholeFile("/proc/" + std::to_string(converter.HelperProcessId()) + "/environ");
    }

    // Judging by the skip messages below, the first value is the seconds without progress (5) and
    // the second the megabytes of memory (2048).
    SEngineLimits m_limits{5, 2048};
    CTempDir m_dir;
    CRecordingHost m_host;
};

TEST_F(EngineHelperTest, HostileFilesAreSkippedWithinTheirLimitsAndTheRunGoesOn)
{
    QUILLON_REQUIRE_CORPUS();
    const std::string hanging = CorpusDir() + "broken/qpdf-shared-unnamed-field.pdf";
    const std::string bomb = CorpusDir() + "broken/pdfjs-bomb_giant.pdf";
    // 4000 blocks are 28 million characters of text.
    const std::string textBomb = WriteTextBomb(m_dir.File("textbomb.pdf"), 4000);
    const std::string good = WritePdf(m_dir.File("good.pdf"), SimpleDoc(2));
    ConversionOptions options;
    options.m_strOutputDir = m_dir.File("out");
    // Outputs go into a fresh directory, so the listing at the end sees only what this run wrote.
    std::filesystem::create_directory(options.m_strOutputDir);
    CHelperConverter converter(QUILLON_ENGINE_PATH, m_limits);
    CConvertRun run(m_host, converter);

    const auto start = std::chrono::steady_clock::now();
    // Files are handled in the order given, so the three skip messages are expected in the same
    // order as the files.
    const SRunSummary summary = run.OnStartConvert({hanging, bomb, textBomb, good}, options);
    const auto elapsed = std::chrono::steady_clock::now() - start;

    const auto skipped = [](const std::string& path, const std::string& reason) {
        return "message:The '" + path + "' file could not be converted (" + reason + ") and was skipped.";
    };
    const std::vector<std::string> messages = m_host.EventsStartingWith("message:");
    ASSERT_EQ(messages.size(), 3u) << testing::PrintToString(m_host.Events());
    EXPECT_EQ(messages[0], skipped(hanging, "no progress for 5 seconds"));
    EXPECT_EQ(messages[1], skipped(bomb, "no progress for 5 seconds"));
    // Which limit the generated bomb meets first depends on the machine's speed.
    EXPECT_TRUE(messages[2] == skipped(textBomb, "no progress for 5 seconds") ||
                messages[2] == skipped(textBomb, "more than 2048 MB of memory"))
        << messages[2];
    // Only the final status event starts with "status:File", naming 4 of 4 at 100%.
    EXPECT_EQ(m_host.EventsStartingWith("status:File"),
              (std::vector<std::string>{"status:File 4 of 4, 100%"}));
    EXPECT_EQ(summary.nConverted, 1);
    // Each file costs at most its limit (with room for a slow machine), never minutes.
    EXPECT_LT(elapsed, 3 * 5s + 20s);
    std::vector<std::string> outputs;
    // Only good.txt may be there: skipped files must leave neither an output nor a part file
    // behind.
    for (const auto& entry : std::filesystem::directory_iterator(options.m_strOutputDir)) {
        outputs.push_back(entry.path().filename());
    }
    EXPECT_EQ(outputs, (std::vector<std::string>{"good.txt"}));
}

TEST_F(EngineHelperTest, MemoryLimitEndsTheHelper)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "sanitizer builds run the helper without the memory limit";
#endif
    const std::string textBomb = WriteTextBomb(m_dir.File("textbomb.pdf"), 4000);
    // With 60 seconds allowed without progress, only the 512 MB memory limit can end this
    // conversion, and nLimit reports that limit.
    CHelperConverter converter(QUILLON_ENGINE_PATH, SEngineLimits{60, 512});
    const SFileOutcome outcome = converter.ConvertFile(
        SConvertJob::InPlace(textBomb, m_dir.File("textbomb.txt")), ConversionOptions(), {});
    EXPECT_EQ(outcome.eResult, EFileResult::OutOfMemory);
    EXPECT_EQ(outcome.nLimit, 512);
    // The ended conversion leaves no output file.
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("textbomb.txt")));
}

TEST_F(EngineHelperTest, FilesNearOrBeyondTheMemoryLimitConvertAsSmallOnesDo)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "sanitizer builds run the helper without the memory limit";
#endif
    // The limit in megabytes, used for the helper and for the sizes of the sparse files below.
    constexpr std::uintmax_t kLimitMb = 512;
    // About 100 MB in the text device: a conversion that needs room of its own.
    const std::string pdf = BuildTextBomb(200);
    const std::string reference = m_dir.File("reference.txt");
    IConvertProgress progress;
    // The reference is converted in this process, where no helper limit applies, and the helper's
    // output must match it byte for byte.
    ConvertPdfFile(SConvertJob::InPlace(WriteWholeFile(m_dir.File("small.pdf"), pdf), reference),
                   ConversionOptions(), progress);
    CHelperConverter converter(QUILLON_ENGINE_PATH, SEngineLimits{60, static_cast<int>(kLimitMb)});
    // A file of seven eighths of the limit would fit into a fresh helper's address space, but
    // would leave the conversion too little room; one larger than the limit would not fit at all.
    for (const std::uintmax_t nMb : {kLimitMb * 7 / 8, kLimitMb * 3 / 2}) {
        SCOPED_TRACE(std::to_string(nMb) + " MB");
        // The same path and the same converter serve both sizes, so the second file replaces the
        // first.
        const std::string large = WriteSparsePdf(m_dir.File("large.pdf"), pdf, nMb * 1024 * 1024);
        const SFileOutcome outcome = converter.ConvertFile(
            SConvertJob::InPlace(large, m_dir.File("large.txt")), ConversionOptions(), {});
        EXPECT_EQ(outcome.eResult, EFileResult::Converted);
        // Comparing with EXPECT_TRUE keeps a failure from printing two texts of about 100 MB.
        EXPECT_TRUE(ReadWholeFile(m_dir.File("large.txt")) == ReadWholeFile(reference)) << "the texts differ";
    }
}

TEST_F(EngineHelperTest, CrashedHelperIsReplacedAndTheRunGoesOn)
{
    // 3000 pages keep the helper busy long enough for the fault thread to kill it mid-file.
    const std::string big = WritePdf(m_dir.File("big.pdf"), SimpleDoc(3000));
    const std::string good = WritePdf(m_dir.File("good.pdf"), SimpleDoc(1));
    // The crash is told by the helper's end, not its silence: the long limit leaves a sanitizer
    // build's helper the seconds its report of the signal takes.
    CHelperConverter converter(QUILLON_ENGINE_PATH, SEngineLimits{60, 2048});
    CConvertRun run(m_host, converter);
    // crashed is written by the fault thread and read only after join, which orders the two.
    pid_t crashed = 0;
    // The fault: the helper dies of a segmentation fault once it has begun the output.
    std::thread fault([&] {
        // An empty result means no part file appeared beside big.txt; the ASSERT then only leaves
        // this thread's lambda, not the test.
        ASSERT_FALSE(WaitForPartFile(m_dir.File("big.txt")).empty());
        crashed = converter.HelperProcessId();
        kill(crashed, SIGSEGV);
    });
    // This call blocks until both files are handled, while the fault thread kills the helper
    // working on big.pdf.
    run.OnStartConvert({big, good}, ConversionOptions());
    fault.join();

    EXPECT_EQ(
        m_host.EventsStartingWith("message:"),
        (std::vector<std::string>{"message:The '" + big +
                                  "' file could not be converted (the PDF engine failed) and was skipped."}));
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("big.txt")));
    EXPECT_NE(ReadWholeFile(m_dir.File("good.txt")).find("Page 1 line one"), std::string::npos);
    // good.pdf was converted by a new helper process, not the one that was killed.
    EXPECT_NE(converter.HelperProcessId(), crashed);
    // Neither the failed file nor the good one left a part file.
    EXPECT_EQ(PartFilesIn(m_dir.Path()), std::vector<std::string>());
}

// Whether process pid holds a file open whose path contains text.
bool HoldsFileOpen(pid_t pid, const std::string& text)
{
    // The error-code overloads keep an exited process or an unreadable descriptor from throwing:
    // the iterator becomes empty, or read_symlink returns an empty path that matches nothing.
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        if (std::filesystem::read_symlink(entry.path(), ec).string().find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST_F(EngineHelperTest, AHelperKilledMidFileCostsOnlyItsFileWhileTheOtherLanesWork)
{
    const std::string big = WritePdf(m_dir.File("big.pdf"), SimpleDoc(3000));
    std::vector<std::string> files = {big};
    for (const char* name : {"a", "b", "c", "d"}) {
        files.push_back(WritePdf(m_dir.File(std::string(name) + ".pdf"), SimpleDoc(2)));
    }
    // helpersMutex guards helpers, which the lane factory fills and the fault thread reads.
    std::mutex helpersMutex;
    std::vector<CHelperConverter*> helpers;
    // The factory records a raw pointer to each helper it makes while returning ownership in the
    // unique_ptr, so the fault thread can find the helper working on big.pdf.
    CConverterLanes lanes(
        [&] {
            auto pHelper = std::make_unique<CHelperConverter>(QUILLON_ENGINE_PATH, m_limits);
            const std::lock_guard<std::mutex> lock(helpersMutex);
            helpers.push_back(pHelper.get());
            return pHelper;
        },
        2);
    CConvertRun run(m_host, lanes);
    std::thread fault([&] {
        const std::string part = WaitForPartFile(m_dir.File("big.txt"));
        ASSERT_FALSE(part.empty());
        const std::lock_guard<std::mutex> lock(helpersMutex);
        for (CHelperConverter* pHelper : helpers) {
            // Part files are hidden names built from the output name (compare ".a b.txt." in the
            // protocol test), so only the helper holding big.txt's part open is killed; SIGKILL
            // cannot be caught.
            if (HoldsFileOpen(pHelper->HelperProcessId(), ".big.txt.")) {
                kill(pHelper->HelperProcessId(), SIGKILL);
            }
        }
    });
    ConversionOptions options;
    // Two parallel conversions, so the small files keep going on the other lane while big.pdf's
    // helper dies.
    options.m_nParallelConversions = 2;
    const SRunSummary summary = run.OnStartConvert(files, options);
    fault.join();

    // Only big.pdf is reported as skipped; the four small files are converted and each holds its
    // second page.
    EXPECT_EQ(m_host.MessageFiles(), std::vector<std::string>{big});
    EXPECT_EQ(summary.nConverted, 4);
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("big.txt")));
    for (const char* name : {"a", "b", "c", "d"}) {
        EXPECT_NE(ReadWholeFile(m_dir.File(std::string(name) + ".txt")).find("Page 2 line one"),
                  std::string::npos);
    }
    EXPECT_EQ(PartFilesIn(m_dir.Path()), std::vector<std::string>());
}

TEST_F(EngineHelperTest, AnEarlierOutputStaysWhenTheHelperFailsBeforeReplacingIt)
{
    // The helper blocks opening a named pipe, long before it would touch the output.
    const std::string fifo = m_dir.File("x.pdf");
    // Opening a FIFO that no process writes to blocks, so the helper never gets as far as the
    // output.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    WriteWholeFile(m_dir.File("x.txt"), "last week's text");
    // With 1 second allowed without progress, the hung helper is given up as NoProgress.
    CHelperConverter converter(QUILLON_ENGINE_PATH, SEngineLimits{1, 2048});
    EXPECT_EQ(converter.ConvertFile(SConvertJob::InPlace(fifo, m_dir.File("x.txt")), ConversionOptions(), {})
                  .eResult,
              EFileResult::NoProgress);
    // The output written before the conversion is left untouched, because the helper failed before
    // replacing it.
    EXPECT_EQ(ReadWholeFile(m_dir.File("x.txt")), "last week's text");
}

TEST_F(EngineHelperTest, StopDuringAFileStillFinishesIt)
{
    // 1500 pages, so the stop arrives while this file is still being written.
    const std::string big = WritePdf(m_dir.File("big.pdf"), SimpleDoc(1500));
    const std::string next = WritePdf(m_dir.File("next.pdf"), SimpleDoc(1));
    CHelperConverter converter(QUILLON_ENGINE_PATH, m_limits);
    CConvertRun run(m_host, converter);
    // The waiting hook stops the run once big.txt's part file exists, so the stop lands in the
    // middle of big.pdf.
    m_host.m_onWaiting = [&] {
        ASSERT_FALSE(WaitForPartFile(m_dir.File("big.txt")).empty());
        run.OnStopConvert();
    };
    run.OnStartConvert({big, next}, ConversionOptions());

    IConvertProgress progress;
    // A full in-process conversion of big.pdf is the reference for the helper's output, which must
    // be complete despite the stop.
    ConvertPdfFile(SConvertJob::InPlace(big, m_dir.File("reference.txt")), ConversionOptions(), progress);
    EXPECT_EQ(ReadWholeFile(m_dir.File("big.txt")), ReadWholeFile(m_dir.File("reference.txt")));
    // The stop keeps next.pdf from starting, and the last status still counts one file of two.
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("next.txt")));
    EXPECT_EQ(m_host.Events().back(), "status:File 1 of 2, 50%");
    EXPECT_EQ(PartFilesIn(m_dir.Path()), std::vector<std::string>());
}

TEST_F(EngineHelperTest, AbortEndsTheHelperAtOnceAndRemovesTheUnfinishedOutput)
{
    const std::string big = WritePdf(m_dir.File("big.pdf"), SimpleDoc(3000));
    CHelperConverter converter(QUILLON_ENGINE_PATH, m_limits);
    // Abort is called from another thread while ConvertFile blocks in this one.
    std::thread closing([&] {
        // The program makes the output before the helper starts; its first bytes are the helper's.
        ASSERT_TRUE(WaitForBytes(m_dir.File("big.txt")));
        converter.Abort();
    });
    const SFileOutcome outcome =
        converter.ConvertFile(SConvertJob::InPlace(big, m_dir.File("big.txt")), ConversionOptions(), {});
    closing.join();
    // An abort is reported as EngineFailed, and the unfinished output is removed rather than left
    // half written.
    EXPECT_EQ(outcome.eResult, EFileResult::EngineFailed);
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("big.txt")));
}

TEST_F(EngineHelperTest, SummaryFactsOfAHangingFileReturnWithinTheLimit)
{
    // Opening a named pipe that nobody writes blocks for ever.
    const std::string fifo = m_dir.File("fifo.pdf");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Even though m_limits allows 5 seconds without progress, the read of the hanging file must
    // return in under 3 seconds.
    CHelperFacts facts(QUILLON_ENGINE_PATH, m_limits, 1000);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(facts.Read(fifo).bOk);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);

    // A new helper answers the next question.
    const SDocumentFacts good = facts.Read(WritePdf(m_dir.File("twelve.pdf"), SimpleDoc(12)));
    EXPECT_TRUE(good.bOk);
    EXPECT_EQ(good.nPages, 12);
    EXPECT_FALSE(facts.Read(WriteWholeFile(m_dir.File("text.pdf"), "not a pdf")).bOk);
}

TEST_F(EngineHelperTest, AFileWhosePageCountStalledCostsOneTimeLimit)
{
    // A lane free to split a lone file counts its pages first; opening the pipe hangs.
    const std::string fifo = m_dir.File("fifo.pdf");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Here 2 seconds without progress and 2048 MB of memory.
    CHelperConverter converter(QUILLON_ENGINE_PATH, {2, 2048});
    // The page count of the hanging pipe gives 0 once the 2-second limit has passed.
    EXPECT_EQ(converter.CountPages(fifo), 0);
    const auto start = std::chrono::steady_clock::now();
    const SFileOutcome outcome =
        converter.ConvertFile(SConvertJob::InPlace(fifo, m_dir.File("fifo.txt")), ConversionOptions(), {});
    // The file whose count stalled fails at once as NoProgress with limit 2, instead of waiting
    // the 2 seconds a second time.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << "the conversion waited the limit again";
    EXPECT_EQ(outcome.eResult, EFileResult::NoProgress);
    EXPECT_EQ(outcome.nLimit, 2);

    // Only that file: the next one, and the same one again, get a helper as usual.
    const std::string pdf = WritePdf(m_dir.File("doc.pdf"), SimpleDoc(2));
    // Other files still get a helper, with a correct page count and a normal conversion.
    EXPECT_EQ(converter.CountPages(pdf), 2);
    EXPECT_EQ(converter.ConvertFile(SConvertJob::InPlace(pdf, m_dir.File("doc.txt")), ConversionOptions(), {})
                  .eResult,
              EFileResult::Converted);
}

TEST_F(EngineHelperTest, PasswordsNeverReachTheHelperEnvironment)
{
    // The variable is set in this process before the helper starts and removed afterwards, so no
    // other test sees it.
    setenv("QUILLON_USER_PASSWORD", "visible-secret", 1);
    const std::string environment = HelperEnvironmentAfterAConversion();
    unsetenv("QUILLON_USER_PASSWORD");
    EXPECT_FALSE(environment.empty());
    EXPECT_EQ(environment.find("visible-secret"), std::string::npos);
}

TEST_F(EngineHelperTest, HelperReadsScannedPagesOnOneThread)
{
    setenv("OMP_THREAD_LIMIT", "4", 1);
    const std::string environment = HelperEnvironmentAfterAConversion();
    unsetenv("OMP_THREAD_LIMIT");
    // The string is built with an explicit length of 20 (NUL, the 18 characters of the entry,
    // NUL), so the embedded NULs stay and the match must be a whole environ entry with the value
    // 1.
    EXPECT_NE(environment.find(std::string("\0OMP_THREAD_LIMIT=1\0", 20)), std::string::npos);
    // The value of 4 set in this process does not reach the helper.
    EXPECT_EQ(environment.find("OMP_THREAD_LIMIT=4"), std::string::npos);
}

TEST_F(EngineHelperTest, SummaryFactsTellAFileThatNeedsAPassword)
{
    const std::string plain = WritePdf(m_dir.File("plain.pdf"), SimpleDoc(2));
    const std::string locked = m_dir.File("locked.pdf");
    const std::string ownerOnly = m_dir.File("owner-only.pdf");
    // locked needs the user password "user" to open; ownerOnly has an empty user password, so it
    // opens without one.
    ASSERT_TRUE(EncryptPdf(plain, locked, "user", "owner", true));
    ASSERT_TRUE(EncryptPdf(plain, ownerOnly, "", "owner", true));
    // Each case gives the expected bOk and bNeedsPassword: only locked needs a password, and a
    // text file or a missing file simply fails.
    const struct {
        std::string strPath;
        bool bOk;
        bool bNeedsPassword;
    } arrCases[] = {
        {locked, false, true},
        {ownerOnly, true, false},
        {plain, true, false},
        {WriteWholeFile(m_dir.File("text.pdf"), "not a pdf"), false, false},
        {m_dir.File("gone.pdf"), false, false},
    };
    CHelperFacts facts(QUILLON_ENGINE_PATH, m_limits);
    for (const auto& c : arrCases) {
        const SDocumentFacts read = facts.Read(c.strPath);
        EXPECT_EQ(read.bOk, c.bOk) << c.strPath;
        EXPECT_EQ(read.bNeedsPassword, c.bNeedsPassword) << c.strPath;
    }
}

} // namespace
} // namespace quillon::test
