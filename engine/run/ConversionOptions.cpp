#include "engine/run/ConversionOptions.h"

#include "engine/run/OptionTable.h"
#include "platform/Profile.h"

namespace quillon {
namespace {

// Files the program creates list "Html Meta" last, as earlier releases wrote them.
bool IsWrittenLast(const SOptionRow& row)
{
    return row.pnField == &ConversionOptions::m_nHtmlMeta;
}

} // namespace

void LoadSettings(ConversionOptions& options, const std::string& settingsPath)
{
    const ConversionOptions firstStart;
    for (const SOptionRow& row : OptionRows()) {
        if (row.IsStored()) {
            options.*row.pnField =
                GetPrivateProfileInt(row.szSection, row.szKey, firstStart.*row.pnField, settingsPath);
        }
    }
}

void SaveSettings(const ConversionOptions& options, const std::string& settingsPath)
{
    for (const bool bLast : {false, true}) {
        for (const SOptionRow& row : OptionRows()) {
            if (row.IsStored() && IsWrittenLast(row) == bLast) {
                WritePrivateProfileString(row.szSection, row.szKey, std::to_string(options.*row.pnField),
                                          settingsPath);
            }
        }
    }
}

} // namespace quillon
