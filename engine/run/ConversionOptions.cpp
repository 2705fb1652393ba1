/*
 * Reads and writes the stored conversion options by walking the option table, whose rows point at
 * either an int or a string field of ConversionOptions, with its section and key. Rows that are
 * not stored are skipped both ways.
 */
#include "engine/run/ConversionOptions.h"

#include "engine/run/OptionTable.h"
#include "platform/IniFile.h"

namespace quillon {
namespace {

// Files the program creates list "Html Meta" last, as earlier releases wrote them.
bool IsWrittenLast(const SOptionRow& row)
{
    return row.pnField == &ConversionOptions::m_nHtmlMeta;
}

std::string StoredText(const ConversionOptions& options, const SOptionRow& row)
{
    // An int field is stored as its decimal text; otherwise the row's string field is stored as it
    // is.
    return row.pnField != nullptr ? std::to_string(options.*row.pnField) : options.*row.pstrField;
}

} // namespace

void LoadSettings(ConversionOptions& options, const CIniFile& settings)
{
    // A default-constructed record gives each missing key its first-start value.
    const ConversionOptions firstStart;
    for (const SOptionRow& row : OptionRows()) {
        if (!row.IsStored()) {
            continue;
        }
        if (row.pnField != nullptr) {
            options.*row.pnField = settings.GetInt(row.szSection, row.szKey, firstStart.*row.pnField);
        } else {
            options.*row.pstrField = settings.GetText(row.szSection, row.szKey, firstStart.*row.pstrField);
        }
    }
}

void SaveSettings(const ConversionOptions& options, const std::string& settingsPath,
                  const std::vector<SIniValue>& arrOther)
{
    std::vector<SIniValue> values;
    // Two passes: first every stored row except Html Meta, then Html Meta alone, so it stays last.
    for (const bool bLast : {false, true}) {
        for (const SOptionRow& row : OptionRows()) {
            if (row.IsStored() && IsWrittenLast(row) == bLast) {
                values.push_back({row.szSection, row.szKey, StoredText(options, row)});
            }
        }
    }
    values.insert(values.end(), arrOther.begin(), arrOther.end());
    WriteIniValues(values, settingsPath);
}

} // namespace quillon
