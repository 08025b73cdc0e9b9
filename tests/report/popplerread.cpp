// SPDX-License-Identifier: GPL-3.0-or-later
#include "popplerread.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>

namespace popplerread {

namespace {

// A paint engine that draws nothing and keeps the images it is given, with where they land.
class ImageRecorder : public QPaintEngine {
public:
    // Advertises every feature so that QPainter passes image and pixmap calls straight to these
    // overrides instead of emulating what the engine lacks.
    ImageRecorder()
        : QPaintEngine(QPaintEngine::AllFeatures)
    { }

    // Filled by drawImage in drawing order and read through RecordingDevice::images once the
    // painter has ended.
    QList<DrawnImage> images;

    // Accepting begin lets QPainter start on the device. No state is kept here, so updateState
    // ignores pen, brush and transform changes; drawImage reads the transform from the painter
    // instead.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override { }
    Type type() const override { return QPaintEngine::User; }

    // Keeps only the part of the image named by source, rounded out to whole pixels. The target
    // rectangle is mapped through the painter's full transform, so the placement is in device
    // units, which are points on RecordingDevice.
    void drawImage(const QRectF &rectangle, const QImage &image, const QRectF &source,
        Qt::ImageConversionFlags) override
    {
        DrawnImage drawn;
        drawn.image = image.copy(source.toAlignedRect());
        drawn.placement = painter()->combinedTransform().mapRect(rectangle);
        drawn.opaque = isOpaque(drawn.image);
        images.append(drawn);
    }
    // Pixmaps take the same path, converted to an image first.
    void drawPixmap(const QRectF &rectangle, const QPixmap &pixmap, const QRectF &source) override
    {
        drawImage(rectangle, pixmap.toImage(), source, Qt::AutoColor);
    }
    // Paths, polygons and text are dropped: only images are recorded.
    void drawPath(const QPainterPath &) override { }
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
    void drawTextItem(const QPointF &, const QTextItem &) override { }

private:
    // Returns true at once for formats without alpha. Otherwise it converts to ARGB32 so every
    // pixel can be read as a QRgb, and it stops at the first pixel whose alpha is below 255. A
    // null or empty image counts as opaque.
    static bool isOpaque(const QImage &image)
    {
        if (!image.hasAlphaChannel())
            return true;
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < argb.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
            for (int x = 0; x < argb.width(); ++x) {
                if (qAlpha(line[x]) != 255)
                    return false;
            }
        }
        return true;
    }
};

// A page-sized device in points whose engine records the images.
class RecordingDevice : public QPaintDevice {
public:
    // Rounds the page size in points to whole units; for example, 595.28 by 841.89 becomes 595 by
    // 842.
    explicit RecordingDevice(const QSizeF &points)
        : m_size(points.toSize())
    { }
    // This getter is const yet hands out a writable engine, which is why m_engine is mutable.
    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QList<DrawnImage> &images() const { return m_engine.images; }

protected:
    // At 72 dots per inch one device unit is one point, so millimetres are points times 25.4/72:
    // 595 points gives qRound(209.9), which is 210. Any metric not listed returns 0.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return qRound(m_size.width() * 25.4 / 72);
        case PdmHeightMM:
            return qRound(m_size.height() * 25.4 / 72);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        }
        return 0;
    }

private:
    QSize m_size;
    mutable ImageRecorder m_engine;
};

} // namespace

// Returns null both when Poppler cannot parse the data and when the document is locked.
std::unique_ptr<Poppler::Document> load(const QByteArray &pdf)
{
    std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    if (!document || document->isLocked())
        return nullptr;
    return document;
}

// A page that cannot be opened gives an empty string, so the list has numPages entries and entry i
// is page i. The empty rectangle asks for the whole page's text.
QStringList pageTexts(const Poppler::Document &document)
{
    QStringList texts;
    for (int i = 0; i < document.numPages(); ++i) {
        const std::unique_ptr<Poppler::Page> page = document.page(i);
        texts.append(page ? page->text(QRectF()) : QString());
    }
    return texts;
}

// An out-of-range page gives a null image; dpi applies to both axes.
QImage render(const Poppler::Document &document, int page, double dpi)
{
    const std::unique_ptr<Poppler::Page> p = document.page(page);
    return p ? p->renderToImage(dpi, dpi) : QImage();
}

// Renders at 72 dpi to match the device's 72 dpi, so placements come out in points. The painter is
// ended before the backend is switched back and the images are read. The document is left on the
// Splash backend whatever it used before.
QList<DrawnImage> drawnImages(Poppler::Document &document, int page)
{
    const std::unique_ptr<Poppler::Page> p = document.page(page);
    if (!p)
        return {};
    // Poppler's painter backend hands each image to QPainter as decoded; rendering to pictures
    // goes on with Splash afterwards.
    document.setRenderBackend(Poppler::Document::QPainterBackend);
    RecordingDevice device(p->pageSizeF());
    QPainter painter(&device);
    p->renderToPainter(&painter, 72, 72);
    painter.end();
    document.setRenderBackend(Poppler::Document::SplashBackend);
    return device.images();
}

} // namespace popplerread
