// SPDX-License-Identifier: GPL-3.0-or-later
// The program's pictures, drawn as vectors at whatever size and scale they are shown, so they
// stay sharp on high-density screens and need no image plugin.
#pragma once

#include <QIcon>
#include <functional>

class QPainter;

namespace zal::toolkit {

// Draws a glyph into a square of side 1 (the painter is scaled to the icon's size).
using GlyphPainter = std::function<void(QPainter &painter)>;

// An icon painted on demand; its disabled state is drawn greyed.
QIcon paintedIcon(GlyphPainter painter);

namespace glyphs {
QIcon dustbin(); // page and dialog reset: a black-outlined dustbin
QIcon dustbinAll(); // reset of the whole patient: a dustbin with a red cross
QIcon circularArrows(); // back: two green arrows turning in a circle
QIcon checkMark(); // "Valider"
QIcon wand(); // "Wizard"
QIcon openFolder(); // "&Charger"
QIcon floppy(); // "&Enregistrer"
QIcon clipboard(); // "P&resse-papier"
QIcon printer(); // "&Imprimer"
QIcon programIcon(); // the program's own icon
} // namespace glyphs

} // namespace zal::toolkit
