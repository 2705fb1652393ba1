// The run's message boxes through the panel: each names the file's path once, under the message
// when the message does not name it already, and a file that needs a password says so last.
#include "engine/run/Messages.h"
#include "engine/run/OutcomeTable.h"
#include "ui/panel/ConvertPanelFixture.h"
#include "ui/panel/PanelHost.h"

namespace quillon::test {
namespace {

const std::string kPdf = "/home/user/pdf60/zz-notapdf.pdf";

int TimesPathShown(const SRecordedMessage& message)
{
    return static_cast<int>(message.strText.count(QString::fromStdString(kPdf)) +
                            message.strInformative.count(QString::fromStdString(kPdf)));
}

TEST_F(ConvertPanelTest, EveryRunMessageShowsThePathOnce)
{
    CPanelHost host(*m_pPanel, m_messages, m_shell);
    SOutcomeFacts facts;
    facts.strPdfPath = kPdf;
    facts.strOutputPath = "/home/user/out/zz-notapdf.txt";
    facts.nLimit = 30;
    facts.nPageCount = 3;
    facts.nSystemError = EACCES;
    for (const SOutcomeRow& row : kOutcomeRows) {
        if (row.pMessage == nullptr) {
            continue;
        }
        SCOPED_TRACE(row.szKey);
        const std::string strMessage = row.pMessage(facts, row.pWords(facts));
        host.ShowMessage(kPdf, strMessage, row.eOutcome);
        const SRecordedMessage shown = m_messages.Messages().back();
        EXPECT_EQ(shown.strText, QString::fromStdString(strMessage)) << "the message keeps its words";
        EXPECT_EQ(TimesPathShown(shown), 1) << shown.strInformative.toStdString();
        EXPECT_EQ(shown.strInformative.endsWith(QStringLiteral("User Password in the options.")),
                  row.eOutcome == EReportOutcome::NeedsPassword);
    }
    // A note about a folder names the folder and adds nothing.
    const std::string strFolder = "/home/user/out/";
    host.ShowMessage(strFolder, NoFileLocksMessage(strFolder), std::nullopt);
    EXPECT_EQ(m_messages.Messages().back().strInformative, QString());
}

} // namespace
} // namespace quillon::test
