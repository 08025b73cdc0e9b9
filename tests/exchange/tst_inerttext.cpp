// SPDX-License-Identifier: GPL-3.0-or-later
// Text from outside made inert where it enters: the Patient a practice software gives, the
// bundle read back, the file names made from them; and the files refused for what they are
// (a key given twice, JSON that does not parse, said in French).
#include "exchange/exchange.h"
#include "exchange/inerttext.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using zal::exchange::Patient;
using zal::exchange::Refusal;

namespace {

// Tests how outside text is made harmless. `inertText` drops direction and invisible characters
// and turns controls into spaces. `recordIdFromOutside` takes an identifier or refuses it with a
// French reason, and `safeFileStem` builds file names. `readPatient` is checked to apply these
// rules to a Patient file's name and identifier. It must also refuse a file that gives a key twice
// in one object, or that does not parse, with a byte offset in its reason. Each data function
// feeds the slot of the same name through QFETCH columns.
const QString kOverride = QString(QChar(0x202E)); // RIGHT-TO-LEFT OVERRIDE

// Every character that may turn a text around or hide in it.
const QList<char32_t> kInvisible { 0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068,
    0x2069, 0x200E, 0x200F, 0x061C, 0x200B, 0xFEFF, 0xE0041 };

// Not through QString::fromUcs4, which takes a leading U+FEFF for a byte order mark.
QString characterOf(char32_t c)
{
    // Code points of 0x10000 or more need a surrogate pair.
    if (c < 0x10000)
        return QString(QChar(char16_t(c)));
    return QString(QChar(QChar::highSurrogate(c))) + QChar(QChar::lowSurrogate(c));
}

// Patient with one name text and one identifier with neither system nor type, which the reader
// takes as the record id.
QByteArray patientJson(const QString &name, const QString &id)
{
    QJsonObject patient { { u"resourceType"_s, u"Patient"_s }, { u"gender"_s, u"female"_s },
        { u"name"_s, QJsonArray { QJsonObject { { u"text"_s, name } } } },
        { u"identifier"_s, QJsonArray { QJsonObject { { u"value"_s, id } } } } };
    return QJsonDocument(patient).toJson();
}

} // namespace

class TestInertText : public QObject {
    Q_OBJECT

private slots:
    void inertText_data();
    void inertText();
    void everyInvisibleCharacterGoes();
    void recordIdRefused_data();
    void recordIdRefused();
    void patientFromFile_data();
    void patientFromFile();
    void fileStemsHoldNoInvisibleCharacter();
    void duplicateKeyRefused_data();
    void duplicateKeyRefused();
    void parserSpeaksFrench_data();
    void parserSpeaksFrench();
};

// Letters, emoji and right-to-left scripts pass unchanged; only direction and invisible characters
// are removed, while controls and line or paragraph separators become spaces.
void TestInertText::inertText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addRow("plain") << u"Anne Lefèvre"_s << u"Anne Lefèvre"_s;
    // The override would show what follows it reversed; once it is removed, the text reads in
    // stored order.
    QTest::addRow("override reversing the age") << u"Anne \u202E52 ans"_s << u"Anne 52 ans"_s;
    QTest::addRow("isolates") << u"\u2067Anne\u2069 \u2066B\u2069"_s << u"Anne B"_s;
    // A run of breaks such as CR LF gives a single space, and a trailing one leaves no space at
    // the end.
    QTest::addRow("line breaks and tabs keep words apart")
        << u"Anne\nLefèvre\tDupont\r\n"_s << u"Anne Lefèvre Dupont"_s;
    QTest::addRow("other controls") << u"A\u0007B\u0085C\u2028D"_s << u"A B C D"_s;
    // A lone surrogate is dropped without leaving a space, unlike a control.
    QTest::addRow("lone surrogate") << u"A"_s + QChar(0xD800) + u"B"_s << u"AB"_s;
    QTest::addRow("emoji kept") << u"Anne 🎗️"_s << u"Anne 🎗️"_s;
    QTest::addRow("arabic letters kept") << u"أحمد"_s << u"أحمد"_s;
}

void TestInertText::inertText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(zal::exchange::inertText(text), expected);
}

void TestInertText::everyInvisibleCharacterGoes()
{
    // Each listed character placed inside an id: inertText removes it, the id reader refuses it,
    // and the file stem drops it; the failure message gives its code point in hex.
    for (const char32_t c : kInvisible) {
        const QString text = u"D"_s + characterOf(c) + u"4711"_s;
        QCOMPARE(zal::exchange::inertText(text), u"D4711"_s);
        QVERIFY2(!zal::exchange::recordIdFromOutside(text).refusal.isEmpty(),
            qPrintable(QString::number(uint(c), 16)));
        QCOMPARE(zal::exchange::safeFileStem(text, {}), u"D4711"_s);
    }
}

// A non-empty refusal quotes the offending code point where there is one; an empty refusal means
// the id is taken, trimmed.
void TestInertText::recordIdRefused_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("refusal");
    QTest::addRow("override") << u"D4711"_s + kOverride
                              << u"l'identifiant du patient contient un caractère invisible ou de "
                                 "contrôle (U+202E)"_s;
    QTest::addRow("line break") << u"D47\n11"_s
                                << u"l'identifiant du patient contient un caractère invisible ou "
                                   "de contrôle (U+000A)"_s;
    // 64 characters pass and 65 are refused; the 1 MiB row shows the reason states the full
    // length, 1048576, rather than a capped count.
    QTest::addRow("65 characters") << QString(
        65, u'7') << u"l'identifiant du patient a 65 caractères, 64 au plus sont admis"_s;
    QTest::addRow("1 MiB") << QString(1 << 20, u'7')
                           << u"l'identifiant du patient a 1048576 caractères, 64 au plus sont "
                              "admis"_s;
    QTest::addRow("64 characters") << QString(64, u'7') << QString();
    // Blanks around the id are trimmed, not refused.
    QTest::addRow("blanks around") << u"  D4711 "_s << QString();
    // Characters that show nothing, or draw like others: the id would print as another's.
    const QString nothing
        = u"l'identifiant du patient contient un caractère qui ne s'affiche pas "_s;
    QTest::addRow("combining grapheme joiner") << u"D47\u034F11"_s << nothing + u"(U+034F)"_s;
    QTest::addRow("Hangul filler") << u"D4711\u3164"_s << nothing + u"(U+3164)"_s;
    QTest::addRow("choseong filler") << u"D\u115F4711"_s << nothing + u"(U+115F)"_s;
    QTest::addRow("jungseong filler") << u"D\u11604711"_s << nothing + u"(U+1160)"_s;
    QTest::addRow("halfwidth filler") << u"D4711\uFFA0"_s << nothing + u"(U+FFA0)"_s;
    QTest::addRow("blank Braille pattern") << u"D47\u280011"_s << nothing + u"(U+2800)"_s;
    QTest::addRow("variation selector") << u"D4711\uFE0F"_s << nothing + u"(U+FE0F)"_s;
    QTest::addRow("tag character")
        << u"D4711"_s + QString::fromUcs4(U"\U000E0041", 1)
        << u"l'identifiant du patient contient un caractère invisible ou "
           "de contrôle (U+E0041)"_s;
    // A no-break space gets a reason of its own, unlike the ordinary blanks trimmed above.
    QTest::addRow("no-break space")
        << u"D47\u00A011"_s
        << u"l'identifiant du patient contient un blanc qui n'est pas une espace (U+00A0)"_s;
    QTest::addRow("combining overlay")
        << u"D4711\u0338"_s
        << u"l'identifiant du patient contient un signe qui se combine au caractère précédent "
           "(U+0338)"_s;
    QTest::addRow("fullwidth digit")
        << u"D47\uFF111"_s
        << u"l'identifiant du patient contient un caractère qui s'affiche comme un autre "
           "(U+FF11)"_s;
    // Mixed scripts are refused with no code point quoted, while a single non-Latin script,
    // precomposed accents, right-to-left letters with digits and a space, and Latin with Han all
    // pass.
    const QString mixed = u"l'identifiant du patient mêle des lettres de plusieurs écritures, qui "
                          "peuvent s'afficher pareil"_s;
    QTest::addRow("Cyrillic letter among Latin ones") << u"\u0420A4711"_s << mixed;
    QTest::addRow("Greek letter among Latin ones") << u"D\u039F4711"_s << mixed;
    QTest::addRow("Cyrillic alone") << u"\u0414-4711"_s << QString();
    QTest::addRow("accented, precomposed") << u"ÉLO-4711"_s << QString();
    QTest::addRow("right-to-left letters") << u"\u05D012 34"_s << QString();
    QTest::addRow("Greek alone, unlike Latin") << u"\u03A9\u03A8-47"_s << QString();
    QTest::addRow("Latin with Han, as Japanese writes") << u"AB\u5C71\u7530-4711"_s << QString();
    // UTS #39 by ICU's spoof checker. A build without it (the Windows one for now) says so here.
    if (!zal::exchange::recordIdsCheckedByUts39()) {
        // Returning here keeps every row added so far, so those still run.
        qWarning("record ids are not checked by ICU's spoof checker in this build");
        return;
    }
    const QString looksLatin = u"l'identifiant du patient est écrit dans une autre écriture que "
                               "le latin, mais s'affiche comme un identifiant en lettres latines"_s;
    QTest::addRow("Cyrillic that looks Latin") << u"\u0410\u04124711"_s << looksLatin;
    QTest::addRow("Greek that looks Latin") << u"\u0391\u03924711"_s << looksLatin;
    QTest::addRow("Lisu that looks Latin") << u"\uA4D34711"_s << looksLatin;
    QTest::addRow("Cherokee that looks Latin") << u"\u13A04711"_s << looksLatin;
    QTest::addRow("unassigned default-ignorable") << u"D47\u206511"_s << nothing + u"(U+2065)"_s;
    QTest::addRow("Mongolian free variation selector")
        << u"D4711\u180F"_s << nothing + u"(U+180F)"_s;
    // Digits from two numeral systems get their own reason, apart from mixed letters.
    QTest::addRow("digits of two systems")
        << u"47\u0661\u0662"_s
        << u"l'identifiant du patient mêle des chiffres de plusieurs écritures"_s;
    QTest::addRow("Cherokee and Latin") << u"D\u13A04711"_s << mixed;
}

void TestInertText::recordIdRefused()
{
    QFETCH(QString, id);
    QFETCH(QString, refusal);
    // When refused, the text is empty; otherwise it is the id trimmed.
    const zal::exchange::OutsideText taken = zal::exchange::recordIdFromOutside(id);
    QCOMPARE(taken.refusal, refusal);
    QCOMPARE(taken.text, refusal.isEmpty() ? id.trimmed() : QString());
}

// An empty `expectedId` means a refusal, whose whole reason is in `expectedName`; readPatient's
// reasons start with a capital and end with a full stop, unlike recordIdFromOutside's.
void TestInertText::patientFromFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("expectedName"); // or the start of the refusal
    QTest::addColumn<QString>("expectedId");
    QTest::addRow("override in the name")
        << u"Anne \u202ELefèvre"_s << u"D4711"_s << u"Anne Lefèvre"_s << u"D4711"_s;
    // NUL and ESC side by side give a single space.
    QTest::addRow("control characters in the name")
        << u"Anne\u0000\u001BLefèvre"_s << u"D4711"_s << u"Anne Lefèvre"_s << u"D4711"_s;
    QTest::addRow("override in the id")
        << u"Anne"_s << u"D\u202E4711"_s
        << u"L'identifiant du patient contient un caractère invisible ou de contrôle (U+202E)."_s
        << QString();
    // A name over 100 characters is refused, not cut; exactly 100 passes, as the next row shows.
    QTest::addRow("a name too long") << QString(101, u'a') << u"D4711"_s
                                     << u"Le nom du patient a 101 caractères, 100 au plus sont "
                                        "admis."_s
                                     << QString();
    QTest::addRow("a name as long as the field")
        << QString(100, u'a') << u"D4711"_s << QString(100, u'a') << u"D4711"_s;
}

void TestInertText::patientFromFile()
{
    QFETCH(QString, name);
    QFETCH(QString, id);
    QFETCH(QString, expectedName);
    QFETCH(QString, expectedId);
    const auto read = zal::exchange::readPatient(patientJson(name, id));
    if (expectedId.isEmpty()) {
        QVERIFY(std::holds_alternative<Refusal>(read));
        QCOMPARE(std::get<Refusal>(read).reason, expectedName);
        return;
    }
    QVERIFY(std::holds_alternative<Patient>(read));
    QCOMPARE(std::get<Patient>(read).name, expectedName);
    QCOMPARE(std::get<Patient>(read).recordId, expectedId);
}

// The override is dropped, so the stem reads in its real order; the date follows after an
// underscore, in ISO form.
void TestInertText::fileStemsHoldNoInvisibleCharacter()
{
    // A name ending as if it were "….pdf" on screen: "exe.fdp" reversed.
    const QString stem = zal::exchange::safeFileStem(u"Anne\u202Efdp.exe"_s, QDate(2026, 11, 2));
    QCOMPARE(stem, u"Annefdp.exe_2026-11-02"_s);
}

// Keys are compared after unescaping, and only within one object. The offset is the zero-based
// byte of the repeated key's opening quote: in the first row, 44 bytes come before the second
// `"gender"`. A key-like text inside a string value is no key.
void TestInertText::duplicateKeyRefused_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("reason"); // empty: read
    QTest::addRow("gender twice")
        << QByteArray(R"({"resourceType":"Patient","gender":"female","gender":"male"})")
        << u"Le fichier donne deux fois la clé « gender » dans un même objet (à l'octet 44) : "
           "on ne peut pas savoir laquelle vaut."_s;
    QTest::addRow("twice, one written with an escape")
        << QByteArray(R"({"resourceType":"Patient","gender":"female","g\u0065nder":"male"})")
        << u"Le fichier donne deux fois la clé « gender » dans un même objet (à l'octet 44) : "
           "on ne peut pas savoir laquelle vaut."_s;
    QTest::addRow("twice in a nested object")
        << QByteArray(R"({"resourceType":"Patient","name":[{"text":"A","text":"B"}]})")
        << u"Le fichier donne deux fois la clé « text » dans un même objet (à l'octet 46) : on "
           "ne peut pas savoir laquelle vaut."_s;
    QTest::addRow("the same key in two objects")
        << QByteArray(R"({"resourceType":"Patient","name":[{"text":"A"},{"text":"B"}]})")
        << QString();
    QTest::addRow("a key inside a text")
        << QByteArray(R"({"resourceType":"Patient","gender":"female","id":"\"gender\":"})")
        << QString();
}

void TestInertText::duplicateKeyRefused()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, reason);
    const auto read = zal::exchange::readPatient(json);
    if (reason.isEmpty()) {
        QVERIFY(std::holds_alternative<Patient>(read));
        return;
    }
    QVERIFY(std::holds_alternative<Refusal>(read));
    QCOMPARE(std::get<Refusal>(read).reason, reason);
}

// Each malformed file is refused with the parser's error in French and the byte offset it reports.
void TestInertText::parserSpeaksFrench_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("reason");
    QTest::addRow("unterminated object")
        << QByteArray(R"({"a": 1.2.3})")
        << u"Le fichier n'est pas du JSON lisible (un objet n'est pas fermé, à l'octet 10)."_s;
    QTest::addRow("too deep") << QByteArray(2000, '[')
                              << u"Le fichier n'est pas du JSON lisible "
                                 "(les objets y sont imbriqués trop "
                                 "profondément, à l'octet 1025)."_s;
    QTest::addRow("unterminated") << QByteArray(R"({"a": "b)")
                                  << u"Le fichier n'est pas du JSON lisible (un texte n'est pas "
                                     "fermé, à l'octet 9)."_s;
}

void TestInertText::parserSpeaksFrench()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, reason);
    const auto read = zal::exchange::readPatient(json);
    QVERIFY(std::holds_alternative<Refusal>(read));
    QCOMPARE(std::get<Refusal>(read).reason, reason);
}

// No window is built, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestInertText)
#include "tst_inerttext.moc"
