// The only place that calls Poppler's document and text API, so that a Poppler
// upgrade touches this file alone. A CEngineGlobals must exist while any
// instance lives. An instance belongs to one thread at a time.
#pragma once

#include "engine/pdf/MappedFile.h"
#include "engine/run/DocumentFacts.h"
#include "engine/run/TextSettings.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class GooFile;
class PDFDoc;

namespace quillon {

class IScannedPageReader;

// What an extraction found.
struct STextCounts {
    int nPagesWithoutText = 0;  // pages whose text has no character but white space
    int nDroppedCharacters = 0; // characters Latin-1 has no form for; none in UTF-8
};

class CPdfDocument {
public:
    // Receives the extracted text in the text encoding, chunk by chunk.
    using TextSink = std::function<void(const char* bytes, int length)>;
    // Told after each page has been extracted, with its number.
    using PageDone = std::function<void(int page)>;

    // Opens the file open at fd, which stays the caller's. An absent password passes none; an empty one
    // passes an empty password. A password that fails as given is tried once more in Latin-1 form, which
    // older (RC4 and AES-128) documents compare byte for byte; so is an owner password when the document
    // opened without owner rights and restricts something.
    CPdfDocument(int fd, const std::optional<std::string>& ownerPassword,
                 const std::optional<std::string>& userPassword);
    ~CPdfDocument();
    CPdfDocument(const CPdfDocument&) = delete;
    CPdfDocument& operator=(const CPdfDocument&) = delete;

    // False when the file cannot be opened, is not a PDF Poppler reads, or the passwords do not open it.
    bool IsOk() const;
    // True when the document did not open because it is encrypted and the passwords do not open it.
    bool NeedsPassword() const;

    // Each true when the document was opened with its owner password or the permission is granted.
    bool OkToCopy() const;
    bool OkToPrint() const;
    bool OkToChange() const;
    bool OkToAddNotes() const;

    int GetNumPages() const;
    // The version of the file header "%PDF-1.x", whatever the catalog names; 0.0 without a header.
    SPdfVersion GetHeaderVersion() const;
    // The media box of page 1; none when the document has no page 1.
    std::optional<SPageBox> GetFirstPageMediaBox() const;

    // True when the trailer's Info entry is a dictionary.
    bool HasInfoDict() const;
    // The raw bytes of an Info string entry; none when the entry is missing or not a string.
    std::optional<std::string> GetInfoString(const char* key) const;

    // Extracts pages first..last (within 1..GetNumPages()) through one text device, page by
    // page. A page without text is given to pReader when there is one; text it reads takes the
    // place of the page's, with the settings' line ends and page break.
    STextCounts ExtractText(int first, int last, const STextSettings& settings, IScannedPageReader* pReader,
                            const TextSink& sink, const PageDone& pageDone) const;

private:
    // True when one of the permissions above is refused.
    bool IsRestricted() const;

    // The file's bytes when they could be mapped, for every PDFDoc opened on them: declared
    // first, so that it outlives the document.
    const CMappedFile m_file;
    // What could not be mapped, read through a descriptor of its own.
    const std::unique_ptr<GooFile> m_pUnmapped;
    std::unique_ptr<PDFDoc> m_pDoc;
};

} // namespace quillon
