// What each Yes/No option means to a run; how many files a run converts at once, from the option and the
// machine's processors; the outputs of a run.
#include "engine/run/RunRules.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace quillon::test {
namespace {

// Each Yes/No option read as its rule: 0 is Yes, and any other value stored is No; a first start's
// record gives the program's defaults.
TEST(RunRules, YesNoOptionsReadAsTheirRules)
{
    // Each row ties a rule to the option field it reads, so one loop can drive every rule through
    // the same stored values.
    struct SCase {
        const char* szRule;
        bool (*pRule)(const ConversionOptions&);
        // A pointer to member, so options.*c.pnField sets only that field of a fresh
        // ConversionOptions and leaves every other field at its default.
        int ConversionOptions::*pnField;
        bool bYesMeansTrue; // false for the one rule that asks the opposite of the option's Yes
        // What the rule returns for a default-constructed ConversionOptions, which stands for the
        // record of a first start.
        bool bFirstStart;
    };
    const SCase cases[] = {
        {"ConvertsAllPages", ConvertsAllPages, &ConversionOptions::m_nPageRange, true, true},
        {"OpensResult", OpensResult, &ConversionOptions::m_nOpenResult, true, true},
        {"WritesHtml", WritesHtml, &ConversionOptions::m_nOutputMode, false, false},
        {"WritesHtmlMeta", WritesHtmlMeta, &ConversionOptions::m_nHtmlMeta, true, true},
        {"ShowsProblemMessages", ShowsProblemMessages, &ConversionOptions::m_nReportProblems, true, true},
        {"SkipsUpToDate", SkipsUpToDate, &ConversionOptions::m_nSkipUpToDate, true, false},
        {"ReadsScannedPages", ReadsScannedPages, &ConversionOptions::m_nReadScannedPages, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szRule);
        EXPECT_EQ(c.pRule(ConversionOptions()), c.bFirstStart);
        // Zero, two positive values and a negative one show that only 0 counts as Yes, not just 1.
        for (const int nValue : {0, 1, 2, -1}) {
            ConversionOptions options;
            options.*c.pnField = nValue;
            // For WritesHtml, bYesMeansTrue is false: stored 0 gives (true == false), so false,
            // and stored 1 gives (false == false), so true.
            EXPECT_EQ(c.pRule(options), (nValue == 0) == c.bYesMeansTrue) << "stored " << nValue;
        }
    }
}

TEST(RunRules, ParallelConversionsTakesTheOptionOrOnePerProcessor)
{
    // hardware_concurrency may return 0 when the count is unknown, so the clamp makes that 1; it
    // also caps very large machines at 64.
    const int nAutomatic = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 64);
    struct SCase {
        int nOption;
        int nExpected;
    };
    // Stored values 1 to 64 are taken as they are; 0, any negative value and anything above 64
    // fall back to the processor count, so 64 gives 64 but 65 gives nAutomatic.
    const SCase cases[] = {
        {0, nAutomatic},
        {1, 1},
        {2, 2},
        {37, 37},
        {64, 64},
        {65, nAutomatic},
        {-1, nAutomatic},
        {INT_MAX, nAutomatic},
        {INT_MIN, nAutomatic},
    };
    for (const SCase& c : cases) {
        ConversionOptions options;
        options.m_nParallelConversions = c.nOption;
        EXPECT_EQ(ParallelConversions(options), c.nExpected) << c.nOption;
    }
    EXPECT_EQ(ParallelConversions(ConversionOptions()), nAutomatic) << "a first start";
}

TEST(RunRules, RunOutputPathsNumberTheLaterOfCollidingOutputs)
{
    struct SCase {
        const char* name;
        int nOutputMode;
        std::vector<std::string> files, expected;
    };
    // Extensions match in any case and become .txt in mode 0 or .htm in mode 1, but stems are
    // compared exactly. A repeat also skips any name that a later file in the list owns by its own
    // name: report.PDF would be "report (2)", but report (2).pdf comes later, so it gets "report
    // (3)". No output folder is set, so outputs sit beside their inputs.
    const SCase cases[] = {
        {"no collision", 0, {"/in/a.pdf", "/in/b.pdf"}, {"/in/a.txt", "/in/b.txt"}},
        {"a.pdf and a.PDF side by side", 0, {"/in/a.pdf", "/in/a.PDF"}, {"/in/a.txt", "/in/a (2).txt"}},
        {"three of one name",
         1,
         {"/in/r.PDF", "/in/r.pdf", "/in/r.Pdf"},
         {"/in/r.htm", "/in/r (2).htm", "/in/r (3).htm"}},
        {"a file already named report (2)",
         0,
         {"/in/report.pdf", "/in/report.PDF", "/in/report (2).pdf"},
         {"/in/report.txt", "/in/report (3).txt", "/in/report (2).txt"}},
        {"numbered names collide too",
         0,
         {"/in/x (2).pdf", "/in/x (2).PDF", "/in/x.pdf", "/in/x.PDF"},
         {"/in/x (2).txt", "/in/x (2) (2).txt", "/in/x.txt", "/in/x (3).txt"}},
        {"a later file named a (3) keeps its name; the repeats after it pass it by",
         0,
         {"/in/a.pdf", "/in/a.PDF", "/in/a (3).pdf", "/in/a.Pdf", "/in/a.pDf"},
         {"/in/a.txt", "/in/a (2).txt", "/in/a (3).txt", "/in/a (4).txt", "/in/a (5).txt"}},
        {"names differing in case are different names",
         0,
         {"/in/A.pdf", "/in/a.pdf", "/in/A.PDF", "/in/a.PDF"},
         {"/in/A.txt", "/in/a.txt", "/in/A (2).txt", "/in/a (2).txt"}},
        {"names with dots are numbered before the extension",
         0,
         {"/in/v1.2.pdf", "/in/v1.2.PDF", "/in/v1.2 (2).pdf", "/in/.pdf", "/in/.PDF"},
         {"/in/v1.2.txt", "/in/v1.2 (3).txt", "/in/v1.2 (2).txt", "/in/.txt", "/in/ (2).txt"}},
        {"interleaved repeats of two names",
         0,
         {"/in/p.pdf", "/in/q.pdf", "/in/p.PDF", "/in/q.PDF", "/in/p.Pdf", "/in/q (2).pdf"},
         {"/in/p.txt", "/in/q.txt", "/in/p (2).txt", "/in/q (3).txt", "/in/p (3).txt", "/in/q (2).txt"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConversionOptions options;
        options.m_nOutputMode = c.nOutputMode;
        // The whole vector is compared, so each output must stay at its input's index.
        EXPECT_EQ(MakeRunOutputPaths(c.files, options), c.expected);
    }
}

// 40,000 files in 4,000 folders whose names repeat every ten folders, all into one output folder:
// the k-th file of a name gets "NAME (k).txt".
TEST(RunRules, RunOutputPathsNumberManyRepeatsOfFewNames)
{
    // One real output folder for all 40,000 files, so files from different input folders collide
    // by name.
    const CTempDir outputDir;
    ConversionOptions options;
    options.m_strOutputDir = outputDir.Path();
    std::vector<std::string> files;
    std::vector<std::string> expected;
    std::map<std::string, int> seen;
    for (int nFolder = 0; nFolder < 4000; ++nFolder) {
        for (int nSlot = 0; nSlot < 10; ++nSlot) {
            // The title cycles through doc-0 to doc-99: folder 13, slot 4 gives 3 * 10 + 4 = 34,
            // and folders 3, 23, 33 and so on reuse the same ten titles, so each title occurs 400
            // times.
            const std::string title = "doc-" + std::to_string(nFolder % 10 * 10 + nSlot);
            files.push_back("/in/d" + std::to_string(nFolder) + "/" + title + ".pdf");
            // Counts a title's occurrences in list order. Its third occurrence (folder 23, slot 4
            // for doc-34) expects "doc-34 (3).txt". No input ends in "(k)", so no number is ever
            // skipped.
            const int nSeen = ++seen[title];
            expected.push_back(
                outputDir.File(title + (nSeen == 1 ? "" : " (" + std::to_string(nSeen) + ")") + ".txt"));
        }
    }
    const std::vector<std::string> outputs = MakeRunOutputPaths(files, options);
    // ASSERT stops the test before indexing past the end if the sizes differ.
    ASSERT_EQ(outputs.size(), expected.size());
    for (std::size_t index = 0; index < outputs.size(); ++index) {
        // ASSERT stops at the first wrong path instead of reporting up to 40,000 failures.
        ASSERT_EQ(outputs[index], expected[index]) << files[index];
    }
}

} // namespace
} // namespace quillon::test
