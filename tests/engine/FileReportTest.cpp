// The words of a file's result, its line of the run report, and the run's closing line.
#include "engine/run/FileReport.h"
#include "platform/HostName.h"
#include "support/NumericLocale.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <utility>

namespace quillon::test {
namespace {

TEST(FileReport, EachOutcomeHasItsWordsItsNameAndItsKind)
{
    struct SCase {
        EReportOutcome eOutcome;
        const char* szResult;
        const char* szKey;
        bool bSkip;
    };
    // Every outcome once, in order: the table also checks that none is missing.
    const SCase cases[] = {
        {EReportOutcome::Converted, "Converted, 12 pages", "converted", false},
        {EReportOutcome::UpToDate, "Up to date", "up_to_date", false},
        {EReportOutcome::NotPdf, "Skipped: not a valid PDF", "not_pdf", true},
        {EReportOutcome::CannotRead, "Skipped: cannot read the file", "cannot_read", true},
        {EReportOutcome::NeedsPassword, "Skipped: needs a password", "needs_password", true},
        {EReportOutcome::CopyForbidden, "Skipped: copying not allowed", "copy_forbidden", true},
        {EReportOutcome::NoPages, "Skipped: no pages", "no_pages", true},
        {EReportOutcome::PageRange, "Skipped: no page in the page range", "page_range", true},
        {EReportOutcome::NoProgress, "Skipped: no progress for 30 seconds", "no_progress", true},
        {EReportOutcome::OutOfMemory, "Skipped: more than 30 MB of memory", "out_of_memory", true},
        {EReportOutcome::EngineFailed, "Skipped: the PDF engine failed", "engine_failed", true},
        {EReportOutcome::CannotWrite, "Skipped: cannot write the output", "cannot_write", true},
        {EReportOutcome::Stopped, "Not converted (run stopped)", "stopped", false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const SCase& c = cases[i];
        ASSERT_EQ(static_cast<std::size_t>(c.eOutcome), i);
        SFileReport report;
        report.eOutcome = c.eOutcome;
        report.nPages = 12;
        report.nLimit = 30;
        EXPECT_EQ(ResultText(report), c.szResult);
        EXPECT_STREQ(OutcomeKey(c.eOutcome), c.szKey);
        EXPECT_EQ(IsSkip(c.eOutcome), c.bSkip) << c.szKey;
    }
    SFileReport one;
    one.nPages = 1;
    EXPECT_EQ(ResultText(one), "Converted, 1 page");
    // A file that cannot be read tells the system's reason.
    SFileReport unread;
    unread.eOutcome = EReportOutcome::CannotRead;
    unread.strMessage = "Permission denied";
    EXPECT_EQ(ResultText(unread), "Skipped: Permission denied");
}

// What each converter's result is reported as; the run alone tells NoPages (an empty page range under
// All Pages) and Stopped. Numbers from the helper that name no result are refused.
TEST(FileReport, EachConverterResultStandsForItsOutcome)
{
    const std::pair<EFileResult, EReportOutcome> cases[] = {
        {EFileResult::Converted, EReportOutcome::Converted},
        {EFileResult::NotValidPdf, EReportOutcome::NotPdf},
        {EFileResult::CopyNotAllowed, EReportOutcome::CopyForbidden},
        {EFileResult::EmptyPageRange, EReportOutcome::PageRange},
        {EFileResult::OutputNotWritable, EReportOutcome::CannotWrite},
        {EFileResult::NoProgress, EReportOutcome::NoProgress},
        {EFileResult::OutOfMemory, EReportOutcome::OutOfMemory},
        {EFileResult::NeedsPassword, EReportOutcome::NeedsPassword},
        {EFileResult::UpToDate, EReportOutcome::UpToDate},
        {EFileResult::EngineFailed, EReportOutcome::EngineFailed},
        {EFileResult::CannotRead, EReportOutcome::CannotRead},
    };
    for (const auto& [eResult, eOutcome] : cases) {
        EXPECT_EQ(ReportOutcomeOf(eResult), eOutcome) << OutcomeKey(eOutcome);
        EXPECT_TRUE(IsFileResult(static_cast<std::int32_t>(eResult)));
    }
    EXPECT_FALSE(IsFileResult(-1));
    EXPECT_FALSE(IsFileResult(static_cast<std::int32_t>(std::size(cases))));
}

// The keys every line ends with: this machine and, for a report made without a time, a null one.
std::string HostAndNoTime()
{
    return R"(,"host":")" + HostName() + R"(","finished":null)";
}

TEST(FileReport, ReportLinesAreJsonWithNullsForWhatIsMissing)
{
    SFileReport converted{"/docs/a \"b\".pdf", "/out/a \"b\".txt", EReportOutcome::Converted, {}, 3, 1.23456};
    EXPECT_EQ(ReportLine(converted),
              R"({"input":"/docs/a \"b\".pdf","output":"/out/a \"b\".txt","outcome":"converted",)"
              R"("message":null,"pages":3,"pages_without_text":0,"dropped_characters":0,"seconds":1.235)" +
                  HostAndNoTime() + "}");
    // A path is bytes: what is not UTF-8 becomes U+FFFD, so that every line stays JSON.
    SFileReport skipped{"/docs/caf\xe9\n.pdf",   {}, EReportOutcome::NotPdf,
                        "Not a valid pdf file!", 0,  0.0004};
    EXPECT_EQ(ReportLine(skipped),
              "{\"input\":\"/docs/caf\xef\xbf\xbd\\n.pdf\",\"output\":null,\"outcome\":\"not_pdf\","
              "\"message\":\"Not a valid pdf file!\",\"pages\":0,\"pages_without_text\":0,"
              "\"dropped_characters\":0,\"seconds\":0.0" +
                  HostAndNoTime() + ",\"input_bytes\":\"L2RvY3MvY2Fm6QoucGRm\"}");
    SFileReport counted{"/a.pdf", "/a.txt", EReportOutcome::Converted, {}, 40, 2};
    counted.nPagesWithoutText = 12;
    counted.nDroppedCharacters = 412;
    EXPECT_EQ(ReportLine(counted),
              R"({"input":"/a.pdf","output":"/a.txt","outcome":"converted","message":null,)"
              R"("pages":40,"pages_without_text":12,"dropped_characters":412,"seconds":2.0)" +
                  HostAndNoTime() + "}");
}

// The time a turn ended, in UTC to the millisecond and always as wide, so that the texts sort as the
// times do; a shard's line names its shard last, before the bytes of a name that is not UTF-8.
TEST(FileReport, ReportLinesTellWhenTheTurnEndedAndTheShard)
{
    const struct {
        long long nMilliseconds;
        const char* szShard;
        const char* szEnd;
    } cases[] = {
        {1797406812345, "", R"("finished":"2026-12-16T07:40:12.345Z"})"},
        {1797406812005, "3/64", R"("finished":"2026-12-16T07:40:12.005Z","shard":"3/64"})"},
        {1000, "0/1", R"("finished":"1970-01-01T00:00:01.000Z","shard":"0/1"})"},
        {4102444799999, "", R"("finished":"2099-12-31T23:59:59.999Z"})"},
    };
    for (const auto& c : cases) {
        SFileReport report{"/a.pdf", "/a.txt", EReportOutcome::Converted, {}, 1, 0.5};
        report.finished = std::chrono::system_clock::time_point(std::chrono::milliseconds(c.nMilliseconds));
        const std::string line = ReportLine(report, c.szShard);
        EXPECT_TRUE(line.ends_with(c.szEnd)) << line;
        EXPECT_NE(line.find(R"("seconds":0.5,"host":")" + HostName() + R"(","finished")"), std::string::npos)
            << line;
    }
    SFileReport odd{"/caf\xe9.pdf", {}, EReportOutcome::NotPdf, {}, 0, 0};
    EXPECT_TRUE(ReportLine(odd, "1/2").ends_with(R"(,"shard":"1/2","input_bytes":"L2NhZukucGRm"})"))
        << ReportLine(odd, "1/2");
}

// Two names that differ only in bytes that are not UTF-8 read alike as text; their bytes, in base64
// after the other keys, tell them apart. A name that is UTF-8 has no second key.
TEST(FileReport, NamesThatAreNotUtf8KeepTheirBytes)
{
    const struct {
        const char* szInput;
        const char* szOutput;
        const char* szBytesKeys;
    } cases[] = {
        {"/d/caf\xe9.pdf", "/d/caf\xe9.txt",
         R"("input_bytes":"L2QvY2Fm6S5wZGY=","output_bytes":"L2QvY2Fm6S50eHQ=")"},
        {"/d/caf\xe8.pdf", "/d/caf\xe8.txt",
         R"("input_bytes":"L2QvY2Fm6C5wZGY=","output_bytes":"L2QvY2Fm6C50eHQ=")"},
        {"/d/caf\xe8.pdf", "", R"("input_bytes":"L2QvY2Fm6C5wZGY=")"},
        {"/d/caf\xc3\xa9.pdf", "/d/x\xff\xfe.txt", R"("output_bytes":"L2QveP/+LnR4dA==")"},
        {"/d/caf\xc3\xa9.pdf", "/d/caf\xc3\xa9.txt", ""},
    };
    std::vector<std::string> lines;
    for (const auto& c : cases) {
        SFileReport report{c.szInput, c.szOutput, EReportOutcome::Converted, {}, 1, 0};
        const std::string line = ReportLine(report);
        lines.push_back(line);
        const nlohmann::json object = nlohmann::json::parse(line);
        EXPECT_EQ(object.contains("input_bytes") || object.contains("output_bytes"), *c.szBytesKeys != 0)
            << line;
        if (*c.szBytesKeys != 0) {
            EXPECT_NE(line.find(std::string(",") + c.szBytesKeys + "}"), std::string::npos) << line;
        }
    }
    EXPECT_NE(lines[0], lines[1]);
}

TEST(FileReport, ConvertedResultTellsPagesWithoutTextAndDroppedCharacters)
{
    struct SCase {
        int nPages;
        int nWithoutText;
        int nDropped;
        const char* szResult;
    };
    const SCase cases[] = {
        {40, 0, 0, "Converted, 40 pages"},
        {40, 12, 0, "Converted, 40 pages, 12 without text"},
        {12, 0, 412, "Converted, 12 pages, 412 characters dropped"},
        {40, 12, 412, "Converted, 40 pages, 12 without text, 412 characters dropped"},
        {1, 1, 1, "Converted, 1 page, 1 without text, 1 character dropped"},
    };
    for (const SCase& c : cases) {
        SFileReport report;
        report.nPages = c.nPages;
        report.nPagesWithoutText = c.nWithoutText;
        report.nDroppedCharacters = c.nDropped;
        EXPECT_EQ(ResultText(report), c.szResult);
    }
    // Only a converted file has counts to tell.
    SFileReport stopped;
    stopped.eOutcome = EReportOutcome::Stopped;
    stopped.nPagesWithoutText = 3;
    EXPECT_EQ(ResultText(stopped), "Not converted (run stopped)");
}

TEST(FileReport, ClosingLineCountsEverythingWithADecimalPointInAnyLocale)
{
    const CDecimalCommaNumbers comma;
    EXPECT_EQ(ClosingLine({38, 5, 2, 72.44}), "Converted 38, up to date 5, skipped 2, in 72.4 s");
    EXPECT_EQ(ClosingLine({}), "Converted 0, up to date 0, skipped 0, in 0.0 s");
}

} // namespace
} // namespace quillon::test
