// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/infos.h"

#include "toolkit/controls.h"
#include "toolkit/messages.h"
#include "version/version.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QUrl>

namespace zal::report {

// Points at the box only between the start and the end of the modal run in showInfos, which sets
// it and clears it; nullptr at any other time.
Tzal_infos *zal_infos = nullptr;

namespace {

// A function-local static, so the opener exists on first use; it starts empty until setUrlOpener
// is called.
UrlOpener &urlOpener()
{
    static UrlOpener opener;
    return opener;
}

// An empty std::function tests false, so only an opener that was set replaces the desktop handler.
void openUrl(const QUrl &url)
{
    if (urlOpener()) {
        urlOpener()(url);
        return;
    }
    // No mail program or no browser is not worth a message: the box simply stays as it is.
    QDesktopServices::openUrl(url);
}

// Sizes are in pixels rather than points, to match the fixed pixel geometry the box's widgets are
// placed by.
QFont pixelFont(const QString &family, int pixels, bool bold = false, bool underline = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

// Copies the widget's palette and changes one role only, so the other colours the widget inherited
// are kept.
void setTextColor(QWidget *widget, QPalette::ColorRole role, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

// Plain text, so a caption is never taken as rich text whatever characters it holds.
QLabel *label(const QString &name, const QString &text, const QRect &place, const QFont &font,
    QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    label->setFont(font);
    return label;
}

toolkit::TSpeedButton *speedButton(
    const QString &name, const QString &caption, const QRect &place, QWidget *parent)
{
    auto *button = new toolkit::TSpeedButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    return button;
}

// The texts of the box that are ours to word: neutral, naming nobody, with addresses under a
// domain reserved for examples.
const QString programFullName = QStringLiteral("ZAL - Dépistage des cancers par groupe à risque");
const QString recommendationsText = QStringLiteral("Selon les recommandations publiées");
const QString documentationCredit = QStringLiteral("Documentation et projet ZAL");
const QString creditText = QStringLiteral("Réalisation : équipe ZAL");
const QString secondCreditText = QStringLiteral("et ses contributeurs");
const QString mailAddress = QStringLiteral("contact@example.org");
const QString webAddress = QStringLiteral("www.example.org");
const QStringList contactLines = {
    QStringLiteral("Équipe du projet ZAL - Documentation"),
    QStringLiteral("Tél. : 01 99 00 00 00 - Fax : 01 99 00 00 01"),
    QStringLiteral("1, rue de l'Exemple - 99999 Exempleville"),
};

} // namespace

// Moving an empty function in brings back the desktop handler, since openUrl falls through on an
// empty opener.
void setUrlOpener(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}

// Every child is placed at absolute pixel coordinates inside a box of fixed size, so no layout
// resizes or moves them.
Tzal_infos::Tzal_infos(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("zal_infos"));
    setWindowFlags(
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Infos"));
    setFixedSize(265, 175);
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(231, 222, 207));
    setPalette(palette);
    setAutoFillBackground(true);

    const QString arial = QStringLiteral("Arial");
    const QColor linkBlue(0, 0, 255);

    Panel1 = new toolkit::TPanel(QStringLiteral("ZaL"), this, toolkit::TPanel::Bevel::Lowered);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 265, 33);
    Panel1->setFont(pixelFont(arial, 32, true));
    setTextColor(Panel1, QPalette::WindowText, QColor(0, 0, 128));
    Panel1->setToolTip(programFullName);

    // A child of Panel1, so its rectangle is measured from the panel's corner and lies inside the
    // panel's 265 by 33 pixels.
    StaticText2 = label(QStringLiteral("StaticText2"), QString::fromLatin1(kVersion),
        QRect(214, 4, 39, 23), pixelFont(arial, 16, true), Panel1);
    StaticText2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StaticText2->setAlignment(Qt::AlignCenter);
    setTextColor(StaticText2, QPalette::WindowText, Qt::black);

    Label9 = label(QStringLiteral("Label9"), recommendationsText, QRect(48, 32, 165, 12),
        pixelFont(arial, 9), this);
    Label9->setAlignment(Qt::AlignCenter);

    SpeedButton2 = speedButton(
        QStringLiteral("SpeedButton2"), documentationCredit, QRect(40, 56, 193, 17), this);

    Label5 = label(QStringLiteral("Label5"), creditText, QRect(50, 80, 176, 13),
        pixelFont(QStringLiteral("MS Sans Serif"), 11, true), this);
    setTextColor(Label5, QPalette::WindowText, Qt::black);

    Label6 = label(QStringLiteral("Label6"), secondCreditText, QRect(131, 96, 97, 12),
        pixelFont(arial, 9), this);

    SpeedButton3
        = speedButton(QStringLiteral("SpeedButton3"), mailAddress, QRect(8, 120, 121, 17), this);
    SpeedButton3->setFont(pixelFont(arial, 11, false, true));
    // ButtonText is the role a button draws its caption with, so this role, not WindowText, turns
    // the link blue.
    setTextColor(SpeedButton3, QPalette::ButtonText, linkBlue);
    SpeedButton3->setToolTip(QStringLiteral("Mail"));

    SpeedButton4
        = speedButton(QStringLiteral("SpeedButton4"), webAddress, QRect(144, 120, 113, 17), this);
    SpeedButton4->setFont(pixelFont(arial, 11, false, true));
    setTextColor(SpeedButton4, QPalette::ButtonText, linkBlue);
    SpeedButton4->setToolTip(QStringLiteral("Site web"));

    SpeedButton1 = speedButton(
        QStringLiteral("SpeedButton1"), QStringLiteral("&Fermer"), QRect(200, 149, 57, 22), this);
    SpeedButton1->setAutoRaise(false); // a raised button, unlike the links and the credit
    SpeedButton1->setFont(pixelFont(arial, 11, true));

    connect(SpeedButton1, &QToolButton::clicked, this, &Tzal_infos::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &Tzal_infos::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &Tzal_infos::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &Tzal_infos::SpeedButton4Click);

    // Centred on the desktop, not over the owner where a dialog would otherwise place itself.
    const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    // The screen can be null when none is known; the box then keeps the position Qt gives it.
    // Example: a 1920 by 1040 available area at the origin has centre (959, 519), the box's rect
    // centre is (132, 87), so the box moves to (827, 432).
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

void Tzal_infos::SpeedButton1Click()
{
    // Closing ends the exec() started in showInfos, which then clears zal_infos and deletes the
    // box.
    close();
}

void Tzal_infos::SpeedButton2Click()
{
    // The contact lines, one per line, joined by carriage return and line feed.
    toolkit::informationBox(
        this, QStringLiteral("Information"), contactLines.join(QStringLiteral("\r\n")));
}

void Tzal_infos::SpeedButton3Click()
{
    // Whatever the caption reads is the address handed on, so a changed caption changes where the
    // mail goes.
    openUrl(QUrl(QStringLiteral("mailto:") + SpeedButton3->text()));
}

void Tzal_infos::SpeedButton4Click()
{
    // The caption reads as people write a web address; the desktop needs its scheme.
    QUrl url(SpeedButton4->text());
    if (url.scheme().isEmpty())
        url = QUrl(QStringLiteral("https://") + SpeedButton4->text());
    openUrl(url);
}

void showInfos(QWidget *owner)
{
    // If the owner is deleted during exec(), the box goes with it as its child and the QPointer
    // turns null, making the delete below do nothing.
    QPointer<Tzal_infos> box = new Tzal_infos(owner);
    zal_infos = box;
    box->exec();
    // Cleared before the delete, so the global never points at a box being destroyed.
    zal_infos = nullptr;
    delete box; // QPointer: already gone if the owner went first
}

} // namespace zal::report
