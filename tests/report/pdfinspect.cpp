/*
 * Reads a PDF by pattern-matching its bytes rather than parsing it fully. Reader first splits the
 * file into numbered objects, each a dictionary and an optional raw stream. It then finds the page
 * tree, reads each kid as a page, and follows the page's content stream through its transformation
 * stack. Every image the stream draws is recorded, decoded where possible, with its place on the
 * page. inspect is the only entry point; read must run parseObjects first, because every other
 * member looks objects up in m_objects, where a missing id yields an empty Object.
 */
#include "pdfinspect.h"

#include <QHash>
#include <QRegularExpression>
#include <QTransform>
#include <QtEndian>

namespace pdfinspect {

namespace {

// Holds the text between "N 0 obj" and the stream or endobj, plus the stream bytes cut to /Length.
struct Object {
    QByteArray dictionary;
    QByteArray stream; // raw, still encoded
};

class Reader {
public:
    explicit Reader(const QByteArray &pdf)
        : m_pdf(pdf)
    { }

    bool read(Document *document, QString *error);

private:
    bool parseObjects(QString *error);
    int integerValue(const QByteArray &dictionary, const char *key) const;
    int reference(const QByteArray &dictionary, const char *key) const;
    QByteArray decodedStream(int id) const;
    bool readPage(int id, Page *page, QString *error) const;
    DrawnImage image(int id) const;

    QByteArray m_pdf;
    QHash<int, Object> m_objects;
};

bool Reader::parseObjects(QString *error)
{
    static const QRegularExpression header(QStringLiteral("(?:^|\\n)(\\d+) 0 obj\\n?"));
    // Latin-1 maps one byte to one character, so offsets in text are offsets in m_pdf.
    const QString text = QString::fromLatin1(m_pdf);
    auto it = header.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        const int id = match.captured(1).toInt();
        const qsizetype start = match.capturedEnd();
        const qsizetype end = m_pdf.indexOf("endobj", start);
        if (end < 0) {
            *error = QStringLiteral("object %1 has no end").arg(id);
            return false;
        }
        Object object;
        // Only a "stream" keyword before this object's endobj counts; otherwise the object has a
        // dictionary alone.
        const qsizetype streamAt = m_pdf.indexOf("stream\n", start);
        if (streamAt >= 0 && streamAt < end) {
            object.dictionary = m_pdf.mid(start, streamAt - start);
            object.stream = m_pdf.mid(streamAt + 7); // trimmed to its /Length below
        } else {
            object.dictionary = m_pdf.mid(start, end - start);
        }
        // A later object with the same number replaces an earlier one.
        m_objects.insert(id, object);
    }
    // Stream lengths may be indirect objects, known only once every object has been seen.
    for (auto object = m_objects.begin(); object != m_objects.end(); ++object) {
        if (object->stream.isNull())
            continue;
        int length = integerValue(object->dictionary, "/Length");
        if (length < 0 || length > object->stream.size()) {
            *error = QStringLiteral("stream of object %1 has no usable length").arg(object.key());
            return false;
        }
        object->stream.truncate(length);
    }
    return true;
}

// The integer after `key`, following one indirect reference; -1 if absent.
int Reader::integerValue(const QByteArray &dictionary, const char *key) const
{
    // This matches the key, whitespace and digits, optionally followed by "0 R". "/Length 512"
    // gives 512, while "/Length 12 0 R" reads object 12, whose body is just the number. A missing
    // object reads as empty, which becomes 0.
    const QRegularExpression direct(
        QRegularExpression::escape(QLatin1String(key)) + QStringLiteral("\\s+(\\d+)(\\s+0\\s+R)?"));
    const auto match = direct.match(QString::fromLatin1(dictionary));
    if (!match.hasMatch())
        return -1;
    const int value = match.captured(1).toInt();
    if (match.captured(2).isEmpty())
        return value;
    return QString::fromLatin1(m_objects.value(value).dictionary).trimmed().toInt();
}

// This returns -1 when the key has no indirect reference; m_objects.value(-1) then gives an empty
// Object.
int Reader::reference(const QByteArray &dictionary, const char *key) const
{
    const QRegularExpression ref(
        QRegularExpression::escape(QLatin1String(key)) + QStringLiteral("\\s+(\\d+)\\s+0\\s+R"));
    const auto match = ref.match(QString::fromLatin1(dictionary));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QByteArray Reader::decodedStream(int id) const
{
    const Object object = m_objects.value(id);
    // Only FlateDecode is undone; a stream under any other filter is returned still encoded.
    if (!object.dictionary.contains("/FlateDecode"))
        return object.stream;
    // qUncompress wants the zlib stream behind its expected size; a generous guess will do.
    QByteArray prefixed(4, '\0');
    // qUncompress reads its first four bytes as a big-endian size hint. A 1000-byte stream gives
    // 1000 * 64 + 1024 = 65024.
    qToBigEndian<quint32>(quint32(object.stream.size() * 64 + 1024), prefixed.data());
    return qUncompress(prefixed + object.stream);
}

DrawnImage Reader::image(int id) const
{
    const Object object = m_objects.value(id);
    DrawnImage drawn;
    drawn.pixelSize = QSize(
        integerValue(object.dictionary, "/Width"), integerValue(object.dictionary, "/Height"));
    // The presence of a mask is recorded, but the mask itself is not read.
    drawn.hasMask = object.dictionary.contains("/Mask") || object.dictionary.contains("/SMask");
    // RGB data is taken as 8-bit samples in packed rows, width * 3 bytes each. Data that is too
    // short, or any other colour space, leaves the image null.
    if (object.dictionary.contains("/DCTDecode")) {
        drawn.image = QImage::fromData(object.stream, "JPEG");
    } else if (object.dictionary.contains("/DeviceRGB")) {
        const QByteArray rgb = decodedStream(id);
        const QSize size = drawn.pixelSize;
        if (rgb.size() >= qsizetype(size.width()) * size.height() * 3) {
            // copy() detaches the image from rgb, whose buffer dies when this block ends.
            drawn.image = QImage(reinterpret_cast<const uchar *>(rgb.constData()), size.width(),
                size.height(), size.width() * 3, QImage::Format_RGB888)
                              .copy();
        }
    }
    return drawn;
}

// Follows the content stream's graphics state (q, Q, cm) to the images it draws (Do).
bool Reader::readPage(int id, Page *page, QString *error) const
{
    const QByteArray dictionary = m_objects.value(id).dictionary;
    // The size is the upper-right corner minus the lower-left: [0 0 595 842] gives 595 by 842. A
    // negative coordinate does not match.
    static const QRegularExpression mediaBox(
        QStringLiteral("/MediaBox\\s*\\[\\s*([\\d.]+)\\s+([\\d.]+)\\s+([\\d.]+)\\s+([\\d.]+)"));
    const auto box = mediaBox.match(QString::fromLatin1(dictionary));
    if (!box.hasMatch()) {
        *error = QStringLiteral("page %1 has no media box").arg(id);
        return false;
    }
    page->mediaSize = QSizeF(box.captured(3).toDouble() - box.captured(1).toDouble(),
        box.captured(4).toDouble() - box.captured(2).toDouble());

    QHash<QByteArray, int> xobjects;
    // Resources must be an indirect reference. Only XObject names of the form Im plus digits, each
    // pointing to an object, are used.
    const QByteArray resources = m_objects.value(reference(dictionary, "/Resources")).dictionary;
    static const QRegularExpression xobject(QStringLiteral("/(Im\\d+)\\s+(\\d+)\\s+0\\s+R"));
    auto names = xobject.globalMatch(QString::fromLatin1(resources));
    while (names.hasNext()) {
        const auto match = names.next();
        xobjects.insert(match.captured(1).toLatin1(), match.captured(2).toInt());
    }

    const QByteArray content = decodedStream(reference(dictionary, "/Contents"));
    if (content.isEmpty()) {
        *error = QStringLiteral("page %1 has no readable content").arg(id);
        return false;
    }
    QTransform ctm;
    QList<QTransform> saved;
    QList<QByteArray> operands;
    // simplified() collapses all whitespace, so splitting on spaces yields the tokens. Numbers and
    // names collect as operands, and any other token acts as an operator that consumes them.
    for (const QByteArray &token : content.simplified().split(' ')) {
        bool isNumber = false;
        token.toDouble(&isNumber);
        if (isNumber || token.startsWith('/')) {
            operands.append(token);
            continue;
        }
        if (token == "q") {
            saved.append(ctm);
        } else if (token == "Q") {
            // A Q without a matching q is ignored.
            if (!saved.isEmpty())
                ctm = saved.takeLast();
        } else if (token == "cm" && operands.size() >= 6) {
            const auto n
                = [&operands](int i) { return operands.at(operands.size() - 6 + i).toDouble(); };
            // The last six operands a b c d e f premultiply the current matrix, as PDF's cm does.
            // From the identity, "100 0 0 50 20 30 cm" maps the unit square to x 20, y 30, size
            // 100 by 50.
            ctm = QTransform(n(0), n(1), n(2), n(3), n(4), n(5)) * ctm;
        } else if (token == "Do" && !operands.isEmpty()) {
            const QByteArray name = operands.last().mid(1);
            if (xobjects.contains(name)) {
                DrawnImage drawn = image(xobjects.value(name));
                // An image fills the unit square of its space; PDF's y axis points up.
                const QRectF onPage = ctm.mapRect(QRectF(0, 0, 1, 1));
                // This flips y against the media height: with a height of 842, a square spanning y
                // 30..80 gets a top of 762.
                drawn.placement = QRectF(onPage.left(), page->mediaSize.height() - onPage.bottom(),
                    onPage.width(), onPage.height());
                page->images.append(drawn);
            }
        }
        // Every operator clears the operands, including those not handled here, so they never
        // carry over.
        operands.clear();
    }
    return true;
}

bool Reader::read(Document *document, QString *error)
{
    if (!m_pdf.startsWith("%PDF-")) {
        *error = QStringLiteral("not a PDF file");
        return false;
    }
    if (!parseObjects(error))
        return false;

    // The lookahead keeps /Pages from counting. pageObjects counts every page object, whether or
    // not the tree reaches it.
    static const QRegularExpression pageType(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    int treeRoot = -1;
    for (auto object = m_objects.cbegin(); object != m_objects.cend(); ++object) {
        if (pageType.match(QString::fromLatin1(object->dictionary)).hasMatch())
            ++document->pageObjects;
        // If several page-tree objects exist, the last one in hash order becomes the root.
        if (object->dictionary.contains("/Type /Pages"))
            treeRoot = object.key();
    }
    if (treeRoot < 0) {
        *error = QStringLiteral("no page tree");
        return false;
    }
    static const QRegularExpression kids(QStringLiteral("/Kids\\s*\\[([^\\]]*)\\]"));
    static const QRegularExpression kid(QStringLiteral("(\\d+)\\s+0\\s+R"));
    const auto list = kids.match(QString::fromLatin1(m_objects.value(treeRoot).dictionary));
    auto ids = kid.globalMatch(list.captured(1));
    while (ids.hasNext()) {
        Page page;
        // The first unreadable page ends the read, but pages already appended stay in the
        // document.
        if (!readPage(ids.next().captured(1).toInt(), &page, error))
            return false;
        document->pages.append(page);
    }
    return true;
}

} // namespace

// The document is reset first, so nothing from an earlier call is mixed in, even when reading
// fails.
bool inspect(const QByteArray &pdf, Document *document, QString *error)
{
    *document = Document();
    return Reader(pdf).read(document, error);
}

} // namespace pdfinspect
