#include "support/PdfEncrypt.h"

// This code uses no PointerHolder; saying so keeps qpdf's headers from warning.
#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4
#endif

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>
#include <qpdf/RandomDataProvider.hh>

#include <cstdint>
#include <cstdio>
#include <exception>

namespace quillon::test {

namespace {

struct SPermissions {
    bool bCopy;
    bool bPrint;
    bool bModify;
    bool bAnnotate;
};

// A repeatable byte sequence standing in for qpdf's random source, so that keys and salts,
// and with them the whole encrypted file, come out the same on every run. Never for real use.
class CFixedRandom : public RandomDataProvider {
public:
    void provideRandomData(unsigned char* data, size_t len) override
    {
        for (size_t i = 0; i < len; ++i) {
            m_nState = m_nState * 6364136223846793005ULL + 1442695040888963407ULL;
            data[i] = static_cast<unsigned char>(m_nState >> 56);
        }
    }

private:
    std::uint64_t m_nState = 0x5175696C6C6F6EULL;
};

// Puts a fresh CFixedRandom in place for one write and restores the previous source afterwards.
class CFixedRandomScope {
public:
    CFixedRandomScope() : m_pPrevious(QUtil::getRandomDataProvider())
    {
        QUtil::setRandomDataProvider(&m_random);
    }
    ~CFixedRandomScope() { QUtil::setRandomDataProvider(m_pPrevious); }
    CFixedRandomScope(const CFixedRandomScope&) = delete;
    CFixedRandomScope& operator=(const CFixedRandomScope&) = delete;

private:
    CFixedRandom m_random;
    RandomDataProvider* m_pPrevious;
};

void SetEncryption(QPDFWriter& writer, const char* user, const char* owner, SPermissions allow,
                   EEncryption kind)
{
    const qpdf_r3_print_e print = allow.bPrint ? qpdf_r3p_full : qpdf_r3p_none;
    // Accessibility extraction stays allowed: readers ignore that bit from revision 3 on anyway.
    switch (kind) {
    case EEncryption::Rc4_40:
        writer.setR2EncryptionParametersInsecure(user, owner, allow.bPrint, allow.bModify, allow.bCopy,
                                                 allow.bAnnotate);
        break;
    case EEncryption::Rc4_128:
        writer.setR3EncryptionParametersInsecure(user, owner, true, allow.bCopy, allow.bModify,
                                                 allow.bAnnotate, allow.bAnnotate, allow.bModify, print);
        break;
    case EEncryption::Aes128:
        writer.setR4EncryptionParametersInsecure(user, owner, true, allow.bCopy, allow.bModify,
                                                 allow.bAnnotate, allow.bAnnotate, allow.bModify, print, true,
                                                 true);
        break;
    case EEncryption::Aes256:
        writer.setR6EncryptionParameters(user, owner, true, allow.bCopy, allow.bModify, allow.bAnnotate,
                                         allow.bAnnotate, allow.bModify, print, true);
        break;
    }
}

} // namespace

bool EncryptPdf(const std::string& in, const std::string& out, const std::string& userPassword,
                const std::string& ownerPassword, bool bAllowCopy, bool bAllowPrint, bool bAllowModify,
                bool bAllowAnnotate, EEncryption kind)
{
    CFixedRandomScope fixedRandom;
    try {
        QPDF pdf;
        // Failure is reported by the result; qpdf's notes on damaged input would only clutter test logs.
        pdf.setSuppressWarnings(true);
        pdf.processFile(in.c_str());
        QPDFWriter writer(pdf, out.c_str());
        writer.setStaticID(true);
        writer.setStaticAesIV(true);
        SetEncryption(writer, userPassword.c_str(), ownerPassword.c_str(),
                      SPermissions{bAllowCopy, bAllowPrint, bAllowModify, bAllowAnnotate}, kind);
        writer.write();
        return true;
    } catch (const std::exception&) {
        // A half-written file must not pass for a fixture.
        std::remove(out.c_str());
        return false;
    }
}

} // namespace quillon::test
