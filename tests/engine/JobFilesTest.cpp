// The program opens a conversion's files and the engine works on their descriptors: the helper
// opens no path of the job, and both front ends keep the same rules for an output written in place.
#include "engine/protocol/JobFiles.h"
#include "engine/pdf/PdfConverter.h"
#include "engine/protocol/EngineProcess.h"
#include "engine/protocol/HelperConverter.h"
#include "support/PdfWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <sys/stat.h>

namespace quillon::test {
namespace {

namespace fs = std::filesystem;

// The next reply that is not a page done; none when the helper failed.
std::optional<EngineReply> Answer(CEngineProcess& process)
{
    // Receive's result has no reply when the helper failed or nothing came in time. SPageDone
    // replies are progress, so the loop skips past them to the first reply of any other kind.
    for (;;) {
        CEngineProcess::SReceived received = process.Receive(30000);
        if (!received.reply || !std::holds_alternative<SPageDone>(*received.reply)) {
            return received.reply;
        }
    }
}

// The job's paths lead nowhere once the program has opened its files: the PDF is removed and the
// folders renamed, so only the descriptors reach the document and the output.
TEST(JobFiles, TheHelperWorksOnTheDescriptorsAlone)
{
    const CTempDir dir;
    fs::create_directory(dir.File("in"));
    fs::create_directory(dir.File("out"));
    const std::string pdf = WritePdf(dir.File("in/doc.pdf"), SimpleDoc(2));
    const SConvertJob job = SConvertJob::InPlace(pdf, dir.File("out/doc.txt"));
    // Prepare must succeed before any Send.
    CEngineProcess process(QUILLON_ENGINE_PATH, 2048);
    ASSERT_TRUE(process.Prepare());
    {
        // CJobFiles opens the job's input and output when it is built. An OpenError of 0 means
        // both opened, so removing and renaming below cannot affect the open descriptors.
        const CJobFiles files(job);
        // The facts request gets a descriptor of its own, taken before the PDF is removed.
        const CUniqueFd facts = OpenForReading(pdf);
        ASSERT_EQ(files.OpenError(), 0);
        fs::remove(pdf);
        fs::rename(dir.File("in"), dir.File("in-gone"));
        fs::rename(dir.File("out"), dir.File("out-moved"));

        // The request still names pdf, which no longer exists. So a page count of 2 can only have
        // come from the descriptor sent with it.
        const int one[] = {facts.Get()};
        ASSERT_TRUE(process.Send(SFactsRequest{pdf}, one));
        const std::optional<EngineReply> counted = Answer(process);
        ASSERT_TRUE(counted && std::holds_alternative<SDocumentFacts>(*counted));
        EXPECT_TRUE(std::get<SDocumentFacts>(*counted).bOk);
        EXPECT_EQ(std::get<SDocumentFacts>(*counted).nPages, 2);

        // The conversion sends the descriptors CJobFiles opened. The output, written through its
        // descriptor, lands in the renamed folder.
        const SJobDescriptors fds = files.Descriptors();
        ASSERT_TRUE(process.Send(SConvertRequest{job, ConversionOptions(), true}, fds.ToSend()));
        const std::optional<EngineReply> converted = Answer(process);
        ASSERT_TRUE(converted && std::holds_alternative<SFileOutcome>(*converted));
        EXPECT_EQ(std::get<SFileOutcome>(*converted).eResult, EFileResult::Converted);
    }
    // The helper keeps no descriptor of the job once it has answered.
    const std::string helperFds = "/proc/" + std::to_string(process.ProcessId()) + "/fd";
    for (const fs::directory_entry& entry : fs::directory_iterator(helperFds)) {
        std::error_code ec;
        EXPECT_EQ(fs::read_symlink(entry.path(), ec).string().rfind(dir.Path(), 0), std::string::npos)
            << fs::read_symlink(entry.path(), ec);
    }
    EXPECT_NE(ReadWholeFile(dir.File("out-moved/doc.txt")).find("Page 2 line one"), std::string::npos);
    // Neither old folder is created again: the helper never opened the job's paths by name.
    EXPECT_FALSE(fs::exists(dir.File("in"))) << "the helper made a folder of the job's path";
    EXPECT_FALSE(fs::exists(dir.File("out")));
}

struct SFrontEnd {
    const char* szName;
    // Convert tests the pointer make returns to pick the front end.
    std::function<std::unique_ptr<CHelperConverter>()> make; // null for the in-process converter
};

const SFrontEnd kFrontEnds[] = {
    {"helper", [] { return std::make_unique<CHelperConverter>(QUILLON_ENGINE_PATH, SEngineLimits{}); }},
    {"in process", [] { return std::unique_ptr<CHelperConverter>(); }},
};

// A helper converter is built and destroyed per call, so each conversion starts with no helper
// left from an earlier one.
SFileOutcome Convert(const SFrontEnd& frontEnd, const SConvertJob& job, const ConversionOptions& options = {})
{
    if (const std::unique_ptr<CHelperConverter> pHelper = frontEnd.make()) {
        return pHelper->ConvertFile(job, options, {});
    }
    return CInProcessConverter().ConvertFile(job, options, {});
}

TEST(JobFiles, APdfThatDoesNotOpenIsCannotReadWithItsErrno)
{
    const CTempDir dir;
    // An empty regular file, so that "file/a.pdf" fails with ENOTDIR, while "missing.pdf" fails
    // with ENOENT.
    WriteWholeFile(dir.File("file"), "");
    for (const SFrontEnd& frontEnd : kFrontEnds) {
        SCOPED_TRACE(frontEnd.szName);
        for (const auto& [szName, nError] : {std::pair{"missing.pdf", ENOENT}, {"file/a.pdf", ENOTDIR}}) {
            const SFileOutcome outcome =
                Convert(frontEnd, SConvertJob::InPlace(dir.File(szName), dir.File("a.txt")));
            EXPECT_EQ(outcome.eResult, EFileResult::CannotRead) << szName;
            EXPECT_EQ(outcome.nSystemError, nError) << szName;
            // A failed open of the input leaves no output file behind.
            EXPECT_FALSE(fs::exists(dir.File("a.txt"))) << szName;
        }
    }
    // The program answers it without a helper.
    CHelperConverter converter(QUILLON_ENGINE_PATH, SEngineLimits{});
    converter.ConvertFile(SConvertJob::InPlace(dir.File("missing.pdf"), dir.File("a.txt")), {}, {});
    // A process id of 0 means no helper was started: the open failure is found before any helper
    // is needed.
    EXPECT_EQ(converter.HelperProcessId(), 0);
}

struct SInPlaceCase {
    const char* szName;
    bool bValidPdf;
    bool bEmptyRange;
    const char* szEarlier;  // what stood at the output before; null for nothing
    const char* szLinkedTo; // the output is a link to this, or null
    EFileResult eResult;
};

// "/dev/full" as the link target makes every write fail, which must come back as
// OutputNotWritable.
const SInPlaceCase kInPlaceCases[] = {
    {"not a PDF, an earlier output", false, false, "last week's text", nullptr, EFileResult::NotValidPdf},
    {"not a PDF, no output", false, false, nullptr, nullptr, EFileResult::NotValidPdf},
    {"an empty page range, an earlier output", true, true, "last week's text", nullptr,
     EFileResult::EmptyPageRange},
    {"an empty page range, no output", true, true, nullptr, nullptr, EFileResult::EmptyPageRange},
    {"not a PDF, through a link", false, false, "last week's text", "target.txt", EFileResult::NotValidPdf},
    {"converted through a link", true, false, "last week's text", "target.txt", EFileResult::Converted},
    {"converted over an earlier output", true, false, "last week's text", nullptr, EFileResult::Converted},
    {"a full disk", true, false, nullptr, "/dev/full", EFileResult::OutputNotWritable},
};

TEST(JobFiles, AnOutputInPlaceIsReplacedOnlyAfterTheChecks)
{
    for (const SFrontEnd& frontEnd : kFrontEnds) {
        for (const SInPlaceCase& c : kInPlaceCases) {
            SCOPED_TRACE(std::string(frontEnd.szName) + ": " + c.szName);
            const CTempDir dir;
            const std::string pdf = c.bValidPdf ? WritePdf(dir.File("a.pdf"), SimpleDoc(1))
                                                : WriteWholeFile(dir.File("a.pdf"), "not a pdf");
            const std::string output = dir.File("a.txt");
            // The file that holds the text: the output itself, an absolute link target as given,
            // or a relative target inside dir.
            const std::string target = c.szLinkedTo == nullptr  ? output
                                       : c.szLinkedTo[0] == '/' ? c.szLinkedTo
                                                                : dir.File(c.szLinkedTo);
            if (c.szLinkedTo != nullptr) {
                fs::create_symlink(target, output);
            }
            struct stat before {};
            if (c.szEarlier != nullptr) {
                WriteWholeFile(target, c.szEarlier);
                SetFileAge(target, 3600);
                ASSERT_EQ(stat(target.c_str(), &before), 0);
            }
            ConversionOptions options;
            if (c.bEmptyRange) {
                // Pages 5 to 6 of a one-page document, which gives EmptyPageRange.
                options.m_nPageRange = 1;
                options.m_nStartPage = 5;
                options.m_nEndPage = 6;
            }
            EXPECT_EQ(Convert(frontEnd, SConvertJob::InPlace(pdf, output), options).eResult, c.eResult);
            EXPECT_EQ(c.szLinkedTo != nullptr, fs::is_symlink(output)) << "a link stays a link";
            if (c.eResult == EFileResult::Converted) {
                EXPECT_NE(ReadWholeFile(target).find("Page 1 line one"), std::string::npos);
            } else if (c.szEarlier != nullptr) {
                struct stat after {};
                ASSERT_EQ(stat(target.c_str(), &after), 0);
                EXPECT_EQ(ReadWholeFile(target), c.szEarlier);
                // Same mtime and same inode: the earlier output was neither written to nor
                // replaced by a new file.
                EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec) << "the earlier output was written";
                EXPECT_EQ(after.st_ino, before.st_ino);
            } else if (c.szLinkedTo == nullptr) {
                // A failed conversion with no earlier output must leave no file at the output
                // path.
                EXPECT_FALSE(fs::exists(output)) << "a new empty output stayed";
            }
        }
    }
}

} // namespace
} // namespace quillon::test
