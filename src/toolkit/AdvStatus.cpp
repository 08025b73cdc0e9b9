// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/AdvStatus.h"

#include "toolkit/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPointer>
#include <qdrawutil.h>

#include <utility>

namespace zal::toolkit {

namespace {
// Each panel starts this many pixels below the bar's top and ends this many pixels short of the
// next panel's left edge, which leaves the gaps between panels.
constexpr int kPanelGap = 2;
// The text stays this many pixels inside the panel's left and right edges.
constexpr int kTextMargin = 3;

// Where a panel's text is drawn, in the bar's coordinates.
QRect textRect(const TAdvStatus &bar, int index)
{
    // Only the sides shrink. The text is centred vertically by AlignVCenter in paintEvent and by
    // the matching arithmetic in characterRect.
    return bar.panelRect(index).adjusted(kTextMargin, 0, -kTextMargin, 0);
}

// One panel as assistive technology sees it: a read-only static text, named by the panel's text
// and offering it through the text interface too, so that a screen reader reads and reviews it.
class PanelAccessible : public QAccessibleInterface, public QAccessibleTextInterface {
public:
    // The bar is held through a QPointer, so once the bar is deleted every query returns an empty
    // answer. The index is fixed for the interface's life.
    PanelAccessible(TAdvStatus *bar, int index)
        : m_bar(bar)
        , m_index(index)
    { }

    // The interface is valid while the bar exists and still has a panel at this index.
    bool isValid() const override { return m_bar && m_index < m_bar->panelCount(); }
    // A panel is not a QObject: it is reached only through the id that StatusAccessible registers
    // for it.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_bar ? m_bar->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_bar ? QAccessible::queryAccessibleInterface(m_bar) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override
    {
        // Only the name carries the panel's text. Every other text kind is empty.
        return kind == QAccessible::Name ? panelText() : QString();
    }
    // Ignored because the panel is read-only.
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override
    {
        if (!m_bar)
            return {};
        const QRect local = m_bar->panelRect(m_index);
        // The panel's rectangle is moved from the bar's coordinates to screen coordinates, keeping
        // its size. With a first panel 100 wide, panel 1's top-left (100, 2) is mapped to the
        // screen.
        return { m_bar->mapToGlobal(local.topLeft()), local.size() };
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        // A panel is reported invisible whenever its bar is gone or hidden, and childAt skips
        // invisible children.
        state.invisible = !m_bar || !m_bar->isVisible();
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Only the text interface is offered, so screen readers can review the text.
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface *>(this)
                                                  : nullptr;
    }

    // The text interface: a text without caret or selection.
    void selection(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QString text(int startOffset, int endOffset) const override
    {
        // textSlice clamps both offsets into the text, and a negative end offset means the end of
        // the text.
        return textSlice(panelText(), startOffset, endOffset);
    }
    int characterCount() const override { return int(panelText().size()); }
    QRect characterRect(int offset) const override
    {
        const QString all = panelText();
        if (!m_bar || offset < 0 || offset >= all.size())
            return {};
        const QFontMetrics metrics = m_bar->fontMetrics();
        const QRect box = textRect(*m_bar, m_index);
        // The character's left edge is where the drawn text starts plus the width of the
        // characters before it. For "Ab" at offset 1, that is textLeft plus the advance of "A".
        const int left = textLeft(metrics, all) + metrics.horizontalAdvance(all.left(offset));
        const int width = metrics.horizontalAdvance(all.mid(offset, 1));
        // This centres a line of text in the box, as AlignVCenter does when painting.
        const int top = box.top() + (box.height() - metrics.height()) / 2;
        return { m_bar->mapToGlobal(QPoint(left, top)), QSize(width, metrics.height()) };
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        // Scans every character's screen rectangle, so the point must be in screen coordinates.
        // Returns -1 when no character contains it.
        for (int offset = 0; offset < characterCount(); ++offset) {
            if (characterRect(offset).contains(point))
                return offset;
        }
        return -1;
    }
    void scrollToSubstring(int, int) override { }
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QString panelText() const { return m_bar ? m_bar->panelText(m_index) : QString(); }

    // The left edge of the text as the bar draws it, in the bar's coordinates.
    int textLeft(const QFontMetrics &metrics, const QString &text) const
    {
        // This must follow paintEvent's alignment, or the character boxes would drift from the
        // drawn glyphs. For a panel 100 wide the box spans x 3 to 94 (width 92). Text 40 wide then
        // starts at 29 when centred, or at 55 when right-aligned.
        const QRect box = textRect(*m_bar, m_index);
        const int width = metrics.horizontalAdvance(text);
        const Qt::Alignment alignment = m_bar->panelAlignment(m_index);
        if (alignment & Qt::AlignHCenter)
            return box.left() + (box.width() - width) / 2;
        if (alignment & Qt::AlignRight)
            return box.right() + 1 - width;
        return box.left();
    }

    // textLeft dereferences this without a check, so its only caller, characterRect, checks it
    // first.
    QPointer<TAdvStatus> m_bar;
    int m_index;
};

// The bar as assistive technology sees it: a status bar whose children are its panels, then its
// child controls. The panels' interfaces live as long as the bar's.
class StatusAccessible : public QAccessibleWidget {
public:
    explicit StatusAccessible(TAdvStatus *bar)
        : QAccessibleWidget(bar, QAccessible::StatusBar)
    { }
    ~StatusAccessible() override
    {
        // Deletes the panel interfaces that panel() registered, so they live exactly as long as
        // this interface.
        for (const QAccessible::Id id : std::as_const(m_panelIds))
            QAccessible::deleteAccessibleInterface(id);
    }

    // Panels come first, then the widget's own children.
    int childCount() const override { return panelCount() + QAccessibleWidget::childCount(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0)
            return nullptr;
        if (index < panelCount())
            return panel(index);
        // Indexes past the panels are shifted down to the widget's child numbering.
        return QAccessibleWidget::child(index - panelCount());
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < m_panelIds.size(); ++i) {
            // Only panels whose interfaces already exist are compared, by their registered ids.
            if (QAccessible::accessibleInterface(m_panelIds.at(i)) == child)
                return i;
        }
        const int control = QAccessibleWidget::indexOfChild(child);
        // A control's index is shifted up past the panels.
        return control < 0 ? -1 : panelCount() + control;
    }
    // The controls lie over the panels: they come first.
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // Walks backwards so that a control, which comes after the panels, is found before the
        // panel beneath it.
        for (int i = childCount() - 1; i >= 0; --i) {
            QAccessibleInterface *candidate = child(i);
            if (candidate && !candidate->state().invisible && candidate->rect().contains(x, y))
                return candidate;
        }
        return nullptr;
    }

private:
    // The cast holds because this interface is only ever built by statusBarAccessible, which the
    // factory calls for a TAdvStatus.
    int panelCount() const { return static_cast<TAdvStatus *>(widget())->panelCount(); }

    QAccessibleInterface *panel(int index) const
    {
        auto *bar = static_cast<TAdvStatus *>(widget());
        // Interfaces are created lazily and in order, so each id's position in the list equals its
        // panel's index. The list is mutable because child() is const.
        while (m_panelIds.size() <= index) {
            const int next = int(m_panelIds.size());
            m_panelIds.append(
                QAccessible::registerAccessibleInterface(new PanelAccessible(bar, next)));
        }
        return QAccessible::accessibleInterface(m_panelIds.at(index));
    }

    mutable QList<QAccessible::Id> m_panelIds;
};
} // namespace

QAccessibleInterface *statusBarAccessible(QWidget *bar)
{
    return new StatusAccessible(static_cast<TAdvStatus *>(bar));
}

TAdvStatus::TAdvStatus(QWidget *parent)
    : QWidget(parent)
{
    // Qt fills the background before paintEvent, which draws only the panels and leaves the gaps
    // unpainted.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TAdvStatus::addPanel(int width, Qt::Alignment alignment)
{
    m_panels.append({ width, alignment, QString() });
    update();
    // Tells assistive technology that a child appeared at the new last index, with empty text.
    QAccessibleEvent created(this, QAccessible::ObjectCreated);
    created.setChild(int(m_panels.size()) - 1);
    sendAccessibleEvent(&created);
}

QString TAdvStatus::panelText(int index) const
{
    return index >= 0 && index < m_panels.size() ? m_panels.at(index).text : QString();
}

void TAdvStatus::setPanelText(int index, const QString &text)
{
    // A bad index or an unchanged text sends no repaint and no event.
    if (index < 0 || index >= m_panels.size() || m_panels.at(index).text == text)
        return;
    // The old text is kept for the text-update event below. Only this panel's area is repainted.
    const QString old = std::exchange(m_panels[index].text, text);
    update(panelRect(index));

    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    renamed.setChild(index);
    sendAccessibleEvent(&renamed);
    // Reports the whole old text at offset 0 as replaced by the new one.
    QAccessibleTextUpdateEvent changed(this, 0, old, text);
    changed.setChild(index);
    sendAccessibleEvent(&changed);
}

Qt::Alignment TAdvStatus::panelAlignment(int index) const
{
    return index >= 0 && index < m_panels.size() ? m_panels.at(index).alignment : Qt::AlignLeft;
}

QRect TAdvStatus::panelRect(int index) const
{
    int left = 0;
    // A panel's left edge is the sum of the widths before it. With widths 100 and 150,
    // panelRect(1) is QRect(100, 2, 148, height()-2).
    for (int i = 0; i < index && i < m_panels.size(); ++i)
        left += m_panels.at(i).width;
    const int width = index < m_panels.size() ? m_panels.at(index).width : 0;
    return QRect(left, kPanelGap, width - kPanelGap, height() - kPanelGap);
}

QSize TAdvStatus::sizeHint() const
{
    int width = 0;
    for (const Panel &panel : m_panels)
        width += panel.width;
    // The height fits one line of text plus 12 pixels of frame and padding.
    return { width, fontMetrics().height() + 12 };
}

void TAdvStatus::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (int i = 0; i < m_panels.size(); ++i) {
        const QRect rect = panelRect(i);
        // Each panel gets a sunken frame one pixel wide, then its text inside the margins, centred
        // vertically.
        qDrawShadePanel(&painter, rect, palette(), true, 1);
        painter.drawText(textRect(*this, i), int(m_panels.at(i).alignment | Qt::AlignVCenter),
            m_panels.at(i).text);
    }
}

} // namespace zal::toolkit
