// SPDX-License-Identifier: GPL-3.0-or-later
// A resource's narrative as FHIR asks every resource that can hold one to carry (text, with the
// status "generated" and an XHTML div): what the resource says, for a reader without the data.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace zal::exchange {

// A heading and its lines, as a narrative: the heading a paragraph, the lines a list (none
// when there are none). Every text is data: escaped, never markup, and a character XML cannot
// hold is left out.
QJsonObject narrative(const QString &heading, const QStringList &lines = {});

} // namespace zal::exchange
