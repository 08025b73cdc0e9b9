// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of every form shows whole: each label, check box, radio button, group title and
// button holds its text within the room its style draws it in (beside the indicator and its
// spacing, inside the button's frame, after the group box's title margin), at the font of the
// platform and the display scale of the run. The forms place their controls in fixed rectangles,
// so a text longer than its room is cut off, and nothing else would say so.
//
// At a fractional scale each rectangle is rounded to device pixels on its own (its position and
// its size), while the text is drawn from the unrounded position: the text must also end within
// the control's rounded device rectangle.
#include "mainwindowfixture.h"
#include "questionnaire/quizcolo.h"
#include "questionnaire/quizorl.h"
#include "questionnaire/quizpeau.h"
#include "questionnaire/quizsein.h"
#include "questionnaire/quizut.h"
#include "report/infos.h"
#include "toolkit/builders.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace zal;
using namespace zal::testing;
using questionnaire::QuizDialog;

namespace {

const QStringList kDialogNames = { u"qpeau"_s, u"qorl"_s, u"qcolo"_s, u"qut"_s, u"qsein"_s };

// One text as its control draws it: the size the text (and the icon beside it) takes, and the
// rectangle of the control the style draws it in, aligned there as the style aligns it. Across
// its line, one line of text needs the height of its glyphs' ink: the font's line is often
// higher than the ink of a caption without descenders, and a cut there shows nothing.
struct TextRoom {
    QString text;
    QSize needed; // its line's height for one line of text
    QRect room;
    Qt::Alignment alignment;
    QFont font;
    int iconHeight = 0;
    bool oneLine = true;
};

// The caption as drawn: a single "&" marks the mnemonic, "&&" shows one.
QString withoutMnemonic(const QString &caption)
{
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&' && i + 1 < caption.size())
            ++i;
        shown.append(caption.at(i));
    }
    return shown;
}

QStyleOptionButton buttonOption(const QAbstractButton &button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    return option;
}

// The caption, and the icon with the gap the style leaves before the caption when both show.
QSize withIcon(const QAbstractButton &button, QSize text)
{
    if (button.icon().isNull())
        return text;
    return { text.width() + button.iconSize().width() + 4,
        qMax(text.height(), button.iconSize().height()) };
}

// A check box or a radio button: its caption in the style's contents rectangle, beside the
// indicator and its spacing.
TextRoom indicatorButtonRoom(const QAbstractButton &button, QStyle::SubElement contents)
{
    const QStyleOptionButton option = buttonOption(button);
    const QSize text = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
    return { button.text(), text, button.style()->subElementRect(contents, &option, &button),
        Qt::AlignLeft | Qt::AlignVCenter, button.font() };
}

TextRoom pushButtonRoom(const QPushButton &button)
{
    QStyleOptionButton option = buttonOption(button);
    if (button.autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button.isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    const QSize text = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
    return { button.text(), withIcon(button, text),
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button),
        Qt::AlignCenter, button.font(), button.icon().isNull() ? 0 : button.iconSize().height() };
}

// A tool button draws its label inside its frame: the caption alone, or beside its icon.
TextRoom toolButtonRoom(const QToolButton &button)
{
    const int frame = button.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
    const QSize text = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
    const bool beside = button.toolButtonStyle() == Qt::ToolButtonTextBesideIcon;
    return { button.text(), beside ? withIcon(button, text) : text,
        button.rect().adjusted(frame, frame, -frame, -frame), Qt::AlignCenter, button.font(),
        beside && !button.icon().isNull() ? button.iconSize().height() : 0 };
}

// A group box's title, where the style puts it: from its left margin to the box's right edge.
TextRoom groupTitleRoom(const QGroupBox &box)
{
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.textAlignment = box.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.lineWidth = 1;
    const QRect label
        = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    return { box.title(), label.size(),
        QRect(label.left(), 0, box.width() - label.left(), box.height()),
        Qt::AlignLeft | Qt::AlignTop, box.font() };
}

// A label: inside its frame and margins, the width of its size hint without them (its text and
// its indent). Wrapped or rich text: the height its lines take at its width.
TextRoom labelRoom(const QLabel &label)
{
    const QRect room = label.contentsRect().adjusted(
        label.margin(), label.margin(), -label.margin(), -label.margin());
    const QString text
        = label.buddy() ? label.text() : QString(label.text()).replace(u'&', u"&&"_s);
    if (label.wordWrap() || Qt::mightBeRichText(label.text()))
        return { text,
            QSize(label.minimumSizeHint().width(), label.heightForWidth(label.width()))
                - (label.size() - room.size()),
            room, label.alignment(), label.font(), 0, false };
    return { text,
        QSize(label.sizeHint().width() - (label.width() - room.width()),
            label.fontMetrics().height()),
        room, label.alignment(), label.font() };
}

// The text a control shows and where; nothing for a control without one.
std::optional<TextRoom> roomOf(const QWidget &control)
{
    if (const auto *box = qobject_cast<const QGroupBox *>(&control))
        return box->title().isEmpty() ? std::nullopt : std::optional(groupTitleRoom(*box));
    if (const auto *label = qobject_cast<const QLabel *>(&control))
        return label->text().isEmpty() ? std::nullopt : std::optional(labelRoom(*label));
    const auto *button = qobject_cast<const QAbstractButton *>(&control);
    if (!button || button->text().isEmpty())
        return std::nullopt;
    if (qobject_cast<const QCheckBox *>(button))
        return indicatorButtonRoom(*button, QStyle::SE_CheckBoxContents);
    if (qobject_cast<const QRadioButton *>(button))
        return indicatorButtonRoom(*button, QStyle::SE_RadioButtonContents);
    if (const auto *push = qobject_cast<const QPushButton *>(button))
        return pushButtonRoom(*push);
    if (const auto *tool = qobject_cast<const QToolButton *>(button)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            return std::nullopt; // the caption is not shown
        return toolButtonRoom(*tool);
    }
    return std::nullopt;
}

// The span [from, to) of a control at `position` in its window holds the text's [textFrom,
// textTo): in logical pixels, and in device pixels once the control's span is rounded (its
// position and its size each on its own) while the text is drawn from the unrounded position.
bool holds(int position, int from, int to, int textFrom, int textTo, qreal ratio)
{
    if (textFrom < from || textTo > to)
        return false;
    const int deviceFrom = qRound((position + from) * ratio);
    const int deviceTo = deviceFrom + qRound((to - from) * ratio);
    return qRound((position + textFrom) * ratio) >= deviceFrom
        && qRound((position + textTo) * ratio) <= deviceTo;
}

// Across the line: the ink of the caption and the icon beside it, centred in the line as the
// style centres them, from the line's top.
std::pair<int, int> inkAcross(const TextRoom &room, int lineTop, int lineHeight)
{
    const QFontMetrics metrics(room.font);
    const int textTop = lineTop + (lineHeight - metrics.height()) / 2;
    const int baseline = textTop + metrics.ascent();
    const QRect ink = metrics.tightBoundingRect(withoutMnemonic(room.text));
    int top = baseline + ink.top();
    int bottom = baseline + ink.bottom() + 1;
    if (ink.isEmpty())
        top = bottom = baseline;
    if (room.iconHeight > 0) {
        const int iconTop = lineTop + (lineHeight - room.iconHeight) / 2;
        top = qMin(top, iconTop);
        bottom = qMax(bottom, iconTop + room.iconHeight);
    }
    return { top, bottom };
}

struct Cut {
    QString where;
    TextRoom room;
    QRect place;
};

// What one control shows, whole or cut, in its window at `ratio` device pixels per pixel: its
// text within the room the style gives it, and that room within the control.
std::optional<bool> textFits(const QWidget &control, qreal ratio, TextRoom *found = nullptr)
{
    const std::optional<TextRoom> room = roomOf(control);
    if (!room)
        return std::nullopt;
    if (found)
        *found = *room;
    const QRect shown = room->room & control.rect();
    const QRect text
        = QStyle::alignedRect(control.layoutDirection(), room->alignment, room->needed, room->room);
    const QPoint at = control.mapTo(control.window(), QPoint(0, 0));
    const auto [top, bottom] = room->oneLine ? inkAcross(*room, text.top(), text.height())
                                             : std::pair(text.top(), text.bottom() + 1);
    return holds(at.x(), shown.left(), shown.right() + 1, text.left(), text.right() + 1, ratio)
        && holds(at.y(), shown.top(), shown.bottom() + 1, top, bottom, ratio);
}

qreal ratioOf(const QWidget &control)
{
    return control.window()->devicePixelRatioF();
}

// The figures of the whole run, printed at its end.
struct Tally {
    int checked = 0;
    QStringList cut;
};

Tally &tally()
{
    static Tally figures;
    return figures;
}

QString describe(const Cut &cut, qreal ratio)
{
    return u"%1 \"%2\": %3 x %4 px in %5 x %6 px of (%7, %8, %9, %10) at x%11"_s
        .arg(cut.where, cut.room.text)
        .arg(cut.room.needed.width())
        .arg(cut.room.needed.height())
        .arg(cut.room.room.width())
        .arg(cut.room.room.height())
        .arg(cut.place.x())
        .arg(cut.place.y())
        .arg(cut.place.width())
        .arg(cut.place.height())
        .arg(ratio);
}

// A control's objectName; a radio group's item by the group's and its index.
QString nameOf(const QWidget &control)
{
    if (const auto *group = qobject_cast<const toolkit::TRadioGroup *>(control.parentWidget())) {
        for (int i = 0; i < group->count(); ++i) {
            if (group->item(i) == &control)
                return u"%1[%2]"_s.arg(group->objectName()).arg(i);
        }
    }
    return control.objectName();
}

// Checks every text `form` shows (its controls not hidden), counted under the form's name.
void checkForm(const QString &formName, const QWidget &form)
{
    QList<Cut> cuts;
    int checked = 0;
    const qreal ratio = ratioOf(form);
    for (const QWidget *control : form.findChildren<QWidget *>()) {
        if (!control->isVisibleTo(&form))
            continue;
        TextRoom room;
        const std::optional<bool> fits = textFits(*control, ratio, &room);
        if (!fits)
            continue;
        ++checked;
        if (!*fits)
            cuts.append({ formName + u'/' + nameOf(*control), room, control->geometry() });
    }
    tally().checked += checked;
    QStringList lines;
    for (const Cut &cut : std::as_const(cuts))
        lines.append(describe(cut, ratio));
    tally().cut += lines;
    qInfo("%s: %d texts, %d cut", qPrintable(formName), checked, int(cuts.size()));
    QVERIFY2(checked > 0, qPrintable(formName)); // a form without texts was not found
    QVERIFY2(cuts.isEmpty(), qPrintable(lines.join(u"\n"_s)));
}

QString sexName(int sex)
{
    return sex == 0 ? u"homme"_s : u"femme"_s;
}

std::unique_ptr<QuizDialog> makeDialog(const QString &name, app::Tzal_main &host)
{
    if (name == u"qpeau")
        return std::make_unique<questionnaire::Tqpeau>(host, &host);
    if (name == u"qorl")
        return std::make_unique<questionnaire::Tqorl>(host, &host);
    if (name == u"qcolo")
        return std::make_unique<questionnaire::Tqcolo>(host, &host);
    if (name == u"qut")
        return std::make_unique<questionnaire::Tqut>(host, &host);
    return std::make_unique<questionnaire::Tqsein>(host, &host);
}

// Sets a control's text, whatever its kind.
void setShownText(QWidget &control, const QString &text)
{
    if (auto *box = qobject_cast<QGroupBox *>(&control))
        box->setTitle(text);
    else if (auto *label = qobject_cast<QLabel *>(&control))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(&control))
        button->setText(text);
}

// The narrowest (or lowest) size along one axis at which the control's text fits where it is.
int smallestFitting(QWidget &control, Qt::Orientation along)
{
    const QRect original = control.geometry();
    int fitting = -1;
    for (int size = 1; size <= 2 * (original.width() + original.height()) && fitting < 0; ++size) {
        if (along == Qt::Horizontal)
            control.resize(size, original.height());
        else
            control.resize(original.width(), size);
        if (textFits(control, ratioOf(control)).value_or(false))
            fitting = size;
    }
    control.setGeometry(original);
    return fitting;
}

} // namespace

class TestTextFit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void sitePagesAndSynthesis_data();
    void sitePagesAndSynthesis();
    void statusBar();
    void questionnaireDialogs_data();
    void questionnaireDialogs();
    void aboutBox();
    void recordDialogs_data();
    void recordDialogs();

    void cutTextsAreFound_data();
    void cutTextsAreFound();
};

void TestTextFit::initTestCase()
{
    app::applyLook();
    app::installQtTranslations(QLocale(QLocale::French, QLocale::France));
    qInfo("platform %s, form font \"%s\" (%s), device pixel ratio %g, logical dpi %g",
        qPrintable(QGuiApplication::platformName()), qPrintable(toolkit::formFont().family()),
        qPrintable(QFontInfo(toolkit::formFont()).family()),
        QGuiApplication::primaryScreen()->devicePixelRatio(),
        QGuiApplication::primaryScreen()->logicalDotsPerInch());
}

void TestTextFit::cleanupTestCase()
{
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    qInfo("text fit at x%g on %s: %d texts checked, %d cut", ratio,
        qPrintable(QGuiApplication::platformName()), tally().checked, int(tally().cut.size()));
    for (const QString &line : std::as_const(tally().cut))
        qInfo("cut: %s", qPrintable(line));
}

void TestTextFit::sitePagesAndSynthesis_data()
{
    QTest::addColumn<int>("sex");
    QTest::addColumn<int>("pageIndex");
    for (int sex : { 0, 1 }) {
        QTest::addRow("%s: synthese", qPrintable(sexName(sex))) << sex << 0;
        for (const pages::Site &site : pages::sites()) {
            if (site.sex() == questiontable::SiteSex::Both
                || (site.sex() == questiontable::SiteSex::Man) == (sex == 0))
                QTest::addRow("%s: %s", qPrintable(sexName(sex)), site.pageName)
                    << sex << site.pageIndex();
        }
    }
}

// Each page the patient's sex shows, as it shows at the start (age 50).
void TestTextFit::sitePagesAndSynthesis()
{
    QFETCH(int, sex);
    QFETCH(int, pageIndex);
    MainWindowFixture f;
    f.setSex(sex);
    QVERIFY(f.ui->PageControl1->isTabVisible(pageIndex));
    f.ui->PageControl1->setCurrentIndex(pageIndex);
    const QWidget *page = f.ui->PageControl1->widget(pageIndex);
    checkForm(sexName(sex) + u'/' + page->objectName(), *page);
}

// The status bar with "Valider" and the reset shown, as on a site page.
void TestTextFit::statusBar()
{
    MainWindowFixture f;
    f.openPage(2);
    QVERIFY(f.ui->SpeedButton1->isVisible());
    checkForm(u"sbar"_s, *f.ui->sbar);
}

void TestTextFit::questionnaireDialogs_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : kDialogNames)
        QTest::newRow(qPrintable(name)) << name;
}

void TestTextFit::questionnaireDialogs()
{
    QFETCH(QString, name);
    MainWindowFixture f;
    f.setSex(1);
    f.setAge(60);
    const std::unique_ptr<QuizDialog> dialog = makeDialog(name, f.main());
    dialog->show();
    checkForm(name, *dialog);
}

void TestTextFit::aboutBox()
{
    MainWindowFixture f;
    report::Tzal_infos box(&f.main());
    box.show();
    checkForm(box.objectName(), box);
}

void TestTextFit::recordDialogs_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("OpenDialog1") << false;
    QTest::newRow("SaveDialog1") << true;
}

// The file dialogs the disabled entries "Charger" and "Enregistrer" would show, as their handlers
// make them. Windows shows its own.
void TestTextFit::recordDialogs()
{
    QFETCH(bool, save);
    if (QGuiApplication::platformName() == u"windows")
        QSKIP("The platform's own file dialog lays out its texts itself");
    MainWindowFixture f;
    bool seen = false;
    QTimer::singleShot(0, &f.main(), [&seen] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        checkForm(dialog->objectName(), *dialog);
        dialog->reject();
    });
    if (save)
        f->Sauver1Click();
    else
        f->Charger1Click();
    QVERIFY(seen);
}

void TestTextFit::cutTextsAreFound_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("item"); // a radio group's item, or -1
    QTest::newRow("check box") << u"TabSheet1"_s << u"pcb1"_s << -1;
    QTest::newRow("radio button") << u"ZAL1"_s << u"pros_a1"_s << -1;
    QTest::newRow("radio group item") << u"qsein"_s << u"sein_q4"_s << 3;
    QTest::newRow("radio group title") << u"qsein"_s << u"sein_q4"_s << -1;
    QTest::newRow("group title") << u"TabSheet1"_s << u"GroupBox26"_s << -1;
    QTest::newRow("label") << u"TabSheet6"_s << u"Label5"_s << -1;
    QTest::newRow("panel") << u"TabSheet6"_s << u"Panel7"_s << -1;
    QTest::newRow("synthesis button") << u"TabSheet7"_s << u"SpeedButton6"_s << -1;
    QTest::newRow("push button") << u"qsein"_s << u"BitBtn1"_s << -1;
    QTest::newRow("about box link") << u"zal_infos"_s << u"SpeedButton3"_s << -1;
}

// The check finds a text one letter too long for its room, and a room one pixel too narrow or
// too low, on each kind of control of the forms.
void TestTextFit::cutTextsAreFound()
{
    QFETCH(QString, form);
    QFETCH(QString, control);
    QFETCH(int, item);
    MainWindowFixture f;
    f.setSex(1);
    std::unique_ptr<QWidget> dialog;
    QWidget *root = f->findChild<QWidget *>(form);
    if (form == u"zal_infos")
        dialog = std::make_unique<report::Tzal_infos>(&f.main());
    else if (form.startsWith(u'q'))
        dialog = makeDialog(form, f.main());
    if (dialog) {
        dialog->show();
        root = dialog.get();
    }
    QWidget *target = root->findChild<QWidget *>(control);
    QVERIFY2(target, qPrintable(control));
    if (item >= 0)
        target = qobject_cast<toolkit::TRadioGroup *>(target)->item(item);
    QVERIFY(roomOf(*target));
    const qreal ratio = ratioOf(*target);

    // At the smallest room that holds it, the text fits; one pixel less, it is cut.
    const int width = smallestFitting(*target, Qt::Horizontal);
    QVERIFY(width > 0);
    target->resize(width, target->height());
    const int height = smallestFitting(*target, Qt::Vertical);
    QVERIFY(height > 0);
    target->resize(width, height);
    QVERIFY(textFits(*target, ratio).value());
    target->resize(width - 1, height);
    QVERIFY2(!textFits(*target, ratio).value(), "one pixel narrower");
    target->resize(width, height - 1);
    QVERIFY2(!textFits(*target, ratio).value(), "one pixel lower");

    // A caption made longer by one letter no longer fits the room that held it.
    target->resize(width, height);
    const QString text = roomOf(*target)->text;
    setShownText(*target, text + u'm');
    QVERIFY2(!textFits(*target, ratio).value(), "one letter longer");
    setShownText(*target, text);
    QVERIFY(textFits(*target, ratio).value());
}

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
