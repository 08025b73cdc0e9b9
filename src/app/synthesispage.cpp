// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/synthesispage.h"

#include "exchange/inerttext.h"
#include "questiontable/sites.h"
#include "toolkit/builders.h"
#include "toolkit/glyphs.h"
#include "toolkit/readonlyedit.h"

#include <QGroupBox>
#include <QPalette>

namespace zal::app {

// Builds the synthesis page's widgets at fixed positions: for each site a read-only mirror and a
// button placed on that site's synthesisRowTop, then the header fields (date, name, sex, age), the
// "Wizard" button and the reset-all button. A site button does not switch pages itself; it emits
// siteChosen with its site's page index, so whoever receives the signal decides how to open the
// page. Mirrors and buttons are stored by site id, so a second site with the same id would replace
// the first. The keyboard order is set last, once every widget it names exists.
SynthesisPage::SynthesisPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet7"));
    const QFont arial8 = toolkit::arialFont(11);
    setFont(arial8);

    // Every header box sits on the same row, 8 pixels down and 49 high; only the left edge and
    // width differ, e.g. the age box at 440, 81 wide.
    auto headerBox = [this](const char *name, const QString &caption, int x, int width) {
        auto *box = new QGroupBox(caption, this);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(x, 8, width, 49);
        return box;
    };

    // Synthesis rows first: their mirrors lead the keyboard order.
    for (const pages::Site &site : pages::sites()) {
        auto *mirror = new toolkit::TReadOnlyEdit(this);
        mirror->setObjectName(QString::fromLatin1(site.mirrorName));
        mirror->setGeometry(248, site.synthesisRowTop + 2, 137, 21);
        mirror->setReadOnly(true);
        QString caption = QString::fromUtf8(site.buttonCaption);
        // The spoken name undoes the caption's doubled ampersand, so "A && B" is read "A & B"; a
        // single ampersand stays as written.
        mirror->setAccessibleName(caption.replace(QStringLiteral("&&"), QStringLiteral("&")));
        mirrors[size_t(site.id)] = mirror;
    }
    // A second loop, so that every mirror is created before any button; each button sits at 128, 2
    // pixels above its mirror's top and 4 taller (25 against 21).
    for (const pages::Site &site : pages::sites()) {
        auto *button = new toolkit::TSpeedButton(QString::fromUtf8(site.buttonCaption), this);
        button->setObjectName(QString::fromLatin1(site.buttonName));
        button->setGeometry(128, site.synthesisRowTop, 113, 25);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        const int page = site.pageIndex();
        // The page index is worked out once here and captured by value, so each click emits the
        // index the site had at construction.
        connect(button, &QToolButton::clicked, this, [this, page] { emit siteChosen(page); });
        siteButtons[size_t(site.id)] = button;
    }

    QGroupBox *dateBox = headerBox("GroupBox12", QStringLiteral("Date"), 8, 105);
    DateTimePicker1 = new toolkit::TDateTimePicker(dateBox);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setGeometry(8, 18, 89, 21);
    DateTimePicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setAccessibleName(QStringLiteral("Date"));

    QGroupBox *nameBox = headerBox("GroupBox19", QStringLiteral("Nom"), 120, 233);
    p_name = new QLineEdit(nameBox);
    p_name->setObjectName(QStringLiteral("p_name"));
    p_name->setMaxLength(int(exchange::kLongestName)); // as long as a name taken from outside
    p_name->setGeometry(8, 18, 217, 21);
    p_name->setAccessibleName(QStringLiteral("Nom"));

    sexe = new toolkit::TRadioGroup(
        QStringLiteral("Patient"), { QStringLiteral("Homme"), QStringLiteral("Femme") }, this);
    sexe->setObjectName(QStringLiteral("sexe"));
    sexe->setGeometry(360, 8, 75, 49);
    // Index 0 is "Homme", the first item of the list above.
    sexe->setItemIndex(0);

    QGroupBox *ageBox = headerBox("GroupBox25", QStringLiteral("Age (ans)"), 440, 81);
    // The age spins from 18 to 120 and starts at questiontable::kStartingAge; these are the bounds
    // that minValue() and maxValue() report.
    p_age = new toolkit::TSpinEdit(18, 120, questiontable::kStartingAge, ageBox);
    p_age->setObjectName(QStringLiteral("p_age"));
    p_age->setGeometry(8, 18, 65, 22);
    QFont ageFont = arial8;
    ageFont.setBold(true);
    p_age->setFont(ageFont);
    QPalette agePalette = p_age->palette();
    agePalette.setColor(QPalette::Text, Qt::blue);
    p_age->setPalette(agePalette);
    p_age->setAccessibleName(QStringLiteral("Age (ans)"));

    BitBtn1 = new QPushButton(toolkit::glyphs::wand(), QStringLiteral("Wizard"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(536, 24, 89, 25);
    BitBtn1->setFont(toolkit::arialFont(16, true));
    QPalette wizardPalette = BitBtn1->palette();
    wizardPalette.setColor(QPalette::ButtonText, Qt::red);
    BitBtn1->setPalette(wizardPalette);
    BitBtn1->setToolTip(QStringLiteral("Recherche systématique des facteurs de risque"));
    BitBtn1->setCursor(Qt::PointingHandCursor);

    // There is no caption, so the accessible name set below is what a screen reader says for this
    // button.
    SpeedButton10 = new toolkit::TSpeedButton(QString(), this);
    SpeedButton10->setObjectName(QStringLiteral("SpeedButton10"));
    SpeedButton10->setGeometry(600, 302, 49, 25);
    SpeedButton10->setIcon(toolkit::glyphs::dustbinAll());
    SpeedButton10->setIconSize(QSize(18, 18));
    SpeedButton10->setToolTip(QStringLiteral("Remise à zéro"));
    SpeedButton10->setAccessibleName(QStringLiteral("Remise à zéro"));

    // Keyboard order: the mirrors, then the header, then "Wizard".
    QList<QWidget *> order(mirrors.begin(), mirrors.end());
    order << DateTimePicker1 << p_name << sexe << p_age << BitBtn1;
    toolkit::TRadioGroup::setTabOrder(order);
}

} // namespace zal::app
