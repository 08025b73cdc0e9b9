// SPDX-License-Identifier: GPL-3.0-or-later
// The printout: the pages it is given (the synthesis and the patient's site pages), one page
// picture per sheet.
#pragma once

#include <QList>
#include <QString>

class QPrinter;
class QWidget;

namespace zal::report {

// The resolution at which this program prints when it chooses one itself. The page pictures
// reach the printer as images at the printer's resolution: 300 dpi is sharp on paper while a
// page stays a fraction of a second and a few hundred kilobytes (1200 dpi costs ten times more).
inline constexpr int reportResolution = 300;

// Makes `printer` write a PDF file `fileName` at reportResolution.
void setUpPdfPrinter(QPrinter &printer, const QString &fileName);

// Prints `pages` on `printer` in one job, one widget per sheet, with no empty sheet. Each widget
// is drawn with all its children as the screen shows it, whether or not it is visible (a page
// behind another tab included), at its size on screen (inches on paper = inches on the
// screen), its top left corner 10 screen pixels right of and below the corner of the printable
// area. The printer's resolution is used as it is set. Nothing visible in the window changes.
void printPages(QPrinter &printer, const QList<QWidget *> &pages);

} // namespace zal::report
