#include "engine/pdf/PdfDocument.h"

#include "engine/pdf/ScannedPageReader.h"
#include "engine/pdf/TextEncoding.h"

#include <Catalog.h>
#include <Object.h>
#include <PDFDoc.h>
#include <Page.h>
#include <Stream.h>
#include <TextOutputDev.h>
#include <goo/GooString.h>
#include <goo/gfile.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <fcntl.h>
#include <limits>
#include <poll.h>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>

namespace quillon {
namespace {

// The UTF-8 text in Latin-1 bytes; none when it is not valid UTF-8, holds a
// character beyond U+00FF, or would not change.
std::optional<std::string> ToLatin1(const std::string& utf8)
{
    std::string latin1;
    // A byte that starts no valid sequence decodes as U+FFFD, beyond U+00FF like any other.
    for (const unsigned int codePoint : DecodeUtf8(utf8)) {
        if (codePoint > 0xFF) {
            return std::nullopt;
        }
        latin1 += static_cast<char>(codePoint);
    }
    return latin1 != utf8 ? std::optional<std::string>(latin1) : std::nullopt;
}

// PDF readers use at most 127 bytes of a password (AES-256; older handlers use
// 32). Poppler 22.12 overruns a stack buffer on a longer owner password.
constexpr std::size_t kMaxPasswordBytes = 127;

std::optional<GooString> ToGoo(const std::optional<std::string>& text)
{
    return text ? std::optional<GooString>(GooString(text->substr(0, kMaxPasswordBytes))) : std::nullopt;
}

// The largest file read from a memory map. The map takes address space that the
// conversion may need, so a file larger than a quarter of the process's limit is read
// from the file as it goes; Poppler's memory stream also counts its position in an int.
std::size_t MaxMappedBytes()
{
    std::size_t nMax = std::numeric_limits<int>::max();
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        nMax = std::min<std::size_t>(nMax, limit.rlim_cur / 4);
    }
    return nMax;
}

// What cannot be mapped, Poppler reads as it goes. A named pipe is read once a writer has come, as
// opening it by name would wait.
std::unique_ptr<GooFile> OpenUnmapped(const CMappedFile& file, int fd)
{
    if (file.IsMapped()) {
        return nullptr;
    }
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode)) {
        pollfd writer{fd, POLLIN, 0};
        while (poll(&writer, 1, -1) < 0 && errno == EINTR) {
        }
    }
    // Poppler closes its descriptor with the file.
    return GooFile::open(fcntl(fd, F_DUPFD_CLOEXEC, 0));
}

std::unique_ptr<PDFDoc> OpenDocument(const CMappedFile& file, GooFile* pUnmapped,
                                     const std::optional<std::string>& owner,
                                     const std::optional<std::string>& user)
{
    // The document owns the stream; the stream reads the map or the file, which outlive the document.
    BaseStream* pStream = nullptr;
    if (pUnmapped != nullptr) {
        pStream = new FileStream(pUnmapped, 0, false, pUnmapped->size(), Object(objNull));
    } else {
        // The map; or nothing, not a PDF, when not even a descriptor was left to read the file.
        pStream = new MemStream(file.Data(), 0, static_cast<Goffset>(file.Size()), Object(objNull));
    }
    return std::make_unique<PDFDoc>(pStream, ToGoo(owner), ToGoo(user));
}

std::optional<std::string> Latin1Form(const std::optional<std::string>& password)
{
    return password ? ToLatin1(*password) : std::nullopt;
}

// Where Poppler looks for the header, and what it reads of it: the integers around the
// first '.' of "%PDF-<major>.<minor>".
constexpr int kHeaderSearchSize = 1024;

SPdfVersion ParseHeaderVersion(std::string_view bytes)
{
    constexpr std::string_view kHeader = "%PDF-";
    const std::size_t start = bytes.find(kHeader);
    SPdfVersion version;
    if (start == std::string_view::npos) {
        return version;
    }
    const char* pEnd = bytes.data() + bytes.size();
    const auto major = std::from_chars(bytes.data() + start + kHeader.size(), pEnd, version.nMajor);
    if (major.ec == std::errc() && major.ptr != pEnd && *major.ptr == '.') {
        std::from_chars(major.ptr + 1, pEnd, version.nMinor);
    }
    return version;
}

EndOfLineKind ToPoppler(EEndOfLine eol)
{
    switch (eol) {
    case EEndOfLine::Unix:
        return eolUnix;
    case EEndOfLine::Mac:
        return eolMac;
    case EEndOfLine::Dos:
        break;
    }
    return eolDOS;
}

void CollectText(void* stream, const char* text, int length)
{
    static_cast<std::string*>(stream)->append(text, static_cast<std::size_t>(length));
}

std::string_view EndOfLineBytes(EEndOfLine eol)
{
    switch (eol) {
    case EEndOfLine::Unix:
        return "\n";
    case EEndOfLine::Mac:
        return "\r";
    case EEndOfLine::Dos:
        break;
    }
    return "\r\n";
}

// What the text device found on a page: whether it has text, and how many of its characters
// the counting encoder has no form for (none counted without one).
STextCounts CountPage(TextWordList& words, const CTextEncoder* pCounting)
{
    bool bHasText = false;
    int nDropped = 0;
    for (int i = 0; i < words.getLength(); ++i) {
        const TextWord* pWord = words.get(i);
        for (int k = 0; k < pWord->getLength(); ++k) {
            const Unicode codePoint = *pWord->getChar(k);
            bHasText = bHasText || !IsBlank(codePoint);
            if (pCounting == nullptr) {
                if (bHasText) {
                    return {0, 0};
                }
            } else if (!pCounting->HasForm(codePoint)) {
                ++nDropped;
            }
        }
    }
    return {bHasText ? 0 : 1, nDropped};
}

// The read text of a page in the run's encoding, with its line ends and page break, as the
// text device would have written the page; counts its dropped characters and whether it is blank.
std::string EncodeReadText(const std::string& utf8, const CTextEncoder& encoder,
                           const STextSettings& settings, bool bCountDropped, STextCounts& counts)
{
    std::string bytes;
    bool bHasText = false;
    const std::vector<unsigned int> codePoints = DecodeUtf8(utf8);
    for (const unsigned int codePoint : codePoints) {
        bHasText = bHasText || !IsBlank(codePoint);
        if (codePoint == '\n') {
            bytes += EndOfLineBytes(settings.eEndOfLine);
        } else if (!encoder.Append(bytes, codePoint) && bCountDropped) {
            ++counts.nDroppedCharacters;
        }
    }
    if (codePoints.back() != '\n') {
        bytes += EndOfLineBytes(settings.eEndOfLine);
    }
    if (settings.bPageBreaks) {
        bytes += '\f';
    }
    counts.nPagesWithoutText += bHasText ? 0 : 1;
    return bytes;
}

} // namespace

CPdfDocument::CPdfDocument(int fd, const std::optional<std::string>& ownerPassword,
                           const std::optional<std::string>& userPassword)
    : m_file(fd, MaxMappedBytes()), m_pUnmapped(OpenUnmapped(m_file, fd)),
      m_pDoc(OpenDocument(m_file, m_pUnmapped.get(), ownerPassword, userPassword))
{
    const std::optional<std::string> owner = Latin1Form(ownerPassword);
    const std::optional<std::string> user = Latin1Form(userPassword);
    std::unique_ptr<PDFDoc> pRetry;
    if (m_pDoc->isOk()) {
        // With an empty user password the document opens whatever the owner password: a wrong one shows
        // only as missing rights.
        if (owner && IsRestricted()) {
            pRetry = OpenDocument(m_file, m_pUnmapped.get(), owner, userPassword);
        }
    } else if (m_pDoc->getErrorCode() == errEncrypted && (owner || user)) {
        pRetry = OpenDocument(m_file, m_pUnmapped.get(), owner ? owner : ownerPassword,
                              user ? user : userPassword);
    }
    // A wrong Latin-1 owner password leaves the user password to open the document as before.
    if (pRetry && pRetry->isOk()) {
        m_pDoc = std::move(pRetry);
    }
}

CPdfDocument::~CPdfDocument() = default;

bool CPdfDocument::IsOk() const
{
    return m_pDoc->isOk();
}

bool CPdfDocument::NeedsPassword() const
{
    return !m_pDoc->isOk() && m_pDoc->getErrorCode() == errEncrypted;
}

bool CPdfDocument::OkToCopy() const
{
    return m_pDoc->okToCopy();
}

bool CPdfDocument::OkToPrint() const
{
    return m_pDoc->okToPrint();
}

bool CPdfDocument::OkToChange() const
{
    return m_pDoc->okToChange();
}

bool CPdfDocument::OkToAddNotes() const
{
    return m_pDoc->okToAddNotes();
}

int CPdfDocument::GetNumPages() const
{
    return m_pDoc->getNumPages();
}

bool CPdfDocument::IsRestricted() const
{
    return !(OkToCopy() && OkToPrint() && OkToChange() && OkToAddNotes());
}

SPdfVersion CPdfDocument::GetHeaderVersion() const
{
    // Poppler keeps the header's version to itself and reports the later of it and the
    // catalog's. It read the header from this stream, whose start it may have moved to the header.
    BaseStream* pStream = m_pDoc->getBaseStream();
    std::string bytes(kHeaderSearchSize, '\0');
    pStream->reset();
    bytes.resize(static_cast<std::size_t>(
        pStream->doGetChars(kHeaderSearchSize, reinterpret_cast<unsigned char*>(bytes.data()))));
    pStream->close();
    return ParseHeaderVersion(bytes);
}

std::optional<SPageBox> CPdfDocument::GetFirstPageMediaBox() const
{
    const Page* pPage = m_pDoc->getNumPages() >= 1 ? m_pDoc->getCatalog()->getPage(1) : nullptr;
    if (pPage == nullptr) {
        return std::nullopt;
    }
    const PDFRectangle* pBox = pPage->getMediaBox();
    return SPageBox{pBox->x1, pBox->y1, pBox->x2, pBox->y2};
}

bool CPdfDocument::HasInfoDict() const
{
    return m_pDoc->getDocInfo().isDict();
}

std::optional<std::string> CPdfDocument::GetInfoString(const char* key) const
{
    const Object info = m_pDoc->getDocInfo();
    if (!info.isDict()) {
        return std::nullopt;
    }
    const Object entry = info.getDict()->lookup(key);
    if (!entry.isString()) {
        return std::nullopt;
    }
    return entry.getString()->toStr();
}

STextCounts CPdfDocument::ExtractText(int first, int last, const STextSettings& settings,
                                      IScannedPageReader* pReader, const TextSink& sink,
                                      const PageDone& pageDone) const
{
    const CTextEncodingHold encodingHold(settings.eEncoding);
    const CTextEncoder encoder(settings.eEncoding);
    const bool bCountDropped = settings.eEncoding == ETextEncoding::Latin1;
    STextCounts counts;
    // A page is written once it is known whether its text stays.
    std::string pageText;
    TextOutputDev device(&CollectText, &pageText, settings.bPhysicalLayout, 0, settings.bRawOrder);
    if (!device.isOk()) {
        return counts;
    }
    device.setTextEOL(ToPoppler(settings.eEndOfLine));
    device.setTextPageBreaks(settings.bPageBreaks);
    for (int page = first; page <= last; ++page) {
        pageText.clear();
        // The same arguments as pdftotext, so the text matches it byte for byte.
        m_pDoc->displayPage(&device, page, 72, 72, 0, true, false, false);
        const STextCounts found = CountPage(*device.makeWordList(), bCountDropped ? &encoder : nullptr);
        std::string read;
        if (found.nPagesWithoutText > 0 && pReader != nullptr) {
            read = pReader->ReadPage(*m_pDoc, page);
        }
        if (read.empty()) {
            counts.nPagesWithoutText += found.nPagesWithoutText;
            counts.nDroppedCharacters += found.nDroppedCharacters;
            sink(pageText.data(), static_cast<int>(pageText.size()));
        } else {
            const std::string bytes = EncodeReadText(read, encoder, settings, bCountDropped, counts);
            sink(bytes.data(), static_cast<int>(bytes.size()));
        }
        pageDone(page);
    }
    return counts;
}

} // namespace quillon
