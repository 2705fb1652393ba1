#include "ui/shell/ShellPictures.h"

#include "res/ResourcePaths.h"
#include "res/resource.h"
#include "ui/kit/SvgImage.h"

#include <QGuiApplication>

namespace quillon {

QPixmap LoadPicture(int nPictureId, const QSize& szBox)
{
    const QImage img =
        RenderSvg(ResourcePath(nPictureId), szBox, ESvgFit::KeepProportions, qGuiApp->devicePixelRatio());
    // A picture without transparent pixels keeps its alpha channel, as one painted on a pixmap does.
    return QPixmap::fromImage(img, Qt::NoOpaqueDetection);
}

QIcon ProgramIcon()
{
    return QIcon(LoadPicture(IDR_MAINFRAME));
}

} // namespace quillon
