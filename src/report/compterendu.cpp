// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/compterendu.h"

#include "version/version.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace zal::report {

namespace {

// Dots per inch of the pages: the layout places text on these dots.
constexpr int kResolution = 1200;
// A4 portrait with margins for binding in a paper record, and a band at the bottom of the
// printable area for the footer.
const QMarginsF kMarginsMm(20, 15, 20, 12);
constexpr qreal kFooterMm = 10;
// A band at the top of every page naming the patient, as each page of a medical record does.
constexpr qreal kRunningHeaderMm = 9;
constexpr qreal kBodyPointSize = 10;
constexpr qreal kFooterPointSize = 8;

QString dateText(const QDate &date)
{
    return date.isValid() ? date.toString(u"dd/MM/yyyy") : QString();
}

QFont documentFont(qreal pointSize)
{
    // Arial as on the window's pages; fontconfig gives its metric twin where Arial is missing.
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    return font;
}

// The characters of a text that paper cannot show as text: those no installed font draws, and
// those drawn but left out of the text a reader searches and copies (Qt 6.4's PDF writer maps
// only the Basic Multilingual Plane back to text: mathematical letters, emoji).
struct Unprinted {
    QList<char32_t> undrawable;
    QList<char32_t> unsearchable;
};

QString codePoint(char32_t c)
{
    return QStringLiteral("U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0');
}

// A variation selector only chooses how the character before it is drawn.
bool isVariationSelector(char32_t c)
{
    return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

// A text of the record as paper can show it. Control characters are dropped, line and paragraph
// separators become blanks. A character that no installed font can draw would go out as glyph 0,
// which PDF/A forbids, or as a box that says nothing: it is written by its code point, "[U+4E2D]",
// and listed in `unprinted` (half a character, which Qt reads as U+FFFD, shows as U+FFFD).
QString printableText(
    const QString &text, const QFontMetricsF &metrics, Unprinted *unprinted = nullptr)
{
    QString result;
    result.reserve(text.size());
    QHash<char32_t, bool> drawable;
    for (const uint code : text.toUcs4()) {
        const char32_t c = code;
        if (c >= 0x20 && c < 0x7f) { // the document font has every printable ASCII character
            result.append(QChar(char16_t(c)));
            continue;
        }
        switch (QChar::category(c)) {
        case QChar::Other_Control:
            continue;
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            result.append(QLatin1Char(' '));
            continue;
        default:
            break;
        }
        if (isVariationSelector(c))
            continue;
        auto known = drawable.constFind(c);
        if (known == drawable.cend())
            known = drawable.insert(c, metrics.inFontUcs4(c)); // the font and its fallbacks
        if (*known) {
            result.append(QString::fromUcs4(&c, 1));
            if (c > 0xFFFF && unprinted && !unprinted->unsearchable.contains(c))
                unprinted->unsearchable.append(c);
        } else {
            result.append(QLatin1Char('[') + codePoint(c) + QLatin1Char(']'));
            if (unprinted && !unprinted->undrawable.contains(c))
                unprinted->undrawable.append(c);
        }
    }
    return result;
}

QString printable(const QString &text, const QFontMetricsF &metrics, Unprinted *unprinted = nullptr)
{
    return printableText(text, metrics, unprinted).toHtmlEscaped();
}

QString codePoints(const QList<char32_t> &characters)
{
    QStringList named;
    for (const char32_t c : characters)
        named << codePoint(c);
    return named.join(QStringLiteral(", "));
}

// What the physician is told of the patient's texts that paper does not hold whole.
QString unprintedNote(const Unprinted &unprinted)
{
    QString note;
    if (!unprinted.undrawable.isEmpty())
        note += QStringLiteral("Aucune police installée ne dessine ces caractères du patient, "
                               "écrits ici par leur code : ")
            + codePoints(unprinted.undrawable) + QStringLiteral(".");
    if (!unprinted.unsearchable.isEmpty()) {
        if (!note.isEmpty())
            note += QStringLiteral("<br />");
        note += QStringLiteral("Ces caractères du patient sont dessinés, mais la recherche dans "
                               "ce document ne les retrouve pas : ")
            + codePoints(unprinted.unsearchable) + QStringLiteral(".");
    }
    return note;
}

// An identifier drawn as it is written, character after character from left to right: a
// right-to-left letter in it reorders none of its digits ("א12 34" is not drawn "34 12א").
// A left-to-right override, isolated from the text around it, only where a right-to-left
// character could reorder it: the controls themselves make Qt look for a font that has them, and
// embed it (Symbola) in the document for nothing.
QString inLogicalOrder(const QString &text)
{
    const bool rightToLeft = std::any_of(text.cbegin(), text.cend(),
        [](QChar c) { return c.direction() == QChar::DirR || c.direction() == QChar::DirAL; });
    if (!rightToLeft)
        return text;
    return QString::fromUtf16(u"\u2066\u202D") + text + QString::fromUtf16(u"\u202C\u2069");
}

qreal mmToDots(qreal mm)
{
    return mm * kResolution / 25.4;
}

void drawFooter(QPainter &painter, const QRectF &band, const QString &date, int page, int pages)
{
    painter.save();
    painter.setPen(QPen(Qt::black, mmToDots(0.2)));
    painter.drawLine(band.topLeft(), band.topRight());
    painter.setFont(documentFont(kFooterPointSize));
    const int flags = Qt::AlignBottom | Qt::TextSingleLine;
    painter.drawText(band, flags | Qt::AlignLeft, compteRenduCreator());
    painter.drawText(band, flags | Qt::AlignHCenter, date);
    painter.drawText(band, flags | Qt::AlignRight,
        QStringLiteral("page %1 / %2").arg(QString::number(page), QString::number(pages)));
    painter.restore();
}

// The patient named at the top of every page: the name on the left (cut with "…" when it would
// meet the right part; the first page gives it whole), the record id and the date on the right.
void drawRunningHeader(QPainter &painter, const QRectF &band, const PatientRecord &record)
{
    painter.save();
    const QFont font = documentFont(kFooterPointSize);
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    QString right;
    if (!record.recordId.isEmpty())
        right = QStringLiteral("Identifiant : ")
            + inLogicalOrder(printableText(record.recordId, metrics)) + QStringLiteral("    ");
    right += QStringLiteral("Date : ") + dateText(record.date);
    const int flags = Qt::AlignTop | Qt::TextSingleLine;
    painter.drawText(band, flags | Qt::AlignRight, right);
    const qreal room
        = band.width() - metrics.horizontalAdvance(right) - metrics.averageCharWidth() * 4;
    const QString name = metrics.elidedText(
        QStringLiteral("Nom : ") + printableText(record.name, metrics), Qt::ElideRight, room);
    // "Nom : " sets the line's direction: a right-to-left name stays after it, on the left.
    painter.drawText(band, flags | Qt::AlignLeft | Qt::TextForceLeftToRight, name);
    painter.setPen(QPen(Qt::black, mmToDots(0.2)));
    painter.drawLine(band.bottomLeft(), band.bottomRight());
    painter.restore();
}

// A site's texts stay on one page when they fit on one: a site that would run over the end of a
// page starts on the next one. The sites are the document's second-level headings and what
// follows each.
void keepSitesTogether(QTextDocument &document)
{
    const qreal pageHeight = document.pageSize().height();
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    for (QTextBlock heading = document.begin(); heading.isValid(); heading = heading.next()) {
        if (heading.blockFormat().headingLevel() != 2)
            continue;
        QTextBlock last = heading;
        while (last.next().isValid() && last.next().blockFormat().headingLevel() != 2)
            last = last.next();
        const qreal top = layout->blockBoundingRect(heading).top();
        const qreal bottom = layout->blockBoundingRect(last).bottom();
        const bool runsOver = int(top / pageHeight) != int(bottom / pageHeight);
        if (runsOver && bottom - top <= pageHeight) {
            QTextBlockFormat format = heading.blockFormat();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(heading).setBlockFormat(format);
            // Qt lays out again after a change only in part, leaving later blocks where they
            // were: all of it, so that the next sites are measured where they now are.
            document.markContentsDirty(0, document.characterCount());
        }
    }
}

} // namespace

QString compteRenduTitle()
{
    return QStringLiteral("Dépistage des cancers : compte rendu");
}

QString compteRenduCreator()
{
    return QStringLiteral("Zal ") + QLatin1StringView(kVersion);
}

QString compteRenduHtml(const PatientRecord &record)
{
    const QFontMetricsF metrics(documentFont(kBodyPointSize));
    const auto escaped = [&metrics](const QString &text) { return printable(text, metrics); };
    Unprinted unprinted;
    // Texts keep their blanks (strategy lines are indented with them). Qt's rich text measures
    // pixels at 96 per inch whatever the page; an indent is the document's indent width, set where
    // it is laid out.
    QString html = QStringLiteral(
        "<html><head><meta charset=\"utf-8\"><style>"
        "h1 { font-size: 16pt; color: #000080; margin-bottom: 10px; }"
        "h2 { font-size: 12pt; color: #000080; margin-top: 12px; margin-bottom: 3px; }"
        "p { margin-top: 0; margin-bottom: 3px; white-space: pre-wrap; }"
        "p.strategy { -qt-block-indent: 1; }"
        "p.note { font-style: italic; }"
        "</style></head><body>");
    html += QStringLiteral("<h1>%1</h1>").arg(compteRenduTitle().toHtmlEscaped());
    // The practice's identifier, when it started the program with one, heads the patient's lines.
    // The patient's texts are put in last, by concatenation: a "%1" in a name stays a "%1".
    QString header;
    if (!record.recordId.isEmpty())
        header += QStringLiteral("Identifiant : ")
            + inLogicalOrder(printable(record.recordId, metrics, &unprinted))
            + QStringLiteral("<br />");
    header += QStringLiteral("Date : ") + dateText(record.date) + QStringLiteral("<br />");
    header += QStringLiteral("Nom : ") + printable(record.name, metrics, &unprinted)
        + QStringLiteral("<br />");
    header
        += QStringLiteral("Sexe : ") + sexText(record).toHtmlEscaped() + QStringLiteral("<br />");
    header += QStringLiteral("Age : ") + QString::number(record.age) + QStringLiteral(" ans");
    html += QStringLiteral("<p>") + header + QStringLiteral("</p>");
    if (const QString note = unprintedNote(unprinted); !note.isEmpty())
        html += QStringLiteral("<p class=\"note\">") + note + QStringLiteral("</p>");
    for (const assessment::SiteRecord &site : record.sites) {
        html += QStringLiteral("<h2>") + escaped(site.title) + QStringLiteral("</h2>");
        html += QStringLiteral("<p>Groupe à risque : <b>") + escaped(site.verdict)
            + QStringLiteral("</b></p>");
        // A heading only over lines: a site left unevaluated has none.
        const bool hasStrategy = std::any_of(site.strategy.cbegin(), site.strategy.cend(),
            [](const QString &line) { return !line.trimmed().isEmpty(); });
        if (hasStrategy) {
            html += QStringLiteral("<p>Stratégie de dépistage :</p>");
            QStringList lines;
            lines.reserve(site.strategy.size());
            for (const QString &line : site.strategy)
                lines.append(escaped(line));
            html += QStringLiteral("<p class=\"strategy\">") + lines.join(QStringLiteral("<br />"))
                + QStringLiteral("</p>");
        }
        html += QStringLiteral("<p class=\"note\">") + escaped(site.decisionNote)
            + QStringLiteral("</p>");
    }
    html += QStringLiteral("</body></html>");
    return html;
}

QByteArray compteRenduPdf(const PatientRecord &record)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // PDF/A-1 forbids transparency and attachments: nothing below draws with an opacity
        // under 1 and nothing is attached.
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        writer.setTitle(compteRenduTitle());
        writer.setCreator(compteRenduCreator());
        writer.setResolution(kResolution);
        writer.setPageLayout(QPageLayout(
            QPageSize(QPageSize::A4), QPageLayout::Portrait, kMarginsMm, QPageLayout::Millimeter));

        QTextDocument document;
        document.documentLayout()->setPaintDevice(&writer);
        document.setDefaultFont(documentFont(kBodyPointSize));
        document.setDocumentMargin(0);
        document.setIndentWidth(18); // 96ths of an inch: about 5 mm
        // The fonts' own advances, not those hinted for a screen: paper shows every fraction.
        document.setUseDesignMetrics(true);
        // A word wider than the page (a name without blanks) breaks anywhere rather than running
        // off the paper.
        QTextOption option = document.defaultTextOption();
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        document.setDefaultTextOption(option);
        document.setHtml(compteRenduHtml(record));

        const QRectF area(0, 0, writer.width(), writer.height());
        const qreal footer = mmToDots(kFooterMm);
        const qreal runningHeader = mmToDots(kRunningHeaderMm);
        const QSizeF body(area.width(), area.height() - footer - runningHeader);
        document.setPageSize(body);
        keepSitesTogether(document);

        // Every line of the laid-out document, by the page it falls on. The layout moves a line
        // that would straddle two pages to the top of the next one; the lines are then drawn one
        // by one, because a document drawn through a clip per page also draws, hidden but still
        // there for search and copy, the line just above the clip.
        struct PlacedLine {
            QTextLine line;
            QPointF origin; // its block's position in the document
        };
        QList<QList<PlacedLine>> linesByPage(1);
        document.documentLayout()->documentSize(); // the whole document laid out
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const QTextLayout *layout = block.layout();
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                const qreal middle = layout->position().y() + line.y() + line.height() / 2;
                const int page = qMax(0, int(middle / body.height()));
                if (page >= linesByPage.size())
                    linesByPage.resize(page + 1);
                linesByPage[page].append({ line, layout->position() });
            }
        }
        const int pages = int(linesByPage.size());

        QPainter painter;
        if (!painter.begin(&writer))
            return {};
        const QString date = dateText(record.date);
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                writer.newPage();
            painter.setPen(Qt::black);
            drawRunningHeader(painter, QRectF(0, 0, area.width(), runningHeader * 0.6), record);
            const QPointF pageOrigin(0, page * body.height() - runningHeader);
            for (const PlacedLine &placed : linesByPage.at(page))
                placed.line.draw(&painter, placed.origin - pageOrigin);
            drawFooter(painter, QRectF(0, area.height() - footer * 0.6, area.width(), footer * 0.6),
                date, page + 1, pages);
        }
        painter.end();
    }
    buffer.close();
    return pdf;
}

} // namespace zal::report
