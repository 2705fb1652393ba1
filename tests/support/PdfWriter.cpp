/*
 * Builds small, uncompressed PDF files in memory from an SPdfSpec for tests. Object numbers follow
 * from the page count alone, so pages, their contents, the Info dictionary and pictures can refer
 * to each other before they are written. BuildPdf adds every object to a CPdfFile, which records
 * each byte offset, and Finish then appends the cross-reference table and trailer that point back
 * to them. WritePdf stores the result on disk, and SimpleDoc makes a text-only spec.
 */
#include "support/PdfWriter.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace quillon::test {

namespace {

// Text starts one inch (72 points) in from the left and top, in 12-point Helvetica with 14 points
// between baselines.
constexpr double kMargin = 72;
constexpr double kFontSize = 12;
constexpr double kLeading = 14;

// Object numbers fixed by the layout: catalog, page tree, the shared font, then two per page,
// then the Info dictionary and the pictures.
constexpr int kCatalogObj = 1;
constexpr int kPagesObj = 2;
constexpr int kFontObj = 3;
constexpr int kFirstPageObj = 4;

int PageObj(size_t index)
{
    // Each page takes two numbers, one for its dictionary and one for its content stream: page 0
    // is 4 and 5, and page 2 is 8 and 9.
    return kFirstPageObj + 2 * static_cast<int>(index);
}

int ContentObj(size_t index)
{
    return PageObj(index) + 1;
}

// Plain decimal without exponent or trailing zeros, whatever the C locale says.
std::string FormatNumber(double value)
{
    char buf[400]; // room for any finite double in fixed notation
    // to_chars ignores the locale, and four fixed decimals round the value. 12.5 becomes
    // "12.5000", then "12.5". 72 becomes "72.0000" and ends as "72" once its zeros and point are
    // gone. A failed conversion leaves the text empty and gives "0".
    auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::fixed, 4);
    std::string text(buf, ec == std::errc() ? end : buf);
    if (text.empty()) {
        return "0";
    }
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    // A tiny negative such as -0.00001 rounds to "-0.0000" and trims to "-0", which is written as
    // "0".
    return text == "-0" ? "0" : text;
}

// A literal string; CR and LF are escaped too, since a reader turns a raw CR into LF.
std::string LiteralString(const std::string& bytes)
{
    std::string out = "(";
    for (char c : bytes) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out + ")";
}

std::string HexString(const std::string& bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out = "<";
    // Each byte becomes two upper-case digits, so any byte survives: "Hi" becomes <4869>.
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 0x0F];
    }
    return out + ">";
}

// A name object; bytes outside the regular printable range are written as #xx.
std::string Name(const std::string& key)
{
    static const std::string kDelimiters = "()<>[]{}/%#";
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out = "/";
    for (unsigned char c : key) {
        // '#' itself is escaped too, so "A B#" becomes /A#20B#23.
        if (c < 0x21 || c > 0x7E || kDelimiters.find(static_cast<char>(c)) != std::string::npos) {
            out += '#';
            out += kDigits[c >> 4];
            out += kDigits[c & 0x0F];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string ContentStream(const SPdfPage& page)
{
    // Raw content wins over a picture, and a picture over text lines. A page with none of them
    // gets an empty stream.
    if (!page.rawContent.empty()) {
        return page.rawContent;
    }
    if (!page.picture.pixels.empty()) {
        // The cm matrix stretches the image's unit square over the whole page.
        return "q " + FormatNumber(page.width) + " 0 0 " + FormatNumber(page.height) + " 0 0 cm /Im1 Do Q";
    }
    if (page.lines.empty()) {
        return {};
    }
    // For a 792-point-high page, the first line starts at 72 720, and T* then steps down one
    // leading for each following line.
    std::string out = "BT\n/F1 " + FormatNumber(kFontSize) + " Tf\n" + FormatNumber(kLeading) + " TL\n" +
                      FormatNumber(kMargin) + " " + FormatNumber(page.height - kMargin) + " Td\n";
    for (size_t i = 0; i < page.lines.size(); ++i) {
        if (i > 0) {
            out += "T*\n";
        }
        out += LiteralString(page.lines[i]) + " Tj\n";
    }
    return out + "ET";
}

std::string InfoDict(const SPdfSpec& doc)
{
    std::string out = "<<";
    for (const auto& [key, value] : doc.info) {
        out += " " + Name(key) + " " + HexString(value);
    }
    // Raw values go in verbatim, after the encoded ones, so a test can give a value that is not a
    // string.
    for (const auto& [key, value] : doc.rawInfo) {
        out += " " + Name(key) + " " + value;
    }
    return out + " >>";
}

std::string PagesDict(const SPdfSpec& doc)
{
    std::string kids;
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        kids += (i > 0 ? " " : "") + std::to_string(PageObj(i)) + " 0 R";
    }
    return "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(doc.pages.size()) + " >>";
}

// pictureObj: the number of the page's picture, 0 for none.
std::string PageDict(const SPdfPage& page, size_t index, int pictureObj)
{
    const std::string pictures =
        pictureObj > 0 ? " /XObject << /Im1 " + std::to_string(pictureObj) + " 0 R >>" : "";
    return "<< /Type /Page /Parent " + std::to_string(kPagesObj) + " 0 R /MediaBox [0 0 " +
           FormatNumber(page.width) + " " + FormatNumber(page.height) + "] /Resources << /Font << /F1 " +
           std::to_string(kFontObj) + " 0 R >>" + pictures + " >> /Contents " +
           std::to_string(ContentObj(index)) + " 0 R >>";
}

std::string StreamObject(const std::string& data, const std::string& entries = {})
{
    // Length counts the data alone; the line break before endstream is not part of it.
    return "<<" + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
           "\nendstream";
}

std::string PictureObject(const SGreyPicture& picture)
{
    // DeviceGray at 8 bits means one byte per pixel, row by row.
    return StreamObject(picture.pixels, " /Type /XObject /Subtype /Image /Width " +
                                            std::to_string(picture.width) + " /Height " +
                                            std::to_string(picture.height) +
                                            " /ColorSpace /DeviceGray /BitsPerComponent 8");
}

// Collects numbered objects and records where each one starts, for the cross-reference table.
class CPdfFile {
public:
    explicit CPdfFile(const std::string& version)
    {
        // The comment of high bytes tells transfer tools the file is binary.
        m_strBytes = "%PDF-" + version + "\n%\xE2\xE3\xCF\xD3\n";
    }

    void AddObject(int number, const std::string& body)
    {
        // Numbers may arrive out of order, since a page's picture is added before the Info object,
        // which has a lower number. Slots not yet filled hold 0.
        if (static_cast<size_t>(number) >= m_vecOffsets.size()) {
            m_vecOffsets.resize(static_cast<size_t>(number) + 1, 0);
        }
        m_vecOffsets[static_cast<size_t>(number)] = m_strBytes.size();
        m_strBytes += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    }

    // Appends the table and trailer; every object from 1 up must have been added.
    std::string Finish(int infoObj)
    {
        const size_t xrefOffset = m_strBytes.size();
        // Size and the subsection count are the highest number plus one, because slot 0 holds the
        // free head entry.
        m_strBytes += "xref\n0 " + std::to_string(m_vecOffsets.size()) + "\n";
        m_strBytes += "0000000000 65535 f \n";
        for (size_t i = 1; i < m_vecOffsets.size(); ++i) {
            char entry[32];
            // Each entry must be exactly 20 bytes: ten offset digits, a space, five generation
            // digits, a space, n, a space and a newline.
            std::snprintf(entry, sizeof(entry), "%010zu 00000 n \n", m_vecOffsets[i]);
            m_strBytes += entry;
        }
        m_strBytes += "trailer\n<< /Size " + std::to_string(m_vecOffsets.size()) + " /Root " +
                      std::to_string(kCatalogObj) + " 0 R";
        if (infoObj > 0) {
            m_strBytes += " /Info " + std::to_string(infoObj) + " 0 R";
        }
        m_strBytes += " >>\nstartxref\n" + std::to_string(xrefOffset) + "\n%%EOF\n";
        return m_strBytes;
    }

private:
    std::string m_strBytes;
    std::vector<size_t> m_vecOffsets{0};
};

} // namespace

std::string BuildPdf(const SPdfSpec& doc)
{
    CPdfFile file(doc.version);
    const std::string catalogVersion =
        doc.catalogVersion.empty() ? "" : " /Version " + Name(doc.catalogVersion);
    file.AddObject(kCatalogObj,
                   "<< /Type /Catalog /Pages " + std::to_string(kPagesObj) + " 0 R" + catalogVersion + " >>");
    file.AddObject(kPagesObj, PagesDict(doc));
    file.AddObject(kFontObj,
                   "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    // Info takes the first number after the last content stream, and pictures follow it. With two
    // pages, Info and a picture on the second page, Info is 8 and the picture is 9.
    const int infoObj = doc.bInfoDict ? PageObj(doc.pages.size()) : 0;
    int nextObj = PageObj(doc.pages.size()) + (doc.bInfoDict ? 1 : 0);
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        const SPdfPage& page = doc.pages[i];
        const int pictureObj = page.picture.pixels.empty() ? 0 : nextObj++;
        file.AddObject(PageObj(i), PageDict(page, i, pictureObj));
        file.AddObject(ContentObj(i), StreamObject(ContentStream(page)));
        if (pictureObj > 0) {
            file.AddObject(pictureObj, PictureObject(page.picture));
        }
    }
    if (infoObj > 0) {
        file.AddObject(infoObj, InfoDict(doc));
    }
    return file.Finish(infoObj);
}

std::string WritePdf(const std::string& path, const SPdfSpec& doc)
{
    const std::string bytes = BuildPdf(doc);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing first flushes the buffer, so a failed write shows in the stream state before the
    // check.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
    return path;
}

SPdfSpec SimpleDoc(int nPages)
{
    SPdfSpec doc;
    // Each page gets two lines, such as "Page 2 line one" and "Second line of page 2". A count of
    // zero or less gives no pages.
    for (int i = 1; i <= nPages; ++i) {
        const std::string number = std::to_string(i);
        doc.pages.push_back(
            SPdfPage{.lines = {"Page " + number + " line one", "Second line of page " + number}});
    }
    return doc;
}

} // namespace quillon::test
