// The record of what made an output: its text, the rule that reads it, and the attribute on real files.
#include "engine/run/OutputRecord.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace quillon::test {
namespace {

using EAttribute = SOutputFacts::EAttribute;

// The text is the format version 1, the source size, the source time in nanoseconds with its sign,
// the options hash as 16 zero-padded lowercase hex digits, and the name. For example, 0xab prints
// as 00000000000000ab.
TEST(OutputRecord, TextIsVersionSizeTimeHashAndName)
{
    struct SCase {
        SOutputRecord record;
        std::string expected;
    };
    const SCase cases[] = {
        {{1234, 1700000000123456789, 0xab, "sub/a b.pdf"},
         "1 1234 1700000000123456789 00000000000000ab sub/a b.pdf"},
        {{0, -1500000000, 0xfedcba9876543210, "a.PDF"}, "1 0 -1500000000 fedcba9876543210 a.PDF"},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(FormatOutputRecord(c.record), c.expected);
    }
    // Only the last part of a path is kept.
    EXPECT_EQ(OwnSourceName("/docs/sub/report.pdf"), "report.pdf");
    EXPECT_EQ(OwnSourceName("report.pdf"), "report.pdf");
}

TEST(OutputRecord, UpToDateOnlyWithTheSameRecordOrWithoutAttributesByTime)
{
    const SOutputRecord source{5000, 2'000'000'000'000'000'000, 0x1234, "d1/a.pdf"};
    // Copies the source record, changes one field and formats it, so each case below differs from
    // the source in that field alone.
    const auto changed = [&](const std::function<void(SOutputRecord&)>& change) {
        SOutputRecord record = source;
        change(record);
        return FormatOutputRecord(record);
    };
    // Output times one nanosecond either side of the source time.
    const std::int64_t nLater = source.nSourceTimeNs + 1;
    const std::int64_t nEarlier = source.nSourceTimeNs - 1;
    struct SCase {
        const char* name;
        SOutputFacts output;
        bool bUpToDate;
    };
    // With a record present, only an exact match counts, whatever the output's time, and an empty
    // output never counts. A Missing record fails even when the output is newer. Unsupported
    // attributes fall back to time: a non-empty output no older than the source.
    const SCase cases[] = {
        {"its own record", {10, nEarlier, EAttribute::Present, FormatOutputRecord(source)}, true},
        {"empty with its own record", {0, nLater, EAttribute::Present, FormatOutputRecord(source)}, false},
        {"another file's record",
         {10, nLater, EAttribute::Present, changed([](SOutputRecord& r) { r.strSourceName = "d2/a.pdf"; })},
         false},
        {"the file at another size",
         {10, nLater, EAttribute::Present, changed([](SOutputRecord& r) { ++r.nSourceSize; })},
         false},
        {"the file at another time",
         {10, nLater, EAttribute::Present, changed([](SOutputRecord& r) { --r.nSourceTimeNs; })},
         false},
        {"other options",
         {10, nLater, EAttribute::Present, changed([](SOutputRecord& r) { ++r.nOptionsHash; })},
         false},
        {"an unknown format",
         {10, nLater, EAttribute::Present, "2" + FormatOutputRecord(source).substr(1)},
         false},
        {"no record though newer", {10, nLater, EAttribute::Missing, ""}, false},
        {"no attributes, newer", {10, nLater, EAttribute::Unsupported, ""}, true},
        {"no attributes, same time", {10, source.nSourceTimeNs, EAttribute::Unsupported, ""}, true},
        {"no attributes, older", {10, nEarlier, EAttribute::Unsupported, ""}, false},
        {"no attributes, empty", {0, nLater, EAttribute::Unsupported, ""}, false},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(IsOutputUpToDate(c.output, source), c.bUpToDate) << c.name;
    }
}

class OutputRecordFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        WriteWholeFile(m_output, "text");
        // The probe file tells whether this file system keeps user extended attributes; without
        // them the tests below cannot write a record.
        if (!KeepsUserAttributes(m_dir.File("probe"))) {
            GTEST_SKIP() << "the temporary folder keeps no user extended attributes";
        }
    }

    CTempDir m_dir;
    const std::string m_output = m_dir.File("a.txt");
};

TEST_F(OutputRecordFileTest, RecordOfTheSourceHasItsSizeAndTimeToTheNanosecond)
{
    const std::string pdf = WriteWholeFile(m_dir.File("a.pdf"), "12345");
    // UTIME_OMIT leaves the access time alone; the modification time becomes 1600000000 s and
    // 123456789 ns.
    const timespec times[2] = {{0, UTIME_OMIT}, {1'600'000'000, 123'456'789}};
    ASSERT_EQ(utimensat(AT_FDCWD, pdf.c_str(), times, 0), 0);
    const std::optional<SOutputRecord> record = RecordOfSource(pdf, "sub/a.pdf", 77);
    ASSERT_TRUE(record);
    // Size 5 comes from "12345", the time is 1600000000 × 10^9 + 123456789, and 77 is hex 4d.
    EXPECT_EQ(FormatOutputRecord(*record), "1 5 1600000000123456789 000000000000004d sub/a.pdf");
    // A missing source gives no record at all.
    EXPECT_FALSE(RecordOfSource(m_dir.File("missing.pdf"), "missing.pdf", 77));
}

TEST_F(OutputRecordFileTest, WrittenRecordKeepsTheOutputUpToDateUntilRemoved)
{
    const SOutputRecord record{5, 1'600'000'000'000'000'000, 77, "a.pdf"};
    SOutputRecord other = record;
    other.strSourceName = "b.pdf";
    // Attributes are supported here, so a file without a record is Missing and not up to date.
    EXPECT_FALSE(IsOutputUpToDate(m_output, record)) << "no record yet";
    WriteOutputRecord(m_output, record);
    EXPECT_TRUE(IsOutputUpToDate(m_output, record));
    EXPECT_FALSE(IsOutputUpToDate(m_output, other));

    // A link is read and written through, as the output is.
    const std::string link = m_dir.File("link.txt");
    std::filesystem::create_symlink(m_output, link);
    EXPECT_TRUE(IsOutputUpToDate(link, record));
    WriteOutputRecord(link, other);
    EXPECT_TRUE(IsOutputUpToDate(m_output, other));

    // Without its record the output is no longer up to date, even for the record last written.
    RemoveOutputRecord(m_output);
    EXPECT_FALSE(IsOutputUpToDate(m_output, other));
    EXPECT_FALSE(IsOutputUpToDate(m_dir.File("missing.txt"), record));
    std::filesystem::create_directory(m_dir.File("folder.txt"));
    // Writing a record to a folder is called without checking its result; the folder must still
    // not count as an up-to-date output.
    WriteOutputRecord(m_dir.File("folder.txt"), record);
    EXPECT_FALSE(IsOutputUpToDate(m_dir.File("folder.txt"), record)) << "a folder is no output";
}

} // namespace
} // namespace quillon::test
