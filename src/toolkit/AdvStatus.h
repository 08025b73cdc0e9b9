// SPDX-License-Identifier: GPL-3.0-or-later
// The status bar: fixed-width panels side by side that can also hold child controls, laid over
// the panels at fixed places. The bar paints its panels itself; to assistive technology it is a
// status bar whose children are its panels, as static texts named by their texts from left to
// right, then its child controls. A change of a panel's text is signalled to it.
#pragma once

#include <QList>
#include <QWidget>

namespace zal::toolkit {

class TAdvStatus : public QWidget {
    Q_OBJECT
public:
    struct Panel {
        int width;
        Qt::Alignment alignment;
        QString text;
    };

    explicit TAdvStatus(QWidget *parent = nullptr);

    void addPanel(int width, Qt::Alignment alignment);
    int panelCount() const { return int(m_panels.size()); }
    QString panelText(int index) const;
    Qt::Alignment panelAlignment(int index) const;
    void setPanelText(int index, const QString &text);
    QRect panelRect(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<Panel> m_panels;
};

} // namespace zal::toolkit
