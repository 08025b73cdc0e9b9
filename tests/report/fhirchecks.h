// SPDX-License-Identifier: GPL-3.0-or-later
// What a schema cannot see in a FHIR bundle: statuses, full URLs and references that resolve
// inside the bundle, answer codings, strings FHIR allows, codes from our code systems.
#pragma once

#include <QJsonObject>
#include <QStringList>

namespace fhirchecks {

// Every problem found, worded for a test failure; empty for a sound bundle.
QStringList bundleProblems(const QJsonObject &bundle);

} // namespace fhirchecks
