// The stored options in Settings.ini: defaults, reading, the written file, and what stays out of it.
#include "engine/protocol/EngineLimits.h"
#include "engine/run/ConversionOptions.h"
#include "platform/IniFile.h"
#include "support/OptionValues.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace quillon::test {
namespace {

// The eleven int options in a fixed order that kDefaults and every expected row follow. It leaves
// out the Report Problems, Skip Up-to-date, Text Encoding and Read Scanned Pages options and all
// text fields.
std::vector<int> StoredFields(const ConversionOptions& o)
{
    return {o.m_nPageRange,          o.m_nStartPage, o.m_nEndPage, o.m_nOpenResult, o.m_nHtmlMeta,
            o.m_nOutputMode,         o.m_nLayout,    o.m_nRawMode, o.m_nEndOfLine,  o.m_nPageBreaks,
            o.m_nParallelConversions};
}

// In StoredFields order: Page Range 0, Start Page 1, End Page 1000, then zeros except Raw Mode 1.
const std::vector<int> kDefaults = {0, 1, 1000, 0, 0, 0, 0, 1, 0, 0, 0};

TEST(Settings, ReadingTable)
{
    using namespace std::string_literals;
    struct SCase {
        const char* name;
        std::string content; // nullopt-like: "<none>" means no file at all
        std::vector<int> expected;
    };
    // Section and key names match in any letter case and with spaces around "=". Out-of-range
    // values such as 7 and 65 are kept as stored. A present key whose text has no leading number
    // reads 0, not its default ("lots" gives End Page 0), while "-4x" reads -4. A UTF-8 byte-order
    // mark does not hide the first section, and unreadable bytes leave every default.
    const SCase cases[] = {
        {"no file", "<none>", kDefaults},
        {"only Raw Mode", "[Output Options]\nRaw Mode=0\n", {0, 1, 1000, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"odd values kept as stored",
         "[output options]\nEND-OF-LINE = 7\nOutput Mode=3\n[batch options]\nparallel conversions=65\n",
         {0, 1, 1000, 0, 0, 3, 0, 1, 7, 0, 65}},
        {"text without digits reads 0",
         "[Output General]\nEnd Page=lots\nStart Page=-4x\n[Batch Options]\nParallel Conversions=all\n",
         {0, -4, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
        {"files at once",
         "[Batch Options]\nParallel Conversions=12\n",
         {0, 1, 1000, 0, 0, 0, 0, 1, 0, 0, 12}},
        {"byte-order mark before the first section",
         "\xEF\xBB\xBF[Output General]\nPage Range=1\n",
         {1, 1, 1000, 0, 0, 0, 0, 1, 0, 0, 0}},
        {"binary junk", "\0\xff[\x01]\n==\n[Output General\nPage Range"s, kDefaults},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CTempDir dir;
        const std::string path = dir.File("Settings.ini");
        if (c.content != "<none>") {
            WriteWholeFile(path, c.content);
        }
        ConversionOptions options;
        options.m_nEndPage = 77; // overwritten by the default when the key is missing
        LoadSettings(options, CIniFile(path));
        // The expected row, not the 77, must appear for End Page whenever the file lacks that key.
        EXPECT_EQ(StoredFields(options), c.expected);
    }
}

// Every key with a value of its own, so that two keys swapped between options cannot pass unseen.
struct SKeyPin {
    const char* szSection;
    const char* szKey;
    int ConversionOptions::*field;
    int nValue;
};

// Values 11 to 25 are distinct, and none equals a default, so a key read into the wrong field, or
// a field left unread, shows as a mismatch.
const SKeyPin kKeyPins[] = {
    {"Output General", "Page Range", &ConversionOptions::m_nPageRange, 11},
    {"Output General", "Start Page", &ConversionOptions::m_nStartPage, 12},
    {"Output General", "End Page", &ConversionOptions::m_nEndPage, 13},
    {"Output General", "Open Result", &ConversionOptions::m_nOpenResult, 14},
    {"Output Options", "Output Mode", &ConversionOptions::m_nOutputMode, 15},
    {"Output Options", "Layout", &ConversionOptions::m_nLayout, 16},
    {"Output Options", "Raw Mode", &ConversionOptions::m_nRawMode, 17},
    {"Output Options", "End-of-Line", &ConversionOptions::m_nEndOfLine, 18},
    {"Output Options", "Page Breaks", &ConversionOptions::m_nPageBreaks, 19},
    {"Output Options", "Html Meta", &ConversionOptions::m_nHtmlMeta, 20},
    {"Batch Options", "Parallel Conversions", &ConversionOptions::m_nParallelConversions, 21},
    {"Batch Options", "Report Problems", &ConversionOptions::m_nReportProblems, 22},
    {"Batch Options", "Skip Up-to-date Files", &ConversionOptions::m_nSkipUpToDate, 23},
    {"Text Options", "Text Encoding", &ConversionOptions::m_nTextEncoding, 24},
    {"Text Options", "Read Scanned Pages", &ConversionOptions::m_nReadScannedPages, 25},
};

TEST(Settings, EachKeyBelongsToItsOwnOption)
{
    const CTempDir dir;
    std::string content;
    // A section header is written only the first time its name appears. This relies on kKeyPins
    // listing each section's keys together; a section that came back after another would get its
    // keys under the wrong header.
    for (const SKeyPin& pin : kKeyPins) {
        if (content.find(std::string("[") + pin.szSection + "]") == std::string::npos) {
            content += std::string("[") + pin.szSection + "]\n";
        }
        content += std::string(pin.szKey) + "=" + std::to_string(pin.nValue) + "\n";
    }
    // Appended after the last pin, so it falls under [Text Options]. It is set apart from kKeyPins
    // because its value is text, not an int.
    content += "OCR Language=chi_sim+eng\n";
    const std::string path = WriteWholeFile(dir.File("Settings.ini"), content);

    ConversionOptions options;
    LoadSettings(options, CIniFile(path));
    ConversionOptions pinned;
    for (const SKeyPin& pin : kKeyPins) {
        pinned.*pin.field = pin.nValue;
    }
    pinned.m_strOcrLanguage = "chi_sim+eng";
    // This compares whole options, so every field outside the pins must also match its default.
    EXPECT_EQ(options, pinned);

    // Written back over the file, every value stays under its key; into a new file, likewise.
    SaveSettings(options, path);
    // The built content already has every section and key in the order a save writes them, so
    // saving over it must reproduce it byte for byte, with no key added or moved.
    EXPECT_EQ(ReadWholeFile(path), content);
    const std::string fresh = dir.File("Fresh.ini");
    SaveSettings(options, fresh);
    for (const SKeyPin& pin : kKeyPins) {
        // The fallback of -1 makes a missing key fail instead of passing as a default.
        EXPECT_EQ(CIniFile(fresh).GetInt(pin.szSection, pin.szKey, -1), pin.nValue) << pin.szKey;
    }
    EXPECT_EQ(CIniFile(fresh).GetText("Text Options", "OCR Language", ""), "chi_sim+eng");
}

TEST(Settings, EveryStoredOptionComesBackAndNoOtherIsWritten)
{
    const CTempDir dir;
    const std::string path = dir.File("Settings.ini");
    // The loaded options start from defaults, so only what the file holds can make them equal the
    // saved ones.
    const ConversionOptions saved = EveryOptionChanged();
    SaveSettings(saved, path);
    ConversionOptions loaded;
    LoadSettings(loaded, CIniFile(path));

    // The output folder and the passwords are never stored.
    ConversionOptions expected = saved;
    // These three are cleared because a load never fills them; the comparison relies on a fresh
    // ConversionOptions holding them empty.
    expected.m_strOutputDir.clear();
    expected.m_strOwnerPassword.clear();
    expected.m_strUserPassword.clear();
    EXPECT_EQ(loaded, expected);
    const std::string content = ReadWholeFile(path);
    // Besides the reload, the raw file text is searched, so the values cannot be present under
    // some key the loader ignores.
    for (const std::string& text :
         {saved.m_strOutputDir, saved.m_strOwnerPassword, saved.m_strUserPassword}) {
        EXPECT_EQ(content.find(text), std::string::npos) << text;
    }
}

// The ten keys of earlier releases keep their sections and order; the newer sections come after them.
TEST(Settings, FirstSaveWritesEverySectionInOrderWithoutSecrets)
{
    const CTempDir dir;
    const std::string path = dir.File("Settings.ini");
    ConversionOptions options;
    options.m_strOutputDir = "/secret/folder";
    options.m_strOwnerPassword = "owner-secret";
    options.m_strUserPassword = "user-secret";
    // A negative End Page is written unchanged, as the expected text below shows.
    options.m_nEndPage = -12;
    SaveSettings(options, path);

    const std::string content = ReadWholeFile(path);
    // Exact text: no spaces around "=", no blank lines, and the defaults Raw Mode 1, Skip
    // Up-to-date Files 1, Read Scanned Pages 1 and OCR Language eng.
    EXPECT_EQ(content, "[Output General]\nPage Range=0\nStart Page=1\nEnd Page=-12\nOpen Result=0\n"
                       "[Output Options]\nOutput Mode=0\nLayout=0\nRaw Mode=1\nEnd-of-Line=0\nPage Breaks=0\n"
                       "Html Meta=0\n[Batch Options]\nParallel Conversions=0\nReport Problems=0\n"
                       "Skip Up-to-date Files=1\n[Text Options]\nText Encoding=0\nRead Scanned Pages=1\n"
                       "OCR Language=eng\n");
    ConversionOptions reread;
    LoadSettings(reread, CIniFile(path));
    // StoredFields holds none of the strings, so the output folder's absence is shown by the text
    // check above, not here.
    EXPECT_EQ(StoredFields(reread), StoredFields(options));
    EXPECT_TRUE(reread.m_strOwnerPassword.empty() && reread.m_strUserPassword.empty());
}

// The window's own section comes after the options in the same write, and is replaced in place.
TEST(Settings, OtherSectionsAreWrittenAfterTheOptions)
{
    const CTempDir dir;
    const std::string path = dir.File("Settings.ini");
    // The third argument lists section, key and value triples to write after the option sections.
    SaveSettings(ConversionOptions(), path, {{"Window", "Options Width", "330"}});
    EXPECT_EQ(ReadWholeFile(path),
              "[Output General]\nPage Range=0\nStart Page=1\nEnd Page=1000\nOpen Result=0\n"
              "[Output Options]\nOutput Mode=0\nLayout=0\nRaw Mode=1\nEnd-of-Line=0\nPage Breaks=0\n"
              "Html Meta=0\n[Batch Options]\nParallel Conversions=0\nReport Problems=0\n"
              "Skip Up-to-date Files=1\n[Text Options]\nText Encoding=0\nRead Scanned Pages=1\n"
              "OCR Language=eng\n[Window]\nOptions Width=330\n");

    // An existing file that starts with [Window] and [Engine] and has no option sections yet.
    WriteWholeFile(path, "[Window]\nOptions Width=12\n[Engine]\nFile Timeout=5\n");
    SaveSettings(ConversionOptions(), path, {{"Window", "Options Width", "290"}});
    const std::string content = ReadWholeFile(path);
    // rfind(text, 0) == 0 tests a prefix: the Window value is replaced where it stands, [Engine]
    // is kept after it, and the option sections are appended after both.
    EXPECT_EQ(content.rfind("[Window]\nOptions Width=290\n[Engine]\nFile Timeout=5\n[Output General]\n", 0),
              0u)
        << content;
}

TEST(Settings, SaveKeepsOtherSectionsAndLines)
{
    const CTempDir dir;
    // A comment line, an unknown section, a blank line and an unknown key inside a known section.
    const std::string path =
        WriteWholeFile(dir.File("Settings.ini"), "; kept comment\n[Tips]\nTipOfDay=1\nFilePos=42\n"
                                                 "\n[Output Options]\nRaw Mode=1\nExtra=x\n");
    ConversionOptions options;
    options.m_nRawMode = 0;
    SaveSettings(options, path);

    const std::string content = ReadWholeFile(path);
    // Everything before the option sections stays at the top, unchanged.
    EXPECT_EQ(content.rfind("; kept comment\n[Tips]\nTipOfDay=1\nFilePos=42\n", 0), 0u);
    // Raw Mode is rewritten in its own line, and the unknown Extra key stays directly after it.
    EXPECT_NE(content.find("Raw Mode=0\nExtra=x\n"), std::string::npos);
    ConversionOptions reread;
    LoadSettings(reread, CIniFile(path));
    EXPECT_EQ(reread.m_nRawMode, 0);
}

TEST(Settings, EngineLimitsAreReadAndKeepSaneDefaults)
{
    struct SCase {
        const char* content;
        int nTimeout;
        int nMemory;
        bool bSandbox;
        const char* problem;
    };
    // Defaults are 30 seconds, 2048 MB and sandbox on. A timeout of 0 and a memory limit of -3
    // both fall back, but only the memory limit is named in the problem. Non-numeric memory falls
    // back silently. Sandbox accepts " 0 " as off, treats an empty value as on without a problem,
    // and rejects "off" and "00".
    const SCase cases[] = {
        {"", 30, 2048, true, ""},
        {"[Engine]\nFile Timeout=5\nMemory Limit=512\nSandbox=1\n", 5, 512, true, ""},
        {"[engine]\nfile timeout=0\nMemory Limit=-3\n", 30, 2048, true,
         "[Engine] Memory Limit must be a number from 160 to 4194304 (MB)"},
        {"[Engine]\nMemory Limit=lots\n", 30, 2048, true, ""},
        {"[Engine]\nsandbox = 0 \n", 30, 2048, false, ""},
        {"[Engine]\nSandbox=\n", 30, 2048, true, ""},
        {"[Engine]\nSandbox=off\n", 30, 2048, true, "[Engine] Sandbox must be 1 (on) or 0 (off)"},
        {"[Engine]\nSandbox=00\n", 30, 2048, true, "[Engine] Sandbox must be 1 (on) or 0 (off)"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.content);
        const CTempDir dir;
        const std::string path = WriteWholeFile(dir.File("Settings.ini"), c.content);
        std::string problem;
        // The problem text stays empty when nothing is reported.
        const SEngineLimits limits = LoadEngineLimits(CIniFile(path), &problem);
        EXPECT_EQ(limits.nFileTimeoutSeconds, c.nTimeout);
        EXPECT_EQ(limits.nMemoryLimitMb, c.nMemory);
        EXPECT_EQ(limits.bSandbox, c.bSandbox);
        EXPECT_EQ(problem, c.problem);
        // The save runs over each case's file, so it meets both a missing and an existing [Engine]
        // section.
        SaveSettings(ConversionOptions(), path);
        // Searching from offset 1 lets an [Engine] section already at the file's top stay, and
        // fails only if a save adds one elsewhere.
        EXPECT_EQ(ReadWholeFile(path).find("[Engine]\n", 1),
                  std::string::npos); // never written by the program
    }
}

} // namespace
} // namespace quillon::test
