// The HTML wrapper's Info strings: the bytes of each entry (a length byte, then the bytes, for
// Title, Subject, Keywords, Author, Creator, Producer, CreationDate and ModDate in turn) go into a
// small document, whose head must hold each value escaped, never as markup, in either encoding; a
// UTF-8 head is valid UTF-8.
#include "engine/pdf/EngineGlobals.h"
#include "engine/pdf/HtmlWrapper.h"
#include "engine/protocol/JobFiles.h"
#include "fuzz/FuzzSupport.h"
#include "support/PdfWriter.h"

namespace quillon::fuzz {
namespace {

struct SEntry {
    const char* szKey;
    std::string_view opener;
    std::string_view closer;
    bool bDate;
};

const SEntry kEntries[] = {
    {"Title", "<title>", "</title>\n", false},
    {"Subject", "<meta name=\"Subject\" content=\"", "\">\n", false},
    {"Keywords", "<meta name=\"Keywords\" content=\"", "\">\n", false},
    {"Author", "<meta name=\"Author\" content=\"", "\">\n", false},
    {"Creator", "<meta name=\"Creator\" content=\"", "\">\n", false},
    {"Producer", "<meta name=\"Producer\" content=\"", "\">\n", false},
    {"CreationDate", "<meta name=\"CreationDate\" content=\"", "\">\n", true},
    {"ModDate", "<meta name=\"ModDate\" content=\"", "\">\n", true},
};

// The characters of an escaped value: no markup, and every '&' starts one of the four entities.
std::size_t UnescapedLength(std::string_view value)
{
    QUILLON_FUZZ_CHECK(value.find_first_of("<>\"") == std::string_view::npos);
    std::size_t nLength = 0;
    for (std::size_t nAt = 0; nAt < value.size(); ++nLength) {
        if (value[nAt] != '&') {
            ++nAt;
            continue;
        }
        const std::string_view rest = value.substr(nAt);
        std::size_t nEntity = 0;
        for (const std::string_view entity : {"&amp;", "&lt;", "&gt;", "&quot;"}) {
            nEntity = rest.starts_with(entity) ? entity.size() : nEntity;
        }
        QUILLON_FUZZ_CHECK(nEntity != 0);
        nAt += nEntity;
    }
    return nLength;
}

// The longest a value can come out: in Latin-1 one byte per byte (a date as stored, up to a NUL),
// and after the UTF-16 mark a unit may become a few letters (a ligature), at most the 8 bytes a
// code point is given; in UTF-8 at most 3 bytes per byte or unit, dates included.
std::size_t LongestValue(const std::string& raw, bool bDate, ETextEncoding eEncoding)
{
    const bool bUtf16 = raw.starts_with("\xFE\xFF");
    if (eEncoding == ETextEncoding::Utf8) {
        return bUtf16 ? (raw.size() - 1) / 2 * 3 : raw.size() * 3;
    }
    if (bDate) {
        return raw.size();
    }
    return bUtf16 ? (raw.size() - 1) / 2 * 8 : raw.size();
}

bool IsValidUtf8(std::string_view text)
{
    for (std::size_t nAt = 0; nAt < text.size();) {
        const auto lead = static_cast<unsigned char>(text[nAt]);
        const std::size_t nLength = lead < 0x80                   ? 1
                                    : lead >= 0xC2 && lead < 0xE0 ? 2
                                    : lead >= 0xE0 && lead < 0xF0 ? 3
                                    : lead >= 0xF0 && lead < 0xF5 ? 4
                                                                  : 0;
        if (nLength == 0 || nAt + nLength > text.size()) {
            return false;
        }
        for (std::size_t i = 1; i < nLength; ++i) {
            if ((static_cast<unsigned char>(text[nAt + i]) & 0xC0) != 0x80) {
                return false;
            }
        }
        nAt += nLength;
    }
    return true;
}

void CheckHead(const CPdfDocument& doc, const test::SPdfSpec& written, ETextEncoding eEncoding)
{
    const std::string strHead = BuildHtmlHead(doc, true, eEncoding);
    std::string_view head = strHead;
    const std::string start = eEncoding == ETextEncoding::Utf8
                                  ? "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
                                    "charset=UTF-8\">\n"
                                  : "<html>\n<head>\n";
    constexpr std::string_view kEnd = "</head>\n<body>\n<pre>\n";
    QUILLON_FUZZ_CHECK(head.starts_with(start) && head.ends_with(kEnd));
    QUILLON_FUZZ_CHECK(eEncoding != ETextEncoding::Utf8 || IsValidUtf8(head));
    head = head.substr(start.size(), head.size() - start.size() - kEnd.size());
    for (std::size_t i = 0; i < std::size(kEntries); ++i) {
        const SEntry& entry = kEntries[i];
        QUILLON_FUZZ_CHECK(head.starts_with(entry.opener));
        head.remove_prefix(entry.opener.size());
        const std::size_t nValueEnd = std::min(head.find('<'), head.find('"'));
        QUILLON_FUZZ_CHECK(nValueEnd != std::string_view::npos);
        QUILLON_FUZZ_CHECK(UnescapedLength(head.substr(0, nValueEnd)) <=
                           LongestValue(written.info[i].second, entry.bDate, eEncoding));
        head.remove_prefix(nValueEnd);
        QUILLON_FUZZ_CHECK(head.starts_with(entry.closer));
        head.remove_prefix(entry.closer.size());
    }
    QUILLON_FUZZ_CHECK(head.empty());
}

} // namespace
} // namespace quillon::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quillon;
    using namespace quillon::fuzz;
    static const CEngineGlobals engine;
    CInputReader input(data, size);
    test::SPdfSpec written = test::SimpleDoc(1);
    for (const SEntry& entry : kEntries) {
        written.info.emplace_back(entry.szKey, input.Chunk());
    }
    static const std::string strPath = ScratchDir() + "info.pdf";
    WriteBytes(strPath, test::BuildPdf(written));
    const CUniqueFd fd = OpenForReading(strPath);
    const CPdfDocument doc(fd.Get(), std::nullopt, std::nullopt);
    QUILLON_FUZZ_CHECK(doc.IsOk());

    CheckHead(doc, written, ETextEncoding::Latin1);
    CheckHead(doc, written, ETextEncoding::Utf8);
    return 0;
}
