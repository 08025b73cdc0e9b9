// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for ZAL's start-up: a bare Qt Widgets main window with a tab control of eight
// pages, built with the same flags, which quits once its first frame has been painted.
// Usage: zal_bench_bare [--size WIDTHxHEIGHT]; with --size the window is given that size before
// it shows (ZAL's own window is 667 x 412), else it keeps Qt's default size for it.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTabWidget>
#include <QTimer>

namespace {

// Quits on the event-loop turn after the watched widget's first paint, as the ZAL probe does.
class FirstPaintQuitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    auto *tabs = new QTabWidget;
    for (int page = 1; page <= 8; ++page)
        tabs->addTab(new QWidget, QStringLiteral("Page %1").arg(page));
    window.setCentralWidget(tabs);
    const QStringList arguments = QApplication::arguments();
    const qsizetype sizeAt = arguments.indexOf(QStringLiteral("--size"));
    if (sizeAt >= 0 && sizeAt + 1 < arguments.size()) {
        const QStringList size = arguments.at(sizeAt + 1).split(u'x');
        if (size.size() == 2)
            window.resize(size.at(0).toInt(), size.at(1).toInt());
    }
    FirstPaintQuitter quitter;
    tabs->installEventFilter(&quitter);
    window.show();
    return QApplication::exec();
}
