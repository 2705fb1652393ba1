#include "res/ResourcePaths.h"

#include "res/resource.h"

#include <array>
#include <utility>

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

QString ResourcePath(int nId)
{
    static const std::array<std::pair<int, const char*>, 11> arrPaths{{
        {IDB_LIGHT_BULB, ":/images/light-bulb.svg"},
        {IDR_MAINFRAME, ":/images/quillon.svg"},
        {IDB_HEADER_CHECKS, ":/images/header-checks.svg"},
        {IDB_SPLASH, ":/images/splash.svg"},
        {IDI_OPEN_FILE, ":/icons/open-file.svg"},
        {IDI_IMPORT_DIRECTORY, ":/icons/import-directory.svg"},
        {IDI_REMOVE_SELECTED, ":/icons/remove-selected.svg"},
        {IDI_CLEAR_ALL_SELECTED, ":/icons/clear-all-selected.svg"},
        {IDI_STOP_CONVERT, ":/icons/stop-convert.svg"},
        {IDI_START_CONVERT, ":/icons/start-convert.svg"},
        {IDB_PRODUCT, ":/images/product.svg"},
    }};
    EnsureProgramResources();
    for (const auto& [nKnown, szPath] : arrPaths) {
        if (nKnown == nId) {
            return QString::fromLatin1(szPath);
        }
    }
    return {};
}

} // namespace quillon
