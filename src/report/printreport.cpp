// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/printreport.h"

#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QStackedWidget>
#include <QWidget>
#include <QtMath>

namespace zal::report {

void setUpPdfPrinter(QPrinter &printer, const QString &fileName)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    printer.setResolution(reportResolution);
}

namespace {

// The screen pixels per inch of the screen the widget is on: the scale at which the user sees it.
QPointF screenDpi(const QWidget *widget)
{
    const QScreen *screen = widget->screen();
    if (!screen)
        return { 96.0, 96.0 };
    return { screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY() };
}

// While alive, gives a page that is not the current page of its stack (a tab page behind
// another, or a hidden tab) the size the stack gives its current page, with its layout applied:
// such a page keeps the size it had when last shown, or a default size if it never was. The
// page is hidden, so nothing visible changes; its former size comes back afterwards.
class PageSizeForPrint {
public:
    explicit PageSizeForPrint(QWidget *page)
        : m_page(page)
        , m_oldSize(page->size())
        , m_wasResized(page->testAttribute(Qt::WA_Resized))
    {
        const auto *stack = qobject_cast<const QStackedWidget *>(page->parentWidget());
        if (!stack || stack->currentWidget() == page)
            return;
        const QSize size = stack->contentsRect().size();
        if (size.isEmpty() || size == m_oldSize)
            return;
        m_page->resize(size);
        relayout();
        m_changed = true;
    }

    ~PageSizeForPrint()
    {
        if (!m_changed)
            return;
        m_page->resize(m_oldSize);
        m_page->setAttribute(Qt::WA_Resized, m_wasResized);
        relayout();
    }

    PageSizeForPrint(const PageSizeForPrint &) = delete;
    PageSizeForPrint &operator=(const PageSizeForPrint &) = delete;

private:
    // A hidden widget gets its resize event only when shown: apply its layout to the size now.
    void relayout()
    {
        if (QLayout *layout = m_page->layout()) {
            layout->invalidate();
            layout->activate();
        }
    }

    QWidget *m_page;
    QSize m_oldSize;
    bool m_wasResized;
    bool m_changed = false;
};

void drawPage(QPainter &painter, const QPrinter &printer, QWidget *page)
{
    const QPointF dpi = screenDpi(page);
    const qreal scaleX = printer.logicalDpiX() / dpi.x();
    const qreal scaleY = printer.logicalDpiY() / dpi.y();
    PageSizeForPrint sized(page);

    // The picture is drawn at the printer's resolution, so that text and lines stay sharp, and
    // placed without further scaling: on paper it keeps its size in inches. QWidget::render
    // would go through a picture of its own, left transparent where the widget's edge falls
    // between two printer dots, which then travels with a transparency mask; ours is opaque.
    QImage picture(
        qCeil(page->width() * scaleX), qCeil(page->height() * scaleY), QImage::Format_RGB32);
    if (picture.isNull())
        return; // a widget of no size leaves its sheet blank
    // Texts are laid out for the screen's resolution, as the user sees them.
    picture.setDotsPerMeterX(qRound(dpi.x() / 0.0254));
    picture.setDotsPerMeterY(qRound(dpi.y() / 0.0254));
    picture.fill(page->palette().color(page->backgroundRole()));
    {
        QPainter picturePainter(&picture);
        picturePainter.setRenderHints(painter.renderHints());
        picturePainter.scale(scaleX, scaleY);
        page->render(&picturePainter, QPoint(), QRegion(),
            QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    // The margin of 10 screen pixels scales with the picture.
    painter.drawImage(QPointF(10 * scaleX, 10 * scaleY), picture);
}

} // namespace

void printPages(QPrinter &printer, const QList<QWidget *> &pages)
{
    QList<QWidget *> printed;
    for (QWidget *page : pages) {
        if (page)
            printed.append(page);
    }
    // A job with nothing to draw would still put out one empty sheet.
    if (printed.isEmpty())
        return;

    QPainter painter;
    if (!painter.begin(&printer))
        return; // the printing system reports its own failures
    for (qsizetype i = 0; i < printed.size(); ++i) {
        if (i > 0)
            printer.newPage();
        drawPage(painter, printer, printed.at(i));
    }
    painter.end();
}

} // namespace zal::report
