// SNewFile: a file about to join the file list, read where it was found, on any thread: its
// path, the facts its row sorts by and its row's cells, so that adding it is only moving it in.
#pragma once

#include "ui/kit/CheckListModel.h"
#include "ui/panel/ListedFiles.h"

#include <string>

namespace quillon {

struct SNewFile {
    std::string strPath;
    SFileFacts facts;
    CCheckListModel::SRow row; // ticked; name, size and creation date with their tooltips
};

// Reads the file's size and creation time; a file that cannot be read gets 0 KB and no date.
SNewFile ReadNewFile(const std::string& path);

} // namespace quillon
