// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "app/commandline.h"
#include "app/console.h"
#include "app/evaluate.h"
#include "app/zal.h"
#include "toolkit/glyphs.h"
#include "toolkit/messages.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QTranslator>

#include <cstdlib>
#include <optional>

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

namespace {

// The modes that need no window print and end before any window exists.
std::optional<int> runWithoutWindow(const LaunchOptions &options)
{
    switch (options.mode) {
    case LaunchOptions::Mode::Help:
        printText(stdout, helpText());
        return 0;
    case LaunchOptions::Mode::Version:
        printText(stdout, versionText());
        return 0;
    case LaunchOptions::Mode::Questionnaire:
        printBytes(stdout, exchange::questionnaireJson());
        return 0;
    case LaunchOptions::Mode::Evaluate:
    case LaunchOptions::Mode::Window:
        break;
    }
    return std::nullopt;
}

} // namespace

namespace {

// Standard error holds the program's own lines only: Qt's remarks ("QStandardPaths:
// XDG_RUNTIME_DIR not set…" for a service without a session) are for its developers, who get
// them back with ZAL_QT_MESSAGES set. A fatal error still ends the program as Qt ends it.
void keepQtRemarksOffStandardError()
{
    if (qEnvironmentVariableIsSet("ZAL_QT_MESSAGES"))
        return;
    static const QtMessageHandler qtDefault = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (type == QtFatalMsg)
                qtDefault(type, context, text);
        });
}

} // namespace

bool wouldOpenWindow(const QStringList &arguments)
{
    static const QStringList withoutWindow { QStringLiteral("evaluate"),
        QStringLiteral("questionnaire"), QStringLiteral("help"), QStringLiteral("version") };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == u"--")
            break;
        if (!argument.startsWith(u'-'))
            continue;
        QString name = argument.section(u'=', 0, 0);
        while (name.startsWith(u'-'))
            name.remove(0, 1);
        if (withoutWindow.contains(name) || name == u"h" || name == u"?")
            return false;
    }
    return true;
}

namespace {

// Whether a window can be shown at all: on Linux, the X or Wayland display the platform needs.
// Without one, Qt would end the program (an abort) before the box is shown.
bool displayAvailable()
{
#ifdef Q_OS_WIN
    return true;
#else
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (platform.startsWith(u"wayland"))
        return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (platform.isEmpty() || platform.startsWith(u"xcb"))
        return !qEnvironmentVariableIsEmpty("DISPLAY")
            || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    return true;
#endif
}

// A display named but out of reach ends Qt fatally: the refusal then ends as a refusal.
void refuseOnFatal()
{
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (type == QtFatalMsg)
                std::_Exit(2);
            if (previous)
                previous(type, context, text);
        });
}

} // namespace

int refuseCommandLine(int argc, char *argv[], const QString &line)
{
    printText(stderr, oneLine(line) + u'\n');
    if (!wouldOpenWindow(commandLineArguments(argc, argv)) || !displayAvailable())
        return 2;
    refuseOnFatal();
    // Started by a practice software, the program may have no console at all: the physician
    // sees the line in a box. A box needs the application object (a test has its own).
    std::optional<QApplication> application;
    if (!QApplication::instance()) {
        preventSessionBusAutolaunch();
        application.emplace(argc, argv);
        QApplication::setApplicationName(QStringLiteral("zal"));
    }
    toolkit::errorBox(oneLine(line));
    return 2;
}

int runProgram(int argc, char *argv[])
{
    keepQtRemarksOffStandardError();
    const ParsedCommandLine parsed
        = parseCommandLine(commandLineArguments(argc, argv), QDate::currentDate());
    // Only what prints takes the prompt's console: the window leaves it to the prompt.
    if (!parsed.options || parsed.options->mode != LaunchOptions::Mode::Window)
        attachParentConsole();
    if (!parsed.options)
        return refuseCommandLine(argc, argv, parsed.error);
    const LaunchOptions &options = *parsed.options;
    if (const std::optional<int> status = runWithoutWindow(options))
        return *status;
    if (options.mode == LaunchOptions::Mode::Evaluate)
        return evaluateWithoutWindow(argc, argv, options);

    preventSessionBusAutolaunch();
    QApplication application(argc, argv);
    installQtTranslations(QLocale::system());
    applyLook();
    QApplication::setApplicationName(QStringLiteral("zal"));
    QApplication::setDesktopFileName(QStringLiteral("zal"));
    Tzal_main window;
    window.setOutputDir(options.outputDir);
    window.setIdentifierRule(options.idRule);
    if (options.patientGiven)
        window.applyPatient(options.patient);
    window.show();
    if (!options.files.isEmpty())
        QTimer::singleShot(
            0, &window, [&window, &options] { window.openBundle(options.files.constFirst()); });
    QTimer::singleShot(0, &window, &Tzal_main::showSexToChoose);
    return QApplication::exec();
}

} // namespace zal::app
