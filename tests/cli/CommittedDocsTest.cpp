// The committed docs against the tables they describe: the README's flag summary is the list of
// options of quillon-cli --help, the manual names every flag of it and every key Settings.ini keeps
// with its default, and both list the run report's outcome keys. The docs stay hand-written: their
// prose says more than a table row, so these tests check the facts and name what to change.
#include "support/CommittedDocs.h"
#include "cli/CliArguments.h"
#include "engine/run/FileReport.h"
#include "engine/run/OptionTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

namespace quillon::test {
namespace {

constexpr const char* kReadme = "README.md";
constexpr const char* kManual = "res/manual.html";

// The option lines of --help: from the first flag to the blank line after the last.
std::vector<std::string> HelpOptionLines()
{
    std::vector<std::string> arrLines;
    std::istringstream in(CliUsage());
    for (std::string strLine; std::getline(in, strLine);) {
        if (strLine.starts_with("  --") || (!arrLines.empty() && strLine.starts_with("   "))) {
            arrLines.push_back(strLine);
        } else if (!arrLines.empty()) {
            break;
        }
    }
    return arrLines;
}

// Each flag of --help with its value, as its line names it: "--text", "--eol dos|unix|mac".
std::set<std::string> HelpFlags()
{
    std::set<std::string> setFlags;
    for (const std::string& strLine : HelpOptionLines()) {
        if (!strLine.starts_with("  --")) {
            continue; // the help text of the flags above
        }
        std::string strNames = strLine.substr(2, strLine.find("  ", 2) - 2) + ", ";
        for (std::size_t nBar; (nBar = strNames.find(" | ")) != std::string::npos;) {
            strNames.replace(nBar, 3, ", ");
        }
        for (std::size_t nAt = 0, nComma; (nComma = strNames.find(", ", nAt)) != std::string::npos;
             nAt = nComma + 2) {
            setFlags.insert(strNames.substr(nAt, nComma - nAt));
        }
    }
    return setFlags;
}

// The items of one set that the other lacks, for a failure message.
std::string OnlyIn(const std::set<std::string>& setThese, const std::set<std::string>& setOthers)
{
    std::string strText;
    for (const std::string& strItem : setThese) {
        if (!setOthers.contains(strItem)) {
            strText += "\n  " + strItem;
        }
    }
    return strText;
}

TEST(CommittedDocs, ReadmeFlagSummaryIsTheOptionListOfHelp)
{
    const std::vector<std::string> arrLines = HelpOptionLines();
    ASSERT_GT(arrLines.size(), 10u) << CliUsage();
    std::string strExpected = "\n\n";
    for (const std::string& strLine : arrLines) {
        strExpected += "    " + strLine + "\n";
    }
    strExpected += "\n";
    EXPECT_EQ(CheckedRegion(ReadSourceFile(kReadme), "flags"), strExpected)
        << "README.md's flag summary is not what quillon-cli --help lists: put these lines between "
           "<!-- checked: flags --> and <!-- end checked -->:"
        << strExpected;
}

TEST(CommittedDocs, ManualNamesEveryFlagOfHelpAndNoOther)
{
    const std::set<std::string> setHelp = HelpFlags();
    for (const SOptionRow& row : OptionRows()) { // the lines of --help read as flags
        const bool bValue = row.szFlag != nullptr;
        ASSERT_TRUE(!bValue || std::any_of(setHelp.begin(), setHelp.end(), [&](const std::string& strFlag) {
            return strFlag.starts_with(std::string(row.szFlag) + " ");
        })) << row.szFlag;
        for (const char* szSwitch : bValue ? std::span<const char* const>() : row.arrNames) {
            ASSERT_TRUE(szSwitch == nullptr || setHelp.contains(szSwitch)) << szSwitch;
        }
    }
    std::set<std::string> setManual;
    for (const auto& arrCells : TableRows(CheckedRegion(ReadSourceFile(kManual), "flags"))) {
        for (const std::string& strCode : Enclosed(arrCells.front(), "<code>", "</code>")) {
            setManual.insert(PlainText(strCode));
        }
    }
    EXPECT_EQ(setManual, setHelp) << kManual << ", section quillon-cli: give these flags a row:"
                                  << OnlyIn(setHelp, setManual) << "\nand take out these, which --help lacks:"
                                  << OnlyIn(setManual, setHelp);
}

TEST(CommittedDocs, ManualListsEverySettingsKeyWithItsDefault)
{
    const ConversionOptions defaults;
    std::set<std::string> setTable;
    for (const SOptionRow& row : OptionRows()) {
        if (row.IsStored()) {
            const std::string strDefault =
                row.pnField != nullptr ? std::to_string(defaults.*row.pnField) : defaults.*row.pstrField;
            setTable.insert(std::string(row.szSection) + " | " + row.szKey + " | " + strDefault);
        }
    }
    std::set<std::string> setManual;
    for (const auto& arrCells : TableRows(CheckedRegion(ReadSourceFile(kManual), "settings"))) {
        ASSERT_EQ(arrCells.size(), 4u) << "Section, Key, Option, Default: " << arrCells.front();
        setManual.insert(PlainText(arrCells[0]) + " | " + PlainText(arrCells[1]) + " | " +
                         PlainText(arrCells[3]));
    }
    EXPECT_EQ(setManual, setTable) << kManual << ", section Settings.ini: give these keys a row:"
                                   << OnlyIn(setTable, setManual)
                                   << "\nand take out these, which the option table lacks:"
                                   << OnlyIn(setManual, setTable);
}

TEST(CommittedDocs, ReadmeAndManualListEveryOutcomeKeyInOrder)
{
    std::vector<std::string> arrKeys;
    for (int nOutcome = 0; nOutcome < static_cast<int>(EReportOutcome::Count); ++nOutcome) {
        arrKeys.emplace_back(OutcomeKey(static_cast<EReportOutcome>(nOutcome)));
    }
    struct SDoc {
        const char* szPath;
        const char* szOpen;
        const char* szClose;
    };
    for (const SDoc& doc : {SDoc{kReadme, "`", "`"}, SDoc{kManual, "<code>", "</code>"}}) {
        const std::string strRegion = CheckedRegion(ReadSourceFile(doc.szPath), "outcomes");
        std::vector<std::string> arrListed;
        for (const std::string& strKey : Enclosed(strRegion, doc.szOpen, doc.szClose)) {
            arrListed.push_back(PlainText(strKey));
        }
        EXPECT_EQ(arrListed, arrKeys)
            << doc.szPath << ": the report's outcome keys, in the order of EReportOutcome";
    }
}

} // namespace
} // namespace quillon::test
