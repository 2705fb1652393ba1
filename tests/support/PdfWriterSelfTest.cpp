// Checks the test PDF writer and encrypter against independent readers: Poppler's
// pdfinfo and pdftotext, and qpdf. A fixture these tools misread would make every
// test built on it meaningless.
#include "support/PdfEncrypt.h"
#include "support/PdfWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quillon::test {
namespace {

// The result of one tool run. nExit stays -1 unless waitpid reports a normal exit. A failed exec
// in the child exits with 127, so a tool missing from PATH shows up as nExit 127.
struct SToolRun {
    int nExit = -1; // -1 when the tool did not end normally or could not start
    std::string out;
    std::string err;
};

// Runs argv[0] (found on PATH) with its output captured in files of a private folder.
SToolRun RunTool(const std::vector<std::string>& argv)
{
    CTempDir dir;
    const std::string outPath = dir.File("stdout");
    const std::string errPath = dir.File("stderr");
    // Everything the child needs is made before fork: the test process may have other threads,
    // so the child must not allocate.
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        // execvp takes char* const[], so the const_cast only satisfies that signature. The
        // pointers stay valid because argv outlives the child.
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    // execvp needs the argument list to end in nullptr.
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The child points its stdout and stderr at the two files before exec. If any open or dup2
        // fails, it exits with 127, the same code a failed exec gives.
        const int outFd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errFd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (outFd < 0 || errFd < 0 || dup2(outFd, STDOUT_FILENO) < 0 || dup2(errFd, STDERR_FILENO) < 0) {
            _exit(127);
        }
        // execvp returns only on failure, so the _exit below runs only when the tool could not be
        // started.
        execvp(args[0], args.data());
        _exit(127);
    }
    SToolRun run;
    int status = 0;
    // A failed fork (pid < 0), a failed wait or a death by signal leave nExit at -1. Both files
    // are read in every case, so whatever the tool printed still reaches the failure messages.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        run.nExit = WEXITSTATUS(status);
    }
    run.out = ReadWholeFile(outPath);
    run.err = ReadWholeFile(errPath);
    return run;
}

// pdfinfo's "Key:   value" lines as a map.
std::map<std::string, std::string> ParseInfo(const std::string& text)
{
    std::map<std::string, std::string> fields;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The line is split at its first colon and the value starts after the leading spaces. For
        // example, "Page size:      612 x 792 pts (letter)" gives the key "Page size" and the
        // value "612 x 792 pts (letter)". Lines without a colon are skipped, and a repeated key
        // keeps its last value.
        const size_t colon = line.find(':');
        if (colon != std::string::npos) {
            const size_t value = line.find_first_not_of(' ', colon + 1);
            fields[line.substr(0, colon)] = value == std::string::npos ? "" : line.substr(value);
        }
    }
    return fields;
}

std::string Trim(const std::string& text)
{
    // Strips spaces, tabs and CRs at both ends. A line made only of those becomes the empty
    // string, which SplitPages uses to drop blank lines.
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The non-blank lines of each page of pdftotext's output, which ends every page with a form feed.
std::vector<std::vector<std::string>> SplitPages(const std::string& text)
{
    std::vector<std::vector<std::string>> pages;
    std::istringstream in(text);
    std::string page;
    // Each form feed closes a page. For example, "a\fb\f" gives two pages, and nothing after the
    // last form feed adds one. A page whose lines are all blank stays as an empty vector, which
    // equals the lines of a page that has none.
    while (std::getline(in, page, '\f')) {
        std::vector<std::string> lines;
        std::istringstream pageIn(page);
        std::string line;
        while (std::getline(pageIn, line)) {
            if (!Trim(line).empty()) {
                lines.push_back(Trim(line));
            }
        }
        pages.push_back(lines);
    }
    return pages;
}

// Expects qpdf to find the file sound; qpdf warns (exit 3) when it has to rebuild the xref table.
void ExpectQpdfClean(const std::string& path)
{
    const SToolRun check = RunTool({"qpdf", "--check", path});
    // Both the exit code and qpdf's summary line must match. The tool's output is printed when
    // either does not.
    EXPECT_EQ(check.nExit, 0) << check.out << check.err;
    EXPECT_NE(check.out.find("No syntax or stream encoding errors"), std::string::npos) << check.out;
}

std::string Utf16Be(const std::u16string& text)
{
    // Starts with the byte order mark FE FF, then writes each UTF-16 code unit high byte first.
    // For example, U+20AC becomes 0x20 0xAC.
    std::string bytes = "\xFE\xFF";
    for (char16_t c : text) {
        bytes += static_cast<char>(c >> 8);
        bytes += static_cast<char>(c & 0xFF);
    }
    return bytes;
}

struct SInfoCase {
    std::string name;
    SPdfSpec doc;
    // pdfinfo fields and their UTF-8 values; a value of nullopt means the field must be absent.
    std::vector<std::pair<std::string, std::optional<std::string>>> expected;
};

// Takes doc by value and returns the changed copy, so a case can start from SimpleDoc(n) inline.
SPdfSpec WithInfo(SPdfSpec doc, std::string version, std::vector<std::pair<std::string, std::string>> info)
{
    doc.version = std::move(version);
    doc.info = std::move(info);
    return doc;
}

std::vector<SInfoCase> InfoCases()
{
    SPdfSpec a4;
    // These are the A4 width and height in points. pdfinfo prints them as given and adds "(A4)".
    a4.pages.push_back(SPdfPage{.width = 595.276, .height = 841.89, .lines = {"A4"}});
    SPdfSpec noInfo = SimpleDoc(2);
    noInfo.version = "1.5";
    // With no /Info in the trailer, pdfinfo prints no Title line, which the nullopt entry of this
    // case checks.
    noInfo.bInfoDict = false;
    // The Title holds a Latin-1 byte, parentheses and a backslash, and the Author holds
    // parentheses and a NUL byte. All of them must come back unchanged. With -enc UTF-8, pdfinfo
    // prints the Latin-1 é as its two UTF-8 bytes, so only that byte differs in the expected
    // Title.
    return {
        {"latin1 title, letter",
         WithInfo(SimpleDoc(3), "1.4",
                  {{"Title", "Caf\xE9 (draft) \\ end"}, {"Author", std::string("a(b\0c)", 6)}}),
         {{"Pages", "3"},
          {"PDF version", "1.4"},
          {"Page size", "612 x 792 pts (letter)"},
          {"Title", "Caf\xC3\xA9 (draft) \\ end"},
          {"Author", std::string("a(b\0c)", 6)},
          {"Encrypted", "no"}}},
        {"utf-16 title, a4",
         WithInfo(a4, "1.7", {{"Title", Utf16Be(u"Caf\u00E9 \u20AC (\u03A9)")}}),
         {{"Pages", "1"},
          {"PDF version", "1.7"},
          {"Page size", "595.276 x 841.89 pts (A4)"},
          {"Title", "Caf\xC3\xA9 \xE2\x82\xAC (\xCE\xA9)"}}},
        {"no info dictionary", noInfo, {{"Pages", "2"}, {"PDF version", "1.5"}, {"Title", std::nullopt}}},
    };
}

TEST(PdfWriterSelfTest, PdfinfoReadsPagesVersionSizeAndInfo)
{
    CTempDir dir;
    for (const SInfoCase& c : InfoCases()) {
        SCOPED_TRACE(c.name);
        // Every case writes info.pdf again before pdfinfo reads it.
        const std::string path = WritePdf(dir.File("info.pdf"), c.doc);
        const SToolRun info = RunTool({"pdfinfo", "-enc", "UTF-8", path});
        ASSERT_EQ(info.nExit, 0) << info.err;
        // Poppler reports any repair of the file (bad offsets, lengths) on stderr.
        EXPECT_EQ(info.err, "");
        const auto fields = ParseInfo(info.out);
        for (const auto& [key, value] : c.expected) {
            const auto it = fields.find(key);
            // A value checks the field's text. A nullopt checks that pdfinfo printed no such
            // field.
            if (value) {
                ASSERT_NE(it, fields.end()) << key << "\n" << info.out;
                EXPECT_EQ(it->second, *value) << key;
            } else {
                EXPECT_EQ(it, fields.end()) << key;
            }
        }
        ExpectQpdfClean(path);
    }
}

TEST(PdfWriterSelfTest, RawInfoValuesAreWrittenAsObjects)
{
    CTempDir dir;
    SPdfSpec doc = SimpleDoc(1);
    // The values are a boolean, an integer and a name. Each must appear in the Info object as
    // written, not as a string.
    doc.rawInfo = {{"Flag", "true"}, {"Count", "123"}, {"Kind", "/Custom"}};
    const std::string path = WritePdf(dir.File("raw.pdf"), doc);
    ExpectQpdfClean(path);

    // The Info dictionary's object number is not fixed. It is taken from the trailer's /Info
    // reference, and then that object is shown.
    const SToolRun trailer = RunTool({"qpdf", "--show-object=trailer", path});
    std::smatch match;
    ASSERT_TRUE(std::regex_search(trailer.out, match, std::regex(R"(/Info (\d+) 0 R)"))) << trailer.out;
    const SToolRun info = RunTool({"qpdf", "--show-object=" + match[1].str(), path});
    ASSERT_EQ(info.nExit, 0) << info.err;
    for (const char* entry : {"/Flag true", "/Count 123", "/Kind /Custom"}) {
        EXPECT_NE(info.out.find(entry), std::string::npos) << entry << " in " << info.out;
    }
}

std::vector<SPdfSpec> TextCases()
{
    SPdfSpec mixed;
    // Parentheses, including unbalanced ones, and backslashes must come back exactly as written,
    // as must the Latin-1 bytes E9 and EF.
    mixed.pages.push_back(
        SPdfPage{.lines = {"(paren) and \\backslash\\", "unbalanced ( and ))", "caf\xE9 na\xEFve"}});
    // A page with no lines still ends with a form feed, so SplitPages gives it an empty vector.
    mixed.pages.push_back(SPdfPage{});
    mixed.pages.push_back(SPdfPage{.width = 595.276, .height = 841.89, .lines = {"A4 top", "A4 next"}});
    return {SimpleDoc(3), mixed};
}

TEST(PdfWriterSelfTest, PdftotextExtractsTheLinesOfEachPage)
{
    CTempDir dir;
    for (const SPdfSpec& doc : TextCases()) {
        const std::string path = WritePdf(dir.File("text.pdf"), doc);
        // -enc Latin1 returns the Latin-1 bytes unchanged, so pages compare byte for byte with the
        // lines. The "-" argument sends the text to stdout.
        const SToolRun text = RunTool({"pdftotext", "-layout", "-enc", "Latin1", path, "-"});
        ASSERT_EQ(text.nExit, 0) << text.err;
        EXPECT_EQ(text.err, "");
        ExpectQpdfClean(path);
        const auto pages = SplitPages(text.out);
        // The page count is asserted first, so the loop below indexes within both vectors.
        ASSERT_EQ(pages.size(), doc.pages.size()) << text.out;
        for (size_t i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(pages[i], doc.pages[i].lines) << "page " << i + 1;
        }
    }
}

struct SWordBox {
    // xMax is matched but not stored. The left edge and the vertical extent are all the layout
    // test needs.
    double xMin, yMin, yMax; // top-down coordinates, as pdftotext -bbox gives them
};

// The words of each page of pdftotext -bbox output, in reading order.
std::vector<std::vector<SWordBox>> ParseBoxes(const std::string& html)
{
    // One pattern matches both tags. A "<page " match leaves group 1 unmatched, which starts a new
    // page. Word tags seen before any page are dropped.
    static const std::regex kTag(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)")re");
    std::vector<std::vector<SWordBox>> pages;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), kTag); it != std::sregex_iterator(); ++it) {
        if (!(*it)[1].matched) {
            pages.emplace_back();
        } else if (!pages.empty()) {
            pages.back().push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3])});
        }
    }
    return pages;
}

// A picture page holds one grey image with its pixels as written, and no text.
TEST(PdfWriterSelfTest, PicturePageHoldsOneGreyImageWithItsPixelsAndNoText)
{
    CTempDir dir;
    // 4 x 3 pixels, 12 bytes. The explicit length keeps the leading 0x00, where a plain literal
    // would end the string.
    SGreyPicture picture{4, 3, std::string("\x00\x40\x80\xFF\xFF\x80\x40\x00\x10\x20\x30\x40", 12)};
    SPdfSpec doc;
    // The fields are positional: width 72, height 54, no lines, no raw content, then the picture.
    // The second page holds only text.
    doc.pages = {SPdfPage{72, 54, {}, {}, picture}, SPdfPage{.lines = {"Text page"}}};
    const std::string path = WritePdf(dir.File("picture.pdf"), doc);
    ExpectQpdfClean(path);
    const SToolRun images = RunTool({"pdfimages", "-list", path});
    ASSERT_EQ(images.nExit, 0) << images.err;
    // The pdfimages -list columns read: page 1, image 0, type image, 4 by 3, gray, 1 component, 8
    // bits. Having no row that starts with page 2 means the text page has no image.
    EXPECT_TRUE(std::regex_search(images.out, std::regex("\n +1 +0 image +4 +3 +gray +1 +8 "))) << images.out;
    EXPECT_FALSE(std::regex_search(images.out, std::regex("\n +2 "))) << images.out;
    const SToolRun text = RunTool({"pdftotext", "-f", "1", "-l", "1", path, "-"});
    // Only the page's form feed comes back, so the picture adds no text.
    EXPECT_EQ(text.out, "\f");
    // The image's pixels come back as written, each grey value as the three of a PPM pixel.
    const SToolRun extracted = RunTool({"pdfimages", "-f", "1", "-l", "1", path, dir.File("image")});
    ASSERT_EQ(extracted.nExit, 0) << extracted.err;
    // The header gives the format P6, width 4, height 3 and maximum value 255. Each grey byte then
    // follows three times.
    std::string ppm = "P6\n4 3\n255\n";
    for (const char grey : picture.pixels) {
        ppm.append(3, grey);
    }
    EXPECT_EQ(ReadWholeFile(dir.File("image-000.ppm")), ppm);
}

TEST(PdfWriterSelfTest, LinesStartAtTheTopLeftMarginWithFixedLeading)
{
    CTempDir dir;
    SPdfSpec doc;
    // The pages have three heights. -bbox coordinates count down from the top edge, so the same
    // expected values hold on every page.
    for (double height : {792.0, 841.89, 300.0}) {
        doc.pages.push_back(SPdfPage{.height = height, .lines = {"one", "two", "three", "four"}});
    }
    const std::string path = WritePdf(dir.File("boxes.pdf"), doc);
    const SToolRun boxes = RunTool({"pdftotext", "-bbox", path, "-"});
    ASSERT_EQ(boxes.nExit, 0) << boxes.err;
    const auto pages = ParseBoxes(boxes.out);
    ASSERT_EQ(pages.size(), doc.pages.size()) << boxes.out;
    for (size_t p = 0; p < pages.size(); ++p) {
        ASSERT_EQ(pages[p].size(), 4u) << "page " << p + 1;
        for (size_t i = 0; i < pages[p].size(); ++i) {
            SCOPED_TRACE("page " + std::to_string(p + 1) + " line " + std::to_string(i + 1));
            const SWordBox& word = pages[p][i];
            EXPECT_NEAR(word.xMin, 72.0, 0.01);
            // The baseline, 72 pt below the top edge and then 14 pt lower per line, lies inside the box.
            const double baseline = 72.0 + 14.0 * static_cast<double>(i);
            EXPECT_LT(word.yMin, baseline);
            EXPECT_GT(word.yMax, baseline);
            if (i > 0) {
                // The 14 pt step is measured between the tops of neighbouring words, so the font's
                // ascent cancels out.
                EXPECT_NEAR(word.yMin - pages[p][i - 1].yMin, 14.0, 0.01);
            }
        }
    }
}

TEST(PdfWriterSelfTest, ZeroPageDocumentIsSoundButHasNoPages)
{
    CTempDir dir;
    SPdfSpec doc;
    const std::string path = WritePdf(dir.File("empty.pdf"), doc);
    ExpectQpdfClean(path);
    const SToolRun count = RunTool({"qpdf", "--show-npages", path});
    EXPECT_EQ(count.nExit, 0) << count.err;
    EXPECT_EQ(count.out, "0\n");
    const SToolRun info = RunTool({"pdfinfo", path});
    // qpdf accepts a page count of 0, but pdfinfo refuses it. Both behaviours are checked here.
    EXPECT_NE(info.nExit, 0);
    EXPECT_NE(info.err.find("Invalid page count"), std::string::npos) << info.err;
}

struct SEncryptCase {
    EEncryption kind;
    std::string user;
    std::string owner;
    // The permissions to grant. ExpectEncryptedCopy compares them with pdfinfo's print, copy,
    // change and addNotes flags.
    bool bCopy, bPrint, bModify, bAnnotate;
    std::string algorithm; // as pdfinfo names it
    int nRevision;         // R of the encryption dictionary, as qpdf shows it
};

std::string YesNo(bool b)
{
    return b ? "yes" : "no";
}

void ExpectEncryptedCopy(const SEncryptCase& c, const std::string& path, int nPages)
{
    const SToolRun noPassword = RunTool({"pdfinfo", path});
    // An empty user password opens the file with no -upw at all. Otherwise pdfinfo must refuse it
    // with "Incorrect password".
    if (c.user.empty()) {
        EXPECT_EQ(noPassword.nExit, 0) << noPassword.err;
    } else {
        EXPECT_NE(noPassword.nExit, 0);
        EXPECT_NE(noPassword.err.find("Incorrect password"), std::string::npos) << noPassword.err;
    }
    // The user password and the owner password must each open the file and report the same page
    // count and permissions. For the first case in the test, the line reads "yes (print:yes
    // copy:no change:yes addNotes:yes algorithm:AES-256)".
    for (const bool bOwner : {false, true}) {
        const SToolRun info = RunTool({"pdfinfo", bOwner ? "-opw" : "-upw", bOwner ? c.owner : c.user, path});
        ASSERT_EQ(info.nExit, 0) << (bOwner ? "owner: " : "user: ") << info.err;
        const auto fields = ParseInfo(info.out);
        EXPECT_EQ(fields.at("Pages"), std::to_string(nPages));
        EXPECT_EQ(fields.at("Encrypted"), "yes (print:" + YesNo(c.bPrint) + " copy:" + YesNo(c.bCopy) +
                                              " change:" + YesNo(c.bModify) + " addNotes:" +
                                              YesNo(c.bAnnotate) + " algorithm:" + c.algorithm + ")");
    }
    const SToolRun text = RunTool({"pdftotext", "-upw", c.user, path, "-"});
    // SimpleDoc's last page holds "Second line of page <n>", so finding it shows that the text of
    // the last page decrypts.
    EXPECT_NE(text.out.find("Second line of page " + std::to_string(nPages)), std::string::npos) << text.err;
    const SToolRun shown = RunTool({"qpdf", "--show-encryption", "--password=" + c.owner, path});
    // The line end after the number makes the match exact, so "R = 6" cannot match a longer
    // number.
    EXPECT_NE(shown.out.find("R = " + std::to_string(c.nRevision) + "\n"), std::string::npos) << shown.out;
}

TEST(PdfWriterSelfTest, EncryptedCopiesNeedThePasswordAndKeepPermissions)
{
    // Each entry gives the kind, user password, owner password, copy, print, modify and annotate
    // flags, then pdfinfo's algorithm name and the revision. The cases span four kinds, an empty
    // user password and mixed permissions.
    const std::vector<SEncryptCase> cases = {
        {EEncryption::Aes256, "user", "owner", false, true, true, true, "AES-256", 6},
        {EEncryption::Aes256, "user", "owner", true, false, false, true, "AES-256", 6},
        {EEncryption::Aes256, "", "owner", false, true, true, false, "AES-256", 6},
        {EEncryption::Aes128, "u", "o", false, false, true, false, "AES", 4},
        {EEncryption::Rc4_128, "user", "owner", true, true, false, true, "RC4", 3},
        {EEncryption::Rc4_40, "user", "owner", false, false, false, false, "RC4", 2},
        {EEncryption::Rc4_40, "user", "owner", true, true, true, true, "RC4", 2},
    };
    CTempDir dir;
    // One plain two-page file is the input for every case.
    const std::string plain = WritePdf(dir.File("plain.pdf"), SimpleDoc(2));
    for (size_t i = 0; i < cases.size(); ++i) {
        const SEncryptCase& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        const std::string path = dir.File("locked" + std::to_string(i) + ".pdf");
        ASSERT_TRUE(
            EncryptPdf(plain, path, c.user, c.owner, c.bCopy, c.bPrint, c.bModify, c.bAnnotate, c.kind));
        ExpectEncryptedCopy(c, path, 2);
        // Encrypting the same input again gives the same bytes, so fixtures are repeatable.
        const std::string again = dir.File("again.pdf");
        ASSERT_TRUE(
            EncryptPdf(plain, again, c.user, c.owner, c.bCopy, c.bPrint, c.bModify, c.bAnnotate, c.kind));
        EXPECT_EQ(ReadWholeFile(again), ReadWholeFile(path));
    }
}

TEST(PdfWriterSelfTest, EncryptPdfFailsWithoutAReadableInput)
{
    CTempDir dir;
    const std::string garbage = WriteWholeFile(dir.File("garbage.pdf"), "this is not a PDF file\n");
    // A missing input and an input that is not a PDF must both make EncryptPdf fail. After each
    // attempt, nothing must be read back from out.pdf.
    for (const std::string& in : {dir.File("missing.pdf"), garbage}) {
        const std::string out = dir.File("out.pdf");
        EXPECT_FALSE(EncryptPdf(in, out, "u", "o", true)) << in;
        EXPECT_TRUE(ReadWholeFile(out).empty()) << in;
    }
}

} // namespace
} // namespace quillon::test
