/*
 * Decides whether a page draws a picture and, if it does, renders it to an 8-bit grey bitmap and
 * hands that to the OCR session. A first display pass with CImageProbe stops at the first image
 * drawn. Only then does a SplashOutputDev render the page, at a resolution capped by a pixel
 * budget. MakeScannedPageReader builds a reader only when the options ask for reading scanned
 * pages.
 */
#include "engine/pdf/OcrPageReader.h"

#include "engine/run/ConversionOptions.h"

#include <GfxState.h>
#include <OutputDev.h>
#include <PDFDoc.h>
#include <SplashOutputDev.h>
#include <splash/SplashBitmap.h>

#include <algorithm>
#include <cmath>

namespace quillon {
namespace {

constexpr double kReadDpi = 300;
constexpr double kMaxPixels = 25'000'000;
constexpr double kPointsPerInch = 72;

// Notes whether displaying a page draws any picture, and stops the display at the first one.
class CImageProbe : public OutputDev {
public:
    bool SawImage() const { return m_bSawImage; }

    bool upsideDown() override { return true; }
    bool useDrawChar() override { return false; }
    bool interpretType3Chars() override { return false; }

    void drawImageMask(GfxState* state, Object* ref, Stream* str, int width, int height, bool invert,
                       bool interpolate, bool inlineImg) override
    {
        m_bSawImage = true;
        OutputDev::drawImageMask(state, ref, str, width, height, invert, interpolate, inlineImg);
    }
    void drawImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                   GfxImageColorMap* colorMap, bool interpolate, const int* maskColors,
                   bool inlineImg) override
    {
        m_bSawImage = true;
        OutputDev::drawImage(state, ref, str, width, height, colorMap, interpolate, maskColors, inlineImg);
    }
    void drawMaskedImage(GfxState* /*state*/, Object* /*ref*/, Stream* /*str*/, int /*width*/, int /*height*/,
                         GfxImageColorMap* /*colorMap*/, bool /*interpolate*/, Stream* /*maskStr*/,
                         int /*maskWidth*/, int /*maskHeight*/, bool /*maskInvert*/,
                         bool /*maskInterpolate*/) override
    {
        m_bSawImage = true;
    }
    void drawSoftMaskedImage(GfxState* /*state*/, Object* /*ref*/, Stream* /*str*/, int /*width*/,
                             int /*height*/, GfxImageColorMap* /*colorMap*/, bool /*interpolate*/,
                             Stream* /*maskStr*/, int /*maskWidth*/, int /*maskHeight*/,
                             GfxImageColorMap* /*maskColorMap*/, bool /*maskInterpolate*/) override
    {
        m_bSawImage = true;
    }

    // This is passed to displayPage as the abort check, so display stops as soon as any draw
    // method has set the flag.
    static bool Done(void* pProbe) { return static_cast<const CImageProbe*>(pProbe)->m_bSawImage; }

private:
    bool m_bSawImage = false;
};

bool DrawsImage(PDFDoc& doc, int nPage)
{
    CImageProbe probe;
    // The probe draws nothing, so 72 dpi is enough to find images; the probe itself is passed as
    // the abort check's data.
    doc.displayPage(&probe, nPage, kPointsPerInch, kPointsPerInch, 0, false, true, false, &CImageProbe::Done,
                    &probe);
    return probe.SawImage();
}

// The resolution that keeps the page's visible area under kMaxPixels.
double RenderDpi(PDFDoc& doc, int nPage)
{
    const double dSquareInches =
        doc.getPageCropWidth(nPage) * doc.getPageCropHeight(nPage) / (kPointsPerInch * kPointsPerInch);
    // The negated test also catches zero-area pages and NaN, which both fall back to 300 dpi.
    if (!(dSquareInches > 0)) {
        return kReadDpi;
    }
    // E.g. a 2384 x 3370 point page is about 1550 square inches, so sqrt(25,000,000 / 1550) ≈ 127
    // and it renders at 127 dpi; a 612 x 792 page would allow 517 and stays at 300.
    return std::min(kReadDpi, std::floor(std::sqrt(kMaxPixels / dSquareInches)));
}

} // namespace

std::string COcrPageReader::ReadPage(PDFDoc& doc, int nPage)
{
    if (!DrawsImage(doc, nPage)) {
        return {};
    }
    SplashColor paper;
    // In Mono8 the paper is one byte, set to white so undrawn areas read as background.
    paper[0] = 0xFF;
    SplashOutputDev device(splashModeMono8, 4, false, paper);
    device.setFontAntialias(true);
    device.setVectorAntialias(true);
    device.startDoc(&doc);
    const double dDpi = RenderDpi(doc, nPage);
    doc.displayPage(&device, nPage, dDpi, dDpi, 0, false, true, false);
    const SplashBitmap* pBitmap = device.getBitmap();
    // A missing or empty bitmap yields no text instead of calling OCR.
    if (pBitmap == nullptr || pBitmap->getWidth() <= 0 || pBitmap->getHeight() <= 0) {
        return {};
    }
    // The row size, not the width, gives the stride between rows, and the dpi is passed truncated
    // to int.
    return m_session.Read({pBitmap->getDataPtr(), pBitmap->getWidth(), pBitmap->getHeight(),
                           pBitmap->getRowSize(), static_cast<int>(dDpi)});
}

std::unique_ptr<IScannedPageReader> MakeScannedPageReader(const ConversionOptions& options)
{
    if (!ReadsScannedPages(options)) {
        return nullptr;
    }
    return std::make_unique<COcrPageReader>(options.m_strOcrLanguage);
}

} // namespace quillon
