#include "toolkit/AdvStatus.h"

#include <QPainter>
#include <qdrawutil.h>

namespace zal::toolkit {

namespace {
constexpr int kPanelGap = 2;
}

TAdvStatus::TAdvStatus(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TAdvStatus::addPanel(int width, Qt::Alignment alignment)
{
    m_panels.append({ width, alignment, QString() });
    update();
}

QString TAdvStatus::panelText(int index) const
{
    return index >= 0 && index < m_panels.size() ? m_panels.at(index).text : QString();
}

void TAdvStatus::setPanelText(int index, const QString &text)
{
    if (index < 0 || index >= m_panels.size() || m_panels.at(index).text == text)
        return;
    m_panels[index].text = text;
    update(panelRect(index));
}

QRect TAdvStatus::panelRect(int index) const
{
    int left = 0;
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
    return { width, fontMetrics().height() + 12 };
}

void TAdvStatus::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (int i = 0; i < m_panels.size(); ++i) {
        const QRect rect = panelRect(i);
        qDrawShadePanel(&painter, rect, palette(), true, 1);
        painter.drawText(rect.adjusted(3, 0, -3, 0),
            int(m_panels.at(i).alignment | Qt::AlignVCenter), m_panels.at(i).text);
    }
}

} // namespace zal::toolkit
