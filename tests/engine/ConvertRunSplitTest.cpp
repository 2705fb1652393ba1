// Documents split among the lanes in page ranges: which go to several lanes, how their parts'
// counts and pages are told, and the converters a run with fewer lanes ends.
#include "ScriptedLanes.h"
#include "engine/run/RunRules.h"

#include <thread>

namespace quillon::test {
namespace {

// Tells the pages of its part of a document one by one, as a converter that reports progress.
// With bEachPage it waits until the run has told each page to the host; else only the last
// page of the whole document, once its part is through.
class CPagingLane : public IFileConverter {
public:
    CPagingLane(const std::map<std::string, int>& pages, const CRecordingHost& host, bool bEachPage)
        : m_pages(pages), m_host(host), m_bEachPage(bEachPage)
    {
    }

    SFileOutcome ConvertFile(const SConvertJob& job, const ConversionOptions& options,
                             const PageProgress& onPages) override
    {
        const int nPages = CountPages(job.strPdfPath);
        const SPageSpan part = PartOfSpan(ComputePageSpan(options, nPages), job.nPart, job.nParts);
        const int nPartPages = part.nLast - part.nFirst + 1;
        const std::string index =
            std::to_string(std::distance(m_pages.begin(), m_pages.find(job.strPdfPath)));
        for (int nDone = 1; nDone <= nPartPages; ++nDone) {
            onPages(nDone, nPartPages);
            if (m_bEachPage && !m_host.WaitForProgress(index + " " + std::to_string(nDone) + "/" +
                                                       std::to_string(nPartPages))) {
                break;
            }
        }
        if (!m_bEachPage) {
            m_host.WaitForProgress(index + " " + std::to_string(nPages) + "/" + std::to_string(nPages));
        }
        WriteWholeFile(job.strWritePath, "text");
        return {EFileResult::Converted, nPages};
    }

    int CountPages(const std::string& pdfPath) override { return m_pages.at(pdfPath); }

private:
    const std::map<std::string, int>& m_pages; // the run files, in list order
    const CRecordingHost& m_host;
    bool m_bEachPage;
};

// When fewer files remain than lanes are free, a long document goes to several lanes in page
// ranges, and the parts are joined in order into its output.
TEST_F(ConvertRunLanesTest, ALongLastDocumentIsSplitAmongTheFreeLanes)
{
    struct SCase {
        int nLanes;
        int nPages;
        int nFailingPart; // -1: every part converts
        std::string strOutput;
    };
    const SCase cases[] = {
        {2, 100, -1, "0/2 1/2 "},
        {4, 1000, -1, "0/4 1/4 2/4 3/4 "},
        {4, 100, -1, "0/3 1/3 2/3 "}, // a part has at least 32 pages
        {2, 40, -1, "new "},
        {1, 1000, -1, "new "},
        {3, 1000, 1, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.nLanes) + " lanes, " + std::to_string(c.nPages) + " pages");
        CTempDir dir;
        CRecordingHost host;
        CScript script;
        CConverterLanes lanes([&] { return std::make_unique<CScriptLane>(script); }, 8);
        const std::string pdf = dir.File("long.pdf");
        script.SetPages(pdf, c.nPages);
        if (c.nFailingPart >= 0) {
            script.SetPartOutcome(c.nFailingPart, EFileResult::NoProgress);
        }
        ConversionOptions options;
        options.m_nParallelConversions = c.nLanes;
        CConvertRun run(host, lanes);
        const SRunSummary summary = run.OnStartConvert({pdf}, options);

        const std::string expected = c.strOutput == "new " ? "new " + pdf : c.strOutput;
        EXPECT_EQ(ReadWholeFile(dir.File("long.txt")), expected);
        EXPECT_EQ(summary.nConverted, c.nFailingPart < 0 ? 1 : 0);
        EXPECT_EQ(host.EventsStartingWith("message:").size(), c.nFailingPart < 0 ? 0u : 1u);
        EXPECT_EQ(PartFilesIn(dir.Path()), std::vector<std::string>());
    }
}

// Reading scanned pages, every document's pages go to all the lanes, not only the last one's to the
// free lanes: a page read by OCR takes seconds.
TEST_F(ConvertRunLanesTest, ReadingScannedPagesSpreadsEveryDocumentOverAllLanes)
{
    struct SCase {
        int nLanes;
        int nPages;
        std::string strFirstOutput;
    };
    const SCase cases[] = {
        {2, 3, "0/2 1/2 "},
        {4, 3, "0/3 1/3 2/3 "},
        {2, 1, "new "},
        {1, 5, "new "},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.nLanes) + " lanes, " + std::to_string(c.nPages) + " pages");
        CTempDir dir;
        CRecordingHost host;
        CScript script;
        CConverterLanes lanes([&] { return std::make_unique<CScriptLane>(script); }, 8);
        const std::string first = dir.File("scan.pdf");
        const std::string second = dir.File("next.pdf");
        script.SetPages(first, c.nPages);
        script.SetPages(second, 1);
        ConversionOptions options;
        options.m_nParallelConversions = c.nLanes;
        options.m_nReadScannedPages = 0;
        CConvertRun run(host, lanes);
        EXPECT_EQ(run.OnStartConvert({first, second}, options).nConverted, 2);

        EXPECT_EQ(ReadWholeFile(dir.File("scan.txt")),
                  c.strFirstOutput == "new " ? "new " + first : c.strFirstOutput);
        EXPECT_EQ(ReadWholeFile(dir.File("next.txt")), "new " + second);
        EXPECT_EQ(PartFilesIn(dir.Path()), std::vector<std::string>());
    }
}

// Converts any part with counts that tell the part apart: part p has p + 1 pages without text
// and 100 * (p + 1) characters dropped.
class CCountingLane : public IFileConverter {
public:
    SFileOutcome ConvertFile(const SConvertJob& job, const ConversionOptions&, const PageProgress&) override
    {
        WriteWholeFile(job.strWritePath, "text");
        SFileOutcome outcome{EFileResult::Converted, kPages};
        outcome.nPagesWithoutText = job.nPart + 1;
        outcome.nDroppedCharacters = 100 * (job.nPart + 1);
        return outcome;
    }
    int CountPages(const std::string&) override { return kPages; }

    static constexpr int kPages = 1000;
};

TEST_F(ConvertRunLanesTest, ASplitDocumentSumsThePartsCounts)
{
    CConverterLanes lanes([] { return std::make_unique<CCountingLane>(); }, 8);
    for (const int nLanes : {1, 3}) {
        CRecordingHost host;
        ConversionOptions options;
        options.m_nParallelConversions = nLanes;
        CConvertRun run(host, lanes);
        run.OnStartConvert({m_dir.File("long.pdf")}, options);
        // One part: 1 and 100; three parts: 1 + 2 + 3 and 100 + 200 + 300.
        EXPECT_EQ(host.Reports(),
                  std::vector<std::string>{nLanes == 1 ? "0 Converted, 1000 pages, 1 without text, 100 "
                                                         "characters dropped"
                                                       : "0 Converted, 1000 pages, 6 without text, 600 "
                                                         "characters dropped"})
            << nLanes << " lanes";
    }
}

// Converts any file; counts the converters alive, as each stands for a helper process.
class CLiveLane : public IFileConverter {
public:
    explicit CLiveLane(int& nLive) : m_nLive(nLive) { ++m_nLive; }
    ~CLiveLane() override { --m_nLive; }
    CLiveLane(const CLiveLane&) = delete;
    CLiveLane& operator=(const CLiveLane&) = delete;

    SFileOutcome ConvertFile(const SConvertJob& job, const ConversionOptions&, const PageProgress&) override
    {
        WriteWholeFile(job.strWritePath, "text");
        return {EFileResult::Converted, 1};
    }
    int CountPages(const std::string&) override { return 1; }

private:
    int& m_nLive;
};

// Lowering Parallel Conversions between runs ends the helpers of the lanes no longer used.
TEST_F(ConvertRunLanesTest, ARunWithFewerLanesEndsTheConvertersOfTheOthers)
{
    int nLive = 0;
    CConverterLanes lanes([&] { return std::make_unique<CLiveLane>(nLive); }, 8);
    lanes.Lane(3); // the lanes of a run with four
    ASSERT_EQ(nLive, 4);
    for (const int nLanes : {2, 3, 1}) {
        CRecordingHost host;
        ConversionOptions options;
        options.m_nParallelConversions = nLanes;
        CConvertRun run(host, lanes);
        EXPECT_EQ(run.OnStartConvert(Files(6), options).nConverted, 6) << nLanes << " lanes";
        EXPECT_LE(nLive, nLanes) << nLanes << " lanes";
    }
    EXPECT_EQ(nLive, 1);
    EXPECT_EQ(ReadWholeFile(Output(6)), "text");
}

TEST_F(ConvertRunLanesTest, TheHostIsToldThePagesOfTheAwaitedFileInOrder)
{
    m_options.m_nParallelConversions = 1;
    const std::vector<std::string> files = Files(3);
    const std::map<std::string, int> pages = {{files[0], 3}, {files[1], 0}, {files[2], 2}};
    CConverterLanes lanes([&] { return std::make_unique<CPagingLane>(pages, m_host, true); }, 1);
    CConvertRun run(m_host, lanes);
    run.OnStartConvert(files, m_options);

    EXPECT_EQ(m_host.Progress(), (std::vector<std::string>{"0 1/3", "0 2/3", "0 3/3", "2 1/2", "2 2/2"}));
}

TEST_F(ConvertRunLanesTest, ASplitDocumentTellsItsPagesOverAllItsParts)
{
    m_options.m_nParallelConversions = 3;
    const std::string pdf = m_dir.File("long.pdf");
    const std::map<std::string, int> pages = {{pdf, 200}};
    CConverterLanes lanes([&] { return std::make_unique<CPagingLane>(pages, m_host, false); }, 3);
    CConvertRun run(m_host, lanes);
    const SRunSummary summary = run.OnStartConvert({pdf}, m_options);

    const std::vector<std::string> progress = m_host.Progress();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), "0 200/200");
    std::vector<int> done;
    for (const std::string& told : progress) {
        ASSERT_EQ(told.substr(told.find('/')), "/200") << told;
        done.push_back(std::stoi(told.substr(2)));
    }
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
    EXPECT_EQ(summary.nConverted, 1);
    EXPECT_EQ(ReadWholeFile(m_dir.File("long.txt")), "texttexttext"); // it went in three parts
}

} // namespace
} // namespace quillon::test
