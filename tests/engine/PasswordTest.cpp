// Passwords as users type them: non-ASCII text for old and new handlers, and passwords past the 127 bytes a
// reader uses.
#include "engine/pdf/PdfConverter.h"
#include "support/Corpus.h"
#include "support/PdfEncrypt.h"
#include "support/PdfWriter.h"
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
        EXPECT_EQ(
            ConvertPdfFile(SConvertJob::InPlace(CorpusDir() + c.file, dir.File("out.txt")), options, progress)
                .eResult,
            c.eExpected);
        // A wrong password leaves an encrypted document unopened, which a damaged file is not.
        ConversionOptions wrong;
        wrong.m_strUserPassword = "not the password";
        EXPECT_EQ(
            ConvertPdfFile(SConvertJob::InPlace(CorpusDir() + c.file, dir.File("out.txt")), wrong, progress)
                .eResult,
            EFileResult::NeedsPassword);
    }
}

// A document that opens with its empty user password but forbids copying to all but its owner. The owner
// types the password in UTF-8; the older handlers compare it in Latin-1 bytes.
TEST(Passwords, NonAsciiOwnerPasswordLiftsTheRestrictionOfADocumentWithoutUserPassword)
{
    struct SCase {
        EEncryption eKind;
        const char* szStored; // as the handler keeps it
        const char* szTyped;  // UTF-8
    };
    const SCase cases[] = {
        {EEncryption::Rc4_40, "\xE2ge", "\xC3\xA2ge"},
        {EEncryption::Rc4_128, "gar\xE7on", "gar\xC3\xA7on"},
        {EEncryption::Aes128, "p\xE4ssw\xF6rt", "p\xC3\xA4ssw\xC3\xB6rt"},
        {EEncryption::Aes256, "\xC3\xA6\xC3\xB8\xC3\xA5", "\xC3\xA6\xC3\xB8\xC3\xA5"},
    };
    const CTempDir dir;
    const std::string plain = WritePdf(dir.File("plain.pdf"), SimpleDoc(1));
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szTyped);
        const std::string locked = dir.File("locked.pdf");
        ASSERT_TRUE(EncryptPdf(plain, locked, "", c.szStored, false, true, true, true, c.eKind));
        IConvertProgress progress;
        const auto convert = [&](const std::string& owner) {
            ConversionOptions options;
            options.m_strOwnerPassword = owner;
            return ConvertPdfFile(SConvertJob::InPlace(locked, dir.File("locked.txt")), options, progress)
                .eResult;
        };
        EXPECT_EQ(convert(""), EFileResult::CopyNotAllowed);
        EXPECT_EQ(convert("wrong \xC3\xA2ge"), EFileResult::CopyNotAllowed);
        EXPECT_EQ(convert(c.szTyped), EFileResult::Converted);
        EXPECT_NE(ReadWholeFile(dir.File("locked.txt")).find("Page 1 line one"), std::string::npos);
    }
}

} // namespace
} // namespace quillon::test
