// The file list's data without windows: rows in order, the exact duplicate test, removing,
// the run list and the run's account.
#include "ui/panel/ListedFiles.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

using Paths = std::vector<std::string>;

TEST(ListedFilesTest, KeepsRowOrderAndRefusesAnExactDuplicate)
{
    CListedFiles files;
    EXPECT_TRUE(files.IsEmpty());
    EXPECT_TRUE(files.Add("/d/b.pdf"));
    EXPECT_TRUE(files.Add("/d/a.pdf"));
    EXPECT_TRUE(files.Add("/d/A.pdf")) << "letter case makes another file";
    EXPECT_FALSE(files.Add("/d/b.pdf"));
    EXPECT_EQ(files.Files(), (Paths{"/d/b.pdf", "/d/a.pdf", "/d/A.pdf"}));
    EXPECT_TRUE(files.Contains("/d/a.pdf"));
    EXPECT_FALSE(files.Contains("/d/B.pdf"));
    EXPECT_EQ(files.At(2), "/d/A.pdf");
    EXPECT_FALSE(files.IsEmpty());
}

TEST(ListedFilesTest, ARemovedPathMayBeAddedAgain)
{
    CListedFiles files;
    for (const char* szPath : {"/a.pdf", "/b.pdf", "/c.pdf"}) {
        files.Add(szPath);
    }
    files.RemoveAt(1);
    EXPECT_EQ(files.Files(), (Paths{"/a.pdf", "/c.pdf"}));
    EXPECT_FALSE(files.Contains("/b.pdf"));
    EXPECT_TRUE(files.Add("/b.pdf"));
    EXPECT_EQ(files.Files(), (Paths{"/a.pdf", "/c.pdf", "/b.pdf"}));

    files.Clear();
    EXPECT_TRUE(files.IsEmpty());
    EXPECT_FALSE(files.Contains("/a.pdf"));
    EXPECT_TRUE(files.Add("/a.pdf"));
}

TEST(ListedFilesTest, TheRunListHoldsTheTickedRowsUntilTheNextCollection)
{
    CListedFiles files;
    for (const char* szPath : {"/a.pdf", "/b.pdf", "/c.pdf", "/d.pdf"}) {
        files.Add(szPath);
    }
    EXPECT_TRUE(files.RunFiles().empty());
    std::vector<std::size_t> arrAsked;
    files.CollectRunFiles([&](std::size_t nRow) {
        arrAsked.push_back(nRow);
        return nRow != 1;
    });
    EXPECT_EQ(arrAsked, (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_EQ(files.RunFiles(), (Paths{"/a.pdf", "/c.pdf", "/d.pdf"}));

    // Rows that change during a run leave its list alone.
    files.RemoveAt(0);
    files.Add("/e.pdf");
    EXPECT_EQ(files.RunFiles(), (Paths{"/a.pdf", "/c.pdf", "/d.pdf"}));

    files.CollectRunFiles([](std::size_t) { return false; });
    EXPECT_TRUE(files.RunFiles().empty());
}

SFileReport Told(const std::string& path, EReportOutcome eOutcome)
{
    SFileReport report;
    report.strInput = path;
    report.eOutcome = eOutcome;
    return report;
}

TEST(ListedFilesTest, TheRunsAccountGoesToTheRowsOfItsEntries)
{
    CListedFiles files;
    for (const char* szPath : {"/a.pdf", "/b.pdf", "/c.pdf", "/d.pdf", "/e.pdf"}) {
        files.Add(szPath);
    }
    files.CollectRunFiles([](std::size_t nRow) { return nRow != 1; }); // a, c, d, e
    EXPECT_EQ(files.RunRow(1, "/c.pdf"), 2u);
    EXPECT_EQ(files.RunRow(1, "/b.pdf"), std::nullopt) << "another run list's entry";
    EXPECT_EQ(files.RunRow(4, "/e.pdf"), std::nullopt);
    EXPECT_EQ(files.SetResult(0, Told("/a.pdf", EReportOutcome::Converted)), 0u);
    EXPECT_EQ(files.SetResult(1, Told("/c.pdf", EReportOutcome::NotPdf)), 2u);
    EXPECT_EQ(files.SetResult(2, Told("/d.pdf", EReportOutcome::UpToDate)), 3u);
    EXPECT_EQ(files.SetResult(3, Told("/b.pdf", EReportOutcome::NoPages)), std::nullopt);
    EXPECT_EQ(files.SetResult(3, Told("/e.pdf", EReportOutcome::NeedsPassword)), 4u);
    EXPECT_EQ(files.ResultAt(1), nullptr);
    ASSERT_NE(files.ResultAt(2), nullptr);
    EXPECT_EQ(files.ResultAt(2)->eOutcome, EReportOutcome::NotPdf);
    EXPECT_EQ(files.FailedRows(), (std::vector<std::size_t>{2, 4}));
    files.EndRun(72.44);
    const SRunTotals totals = files.RunTotals();
    EXPECT_EQ(ClosingLine(totals), "Converted 1, up to date 1, skipped 2, in 72.4 s");
    Paths arrReported;
    for (const SFileReport& report : files.RunReports()) {
        arrReported.push_back(report.strInput);
    }
    EXPECT_EQ(arrReported, (Paths{"/a.pdf", "/c.pdf", "/d.pdf", "/e.pdf"}));

    // Results stay with their rows, and the account keeps a removed row's; the next run forgets
    // the rows it takes and the last account.
    files.RemoveAt(0);
    EXPECT_EQ(files.FailedRows(), (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(files.RunReports().size(), 4u);
    EXPECT_EQ(files.RunReports()[0].strInput, "/a.pdf");
    files.CollectRunFiles([](std::size_t nRow) { return nRow == 1; });
    EXPECT_EQ(files.ResultAt(1), nullptr);
    EXPECT_EQ(files.FailedRows(), (std::vector<std::size_t>{3}));
    ASSERT_NE(files.ResultAt(2), nullptr) << "a row the run list leaves out keeps its result";
    EXPECT_EQ(files.ResultAt(2)->eOutcome, EReportOutcome::UpToDate);
    EXPECT_TRUE(files.RunReports().empty());
    EXPECT_EQ(ClosingLine(files.RunTotals()), "Converted 0, up to date 0, skipped 0, in 0.0 s");
}

// Sorting moves each row's facts and results, those of the run list and those kept from an
// earlier one, and the run list finds its rows where they went.
TEST(ListedFilesTest, ReorderedRowsTakeTheirFactsAndResults)
{
    CListedFiles files;
    for (const char* szPath : {"/a.pdf", "/b.pdf", "/c.pdf", "/d.pdf"}) {
        files.Add(szPath, {files.Files().size() * 100, 0});
    }
    files.CollectRunFiles([](std::size_t) { return true; });
    files.SetResult(0, Told("/a.pdf", EReportOutcome::NotPdf));
    files.CollectRunFiles([](std::size_t nRow) { return nRow != 0; }); // a keeps its result
    files.SetResult(0, Told("/b.pdf", EReportOutcome::NoPages));

    files.Reorder({3, 0, 2, 1}); // d, a, c, b
    EXPECT_EQ(files.Files(), (Paths{"/d.pdf", "/a.pdf", "/c.pdf", "/b.pdf"}));
    EXPECT_EQ(files.FactsAt(0).nBytes, 300u);
    EXPECT_EQ(files.FactsAt(3).nBytes, 100u);
    EXPECT_TRUE(files.Contains("/b.pdf"));
    ASSERT_NE(files.ResultAt(1), nullptr);
    EXPECT_EQ(files.ResultAt(1)->eOutcome, EReportOutcome::NotPdf);
    ASSERT_NE(files.ResultAt(3), nullptr);
    EXPECT_EQ(files.ResultAt(3)->eOutcome, EReportOutcome::NoPages);
    EXPECT_EQ(files.ResultAt(0), nullptr);
    EXPECT_EQ(files.FailedRows(), (std::vector<std::size_t>{1, 3}));
    // The run list keeps its order; its entries name their new rows.
    EXPECT_EQ(files.RunFiles(), (Paths{"/b.pdf", "/c.pdf", "/d.pdf"}));
    EXPECT_EQ(files.RunRow(1, "/c.pdf"), 2u);
    EXPECT_EQ(files.SetResult(2, Told("/d.pdf", EReportOutcome::Converted)), 0u);
}

// The window never shows the PDF engine's own texts, dozens for a damaged file: a list of
// thousands of files would carry them all, twice, to the end of the run.
TEST(ListedFilesTest, TheAccountKeepsNoEngineTexts)
{
    CListedFiles files;
    files.Add("/broken.pdf");
    files.CollectRunFiles([](std::size_t) { return true; });
    SFileReport report = Told("/broken.pdf", EReportOutcome::NotPdf);
    report.strMessage = "Not a valid pdf file!";
    report.arrDiagnostics = {"Syntax Error: Couldn't find trailer dictionary",
                             "Syntax Error: Couldn't read xref table"};
    ASSERT_EQ(files.SetResult(0, report), 0u);
    ASSERT_NE(files.ResultAt(0), nullptr);
    EXPECT_EQ(files.ResultAt(0)->strMessage, "Not a valid pdf file!");
    EXPECT_TRUE(files.ResultAt(0)->arrDiagnostics.empty());
    ASSERT_EQ(files.RunReports().size(), 1u);
    EXPECT_EQ(ReportLine(files.RunReports()[0]), ReportLine(report));
    EXPECT_TRUE(files.RunReports()[0].arrDiagnostics.empty());
}

} // namespace
} // namespace quillon
