#include "app/startup.h"

#include "app/zal.h"

#include <QApplication>
#include <QStyleFactory>

namespace zal::app {

void applyLook()
{
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(style);
}

int runProgram(int argc, char *argv[])
{
    QApplication application(argc, argv);
    applyLook();
    QApplication::setApplicationName(QStringLiteral("zal"));
    QApplication::setDesktopFileName(QStringLiteral("zal"));
    Tzal_main window;
    window.show();
    return QApplication::exec();
}

} // namespace zal::app
