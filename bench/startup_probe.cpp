// SPDX-License-Identifier: GPL-3.0-or-later
// ZAL's real start-up (look, main window, show) measured as a whole process: it quits once the
// first frame with the refreshed profile has been painted.
#include "app/startup.h"
#include "app/zal.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    zal::app::applyLook();
    QApplication::setApplicationName(QStringLiteral("zal"));
    QApplication::setDesktopFileName(QStringLiteral("zal"));
    zal::app::Tzal_main window;
    QObject::connect(
        &window, &zal::app::Tzal_main::firstFramePainted, &application, &QCoreApplication::quit);
    window.show();
    return QApplication::exec();
}
