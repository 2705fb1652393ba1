// The run's progress in the panel: the bar in the status area over the run's pages, also through a
// document split into page ranges, the closing counts after the run, and the list following the
// file in work until the user scrolls it.
#include "engine/run/RunRules.h"
#include "ui/panel/ConvertPanelFixture.h"

#include <QProgressBar>
#include <QRegularExpression>
#include <QWheelEvent>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>

namespace quillon {
namespace {

using test::ConvertPanelTest;

const QRegularExpression
    kClosingLine(QStringLiteral("^Converted 3, up to date 0, skipped 0, in \\d+\\.\\d s$"));

TEST_F(ConvertPanelTest, TheBarShowsDuringARunAndTheClosingCountsAfterIt)
{
    AddFiles({"a.pdf", "b.pdf", "c.pdf"});
    CStatusArea& area = m_pPanel->StatusArea();
    const QProgressBar& bar = area.ProgressBar();
    const CColorLabel& totals = area.Totals();
    EXPECT_FALSE(bar.isVisible());
    EXPECT_FALSE(totals.isVisible());
    for (int nRun = 0; nRun < 2; ++nRun) {
        SCOPED_TRACE(testing::Message() << "run " << nRun);
        m_converter.CloseGate();
        struct {
            bool bBar = false;
            int nValue = -1;
            int nMaximum = -1;
            bool bBarRightOfText = false;
            bool bTotals = true;
        } seen;
        DuringRun([&] {
            seen.bBar = bar.isVisible();
            seen.nValue = bar.value();
            seen.nMaximum = bar.maximum();
            seen.bBarRightOfText = bar.geometry().left() > m_pPanel->Status().geometry().right();
            seen.bTotals = totals.isVisible();
            m_converter.OpenGate();
        });
        m_pPanel->OnStartConvert();
        EXPECT_TRUE(seen.bBar);
        EXPECT_EQ(seen.nValue, 0);
        EXPECT_EQ(seen.nMaximum, 3) << "three files, no pages told yet";
        EXPECT_TRUE(seen.bBarRightOfText);
        EXPECT_FALSE(seen.bTotals) << "a run hides the last one's counts";

        EXPECT_FALSE(bar.isVisible());
        EXPECT_EQ(m_pPanel->Status().text(), "Convert Finished");
        EXPECT_TRUE(totals.isVisible());
        EXPECT_TRUE(kClosingLine.match(totals.toolTip()).hasMatch()) << totals.toolTip().toStdString();
        EXPECT_EQ(totals.toolTip(), m_pPanel->Status().toolTip());
        EXPECT_GT(totals.geometry().left(), m_pPanel->Status().geometry().right());
    }

    // Where the area is short, the counts end in an ellipsis; the tooltip keeps them whole.
    m_pPanel->resize(330, 400);
    EXPECT_TRUE(totals.text().endsWith(QChar(0x2026))) << totals.text().toStdString();
    EXPECT_LE(totals.fontMetrics().horizontalAdvance(totals.text()), totals.width());
    m_pPanel->resize(900, 400);
    EXPECT_TRUE(kClosingLine.match(totals.text()).hasMatch()) << totals.text().toStdString();

    // Files added after the run make the status wait again; the counts go with "Convert Finished".
    AddFiles({"d.pdf"});
    EXPECT_EQ(m_pPanel->Status().text(), "Waiting for Converting");
    EXPECT_FALSE(totals.isVisible());

    // A run with nothing ticked has no bar and no counts to show.
    m_pPanel->FileCommands().OnClearAllSelected();
    m_pPanel->OnStartConvert();
    EXPECT_FALSE(bar.isVisible());
    EXPECT_FALSE(totals.isVisible());
}

// A start made while a stopped run's worker finishes its file counts none of what that worker
// still tells.
TEST_F(ConvertPanelTest, TheBarOfAStartThatWaitedCountsOnlyItsOwnFiles)
{
    AddFiles({"a.pdf", "b.pdf", "c.pdf"});
    std::vector<int> arrValues;
    QObject::connect(&m_pPanel->StatusArea().ProgressBar(), &QProgressBar::valueChanged, m_pPanel.get(),
                     [&](int nValue) { arrValues.push_back(nValue); });
    m_converter.CloseGate();
    DuringRun([&] {
        QTest::mouseClick(m_pPanel->Button(ID_CONVERT_STOP), Qt::LeftButton);
        QTimer::singleShot(0, m_pPanel.get(), [&] { m_converter.OpenGate(); });
        QTest::mouseClick(m_pPanel->Button(ID_CONVERT_START), Qt::LeftButton);
    });
    m_pPanel->OnStartConvert();

    ASSERT_EQ(m_converter.ConvertedFiles().size(), 4u) << "a.pdf for the stopped run, then all three";
    // The stopped run's a.pdf and the two files it did not reach; then the new run from nothing.
    EXPECT_EQ(arrValues, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3}));
}

// Holds the pages a converter tells of one document until the panel's bar has shown them, so the
// bar shows the parts' sums as they grow.
class CPageGate {
public:
    explicit CPageGate(int nPagesBefore) : m_nPagesBefore(nPagesBefore) {}

    void OnBarValue(int nValue)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_nShown = nValue - m_nPagesBefore;
        }
        m_changed.notify_all();
    }

    // A page of the document has been told: waits until the bar shows it; after ten seconds of
    // waiting in vain, waits no more.
    void WaitUntilShown()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const int nTold = ++m_nTold;
        m_bGaveUp = m_bGaveUp || !m_changed.wait_for(lock, std::chrono::seconds(10),
                                                     [&] { return m_bGaveUp || m_nShown >= nTold; });
    }

private:
    const int m_nPagesBefore;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_nTold = 0;
    int m_nShown = 0;
    bool m_bGaveUp = false;
};

// Converts each file or page range page by page, telling every page; the gated document waits for
// each page to show. Records into how many ranges the run cut the gated document.
class CPagingConverter : public IFileConverter {
public:
    CPagingConverter(const std::map<std::string, int>& mapPages, std::string strGated, CPageGate& gate,
                     std::atomic<int>& nGatedParts)
        : m_mapPages(mapPages), m_strGated(std::move(strGated)), m_gate(gate), m_nGatedParts(nGatedParts)
    {
    }

    SFileOutcome ConvertFile(const SConvertJob& job, const ConversionOptions& options,
                             const PageProgress& onPages) override
    {
        const int nPages = CountPages(job.strPdfPath);
        const SPageSpan part = PartOfSpan(ComputePageSpan(options, nPages), job.nPart, job.nParts);
        const bool bGated = job.strPdfPath == m_strGated;
        if (bGated) {
            m_nGatedParts = job.nParts;
        }
        for (int nDone = 1; nDone <= part.nLast - part.nFirst + 1; ++nDone) {
            onPages(nDone, part.nLast - part.nFirst + 1);
            if (bGated) {
                m_gate.WaitUntilShown();
            }
        }
        std::ofstream(job.strWritePath) << "text";
        return {EFileResult::Converted, nPages};
    }

    int CountPages(const std::string& pdfPath) override { return m_mapPages.at(pdfPath); }

private:
    const std::map<std::string, int>& m_mapPages;
    const std::string m_strGated;
    CPageGate& m_gate;
    std::atomic<int>& m_nGatedParts;
};

TEST_F(ConvertPanelTest, TheBarCountsPagesThroughADocumentSplitIntoRanges)
{
    constexpr int kHeadPages = 2;
    constexpr int kLongPages = 200;
    const std::string strHead = MakeFile("head.pdf").toStdString();
    const std::string strLong = MakeFile("long.pdf").toStdString();
    const std::map<std::string, int> mapPages = {{strHead, kHeadPages}, {strLong, kLongPages}};
    CPageGate gate(kHeadPages);
    std::atomic<int> nLongParts{0};
    constexpr int kLanes = 3;
    CConverterLanes lanes(
        [&] { return std::make_unique<CPagingConverter>(mapPages, strLong, gate, nLongParts); }, kLanes);
    m_options.m_nParallelConversions = kLanes;
    CConvertPanel panel(SUiServices{m_messages, m_shell, m_dialogs}, m_options, SRunEngine{lanes, {}});
    panel.resize(480, 400);
    panel.show();
    m_dialogs.m_arrOpenFiles = QStringList{QString::fromStdString(strHead), QString::fromStdString(strLong)};
    panel.FileCommands().OnOpenFile();

    // Each value the bar takes, with its maximum and what the long document's row says then.
    struct SShown {
        int nValue;
        int nMaximum;
        QString strLongRow;
    };
    std::vector<SShown> arrShown;
    QProgressBar& bar = panel.StatusArea().ProgressBar();
    QObject::connect(&bar, &QProgressBar::valueChanged, &panel, [&](int nValue) {
        arrShown.push_back({nValue, bar.maximum(), panel.FileList().CellText(1, 4)});
        gate.OnBarValue(nValue);
    });
    panel.OnStartConvert();

    ASSERT_GT(nLongParts.load(), 1) << "the long document went in page ranges";
    ASSERT_FALSE(arrShown.empty());
    const QRegularExpression pageOf(QStringLiteral("^Page (\\d+) of 200$"));
    int nPartway = 0;
    for (std::size_t i = 0; i < arrShown.size(); ++i) {
        const SShown& shown = arrShown[i];
        if (i > 0) {
            EXPECT_GE(shown.nValue, arrShown[i - 1].nValue) << "value " << i;
        }
        const QRegularExpressionMatch match = pageOf.match(shown.strLongRow);
        if (match.hasMatch()) {
            const int nPage = match.captured(1).toInt();
            EXPECT_EQ(shown.nValue, kHeadPages + nPage) << "value " << i;
            EXPECT_EQ(shown.nMaximum, kHeadPages + kLongPages) << "value " << i;
            nPartway += nPage < kLongPages ? 1 : 0;
        }
    }
    EXPECT_GT(nPartway, 0) << "the bar showed the ranges' pages before the last";
    EXPECT_EQ(arrShown.back().nValue, kHeadPages + kLongPages);
    EXPECT_EQ(arrShown.back().nMaximum, kHeadPages + kLongPages);
    EXPECT_EQ(panel.FileList().CellText(1, 4), "Converted, 200 pages");
    EXPECT_FALSE(bar.isVisible());
}

bool RowInView(const CCheckListCtrl& list, int nRow)
{
    return list.viewport()->rect().contains(list.visualRect(list.model()->index(nRow, 1)));
}

TEST_F(ConvertPanelTest, TheListFollowsTheFileInWorkUntilTheUserScrollsIt)
{
    QStringList arrNames;
    for (int i = 0; i < 40; ++i) {
        arrNames.push_back(QStringLiteral("file%1.pdf").arg(i, 2, 10, QLatin1Char('0')));
    }
    AddFiles(arrNames);
    CCheckListCtrl& list = m_pPanel->FileList();
    QScrollBar& scrollBar = *list.verticalScrollBar();
    const struct {
        const char* szUser;
        std::function<void()> fnUserScroll; // empty: the user leaves the list alone
    } arrCases[] = {
        {"no scroll by the user", {}},
        {"a click on the scroll bar", [&] { scrollBar.triggerAction(QAbstractSlider::SliderPageStepSub); }},
        {"the wheel",
         [&] {
             const QPointF ptAt = list.viewport()->rect().center();
             QWheelEvent wheel(ptAt, list.viewport()->mapToGlobal(ptAt), QPoint(), QPoint(0, 120),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(list.viewport(), &wheel);
         }},
        {"no scroll by the user in the next run", {}},
    };
    for (const auto& c : arrCases) {
        SCOPED_TRACE(c.szUser);
        list.scrollToTop();
        m_converter.CloseGate();
        struct {
            bool bFollowed = false;
            bool bFollowedAgain = false;
            int nBeforeUser = -1;
            int nUserPosition = -1;
            bool bFollowedAfterUser = false;
            int nPositionAfterUser = -1;
        } seen;
        DuringRun([&] {
            m_pPanel->Host().OnFileProgress(30, 1, 2);
            seen.bFollowed = RowInView(list, 30);
            SFileReport report;
            report.strInput = m_dir.filePath("file32.pdf").toStdString();
            m_pPanel->Host().OnFileReported(32, report);
            seen.bFollowedAgain = RowInView(list, 32);
            if (c.fnUserScroll) {
                seen.nBeforeUser = scrollBar.value();
                c.fnUserScroll();
                seen.nUserPosition = scrollBar.value();
                m_pPanel->Host().OnFileProgress(36, 1, 2);
                seen.bFollowedAfterUser = RowInView(list, 36);
                seen.nPositionAfterUser = scrollBar.value();
            }
            m_converter.OpenGate();
        });
        m_pPanel->OnStartConvert();
        EXPECT_TRUE(seen.bFollowed);
        EXPECT_TRUE(seen.bFollowedAgain);
        if (c.fnUserScroll) {
            EXPECT_LT(seen.nUserPosition, seen.nBeforeUser) << "the user's scroll moved the list up";
            EXPECT_FALSE(seen.bFollowedAfterUser);
            EXPECT_EQ(seen.nPositionAfterUser, seen.nUserPosition);
            EXPECT_EQ(scrollBar.value(), seen.nUserPosition) << "the rest of the run left the list alone";
        } else {
            EXPECT_TRUE(RowInView(list, 39)) << "the run's last file is in view";
        }
    }
}

} // namespace
} // namespace quillon
