/*
 * Builds an SNewFile from a path: the size and creation time are read once and kept as the facts
 * the row sorts by, then formatted into the ticked row's name, size and date cells.
 */
#include "ui/panel/NewFile.h"

#include "platform/FilePathInfo.h"
#include "ui/kit/NativePath.h"
#include "ui/panel/FileListCells.h"
#include "util/DisplayText.h"

namespace quillon {

namespace {

constexpr int kNameColumn = 1;
constexpr int kSizeColumn = 2;
constexpr int kDateColumn = 3;

} // namespace

SNewFile ReadNewFile(const std::string& path)
{
    const CFilePathInfo info(path);
    const std::optional<std::tm> created = info.GetTime(CFilePathInfo::TimeCreation);
    // The facts are filled before the cells because the size cell is formatted from facts.nBytes.
    SNewFile file{path, {info.GetSize(), CalendarNumber(created)}, {}};
    CCheckListModel::SRow& row = file.row;
    row.bChecked = true;
    row.arrText[kNameColumn] = FromNativePath(info.GetFileName());
    row.arrText[kSizeColumn] = QString::fromStdString(FormatSizeKb(file.facts.nBytes));
    row.arrText[kDateColumn] = QString::fromStdString(FormatFileTime(created));
    row.arrTooltip = row.arrText; // the texts are shared, not copied
    return file;
}

} // namespace quillon
