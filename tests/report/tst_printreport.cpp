// SPDX-License-Identifier: GPL-3.0-or-later
#include "popplerread.h"
#include "report/printreport.h"

#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QtMath>

#include <memory>

namespace {

// The page indices a man's and a woman's printouts hold: the synthesis, then their sites.
const QList<int> kManSheets = { 0, 1, 2, 3, 4, 5 };
const QList<int> kWomanSheets = { 0, 2, 3, 4, 5, 6, 7 };

// Eight colours far apart even after JPEG compression, one per page index.
const QList<QColor> pageColours = {
    QColor(200, 30, 30),
    QColor(30, 160, 30),
    QColor(30, 30, 200),
    QColor(220, 200, 30),
    QColor(200, 30, 200),
    QColor(30, 190, 190),
    QColor(120, 60, 10),
    QColor(240, 140, 20),
};
const QColor pageBackground(255, 255, 255);

bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40
        && qAbs(a.blue() - b.blue()) < 40;
}

// Which page colour a pixel shows, -1 for none.
int colourIndex(const QColor &pixel)
{
    for (int i = 0; i < pageColours.size(); ++i) {
        if (near(pixel, pageColours.at(i)))
            return i;
    }
    return -1;
}

// A page widget that shows its index all over: a label filling it through a layout, in the
// page's colour, on a white page background.
QWidget *makePage(int index, QWidget *parent = nullptr)
{
    auto *page = new QWidget(parent);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, pageBackground);
    page->setPalette(palette);
    auto *label = new QLabel(QStringLiteral("Page %1").arg(index), page);
    label->setAutoFillBackground(true);
    QPalette labelPalette = label->palette();
    labelPalette.setColor(QPalette::Window, pageColours.at(index));
    label->setPalette(labelPalette);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    return page;
}

// Counts the show and hide events of the widgets it watches: a page shown for the printout,
// even for a moment, would run the program's show handlers (the synthesis page has one).
class ShowCounter : public QObject {
public:
    int events = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            ++events;
        return QObject::eventFilter(watched, event);
    }
};

// A printed job read back: its pages and, on each, the images it draws.
struct PrintedJob {
    bool written = false;
    std::unique_ptr<Poppler::Document> document;
    QList<QList<popplerread::DrawnImage>> images; // per page
    QString error;
};

PrintedJob printToPdf(const QList<QWidget *> &pages, const QString &fileName, int resolution)
{
    QPrinter printer;
    zal::report::setUpPdfPrinter(printer, fileName);
    printer.setResolution(resolution);
    zal::report::printPages(printer, pages);

    PrintedJob job;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        job.error = QStringLiteral("no file");
        return job;
    }
    job.document = popplerread::load(file.readAll());
    if (!job.document) {
        job.error = QStringLiteral("Poppler cannot read the file");
        return job;
    }
    for (int page = 0; page < job.document->numPages(); ++page)
        job.images.append(popplerread::drawnImages(*job.document, page));
    job.written = true;
    return job;
}

// The colour index shown by a printed picture: its centre and a point near each corner must
// agree, which they do only when the page was laid out at the size it was printed at.
int printedIndex(const popplerread::DrawnImage &drawn)
{
    const QImage &image = drawn.image;
    if (image.isNull())
        return -2;
    const int w = image.width();
    const int h = image.height();
    const QList<QPoint> probes
        = { { w / 2, h / 2 }, { 8, 8 }, { w - 8, 8 }, { 8, h - 8 }, { w - 8, h - 8 } };
    const int index = colourIndex(image.pixelColor(probes.first()));
    for (const QPoint &probe : probes) {
        if (colourIndex(image.pixelColor(probe)) != index)
            return -3;
    }
    return index;
}

// The colour index the sheet shows once rendered, as a reader sees it: the same probes inside
// the picture's place, and the sheet's white just outside it.
int renderedIndex(const Poppler::Document &document, int page, const QRectF &placement)
{
    constexpr double dpi = 144;
    const QImage sheet = popplerread::render(document, page, dpi);
    const auto at = [&](double xPoints, double yPoints) {
        return sheet.pixelColor(qFloor(xPoints * dpi / 72), qFloor(yPoints * dpi / 72));
    };
    const QRectF inside = placement.adjusted(4, 4, -4, -4);
    const QList<QPointF> probes = { inside.center(), inside.topLeft(), inside.topRight(),
        inside.bottomLeft(), inside.bottomRight() };
    const int index = colourIndex(at(probes.first().x(), probes.first().y()));
    for (const QPointF &probe : probes) {
        if (colourIndex(at(probe.x(), probe.y())) != index)
            return -3;
    }
    if (at(placement.left() - 3, placement.center().y()) != QColor(Qt::white)
        || at(placement.center().x(), placement.top() - 3) != QColor(Qt::white))
        return -5;
    return index;
}

// Per sheet, the colour index of its only picture, read from the picture and from the rendered
// sheet; -4 when a sheet does not hold exactly one picture, -6 when the two readings differ.
QList<int> printedIndices(const PrintedJob &job)
{
    QList<int> indices;
    for (int page = 0; page < job.images.size(); ++page) {
        const QList<popplerread::DrawnImage> &images = job.images.at(page);
        if (images.size() != 1) {
            indices.append(-4);
            continue;
        }
        const int drawn = printedIndex(images.first());
        const int rendered = renderedIndex(*job.document, page, images.first().placement);
        indices.append(drawn == rendered ? drawn : -6);
    }
    return indices;
}

} // namespace

class TestPrintReport : public QObject {
    Q_OBJECT
private slots:
    void init();

    void jobHasOnePagePerWidgetInOrder_data();
    void jobHasOnePagePerWidgetInOrder();
    void pictureKeepsItsPhysicalSize_data();
    void pictureKeepsItsPhysicalSize();
    void tabPagesPrintedWhateverTheCurrentTab();
    void nothingToPrintWritesNoJob();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPrintReport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestPrintReport::jobHasOnePagePerWidgetInOrder_data()
{
    QTest::addColumn<QList<int>>("indices");
    QTest::addRow("man's six pages") << kManSheets;
    QTest::addRow("woman's seven pages") << kWomanSheets;
}

void TestPrintReport::jobHasOnePagePerWidgetInOrder()
{
    QFETCH(QList<int>, indices);

    // Widgets never shown, as the pages behind other tabs are.
    QList<QWidget *> pages;
    std::vector<std::unique_ptr<QWidget>> owned;
    for (int index : indices) {
        owned.emplace_back(makePage(index));
        owned.back()->resize(665, 361);
        pages.append(owned.back().get());
    }

    const PrintedJob job = printToPdf(pages, m_dir->filePath(QStringLiteral("job.pdf")), 300);
    QVERIFY2(job.written, qPrintable(job.error));

    QCOMPARE(job.document->numPages(), indices.size()); // no empty sheet anywhere
    QCOMPARE(printedIndices(job), indices);
    for (const QList<popplerread::DrawnImage> &images : job.images)
        QVERIFY(images.first().opaque); // the background is printed too
}

void TestPrintReport::pictureKeepsItsPhysicalSize_data()
{
    QTest::addColumn<int>("resolution");
    QTest::addRow("printer at screen resolution") << 96;
    QTest::addRow("printer at 150 dpi") << 150;
    QTest::addRow("printer at 300 dpi") << 300;
    QTest::addRow("printer at 600 dpi") << 600;
}

void TestPrintReport::pictureKeepsItsPhysicalSize()
{
    QFETCH(int, resolution);
    const std::unique_ptr<QWidget> page(makePage(0));
    page->resize(665, 361);
    QCOMPARE(page->screen()->logicalDotsPerInchX(), 96.0);

    const QString fileName = m_dir->filePath(QStringLiteral("size.pdf"));
    QPrinter printer;
    zal::report::setUpPdfPrinter(printer, fileName);
    printer.setResolution(resolution);
    const QRectF printable = printer.pageRect(QPrinter::Point);
    const PrintedJob job = printToPdf({ page.get() }, fileName, resolution);
    QVERIFY2(job.written, qPrintable(job.error));
    QCOMPARE(job.document->numPages(), 1);
    QCOMPARE(job.images.first().size(), 1);
    const popplerread::DrawnImage &drawn = job.images.first().first();

    // 665 x 361 pixels at 96 dpi: 6.93 x 3.76 inches on paper, whatever the printer's resolution.
    const double pointsPerPixel = 72.0 / 96.0;
    QVERIFY2(qAbs(drawn.placement.width() - 665 * pointsPerPixel) < 1.0,
        qPrintable(QString::number(drawn.placement.width() / 72.0) + QStringLiteral(" in")));
    QVERIFY(qAbs(drawn.placement.height() - 361 * pointsPerPixel) < 1.0);
    // Its corner 10 screen pixels into the printable area.
    QVERIFY2(qAbs(drawn.placement.left() - (printable.left() + 10 * pointsPerPixel)) < 0.5,
        qPrintable(QString::number(drawn.placement.left())));
    QVERIFY2(qAbs(drawn.placement.top() - (printable.top() + 10 * pointsPerPixel)) < 0.5,
        qPrintable(QString::number(drawn.placement.top())));
    // Drawn at the printer's own resolution, not a screen-sized picture stretched.
    QVERIFY(qAbs(drawn.image.width() - 665.0 * resolution / 96) <= 1);
    QVERIFY(qAbs(drawn.image.height() - 361.0 * resolution / 96) <= 1);
    QCOMPARE(printedIndex(drawn), 0);
    QCOMPARE(renderedIndex(*job.document, 0, drawn.placement), 0);
    QVERIFY(drawn.opaque); // opaque to its last dot
}

void TestPrintReport::tabPagesPrintedWhateverTheCurrentTab()
{
    QTabWidget tabs;
    tabs.resize(665, 361);
    QList<QWidget *> pages;
    for (int index = 0; index < 8; ++index) {
        pages.append(makePage(index));
        tabs.addTab(pages.last(), QString::number(index));
    }
    tabs.setTabVisible(1, false); // a woman's window: no prostate tab
    tabs.setCurrentIndex(3);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));

    const QSize pageSize = tabs.currentWidget()->size();
    QList<QSize> sizesBefore;
    QList<bool> visibleBefore;
    for (QWidget *page : pages) {
        sizesBefore.append(page->size());
        visibleBefore.append(page->isVisible());
    }

    ShowCounter showCounter;
    for (QWidget *page : pages)
        page->installEventFilter(&showCounter);

    QList<QWidget *> printed;
    for (int index : kWomanSheets)
        printed.append(pages.at(index));
    const PrintedJob job = printToPdf(printed, m_dir->filePath(QStringLiteral("tabs.pdf")), 300);
    QVERIFY2(job.written, qPrintable(job.error));

    QCOMPARE(printedIndices(job), kWomanSheets);
    const double scale = 300.0 / 96.0;
    for (const QList<popplerread::DrawnImage> &images : job.images) {
        // Every page at the size the current one has on screen, laid out at that size.
        const QSize pixels = images.first().image.size();
        QVERIFY2(qAbs(pixels.width() - pageSize.width() * scale) <= 1
                && qAbs(pixels.height() - pageSize.height() * scale) <= 1,
            qPrintable(QStringLiteral("%1 x %2").arg(pixels.width()).arg(pixels.height())));
        QVERIFY(images.first().opaque);
    }

    // Nothing in the window moved.
    QCOMPARE(showCounter.events, 0);
    QCOMPARE(tabs.currentIndex(), 3);
    QVERIFY(!tabs.isTabVisible(1));
    for (int index = 0; index < 8; ++index) {
        QCOMPARE(pages.at(index)->size(), sizesBefore.at(index));
        QCOMPARE(pages.at(index)->isVisible(), visibleBefore.at(index));
    }

    // The same job from another tab.
    tabs.setCurrentIndex(0);
    const PrintedJob again = printToPdf(printed, m_dir->filePath(QStringLiteral("again.pdf")), 300);
    QVERIFY2(again.written, qPrintable(again.error));
    QCOMPARE(printedIndices(again), kWomanSheets);
}

void TestPrintReport::nothingToPrintWritesNoJob()
{
    const QString fileName = m_dir->filePath(QStringLiteral("empty.pdf"));
    QPrinter printer;
    zal::report::setUpPdfPrinter(printer, fileName);
    zal::report::printPages(printer, {});
    zal::report::printPages(printer, { nullptr });
    QVERIFY(!QFile::exists(fileName));
}

QTEST_MAIN(TestPrintReport)
#include "tst_printreport.moc"
