// SPDX-License-Identifier: GPL-3.0-or-later
// The window's files: the compte rendu and the FHIR bundle written where the physician asks, both
// handed back to the record's folder, and an export of ZAL read again. Every record is the one
// the window gives (RecordSource), and none is written while it refuses to give one.
#pragma once

#include "assessment/assessment.h"
#include "assessment/record.h"
#include "exchange/exchange.h"

#include <QString>
#include <optional>

class QWidget;

namespace zal::app {

// What the file actions ask of the window: its record, or why it cannot give one now.
class RecordSource {
public:
    virtual assessment::PatientRecord patientRecord() const = 0;
    // Why no record can be given now (a sentence), or "".
    virtual QString recordRefusal() const = 0;

protected:
    ~RecordSource() = default;
};

class FileActions {
public:
    // Boxes show over `owner`.
    FileActions(QWidget *owner, const RecordSource &source);

    // "Compte rendu P&DF…", "Export &FHIR…": the file written where the physician asks.
    void writeCompteRendu() const;
    void writeFhir() const;
    // "Transmettre au dossier": both files at once into the record's folder, each whole or not at
    // all, never over an existing file; the box names them.
    void handBack() const;

    // The record's folder the practice software named ("" while none).
    void setOutputDir(const QString &folder) { m_outputDir = folder; }
    // Which identifier of a file's Patient is the practice's record id (--id-system).
    void setIdentifierRule(const exchange::IdentifierRule &rule) { m_idRule = rule; }

    // "Ouvrir un export FHIR…": the file the physician chooses ("" when cancelled).
    QString askBundlePath() const;
    // The bundle of the file at `path`; nothing, after an error box saying why, when it cannot be
    // read or is refused (a consultation to come among the reasons).
    std::optional<exchange::Bundle> readBundle(const QString &path) const;

    // What the box on opening a file says of it ("" when nothing): groups that changed, sites
    // evaluated for the first time or left undecided, what the file said and ZAL did not take.
    static QString openingNotice(
        const assessment::Assessment &read, const assessment::FileEvaluation &evaluation);
    static QString remarksNotice(const QStringList &remarks);

private:
    // False, after a box saying why, while the window refuses to give its record.
    bool recordReady() const;

    QWidget *m_owner;
    const RecordSource &m_source;
    QString m_outputDir;
    exchange::IdentifierRule m_idRule;
};

} // namespace zal::app
