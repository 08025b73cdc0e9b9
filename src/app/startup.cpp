// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "app/zal.h"
#include "toolkit/glyphs.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTranslator>

namespace zal::app {

namespace {

// The classic Windows look, with the menu bar's overflow arrow drawn by us: the style's own
// picture would load the image plugins at start-up for an arrow the fixed window never shows.
class ClassicStyle : public QProxyStyle {
public:
    explicit ClassicStyle(QStyle *base)
        : QProxyStyle(base)
    { }

    QIcon standardIcon(
        StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override
    {
        if (icon == SP_ToolBarHorizontalExtensionButton
            || icon == SP_ToolBarVerticalExtensionButton)
            return toolkit::paintedIcon([](QPainter &painter) {
                painter.setPen(QPen(Qt::black, 0.1));
                painter.drawPolyline(QPolygonF({ { 0.3, 0.25 }, { 0.55, 0.5 }, { 0.3, 0.75 } }));
                painter.drawPolyline(QPolygonF({ { 0.5, 0.25 }, { 0.75, 0.5 }, { 0.5, 0.75 } }));
            });
        return QProxyStyle::standardIcon(icon, option, widget);
    }

    // Alt alone does not move the focus to the menu bar (it would take it from the age field
    // being typed in), and an open menu stays open when Alt is pressed: with a screen reader
    // listening, Qt delivers the Alt key's press after the menu's letter, to the menu just opened
    // by Alt+letter. The menus open by their letters and by F10.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
        QStyleHintReturn *returnData) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void applyLook()
{
    if (QStyle *windows = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(new ClassicStyle(windows));
}

bool installQtTranslations(const QLocale &locale)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void preventSessionBusAutolaunch()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

int runProgram(int argc, char *argv[])
{
    preventSessionBusAutolaunch();
    QApplication application(argc, argv);
    installQtTranslations(QLocale::system());
    applyLook();
    QApplication::setApplicationName(QStringLiteral("zal"));
    QApplication::setDesktopFileName(QStringLiteral("zal"));
    Tzal_main window;
    window.show();
    return QApplication::exec();
}

} // namespace zal::app
