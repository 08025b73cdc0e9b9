// SPDX-License-Identifier: GPL-3.0-or-later
// A command line that would have opened the window and is refused: a practice software starts
// the program with no console, so the French line is also shown in a box, read here off the live
// box. The modes without a window (--evaluate, --questionnaire, --help) show none.
#include "app/startup.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// What the boxes shown while `run` runs said, each box closed once read.
QStringList boxesDuring(const std::function<void()> &run)
{
    QStringList texts;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&texts] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        const auto *label = box->findChild<QLabel *>(u"qt_msgbox_label"_s);
        texts << (label ? label->text() : u"(no label)"_s);
        box->accept();
    });
    watch.start();
    run();
    return texts;
}

int runWith(const QStringList &arguments)
{
    QByteArrayList bytes;
    for (const QString &argument : arguments)
        bytes << argument.toUtf8();
    std::vector<char *> argv;
    for (QByteArray &argument : bytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return zal::app::runProgram(int(bytes.size()), argv.data());
}

} // namespace

class TestRefusedBox : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
#ifdef Q_OS_WIN
        // There the program reads the process's own command line (whatever the script of its
        // words), not the arguments a test hands it.
        QSKIP("the program reads the command line of the process itself on Windows");
#endif
    }

    void refusedLineShownInABox_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("box"); // empty: no box
        QTest::addRow("unknown option") << QStringList { u"zal"_s, u"--colour"_s,
            u"red"_s } << u"zal : option inconnue « --colour » (zal --help les liste toutes)."_s;
        QTest::addRow("invisible character in the id")
            << QStringList { u"zal"_s, u"--record-id"_s, u"D47\u034F11"_s }
            << u"zal : --record-id refusé : l'identifiant du patient contient un caractère qui "
               "ne s'affiche pas (U+034F)."_s;
        QTest::addRow("blank pattern in the id")
            << QStringList { u"zal"_s, u"--record-id"_s, u"D4711\u2800"_s }
            << u"zal : --record-id refusé : l'identifiant du patient contient un caractère qui "
               "ne s'affiche pas (U+2800)."_s;
        QTest::addRow("markup in a wrong value") << QStringList { u"zal"_s, u"--sex"_s,
            u"<b>x</b>"_s } << u"zal : --sex attend female ou male, pas « <b>x</b> »."_s;
        QTest::addRow("evaluate") << QStringList { u"zal"_s, u"--evaluate"_s, u"--colour"_s }
                                  << QString();
        QTest::addRow("evaluate, refused later") << QStringList { u"zal"_s, u"--evaluate"_s,
            u"a.json"_s, u"--pdf"_s, u"x"_s, u"--fhir"_s, u"x"_s }
                                                 << QString();
        QTest::addRow("questionnaire")
            << QStringList { u"zal"_s, u"--questionnaire"_s, u"--colour"_s } << QString();
        QTest::addRow("help") << QStringList { u"zal"_s, u"--help"_s, u"--colour"_s } << QString();
    }

    void refusedLineShownInABox()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, box);
        int status = -1;
        const QStringList shown = boxesDuring([&] { status = runWith(arguments); });
        QCOMPARE(status, 2);
        QCOMPARE(shown, box.isEmpty() ? QStringList() : QStringList { box });
    }
};

QTEST_MAIN(TestRefusedBox)
#include "tst_refusedbox.moc"
