// SPDX-License-Identifier: GPL-3.0-or-later
// Handing a record back to a folder that other workstations share: the files of one record are
// created together under one free name, or none is, and no file already there is ever replaced.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zal::report {

// One file of the record: its suffix ("pdf") and its bytes.
struct HandBackFile {
    QString suffix;
    QByteArray bytes;
};

// What handBack did: the full paths created, in the order of the files given, or the French reason
// nothing was ("le disque est plein"), which names the folder when it is the folder's fault.
struct HandBackResult {
    QStringList paths;
    QString failure;
    // One line for each thing found under ZAL's names that ZAL did not leave there, or cannot
    // prove it did, and left alone; said whether the files were written or not.
    QStringList remarks;
    bool ok() const { return failure.isEmpty(); }
};

// Creates the files in `folder` as "stem.suffix", or else "stem (2).suffix", "stem (3).suffix"…:
// one number for all of them, the first for which no file of the folder has any of the names,
// letter case aside (as Windows folders and shares compare names). Each file is first written
// whole to a temporary file of the folder, then given its name in a way that fails when the name
// is taken, even by another process or workstation at the same moment: that number is then given
// up and the next tried. When a file cannot be written or named, those already named are
// removed: all the files or none. No temporary file is left behind. Shows no message.
HandBackResult handBack(
    const QString &folder, const QString &stem, const std::vector<HandBackFile> &files);

// One file of `writeFilesTogether`: its path and its bytes.
struct NamedFile {
    QString path;
    QByteArray bytes;
};

// Writes each file at its own path, all or none, each first whole in a temporary file beside it.
// A path that is a symbolic link is refused, always; an existing file is refused unless `replace`
// (then it is replaced, and put back if another file of the lot fails). The failure names the
// file at fault and why.
HandBackResult writeFilesTogether(const std::vector<NamedFile> &files, bool replace);

// What a run into `folder` killed before its end left there is settled: a record whose files
// all got their names stays whole, one that did not loses the names it got (a file it replaced
// gets its name back), and its temporary files go. Every run into a folder does this first.
// Only what is proved a dead run's own is touched, by plain names inside `folder`; the lines
// returned name what was found under ZAL's names and left alone.
QStringList finishDeadRuns(const QString &folder);

// The same, but a failure is said in one error box: "Rien n'a été enregistré dans le dossier
// « … » : <reason>.", and what was left alone in another. Returns the paths created, or none.
std::optional<QStringList> handBackOrSay(
    const QString &folder, const QString &stem, const std::vector<HandBackFile> &files);

} // namespace zal::report
