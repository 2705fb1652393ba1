// Passwords as users type them: non-ASCII text for old and new handlers, and passwords past the 127 bytes a
// reader uses.
#include "engine/FileConverter.h"
#include "support/Corpus.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace quillon::test {
namespace {

TEST(Passwords, CorpusDocumentsOpenWithTheirDocumentedPasswords)
{
    QUILLON_REQUIRE_CORPUS();
    struct SCase {
        const char* file;
        bool bOwner; // give the owner password, else the user password
        EFileResult eExpected;
    };
    // The user password opens a copy-forbidden file but does not lift the restriction.
    const SCase cases[] = {
        {"encrypted/pdfium-encrypted_hello_world_r2.pdf", false,
         EFileResult::CopyNotAllowed}, // RC4, Latin-1 "hôtel"
        {"encrypted/pdfium-encrypted_hello_world_r2.pdf", true, EFileResult::Converted}, // RC4, Latin-1 "âge"
        {"encrypted/pdfium-encrypted_hello_world_r6.pdf", true, EFileResult::Converted}, // AES-256, UTF-8
        {"encrypted/poppler-Gday garçon - open.pdf", false, EFileResult::Converted},
        // 130 bytes: crashed Poppler before passwords were cut to the 127 bytes readers use.
        {"encrypted/qpdf-enc-XI-long-password.pdf", true, EFileResult::Converted},
        {"encrypted/qpdf-enc-XI-long-password.pdf", false, EFileResult::Converted},
    };
    const CTempDir dir;
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.bOwner ? " (owner)" : " (user)"));
        const SCorpusFile entry = ManifestEntry(c.file);
        ConversionOptions options;
        (c.bOwner ? options.m_strOwnerPassword : options.m_strUserPassword) =
            c.bOwner ? entry.strOwnerPassword : entry.strUserPassword;
        IConvertProgress progress;
        EXPECT_EQ(ConvertPdfFile(CorpusDir() + c.file, dir.File("out.txt"), options, progress).eResult,
                  c.eExpected);
        ConversionOptions wrong;
        wrong.m_strUserPassword = "not the password";
        EXPECT_EQ(ConvertPdfFile(CorpusDir() + c.file, dir.File("out.txt"), wrong, progress).eResult,
                  EFileResult::NotValidPdf);
    }
}

} // namespace
} // namespace quillon::test
