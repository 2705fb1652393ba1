// The one SVG renderer: the size each fit gives, the pixel density, and what cannot be read.
#include "ui/kit/SvgImage.h"

#include "res/ResourcePaths.h"
#include "res/resource.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(SvgImageTest, FitsDecideTheSizeAndTheRatioThePixels)
{
    const struct {
        const char* szCase;
        int nId;
        QSize szBox;
        ESvgFit nFit;
        qreal dRatio;
        QSize szPixels;
    } arrCases[] = {
        {"StretchedOutOfProportion", IDB_PRODUCT, {150, 150}, ESvgFit::Stretch, 1.0, {150, 150}},
        {"OwnSize", IDB_PRODUCT, {}, ESvgFit::KeepProportions, 1.0, {300, 88}},
        {"ScaledIntoTheBox", IDB_PRODUCT, {150, 150}, ESvgFit::KeepProportions, 1.0, {150, 44}},
        {"DoubleDensity", IDB_LIGHT_BULB, {}, ESvgFit::KeepProportions, 2.0, {80, 106}},
        {"DoubleDensityStretched", IDI_OPEN_FILE, {20, 20}, ESvgFit::Stretch, 2.0, {40, 40}},
    };
    for (const auto& row : arrCases) {
        SCOPED_TRACE(row.szCase);
        // The rendered image must not be null, its pixel size must be the logical size times
        // dRatio, and it must carry that ratio and premultiplied ARGB32. For example, with an
        // empty box, KeepProportions keeps the picture's own 300 by 88 size. A 150 by 150 box
        // scales it to 150 by 44, and a 20 by 20 box at ratio 2 gives 40 by 40 pixels.
        const QImage img = RenderSvg(ResourcePath(row.nId), row.szBox, row.nFit, row.dRatio);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), row.szPixels);
        EXPECT_EQ(img.devicePixelRatio(), row.dRatio);
        EXPECT_EQ(img.format(), QImage::Format_ARGB32_Premultiplied);
    }
}

TEST(SvgImageTest, GroundIsTransparentWhereThePictureLeavesIt)
{
    // The button icons keep a clear margin of two pixels.
    const QImage img = RenderSvg(ResourcePath(IDI_OPEN_FILE), {32, 32}, ESvgFit::Stretch);
    ASSERT_FALSE(img.isNull());
    // Opposite corners inside the two-pixel margin must be fully transparent, so the image starts
    // clear and not filled.
    EXPECT_EQ(img.pixel(0, 0), qRgba(0, 0, 0, 0));
    EXPECT_EQ(img.pixel(31, 31), qRgba(0, 0, 0, 0));
}

TEST(SvgImageTest, NothingToReadGivesANullImage)
{
    // An empty path and a resource that does not exist both give a null image rather than a blank
    // one.
    EXPECT_TRUE(RenderSvg(QString(), {32, 32}, ESvgFit::Stretch).isNull());
    EXPECT_TRUE(RenderSvg(QStringLiteral(":/no/such.svg"), {32, 32}, ESvgFit::Stretch).isNull());
}

} // namespace
} // namespace quillon
