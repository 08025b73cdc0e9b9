// SPDX-License-Identifier: GPL-3.0-or-later
// PDF documents read back with Poppler's Qt binding: their pages' text, pages rendered to pictures,
// and the images a page draws with their own pixels and placement.
#pragma once

#include <poppler-qt6.h>

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QStringList>

#include <memory>

namespace popplerread {

// The document, or null when Poppler cannot read it. Text is read and pictures rendered without
// anti-aliasing: a colour is exactly what was drawn.
std::unique_ptr<Poppler::Document> load(const QByteArray &pdf);

// Each page's text, lines in reading order.
QStringList pageTexts(const Poppler::Document &document);

// The page drawn into a picture at `dpi` dots per inch, on a white sheet.
QImage render(const Poppler::Document &document, int page, double dpi);

// An image the page draws, as Poppler's painter backend hands it over.
struct DrawnImage {
    QImage image; // its own pixels, before any scaling to the page
    QRectF placement; // where it lands, in points from the page's top left corner
    bool opaque = true; // no pixel lets the sheet show through (no transparency mask)
};
QList<DrawnImage> drawnImages(Poppler::Document &document, int page);

} // namespace popplerread
