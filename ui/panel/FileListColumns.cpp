/*
 * Sizes the file list's columns from what their widest texts measure under the list's own style,
 * then gives File Name whatever width the viewport leaves. The constructor inserts the check,
 * name, size and date columns and installs itself as an event filter on the list's viewport, so
 * every change in the viewport's width refits File Name. ShowResultColumn takes the Result
 * column's room out of File Name before inserting it, then refits.
 */
#include "ui/panel/FileListColumns.h"

#include "engine/run/FileReport.h"
#include "ui/kit/CheckListCtrl.h"
#include "ui/panel/FileListCells.h"
#include "util/DisplayText.h"

#include <QHeaderView>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace quillon {

namespace {

// Wide cells of their columns: the size of a file of nearly a gigabyte, a date, and a long
// document's result with the characters its encoding could not write.
constexpr std::uint64_t kWideSizeBytes = 999'999'999;
// A thousand pages with a two-digit dropped count give the Result text a wide form; the numbers
// only size the column.
constexpr int kWideResultPages = 1000;
constexpr int kWideResultDropped = 12;

// Every field of this time has two digits, so its formatted text is as wide as a real date's.
QString WideDateText()
{
    std::tm time{};
    time.tm_sec = 58;
    time.tm_min = 58;
    time.tm_hour = 23;
    time.tm_mday = 28;
    time.tm_mon = 11;
    time.tm_year = 2088 - 1900;
    return QString::fromStdString(FormatFileTime(time));
}

QString WideResultText()
{
    SFileReport report;
    report.nPages = kWideResultPages;
    report.nDroppedCharacters = kWideResultDropped;
    return QString::fromStdString(ResultText(report));
}

} // namespace

CFileListColumns::CFileListColumns(CCheckListCtrl& list) : QObject(&list), m_list(list)
{
    // Column 0 starts at width 0 and gets its width below; File Name's 0 is replaced by
    // FitNameColumn.
    m_list.InsertColumn(0, QString(), Qt::AlignCenter, 0);
    m_list.InsertColumn(kNameColumn, QStringLiteral("File Name"), Qt::AlignLeft | Qt::AlignVCenter, 0);
    m_list.InsertColumn(2, QStringLiteral("File Size"), Qt::AlignRight | Qt::AlignVCenter, 0);
    m_list.InsertColumn(3, QStringLiteral("Creation Date"), Qt::AlignRight | Qt::AlignVCenter, 0);
    m_list.setColumnWidth(0, CheckColumnWidth());
    m_list.setColumnWidth(2, NeededWidth(2, QString::fromStdString(FormatSizeKb(kWideSizeBytes))));
    m_list.setColumnWidth(3, NeededWidth(3, WideDateText()));
    FitNameColumn();
    m_list.viewport()->installEventFilter(this);
}

void CFileListColumns::ShowResultColumn()
{
    if (HasResultColumn()) {
        return;
    }
    // File Name makes the room first, so that the list is never wider than its view meanwhile.
    const int nName = m_list.columnWidth(kNameColumn);
    // Example: with File Name at 600 pixels and the Result text measuring 180, File Name keeps 420
    // and Result gets 180; at 300 pixels, Result is held to 150.
    const int nResult = std::min(CellWidth(WideResultText()), nName / 2);
    m_list.setColumnWidth(kNameColumn, nName - nResult);
    m_list.InsertColumn(kResultColumn, QStringLiteral("Result"), Qt::AlignLeft | Qt::AlignVCenter, nResult);
    // The header's own hint can exceed the clipped width, so the column grows back to fit its
    // title.
    m_list.setColumnWidth(kResultColumn,
                          std::max(nResult, m_list.horizontalHeader()->sectionSizeHint(kResultColumn)));
    FitNameColumn();
}

bool CFileListColumns::HasResultColumn() const
{
    // Result is the fifth column, so more than four columns means it has been inserted.
    return m_list.GetColumnCount() > kResultColumn;
}

bool CFileListColumns::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::Resize) {
        const auto* pResize = static_cast<const QResizeEvent*>(pEvent);
        // A horizontal scroll bar coming or going changes only the height.
        if (pResize->size().width() != pResize->oldSize().width()) {
            FitNameColumn();
        }
    }
    // The event is passed on unfiltered, so the viewport still handles its own resize.
    return QObject::eventFilter(pWatched, pEvent);
}

int CFileListColumns::CellWidth(const QString& strText) const
{
    QStyleOptionViewItem option;
    // Measures an item-view cell holding only this text, with the list's font and style, so the
    // cell's padding counts.
    option.initFrom(&m_list);
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = strText;
    return m_list.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &m_list).width();
}

int CFileListColumns::NeededWidth(int nColumn, const QString& strCell) const
{
    return std::max(CellWidth(strCell), m_list.horizontalHeader()->sectionSizeHint(nColumn));
}

// The cells' check box and the header's check image, each with its margins.
int CFileListColumns::CheckColumnWidth() const
{
    const QStyle& style = *m_list.style();
    const int nIndicator = style.pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &m_list);
    const int nHeaderMargin = style.pixelMetric(QStyle::PM_HeaderMargin, nullptr, &m_list);
    // The widest of the cell's check box, the header's check image with a margin on each side, and
    // the header's hint wins.
    return std::max({CellWidth(QString()) + nIndicator, kHeaderCheckWidth + 2 * nHeaderMargin,
                     m_list.horizontalHeader()->sectionSizeHint(0)});
}

void CFileListColumns::FitNameColumn()
{
    int nOthers = 0;
    // Sums every column but File Name, Result included once it has been inserted.
    for (int nColumn = 0; nColumn < m_list.GetColumnCount(); ++nColumn) {
        if (nColumn != kNameColumn) {
            nOthers += m_list.columnWidth(nColumn);
        }
    }
    // When the other columns fill the viewport, the header hint wins and the list scrolls sideways
    // instead of clipping File Name's title.
    m_list.setColumnWidth(kNameColumn, std::max(m_list.horizontalHeader()->sectionSizeHint(kNameColumn),
                                                m_list.viewport()->width() - nOthers));
}

} // namespace quillon
