// Makes password-protected copies of PDF files for tests, through libqpdf.
#pragma once

#include <string>

namespace quillon::test {

enum class EEncryption {
    Rc4_40,  // revision 2, 40-bit RC4
    Rc4_128, // revision 3, 128-bit RC4
    Aes128,  // revision 4, AES-128
    Aes256,  // revision 6, AES-256
};

// Writes an encrypted copy of in to out; false (with nothing usable at out) when in cannot be read
// or out cannot be written. Passwords are bytes as the chosen revision expects them: PDFDocEncoding
// for the RC4 and AES-128 kinds, UTF-8 for AES-256; either may be empty. The copy is the same for the
// same inputs, so fixtures can be compared byte for byte.
bool EncryptPdf(const std::string& in, const std::string& out, const std::string& userPassword,
                const std::string& ownerPassword, bool bAllowCopy, bool bAllowPrint = true,
                bool bAllowModify = true, bool bAllowAnnotate = true, EEncryption kind = EEncryption::Aes256);

} // namespace quillon::test
