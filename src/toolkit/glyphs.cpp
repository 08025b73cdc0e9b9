// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/glyphs.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

namespace zal::toolkit {

namespace {

// Each time a size is asked for, the engine calls its stored GlyphPainter again; it keeps no
// pixmaps of its own.
class PaintedIconEngine : public QIconEngine {
public:
    explicit PaintedIconEngine(GlyphPainter painter)
        : m_painter(std::move(painter))
    { }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The glyph's unit square is fitted to the shorter side and centred. For a 32x24 rect,
        // side is 24, the offset is (4, 0), and scaling by 24 maps 1.0 to 24 pixels.
        const int side = qMin(rect.width(), rect.height());
        painter->translate(
            rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0);
        painter->scale(side, side);
        // Only the Disabled mode changes the drawing, to 35% opacity; the other modes and every
        // State draw alike.
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.35);
        m_painter(*painter);
        // Restoring undoes the translation, scale, opacity and antialiasing, so the caller's
        // painter is left as it was given.
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // Qt passes the size in device pixels already; the scale only marks the pixmap's density.
    QPixmap scaledPixmap(
        const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap pixmap(size);
        // The transparent fill leaves whatever the glyph does not cover see-through.
        pixmap.fill(Qt::transparent);
        {
            QPainter painter(&pixmap);
            paint(&painter, QRect(QPoint(), size), mode, state);
        }
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    // The copy gets its own copy of the painter function, so a cloned icon draws the same glyph.
    QIconEngine *clone() const override { return new PaintedIconEngine(m_painter); }

private:
    GlyphPainter m_painter;
};

// Widths are in unit-square units, so 0.07 becomes about 2.2 pixels at 32 pixels. Round joins and
// caps keep thick strokes from showing sharp corners at small sizes.
QPen pen(const QColor &color, qreal width)
{
    QPen result(color, width);
    result.setJoinStyle(Qt::RoundJoin);
    result.setCapStyle(Qt::RoundCap);
    return result;
}

void drawDustbin(QPainter &p)
{
    // The body is filled grey; the lid line, the three-segment handle and the three slats are
    // drawn with the same black pen.
    p.setPen(pen(Qt::black, 0.07));
    p.setBrush(QColor(200, 200, 200));
    QPolygonF body({ { 0.25, 0.3 }, { 0.75, 0.3 }, { 0.69, 0.92 }, { 0.31, 0.92 } });
    p.drawPolygon(body);
    p.drawLine(QPointF(0.15, 0.22), QPointF(0.85, 0.22));
    p.drawLine(QPointF(0.42, 0.22), QPointF(0.45, 0.1));
    p.drawLine(QPointF(0.45, 0.1), QPointF(0.55, 0.1));
    p.drawLine(QPointF(0.55, 0.1), QPointF(0.58, 0.22));
    for (qreal x : { 0.4, 0.5, 0.6 })
        p.drawLine(QPointF(x, 0.4), QPointF(x, 0.82));
}

// The arc is 140 degrees of the circle centred on (0.5, 0.5) with radius 0.35, in Qt's
// counter-clockwise degrees.
void drawArrowArc(QPainter &p, qreal startDegrees)
{
    const QRectF circle(0.15, 0.15, 0.7, 0.7);
    QPainterPath arc;
    arc.arcMoveTo(circle, startDegrees);
    arc.arcTo(circle, startDegrees, 140);
    // The brush is cleared so the arc path is stroked without being filled.
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    // The head sits at the arc's end; with a start of 20, that end is at 160 degrees.
    const qreal end = qDegreesToRadians(startDegrees + 140);
    const QPointF tip(0.5 + 0.35 * qCos(end), 0.5 - 0.35 * qSin(end));
    const QPointF along(qSin(end), qCos(end)); // direction of travel at the arc's end
    const QPointF across(qCos(end), -qSin(end));
    // The head's base spans 0.12 on each side of the tip along the radius, and its apex is 0.14
    // away from the tip along the tangent.
    QPolygonF head({ tip + along * 0.14, tip - across * 0.12, tip + across * 0.12 });
    // The head is filled in the pen's colour so it reads as solid.
    p.setBrush(p.pen().color());
    p.drawPolygon(head);
}

} // namespace

QIcon paintedIcon(GlyphPainter painter)
{
    // The QIcon owns the engine.
    return QIcon(new PaintedIconEngine(std::move(painter)));
}

namespace glyphs {

QIcon dustbin()
{
    return paintedIcon(drawDustbin);
}

QIcon dustbinAll()
{
    return paintedIcon([](QPainter &p) {
        drawDustbin(p);
        p.setPen(pen(Qt::red, 0.09));
        p.drawLine(QPointF(0.2, 0.35), QPointF(0.8, 0.9));
        p.drawLine(QPointF(0.8, 0.35), QPointF(0.2, 0.9));
    });
}

QIcon circularArrows()
{
    return paintedIcon([](QPainter &p) {
        p.setPen(pen(QColor(0, 140, 0), 0.09));
        // The two arcs start half a turn apart, each covering 140 degrees, which leaves two
        // 40-degree gaps between them.
        drawArrowArc(p, 20);
        drawArrowArc(p, 200);
    });
}

QIcon checkMark()
{
    return paintedIcon([](QPainter &p) {
        p.setPen(pen(QColor(0, 150, 0), 0.16));
        p.drawPolyline(QPolygonF({ { 0.15, 0.55 }, { 0.4, 0.8 }, { 0.88, 0.22 } }));
    });
}

QIcon wand()
{
    return paintedIcon([](QPainter &p) {
        p.setPen(pen(QColor(90, 60, 20), 0.1));
        p.drawLine(QPointF(0.15, 0.85), QPointF(0.62, 0.38));
        p.setPen(pen(QColor(220, 170, 0), 0.06));
        const QPointF star(0.75, 0.25);
        // Four strokes at 0, 45, 90 and 135 degrees through the star's centre, each 0.36 long,
        // give an eight-pointed sparkle.
        for (int i = 0; i < 4; ++i) {
            const qreal a = qDegreesToRadians(45.0 * i);
            const QPointF d(0.18 * qCos(a), 0.18 * qSin(a));
            p.drawLine(star - d, star + d);
        }
    });
}

QIcon openFolder()
{
    return paintedIcon([](QPainter &p) {
        p.setPen(pen(QColor(120, 90, 0), 0.06));
        p.setBrush(QColor(240, 200, 80));
        p.drawPolygon(QPolygonF({ { 0.08, 0.25 }, { 0.38, 0.25 }, { 0.45, 0.33 }, { 0.9, 0.33 },
            { 0.9, 0.85 }, { 0.08, 0.85 } }));
    });
}

QIcon floppy()
{
    return paintedIcon([](QPainter &p) {
        p.setPen(pen(QColor(20, 40, 90), 0.06));
        p.setBrush(QColor(70, 100, 180));
        p.drawRect(QRectF(0.12, 0.12, 0.76, 0.76));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0.28, 0.12, 0.44, 0.28));
    });
}

QIcon clipboard()
{
    return paintedIcon([](QPainter &p) {
        p.setPen(pen(QColor(90, 60, 20), 0.06));
        p.setBrush(QColor(200, 160, 100));
        p.drawRect(QRectF(0.18, 0.15, 0.64, 0.78));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0.27, 0.27, 0.46, 0.58));
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(QRectF(0.38, 0.07, 0.24, 0.14));
    });
}

QIcon printer()
{
    return paintedIcon([](QPainter &p) {
        p.setPen(pen(Qt::black, 0.06));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0.28, 0.1, 0.44, 0.3));
        p.setBrush(QColor(160, 160, 160));
        p.drawRect(QRectF(0.1, 0.38, 0.8, 0.35));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0.28, 0.62, 0.44, 0.28));
    });
}

QIcon programIcon()
{
    return paintedIcon([](QPainter &p) {
        // The rounded background is filled with no outline; the white pen is set only for the Z
        // stroke drawn over it.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 128));
        p.drawRoundedRect(QRectF(0.04, 0.04, 0.92, 0.92), 0.15, 0.15);
        p.setPen(pen(Qt::white, 0.1));
        p.drawPolyline(
            QPolygonF({ { 0.25, 0.28 }, { 0.75, 0.28 }, { 0.25, 0.72 }, { 0.75, 0.72 } }));
    });
}

} // namespace glyphs
} // namespace zal::toolkit
