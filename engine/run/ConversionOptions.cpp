#include "engine/run/ConversionOptions.h"

#include "platform/Profile.h"

namespace quillon {
namespace {

constexpr const char* kGeneral = "Output General";
constexpr const char* kOptions = "Output Options";

struct SStoredOption {
    const char* section;
    const char* key;
    int ConversionOptions::*field;
    int nDefault;
};

// In reading order.
constexpr SStoredOption kStoredOptions[] = {
    {kGeneral, "Page Range", &ConversionOptions::m_nPageRange, 0},
    {kGeneral, "Start Page", &ConversionOptions::m_nStartPage, 1},
    {kGeneral, "End Page", &ConversionOptions::m_nEndPage, 1000},
    {kGeneral, "Open Result", &ConversionOptions::m_nOpenResult, 0},
    {kOptions, "Html Meta", &ConversionOptions::m_nHtmlMeta, 0},
    {kOptions, "Output Mode", &ConversionOptions::m_nOutputMode, 0},
    {kOptions, "Layout", &ConversionOptions::m_nLayout, 0},
    {kOptions, "Raw Mode", &ConversionOptions::m_nRawMode, 1},
    {kOptions, "End-of-Line", &ConversionOptions::m_nEndOfLine, 0},
    {kOptions, "Page Breaks", &ConversionOptions::m_nPageBreaks, 0},
};

// Files the program creates list "Html Meta" last, as earlier releases wrote them.
constexpr int kWriteOrder[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 4};

} // namespace

void LoadSettings(ConversionOptions& options, const std::string& settingsPath)
{
    for (const SStoredOption& stored : kStoredOptions) {
        options.*stored.field =
            GetPrivateProfileInt(stored.section, stored.key, stored.nDefault, settingsPath);
    }
}

void SaveSettings(const ConversionOptions& options, const std::string& settingsPath)
{
    for (int index : kWriteOrder) {
        const SStoredOption& stored = kStoredOptions[index];
        WritePrivateProfileString(stored.section, stored.key, std::to_string(options.*stored.field),
                                  settingsPath);
    }
}

} // namespace quillon
