// Letter case folds for ASCII letters only, whatever the locale.
#include "util/AsciiCase.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(AsciiCaseTest, OnlyAsciiLettersFold)
{
    const struct {
        const char* szA;
        const char* szB;
        bool bEqual;
    } arrCases[] = {
        {".pdf", ".PDF", true},
        {"Output Options", "oUTPUT oPTIONS", true},
        {"", "", true},
        {"a-z[0]@`{", "A-Z[0]@`{", true},
        {".pdf", ".pdf ", false},
        {"pdf", "pdg", false},
        {"@", "`", false},               // the bytes just before 'A' and 'a'
        {"[", "{", false},               // and just after 'Z' and 'z'
        {"\xC4", "\xE4", false},         // Latin-1 capital and small A with diaeresis
        {"\xC3\x84", "\xC3\xA4", false}, // the same in UTF-8
    };
    for (const auto& row : arrCases) {
        EXPECT_EQ(EqualsNoCase(row.szA, row.szB), row.bEqual) << row.szA << " / " << row.szB;
        EXPECT_EQ(EqualsNoCase(row.szB, row.szA), row.bEqual) << row.szB << " / " << row.szA;
    }
}

} // namespace
} // namespace quillon
