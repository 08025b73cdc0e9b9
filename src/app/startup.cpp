#include "app/startup.h"

#include "app/zal.h"
#include "toolkit/messages.h"

#include <QApplication>

namespace zal::app {

int runProgram(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zal"));
    QApplication::setApplicationDisplayName(toolkit::applicationTitle());
    QApplication::setDesktopFileName(QStringLiteral("zal"));
    Tzal_main window;
    window.show();
    return QApplication::exec();
}

} // namespace zal::app
