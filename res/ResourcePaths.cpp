#include "res/ResourcePaths.h"

#include "res/resource.h"

// A picture number without its case below stops the build, whatever the warning options.
#pragma GCC diagnostic error "-Wswitch"

// The resource file sits in a static library, so nothing would pull its registration into a
// program that does not name it.
static void EnsureProgramResources()
{
    static const bool bDone = [] {
        Q_INIT_RESOURCE(quillon);
        return true;
    }();
    (void)bDone;
}

namespace quillon {

namespace {

// Null for a number that is no picture.
const char* PicturePath(EPicture nId)
{
    switch (nId) {
    case IDB_LIGHT_BULB:
        return ":/images/light-bulb.svg";
    case IDR_MAINFRAME:
        return ":/images/quillon.svg";
    case IDB_HEADER_CHECKS:
        return ":/images/header-checks.svg";
    case IDB_SPLASH:
        return ":/images/splash.svg";
    case IDI_OPEN_FILE:
        return ":/icons/open-file.svg";
    case IDI_IMPORT_DIRECTORY:
        return ":/icons/import-directory.svg";
    case IDI_REMOVE_SELECTED:
        return ":/icons/remove-selected.svg";
    case IDI_CLEAR_ALL_SELECTED:
        return ":/icons/clear-all-selected.svg";
    case IDI_STOP_CONVERT:
        return ":/icons/stop-convert.svg";
    case IDI_START_CONVERT:
        return ":/icons/start-convert.svg";
    case IDB_PRODUCT:
        return ":/images/product.svg";
    }
    return nullptr;
}

} // namespace

QString ResourcePath(int nId)
{
    EnsureProgramResources();
    const char* szPath = PicturePath(static_cast<EPicture>(nId));
    return szPath ? QString::fromLatin1(szPath) : QString();
}

} // namespace quillon
