// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/printdialog.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPrintDialog>
#include <QRadioButton>
#include <QWidget>

namespace zal::report {

namespace {

// The object names of the page choices in Qt's own print dialog, where it has them.
constexpr const char *kPageChoiceNames[] = { "printRange", "from", "to", "pagesRadioButton",
    "pagesLineEdit", "printCurrentPage", "printSelection", "pageSetLabel", "pageSetCombo" };

// Keeps the page choices hidden and disabled whenever the dialog shows or enables them again.
class PageChoicesOff : public QObject {
public:
    // The filter is a child of the dialog, so it is deleted with it; each control was found with
    // findChild, so it belongs to the dialog too.
    PageChoicesOff(QPrintDialog &dialog, QList<QWidget *> controls)
        : QObject(&dialog)
        , m_controls(std::move(controls))
    {
        // The dialog's own Show covers the first display, and the filter on each control covers Qt
        // showing or enabling that one control again later.
        dialog.installEventFilter(this);
        for (QWidget *control : std::as_const(m_controls))
            control->installEventFilter(this);
        // Hides the controls at once, so they are already gone when an answerer gets the dialog
        // without it ever being shown.
        apply();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::ShowToParent:
        case QEvent::EnabledChange:
            apply();
            break;
        default:
            break;
        }
        // Returning false lets every event reach its target, so the filter reacts to events
        // without swallowing any.
        return false;
    }

private:
    void apply()
    {
        // setEnabled sends EnabledChange to a filtered control, which would call apply again; the
        // flag ends that recursion.
        if (m_applying)
            return;
        m_applying = true;
        for (QWidget *control : std::as_const(m_controls)) {
            control->setEnabled(false);
            control->setVisible(false);
        }
        m_applying = false;
    }

    QList<QWidget *> m_controls;
    bool m_applying = false;
};

QList<QWidget *> pageChoices(QPrintDialog &dialog)
{
    QList<QWidget *> controls;
    for (const char *name : kPageChoiceNames) {
        // A name the shown dialog lacks, such as in a platform dialog, is skipped, so the list may
        // be empty.
        if (auto *control = dialog.findChild<QWidget *>(QString::fromLatin1(name)))
            controls << control;
    }
    // The word between the "from" and "to" boxes has no name of its own.
    if (auto *range = dialog.findChild<QGroupBox *>(QStringLiteral("gbPrintRange"))) {
        for (QLabel *label : range->findChildren<QLabel *>()) {
            // A label already found by its name is not added a second time.
            if (!controls.contains(label))
                controls << label;
        }
    }
    return controls;
}

PrintDialogAnswerer &answerer()
{
    // Built on first use; an empty std::function here means no answerer is set.
    static PrintDialogAnswerer current;
    return current;
}

} // namespace

void offerWholeReportOnly(QPrintDialog &dialog)
{
    // PrintPageRange, PrintCurrentPage and PrintSelection are left out of the options, so the
    // dialog is not asked to offer them.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize
        | QAbstractPrintDialog::PrintCollateCopies);
    // Resets any range chosen earlier, so the job covers every page.
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    const QList<QWidget *> controls = pageChoices(dialog);
    // No filter is made when nothing matched; a filter that is made is owned by the dialog through
    // its QObject parent.
    if (!controls.isEmpty())
        new PageChoicesOff(dialog, controls);
}

void setPrintDialogAnswerer(PrintDialogAnswerer next)
{
    answerer() = std::move(next);
}

int execPrintDialog(QPrintDialog &dialog)
{
    // The answerer's result stands in for exec's, so the caller handles both in the same way.
    if (answerer())
        return answerer()(dialog);
    return dialog.exec();
}

} // namespace zal::report
