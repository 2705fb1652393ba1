/*
 * Tests CIniFile reading and WriteIniValue / WriteIniValues editing on files in a CTempDir. The
 * read tests fix name matching, defaults, integer parsing, which lines count as keys, and that a
 * loaded CIniFile answers only from the bytes it read when built. The write tests compare whole
 * files byte for byte, so an edit may only change a value or insert a line, keeping line endings,
 * comments, junk and a byte-order mark. Further tests check refusals, permission bits, links,
 * failures that must leave the old file and no stray file, and hostile input.
 */
#include "platform/IniFile.h"

#include "support/TempDir.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace quillon {
namespace {

using test::CTempDir;
using test::ReadWholeFile;
using test::WriteWholeFile;

// Collects the names in a folder; the tests use it to show that a write left no temporary or extra
// file behind.
std::set<std::string> FolderNames(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    // Masks off the file-type bits, leaving the permission, setuid, setgid and sticky bits to
    // compare.
    return st.st_mode & 07777;
}

TEST(IniFileReadTest, NamesMatchWithoutRegardToCaseAndBlanks)
{
    CTempDir dir;
    const std::string path = WriteWholeFile(dir.File("Settings.ini"), "; settings\n"
                                                                      "  [ General ]  \n"
                                                                      "  OutputFolder  =  /out/put  \n"
                                                                      "Count=4\n");
    // Section and key names compare without regard to case or surrounding blanks, and blanks
    // around the value are trimmed; the leading ";" line is a comment.
    EXPECT_EQ(CIniFile(path).GetText("general", "OUTPUTFOLDER", "-"), "/out/put");
    EXPECT_EQ(CIniFile(path).GetText("GENERAL", "outputfolder", "-"), "/out/put");
    EXPECT_EQ(CIniFile(path).GetInt("General", "count", -1), 4);
}

TEST(IniFileReadTest, MissingFileSectionOrKeyGivesTheDefault)
{
    CTempDir dir;
    const std::string path = WriteWholeFile(dir.File("Settings.ini"), "[A]\nx=1\n[B]\ny=2\n");
    // A folder given as the path reads like a missing file, and a key that exists only in another
    // section does not count.
    const struct {
        const char* szCase;
        std::string strPath;
        const char* szSection;
        const char* szKey;
    } rows[] = {
        {"missing file", dir.File("none.ini"), "A", "x"}, {"missing section", path, "C", "x"},
        {"key of another section", path, "A", "y"},       {"missing key", path, "B", "z"},
        {"path is a folder", dir.Path(), "A", "x"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.szCase);
        EXPECT_EQ(CIniFile(row.strPath).GetText(row.szSection, row.szKey, "fallback"), "fallback");
        EXPECT_EQ(CIniFile(row.strPath).GetInt(row.szSection, row.szKey, 77), 77);
    }
}

TEST(IniFileReadTest, IntegersTakeTheLeadingDigits)
{
    // Parsing allows leading blanks and one "-", then reads digits up to the first non-digit. No
    // digits, a "+", or a blank after "-" gives 0 and not the default -99, and values out of range
    // clamp to INT_MIN or INT_MAX.
    const struct {
        const char* szValue;
        int nExpected;
    } rows[] = {
        {"12", 12},
        {"  -7", -7},
        {"3abc", 3},
        {"abc", 0},
        {"", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"123456789012345678901234567890", INT_MAX},
        {"-123456789012345678901234567890", INT_MIN},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"0042", 42},
        {"+5", 0},
        {"- 5", 0},
        {"7 8", 7},
    };
    CTempDir dir;
    const std::string path = dir.File("Settings.ini");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.szValue);
        WriteWholeFile(path, std::string("[S]\nn=") + row.szValue + "\n");
        EXPECT_EQ(CIniFile(path).GetInt("S", "n", -99), row.nExpected);
    }
}

TEST(IniFileReadTest, OnlyKeyLinesInsideTheSectionCount)
{
    CTempDir dir;
    // Lines before the section, ";" and "#" comments and lines without "=" are ignored, and CR
    // line ends are stripped. Of two k lines the first wins, a repeated [S] header continues the
    // same section, and a last line with no newline still counts.
    const std::string path = WriteWholeFile(dir.File("Settings.ini"), "k=global\n"
                                                                      "[S]\r\n"
                                                                      ";k=comment\n"
                                                                      "#k=comment\n"
                                                                      "junk line\n"
                                                                      "k = first \r\n"
                                                                      "k=second\n"
                                                                      "[S]\n"
                                                                      "later=yes");
    EXPECT_EQ(CIniFile(path).GetText("S", "k", "-"), "first");
    EXPECT_EQ(CIniFile(path).GetText("S", "later", "-"), "yes");
}

// Each load is one read: keys asked after the file changed still come from the loaded bytes, so a
// settings load never mixes two versions of the file.
TEST(IniFileReadTest, AnswersFromTheBytesItLoaded)
{
    CTempDir dir;
    const std::string path = WriteWholeFile(dir.File("Settings.ini"), "[A]\nText=old\nNumber=1\n");
    const CIniFile loaded(path);
    ASSERT_TRUE(WriteIniValues({{"A", "Text", "new"}, {"A", "Number", "2"}, {"A", "Added", "yes"}}, path));

    EXPECT_EQ(loaded.GetText("A", "Text", "-"), "old");
    EXPECT_EQ(loaded.GetInt("A", "Number", -1), 1);
    EXPECT_EQ(loaded.GetText("A", "Added", "-"), "-");
}

TEST(IniFileReadTest, EmptyNamesNeverMatch)
{
    CTempDir dir;
    const std::string path =
        WriteWholeFile(dir.File("Settings.ini"), "[]\nk=in an empty section\n[A]\n =v\n");
    const CIniFile loaded(path);
    // An empty header never matches, even when asked for by an all-blank name, and a key made only
    // of blanks never matches either.
    EXPECT_EQ(loaded.GetText("", "k", "-"), "-");
    EXPECT_EQ(loaded.GetText("  ", "k", "-"), "-");
    EXPECT_EQ(loaded.GetText("A", "", "-"), "-");
}

// One edit case: the file's bytes before, the section, key and value written, and the exact bytes
// expected afterwards.
struct SWriteRow {
    const char* szCase;
    const char* szBefore;
    const char* szSection;
    const char* szKey;
    const char* szValue;
    const char* szAfter;
};

// New keys go after the section's last key line but before blank lines, right after a header that
// has no keys (ahead of comments), and into the first of two same sections. A new section is
// appended with LF endings even in a CRLF file, after a missing final newline is added. A replaced
// key keeps its spelling and the blanks before "=", while trailing blanks go.
const SWriteRow kWriteRows[] = {
    {"replaces only the value, keeping CRLF lines", "[A]\r\nk=old\r\n[B]\r\nk=x\r\n", "A", "k", "new",
     "[A]\r\nk=new\r\n[B]\r\nk=x\r\n"},
    {"keeps the key's spelling and blanks", "[General]\nOutput = a  \n", "general", "OUTPUT", "b",
     "[General]\nOutput = b\n"},
    {"replaces the first of two keys", "[A]\nk=1\nk=2\n", "A", "k", "3", "[A]\nk=3\nk=2\n"},
    {"new key after the last key, before blank lines", "[A]\nx=1\n\n\n[B]\ny=2\n", "A", "z", "3",
     "[A]\nx=1\nz=3\n\n\n[B]\ny=2\n"},
    {"new key right after a header without keys", "[A]\n; note\n[B]\n", "a", "k", "v",
     "[A]\nk=v\n; note\n[B]\n"},
    {"new key after an unterminated last line", "[A]\nx=1", "A", "y", "2", "[A]\nx=1\ny=2\n"},
    {"new key goes to the first of two same sections", "[A]\nx=1\n[B]\n[A]\ny=2\n", "A", "z", "3",
     "[A]\nx=1\nz=3\n[B]\n[A]\ny=2\n"},
    {"key of a later same section is replaced there", "[A]\nx=1\n[A]\ny=2\n", "A", "y", "9",
     "[A]\nx=1\n[A]\ny=9\n"},
    {"new section after a missing final newline", "; top\n[A]\nx=1", "B", "y", "2",
     "; top\n[A]\nx=1\n[B]\ny=2\n"},
    {"new section at the end of a CRLF file", "[A]\r\nx=1\r\n", "B", "y", "2", "[A]\r\nx=1\r\n[B]\ny=2\n"},
    {"a byte-order mark stays and hides no section", "\xEF\xBB\xBF[A]\nk=old\n", "A", "k", "new",
     "\xEF\xBB\xBF[A]\nk=new\n"},
    {"new key in the first section after a byte-order mark", "\xEF\xBB\xBF[A]\nx=1\n", "A", "y", "2",
     "\xEF\xBB\xBF[A]\nx=1\ny=2\n"},
    {"new section after a lone byte-order mark", "\xEF\xBB\xBF", "A", "k", "v", "\xEF\xBB\xBF[A]\nk=v\n"},
    {"empty file", "", "A", "k", "v", "[A]\nk=v\n"},
    {"trimmed names are written", "", " A ", " k ", "v", "[A]\nk=v\n"},
    {"empty value", "[A]\nk=old\n", "A", "k", "", "[A]\nk=\n"},
    {"comment lookalike is not the key", "[A]\n;k=1\n", "A", "k", "2", "[A]\nk=2\n;k=1\n"},
};

TEST(IniFileWriteTest, EditsKeepEveryOtherByte)
{
    CTempDir dir;
    const std::string path = dir.File("Settings.ini");
    for (const SWriteRow& row : kWriteRows) {
        SCOPED_TRACE(row.szCase);
        WriteWholeFile(path, row.szBefore);
        // Each case is also read back, so what gets written must parse to the value that was
        // stored.
        ASSERT_TRUE(WriteIniValue(row.szSection, row.szKey, row.szValue, path));
        EXPECT_EQ(ReadWholeFile(path), row.szAfter);
        EXPECT_EQ(CIniFile(path).GetText(row.szSection, row.szKey, "-"), row.szValue);
    }
    // Only Settings.ini may remain after every case, so no temporary file is left behind.
    EXPECT_EQ(FolderNames(dir.Path()), std::set<std::string>{"Settings.ini"});
}

TEST(IniFileWriteTest, KeepsOtherSectionsCommentsAndOrder)
{
    CTempDir dir;
    // Mixes CRLF and LF lines, a "#" comment and a line of control and high bytes, all of which
    // must survive two edits.
    const std::string strBefore = "; Quillon settings\r\n"
                                  "[Output]\r\n"
                                  "Folder=C\\old\r\n"
                                  "# keep me\n"
                                  "Format = txt\r\n"
                                  "\r\n"
                                  "[Input]\n"
                                  "Recent=a.pdf\n"
                                  "\x01\x02 junk \xff\n";
    const std::string path = WriteWholeFile(dir.File("Settings.ini"), strBefore);
    ASSERT_TRUE(WriteIniValue("output", "format", "htm", path));
    ASSERT_TRUE(WriteIniValue("Input", "Count", "3", path));
    std::string strExpected = strBefore;
    strExpected.replace(strExpected.find("txt"), 3, "htm");
    // The expected bytes are the old ones with "txt" replaced and Count=3 inserted after
    // "Recent=a.pdf\n", whose length is 13.
    strExpected.insert(strExpected.find("Recent=a.pdf\n") + 13, "Count=3\n");
    EXPECT_EQ(ReadWholeFile(path), strExpected);
}

TEST(IniFileWriteTest, CreatesAFileWithTwoSectionsFromNothing)
{
    CTempDir dir;
    const std::string path = dir.File("Settings.ini");
    ASSERT_TRUE(WriteIniValue("First", "x", "1", path));
    ASSERT_TRUE(WriteIniValue("Second", "y", "two", path));
    // "FIRST" matches the existing [First] section, so z lands there and no third section is made.
    ASSERT_TRUE(WriteIniValue("FIRST", "z", "3", path));
    EXPECT_EQ(ReadWholeFile(path), "[First]\nx=1\nz=3\n[Second]\ny=two\n");
    EXPECT_EQ(CIniFile(path).GetInt("first", "Z", 0), 3);
    EXPECT_EQ(CIniFile(path).GetText("second", "Y", ""), "two");
}

// Saving all options at once replaces the file once; each value lands as a write of its own would.
TEST(IniFileWriteTest, AWriteOfManyValuesGivesTheBytesOfOneWriteEach)
{
    CTempDir dir;
    const std::string strBefore = "; top\r\n[Output]\r\nFormat = txt\r\n[Input]\nRecent=a.pdf";
    // The list holds two values that cannot be stored (a key containing "=" and a 2 MiB value) and
    // a repeated key. The combined write still applies every storable value in order, with the
    // later FORMAT winning, and returns false.
    const std::vector<SIniValue> values = {
        {"output", "format", "htm"}, {"Input", "Count", "3"},      {"New", "k", "v"},
        {"Input", "bad=key", "x"},   {"output", "FORMAT", "txt2"}, {"New", "long", std::string(2 << 20, 'v')},
    };
    const std::string one = WriteWholeFile(dir.File("one.ini"), strBefore);
    for (const SIniValue& entry : values) {
        WriteIniValue(entry.section, entry.key, entry.value, one);
    }
    const std::string many = WriteWholeFile(dir.File("many.ini"), strBefore);
    EXPECT_FALSE(WriteIniValues(values, many)) << "two values cannot be stored";
    EXPECT_EQ(ReadWholeFile(many), ReadWholeFile(one));
    EXPECT_EQ(ReadWholeFile(many),
              "; top\r\n[Output]\r\nFormat = txt2\r\n[Input]\nRecent=a.pdf\nCount=3\n[New]\nk=v\n");

    // None stored: the file stays, or is not made.
    EXPECT_FALSE(WriteIniValues({{"A", "", "v"}}, many));
    EXPECT_FALSE(WriteIniValues({{"A", "k", "two\nlines"}}, dir.File("none.ini")));
    // An empty list succeeds without creating the file, as the folder listing that follows shows.
    EXPECT_TRUE(WriteIniValues({}, dir.File("none.ini")));
    EXPECT_EQ(FolderNames(dir.Path()), (std::set<std::string>{"many.ini", "one.ini"}));
    EXPECT_TRUE(WriteIniValues({{"A", "k", "v"}, {"B", "k", "w"}}, dir.File("new.ini")));
    EXPECT_EQ(ReadWholeFile(dir.File("new.ini")), "[A]\nk=v\n[B]\nk=w\n");
}

TEST(IniFileWriteTest, RefusesNamesAndValuesThatCannotBeStored)
{
    CTempDir dir;
    const std::string strBefore = "[A]\nk=v\n";
    const std::string path = WriteWholeFile(dir.File("Settings.ini"), strBefore);
    const struct {
        const char* szSection;
        const char* szKey;
        const char* szValue;
    } rows[] = {
        {"A", "", "v"},           {"", "k", "v"},    {"A", "a=b", "v"}, {"A]", "k", "v"},
        {"A", "k", "two\nlines"}, {"A", "k\r", "v"}, {"A", "[k]", "v"}, {"A", ";k", "v"},
    };
    // Refused: empty names, "=" in a key, "]" in a section, a newline or CR anywhere, and keys
    // that start with "[" or ";". After each refusal the file must be unchanged.
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.szSection) + "/" + row.szKey + "/" + row.szValue);
        EXPECT_FALSE(WriteIniValue(row.szSection, row.szKey, row.szValue, path));
    }
    // A line this long would not be read back as a key.
    EXPECT_FALSE(WriteIniValue("A", "k", std::string(2 << 20, 'v'), path));
    EXPECT_EQ(ReadWholeFile(path), strBefore);
}

TEST(IniFileWriteTest, RefusesAValueThatWouldMakeItsLineTooLongToRead)
{
    // The key's spelling and blanks stay, so even a short value can push its line past the longest key line.
    CTempDir dir;
    // Each line is 2^20 - 5 bytes long and still reads as key k. The ten-character value would
    // make it 2^20 + 4, past the limit, while "w" keeps the length as it is.
    const std::string strPadding((1 << 20) - 8, ' ');
    for (const std::string& strLine : {"k" + strPadding + "=v", "k=" + strPadding + "v"}) {
        const std::string strBefore = "[A]\n" + strLine + "\n";
        const std::string path = WriteWholeFile(dir.File("Settings.ini"), strBefore);
        ASSERT_EQ(CIniFile(path).GetText("A", "k", "none"), "v");
        EXPECT_FALSE(WriteIniValue("A", "k", "0123456789", path));
        EXPECT_EQ(CIniFile(path).GetText("A", "k", "none"), "v");
        // EXPECT_TRUE on == is used instead of EXPECT_EQ, so a failure does not print strings
        // about a mebibyte long.
        EXPECT_TRUE(ReadWholeFile(path) == strBefore);
        // A value that keeps the line within the limit goes in.
        EXPECT_TRUE(WriteIniValue("A", "k", "w", path));
        EXPECT_EQ(CIniFile(path).GetText("A", "k", "none"), "w");
    }
}

TEST(IniFileWriteTest, KeepsTheOldPermissionBits)
{
    CTempDir dir;
    const std::string path = WriteWholeFile(dir.File("Settings.ini"), "[A]\nk=v\n");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    // The rewrite must carry the old mode 0640 over rather than take new-file permissions.
    ASSERT_TRUE(WriteIniValue("A", "k", "w", path));
    EXPECT_EQ(ModeOf(path), 0640u);
}

TEST(IniFileWriteTest, NewFileFollowsTheUmask)
{
    CTempDir dir;
    const mode_t nOld = umask(027);
    const bool bWritten = WriteIniValue("A", "k", "v", dir.File("Settings.ini"));
    // The mask is restored before ASSERT_TRUE can return, so a failed write cannot leave it
    // changed for later tests.
    umask(nOld);
    ASSERT_TRUE(bWritten);
    EXPECT_EQ(ModeOf(dir.File("Settings.ini")), 0640u);
}

TEST(IniFileWriteTest, WritesThroughASymbolicLink)
{
    CTempDir dir;
    std::filesystem::create_directory(dir.File("real"));
    const std::string strReal = WriteWholeFile(dir.File("real/Settings.ini"), "[A]\nk=old\n");
    const std::string strLink = dir.File("Settings.ini");
    std::filesystem::create_symlink("real/Settings.ini", strLink);
    ASSERT_TRUE(WriteIniValue("A", "k", "new", strLink));
    // The write must go to the link's target, leave the link a link, and add no file next to the
    // target.
    EXPECT_TRUE(std::filesystem::is_symlink(strLink));
    EXPECT_EQ(ReadWholeFile(strReal), "[A]\nk=new\n");
    EXPECT_EQ(FolderNames(dir.File("real")), std::set<std::string>{"Settings.ini"});
}

TEST(IniFileWriteTest, FailsInAReadOnlyFolderAndLeavesTheFile)
{
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not restrict the superuser";
    }
    CTempDir dir;
    std::filesystem::create_directory(dir.File("locked"));
    const std::string path = WriteWholeFile(dir.File("locked/Settings.ini"), "[A]\nk=v\n");
    // Mode 0555 keeps the file readable, but no entry can be created or replaced in the folder.
    ASSERT_EQ(chmod(dir.File("locked").c_str(), 0555), 0);
    EXPECT_FALSE(WriteIniValue("A", "k", "w", path));
    EXPECT_EQ(ReadWholeFile(path), "[A]\nk=v\n");
    EXPECT_EQ(FolderNames(dir.File("locked")), std::set<std::string>{"Settings.ini"});
}

TEST(IniFileWriteTest, FailsWhereNoFileCanBeWritten)
{
    CTempDir dir;
    std::filesystem::create_directory(dir.File("folder.ini"));
    EXPECT_FALSE(WriteIniValue("A", "k", "v", dir.File("folder.ini")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder.ini")));
    EXPECT_FALSE(WriteIniValue("A", "k", "v", dir.File("no/such/folder/Settings.ini")));
    std::filesystem::create_symlink("loop.ini", dir.File("loop.ini"));
    // A folder at the path, a missing parent chain and a link that points to itself each fail, and
    // none of them creates anything.
    EXPECT_FALSE(WriteIniValue("A", "k", "v", dir.File("loop.ini")));
    EXPECT_EQ(FolderNames(dir.Path()), (std::set<std::string>{"folder.ini", "loop.ini"}));
}

// Makes writes beyond nLimit bytes fail (EFBIG) for as long as it lives; works for the superuser too.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t nLimit)
    {
        // When a write passes the limit, SIGXFSZ would end the process; ignoring it makes the
        // write fail with EFBIG instead.
        m_pOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = nLimit;
        // Only the soft limit changes, and m_bActive records whether it took effect, so the test
        // can refuse to trust a run where it did not.
        m_bActive = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~CFileSizeLimit()
    {
        // Puts back the saved limits first and then the saved handler, the reverse of setup.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_pOldHandler);
    }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

    bool IsActive() const { return m_bActive; }

private:
    rlimit m_old{};
    void (*m_pOldHandler)(int) = SIG_DFL;
    bool m_bActive = false;
};

TEST(IniFileWriteTest, FailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    CTempDir dir;
    // The file is about 200 KB, so its rewrite cannot fit under the 4096-byte limit and fails
    // partway through.
    const std::string strBefore = "[A]\nk=v\n[Big]\nfill=" + std::string(200000, 'x') + "\n";
    const std::string path = WriteWholeFile(dir.File("Settings.ini"), strBefore);
    bool bWritten = true;
    bool bLimited = false;
    {
        const CFileSizeLimit limit(4096);
        bLimited = limit.IsActive();
        bWritten = WriteIniValue("A", "k", "changed", path);
    }
    // These assertions come after the scope, so the limit is already lifted before any early
    // return.
    ASSERT_TRUE(bLimited);
    EXPECT_FALSE(bWritten);
    EXPECT_EQ(ReadWholeFile(path), strBefore);
    EXPECT_EQ(FolderNames(dir.Path()), std::set<std::string>{"Settings.ini"});
    // Once the limit is gone the same write succeeds, so the failed attempt left nothing in its
    // way.
    EXPECT_TRUE(WriteIniValue("A", "k", "changed", path));
    EXPECT_EQ(CIniFile(path).GetText("A", "k", ""), "changed");
}

std::string RandomBytes(std::size_t nSize)
{
    // The fixed seed gives the same bytes on every run, so a failure repeats.
    std::mt19937 random(1234);
    std::string bytes(nSize, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random() & 0xff);
    }
    return bytes;
}

TEST(IniFileWriteTest, JunkFilesNeitherCrashNorGetLost)
{
    using namespace std::string_literals;
    // The random bytes end in 'x' so that the file is known to lack a final newline.
    const std::string strBinary = RandomBytes(1 << 20) + "x";
    const std::string strNul = "[A]\0k=1\n\0\0\0\nk\0=2\n"s;
    const std::string strLongLine(3 << 20, 'k');
    const std::string strLongValue = "k=" + std::string(2 << 20, 'v') + "\n";
    const std::string strNewlines(1 << 20, '\n');
    const std::string strBrackets(100000, '[');
    // A newline is added before the new [A] section when junk lacks a final newline, and a run of
    // "[" is not a header. The NUL case gains only k=42 at its end, so a section A is found there,
    // though neither "k=1" nor "k\0=2" counts as k. A 2 MiB key line is not k, so the new k goes
    // right after its header.
    const struct {
        const char* szCase;
        std::string strBefore;
        std::string strAfter;
    } rows[] = {
        {"binary", strBinary, strBinary + "\n[A]\nk=42\n"},
        {"NUL bytes", strNul, strNul + "k=42\n"},
        {"one line of 3 MiB without a newline", strLongLine, strLongLine + "\n[A]\nk=42\n"},
        {"overlong key line is not a key", "[A]\n" + strLongValue, "[A]\nk=42\n" + strLongValue},
        {"a mebibyte of empty lines", strNewlines, strNewlines + "[A]\nk=42\n"},
        {"unclosed headers", strBrackets, strBrackets + "\n[A]\nk=42\n"},
    };
    CTempDir dir;
    const std::string path = dir.File("Settings.ini");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.szCase);
        WriteWholeFile(path, row.strBefore);
        // Before the write, no row may read as holding k, so both getters return their defaults.
        EXPECT_EQ(CIniFile(path).GetText("A", "k", "none"), "none");
        EXPECT_EQ(CIniFile(path).GetInt("A", "k", 5), 5);
        ASSERT_TRUE(WriteIniValue("A", "k", "42", path));
        EXPECT_EQ(CIniFile(path).GetInt("A", "k", 5), 42);
        EXPECT_TRUE(ReadWholeFile(path) == row.strAfter);
    }
}

} // namespace
} // namespace quillon
