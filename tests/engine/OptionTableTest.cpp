// The option table against ConversionOptions: every field has one row, and every row a field of its own.
#include "engine/run/OptionTable.h"
#include "support/OptionValues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillon::test {
namespace {

// Stands for any field in an aggregate initialiser; only named where nothing is evaluated.
struct SAnyField {
    template <typename T>
    operator T() const;
};

// The number of fields of the aggregate T: the most initialisers T{...} takes.
template <typename T, typename... Fields>
constexpr std::size_t FieldCount()
{
    if constexpr (requires { T{Fields{}..., SAnyField{}}; }) {
        return FieldCount<T, Fields..., SAnyField>();
    } else {
        return sizeof...(Fields);
    }
}

TEST(OptionTable, EveryFieldHasOneRowOfItsOwn)
{
    const std::span<const SOptionRow> rows = OptionRows();
    ASSERT_EQ(rows.size(), FieldCount<ConversionOptions>()) << "a row for every field";

    // A default record changed through one row differs from the default and from those changed
    // through any other row, so no two rows share a field.
    const ConversionOptions changed = EveryOptionChanged();
    std::vector<ConversionOptions> arrChangedOne;
    for (const SOptionRow& row : rows) {
        SCOPED_TRACE("row " + std::to_string(arrChangedOne.size()));
        ConversionOptions one;
        if (row.pnField != nullptr) {
            one.*row.pnField = changed.*row.pnField;
        } else {
            one.*row.pstrField = changed.*row.pstrField;
        }
        EXPECT_NE(one, ConversionOptions());
        for (const ConversionOptions& other : arrChangedOne) {
            EXPECT_NE(one, other);
        }
        arrChangedOne.push_back(one);
    }
}

// A failed comparison prints both records field by field: each value beside its key, a text as its text.
TEST(OptionTable, RecordsPrintEveryFieldBesideItsName)
{
    const ConversionOptions changed = EveryOptionChanged();
    const std::string printed = ::testing::PrintToString(changed);
    const std::span<const SOptionRow> rows = OptionRows();
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const SOptionRow& row = rows[index];
        const std::string name = row.szKey != nullptr ? row.szKey : "row " + std::to_string(index);
        const std::string value = row.pnField != nullptr ? std::to_string(changed.*row.pnField)
                                                         : '"' + changed.*row.pstrField + '"';
        EXPECT_NE(printed.find(name + "=" + value), std::string::npos) << name << " in " << printed;
    }
    EXPECT_NE(printed.find("OCR Language=\"text "), std::string::npos) << printed;
}

TEST(OptionTable, OutputHashFollowsTheOptionsThatShapeTheBytes)
{
    const ConversionOptions changed = EveryOptionChanged();
    const std::uint64_t nDefault = OutputOptionsHash(ConversionOptions());
    std::vector<std::string> shaping;
    for (const SOptionRow& row : OptionRows()) {
        ConversionOptions one;
        if (row.pnField != nullptr) {
            one.*row.pnField = changed.*row.pnField;
        } else {
            one.*row.pstrField = changed.*row.pstrField;
        }
        const bool bChangesHash = OutputOptionsHash(one) != nDefault;
        EXPECT_EQ(bChangesHash, row.bShapesOutput)
            << (row.szKey != nullptr ? row.szKey : "a row without key");
        if (bChangesHash) {
            shaping.push_back(row.szKey);
        }
    }
    // Not the output folder, the passwords, nor how a run goes (files at once, skipping, reporting, opening).
    EXPECT_EQ(shaping,
              (std::vector<std::string>{"Page Range", "Start Page", "End Page", "Output Mode", "Html Meta",
                                        "Layout", "Raw Mode", "End-of-Line", "Page Breaks", "Text Encoding",
                                        "Read Scanned Pages", "OCR Language"}));
}

} // namespace
} // namespace quillon::test
