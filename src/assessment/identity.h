// SPDX-License-Identifier: GPL-3.0-or-later
// Who the patient is, as the practice's software said it (a FHIR Patient's identifiers, names,
// birth date and gender), kept as received so that the record written back names the same
// patient the same way: a record system matches its patient by these, not by ZAL's reading.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace zal::assessment {

struct IdentityCoding {
    QString system;
    QString code;
    QString display;
    bool operator==(const IdentityCoding &) const = default;
};

struct IdentityIdentifier {
    QString use;
    std::vector<IdentityCoding> type; // its type's codings (HL7 v2 table 0203: MR, NI, SS...)
    QString typeText;
    QString system;
    QString value;
    bool operator==(const IdentityIdentifier &) const = default;
};

struct IdentityName {
    QString use; // official, usual, old, nickname, maiden, anonymous, temp
    QString text;
    QString family;
    QStringList given;
    QStringList prefix;
    QStringList suffix;
    bool operator==(const IdentityName &) const = default;
};

struct Identity {
    std::vector<IdentityIdentifier> identifiers;
    std::vector<IdentityName> names;
    QString birthDate; // as written (FHIR dates may be partial)
    QString gender; // as written
    // The system of the practice's record ids, when known (--id-system): a record id typed
    // without a received identifier is written under it.
    QString recordSystem;
    bool operator==(const Identity &) const = default;
};

} // namespace zal::assessment
