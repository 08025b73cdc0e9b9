// SPDX-License-Identifier: GPL-3.0-or-later
// One folder that other programs and users share, reached by plain names only: every operation
// acts on a name inside the folder, never on a path, and never follows a link at that name.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zal::report {

// A system error code: errno on Linux, GetLastError() on Windows.
using SystemError = unsigned long;

// What a name of the folder is, seen without following it.
enum class EntryKind { Missing, Regular, Link, Directory, Pipe, Device, Other };

// A name of the folder looked at without following a link, opening a pipe or a device, or
// reading more than asked for.
struct Entry {
    EntryKind kind = EntryKind::Missing;
    qint64 size = 0;
    bool manyNames = false; // a regular file with another name elsewhere (a hard link)
    bool mine = true; // owned by the user running ZAL (always so on Windows)
    bool held = false; // a live process holds it (its lock, or Windows' sharing)
    bool readable = true; // false: another user's file this one may not open (held unknown)
    QByteArray bytes; // its first bytes, up to the bound asked for
};

// How a held file is released: a run file stays when its process dies (so that the next run
// finds it), a claim goes with its process on Windows.
enum class Hold { UntilRemoved, WhileOpen };

class SharedFolder {
public:
    // Opens the folder; `error()` is set when it cannot be.
    explicit SharedFolder(const QString &path);
    ~SharedFolder();
    SharedFolder(const SharedFolder &) = delete;
    SharedFolder &operator=(const SharedFolder &) = delete;

    bool isOpen() const;
    SystemError error() const { return m_error; }
    const QString &path() const { return m_path; }
    QString filePath(const QString &name) const;

    // What tells the folder from any other, whatever path reaches it (device and inode, or the
    // volume and file index on Windows); empty when unknown.
    QString identity() const;

    // The names of the folder that begin with one of `prefixes`, letter case aside (as Windows
    // compares names), listed once; every name when no prefix is given. A name that begins
    // otherwise costs a comparison, not a copy: a folder of thousands of files is listed in
    // time and memory linear in its size, and held in memory only for the names kept.
    QStringList names(const QStringList &prefixes = {}) const;

    // `name` looked at; when `bound` > 0 and it is a regular file, its first `bound` bytes
    // (more means the file is larger than any file ZAL makes there).
    Entry look(const QString &name, qint64 bound) const;
    bool sameFile(const QString &one, const QString &other) const;

    // A new file holding `bytes`, written through to the disk; never opens an existing one.
    bool writeNew(const QString &name, const QByteArray &bytes, SystemError *error) const;
    // `from` takes the name `to` unless a file has it (then EEXIST / ERROR_FILE_EXISTS).
    // `*moved`: `from` is gone (moved) rather than linked.
    enum class Placed { Named, Taken, Failed };
    Placed placeWithoutReplacing(
        const QString &from, const QString &to, bool *moved, SystemError *error) const;
    bool hardLink(const QString &from, const QString &to) const;
    bool replace(const QString &from, const QString &to, SystemError *error) const;
    bool moveBack(const QString &from, const QString &to) const;
    // Removes a file (never a folder); false when it could not.
    bool remove(const QString &name) const;

    // A file of the run's own, created under `name` and held (locked, or opened without
    // sharing) from the first moment it bears that name; -1 when it cannot be made, or when
    // `name` is taken (`*error` then says EEXIST / ERROR_FILE_EXISTS). `scratch` is a free name
    // of the run's own where it is made first.
    using Handle = qintptr;
    static constexpr Handle kNoHandle = -1;
    Handle createHeld(
        const QString &name, const QString &scratch, Hold hold, SystemError *error) const;
    bool rewrite(Handle handle, const QByteArray &bytes) const;
    // Releases a held file and removes its name: nobody sees it unheld before it goes.
    void release(Handle handle, const QString &name) const;
    // Lets a held file go and keeps it.
    void closeHeld(Handle handle) const;
    // Removes `name` when nobody holds it and it is a regular file of at most `bound` bytes,
    // never another file that took the name meanwhile; `scratch` is a free name of the caller.
    bool removeIfUnheld(const QString &name, qint64 bound, const QString &scratch) const;
    // Takes a file nobody holds any more, and holds it: a regular file with no other name, of
    // at most `bound` bytes, read whole into `*bytes`. kNoHandle when it is held, or is not
    // such a file (`*entry` then says what it is).
    Handle takeUnheld(const QString &name, qint64 bound, Entry *entry) const;

private:
    QString m_path;
    SystemError m_error = 0;
#ifndef Q_OS_WIN
    int m_descriptor = -1;
#endif
};

bool alreadyThere(SystemError error);
SystemError lastSystemError();
QString describe(SystemError error);

} // namespace zal::report
