// Just enough of a PDF reader to see what a print job put on each sheet: the pages in order
// and, on each, the images drawn, where and how large. Written for the files Qt's PDF printer
// makes (one page tree, images as XObjects); not a general PDF parser.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

namespace pdfinspect {

struct DrawnImage {
    QImage image; // decoded pixels, null if the encoding is not understood
    QSize pixelSize; // /Width and /Height of the image object
    bool hasMask = false; // a transparency mask travels with it
    QRectF placement; // where it is drawn, in points from the page's top left corner
};

struct Page {
    QSizeF mediaSize; // points
    QList<DrawnImage> images;
};

struct Document {
    int pageObjects = 0; // objects of type /Page (not /Pages)
    QList<Page> pages; // in the order of the page tree
};

// Reads `pdf`; on failure returns false and says why in `error`.
bool inspect(const QByteArray &pdf, Document *document, QString *error);

} // namespace pdfinspect
