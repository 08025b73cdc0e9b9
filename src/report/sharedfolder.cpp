// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/sharedfolder.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#ifdef Q_OS_WIN
#include <cwchar>
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zal::report {

namespace {

// Reads at most `bound` bytes, whatever the file claims its size is.
template <typename ReadSome> QByteArray readBounded(qint64 bound, ReadSome readSome)
{
    QByteArray bytes;
    char buffer[4096];
    while (bytes.size() < bound) {
        // Each read asks for no more than the space left: with a bound of 10000 it asks for 4096,
        // 4096, then 1808 bytes.
        const qint64 got = readSome(buffer, qMin<qint64>(sizeof buffer, bound - bytes.size()));
        // End of file (0) or an error (negative) stops the loop, and the bytes read so far are
        // returned.
        if (got <= 0)
            break;
        bytes.append(buffer, qsizetype(got));
    }
    return bytes;
}

bool beginsWithOneOf(QStringView name, const QStringList &prefixes)
{
    // An empty prefix list lets every name through; the comparison ignores case, so "Rapport"
    // matches the prefix "rap".
    return prefixes.isEmpty()
        || std::any_of(prefixes.begin(), prefixes.end(),
            [name](const QString &prefix) { return name.startsWith(prefix, Qt::CaseInsensitive); });
}

} // namespace

#ifdef Q_OS_WIN

namespace {

std::wstring native(const QString &path)
{
    // The Windows calls take wide strings and backslashes, so every path goes through this first.
    return QDir::toNativeSeparators(path).toStdWString();
}

HANDLE asHandle(SharedFolder::Handle handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

SharedFolder::Handle fromHandle(HANDLE handle)
{
    // Maps the failure value to kNoHandle, so callers test the same value on both platforms.
    return handle == INVALID_HANDLE_VALUE ? SharedFolder::kNoHandle
                                          : reinterpret_cast<SharedFolder::Handle>(handle);
}

// Opened alone (no sharing at all), never through a link: fails with ERROR_SHARING_VIOLATION
// while another process holds the file.
HANDLE openAlone(const std::wstring &path, DWORD access)
{
    // Share mode 0 is what makes the open exclusive; the reparse-point flag opens a link itself
    // rather than its target, and backup semantics lets a directory be opened and described.
    return CreateFileW(path.c_str(), access, 0, nullptr, OPEN_EXISTING,
        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

void describeOpened(HANDLE file, Entry *entry)
{
    // Zeroed first, so a pipe or a device, which never reaches GetFileInformationByHandle, gets a
    // size of 0 and manyNames false.
    BY_HANDLE_FILE_INFORMATION info {};
    const DWORD type = GetFileType(file);
    if (type == FILE_TYPE_PIPE)
        entry->kind = EntryKind::Pipe;
    else if (type == FILE_TYPE_CHAR)
        entry->kind = EntryKind::Device;
    else if (!GetFileInformationByHandle(file, &info))
        entry->kind = EntryKind::Other;
    else if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        entry->kind = EntryKind::Link;
    else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        entry->kind = EntryKind::Directory;
    else
        entry->kind = EntryKind::Regular;
    // Joins the two 32-bit halves: a high part of 1 and a low part of 5 give 4294967301.
    entry->size = qint64(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    entry->manyNames = info.nNumberOfLinks > 1;
}

QByteArray readFrom(HANDLE file, qint64 bound)
{
    return readBounded(bound, [file](char *buffer, qint64 size) -> qint64 {
        DWORD got = 0;
        // A failed read returns -1, which ends readBounded's loop.
        return ReadFile(file, buffer, DWORD(size), &got, nullptr) ? qint64(got) : -1;
    });
}

// Marks an open file for deletion: it goes when its last handle closes.
bool deleteOnClose(HANDLE file)
{
    FILE_DISPOSITION_INFO disposition {};
    disposition.DeleteFile = TRUE;
    // Needs a handle opened with DELETE access, as every caller here uses; returns false when the
    // system refuses.
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

} // namespace

SharedFolder::SharedFolder(const QString &path)
    : m_path(QDir(path).absolutePath())
{
    // No handle is kept on Windows: every later call opens its entry by path, and isOpen only
    // reflects this check.
    const DWORD attributes = GetFileAttributesW(native(m_path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        m_error = GetLastError();
    else if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        m_error = ERROR_DIRECTORY;
}

SharedFolder::~SharedFolder() = default;

QString SharedFolder::identity() const
{
    // No access rights and full sharing read only metadata, so the call neither blocks other
    // holders nor is blocked by them; backup semantics is required to open a directory.
    const HANDLE folder = CreateFileW(native(m_path).c_str(), 0,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return {};
    BY_HANDLE_FILE_INFORMATION info {};
    const bool ok = GetFileInformationByHandle(folder, &info);
    CloseHandle(folder);
    // Volume serial number plus file index gives two spellings of the same folder the same string;
    // an empty string means it could not be read.
    return ok ? QStringLiteral("%1:%2:%3")
                    .arg(info.dwVolumeSerialNumber)
                    .arg(info.nFileIndexHigh)
                    .arg(info.nFileIndexLow)
              : QString();
}

bool SharedFolder::isOpen() const
{
    return m_error == 0;
}

QStringList SharedFolder::names(const QStringList &prefixes) const
{
    QStringList names;
    WIN32_FIND_DATAW found {};
    // The pattern "*" lists every entry; the basic info level skips short names, and large fetch
    // asks for bigger batches.
    const HANDLE search = FindFirstFileExW(native(filePath(QStringLiteral("*"))).c_str(),
        FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    // A folder that cannot be listed gives an empty list.
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        // cFileName ends with a NUL inside its fixed array, so wcslen gives the name's length.
        const QStringView name(found.cFileName, qsizetype(wcslen(found.cFileName)));
        if (name != u"." && name != u".." && beginsWithOneOf(name, prefixes))
            names << name.toString();
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

Entry SharedFolder::look(const QString &name, qint64 bound) const
{
    Entry entry;
    const std::wstring path = native(filePath(name));
    // Opening alone succeeds only when no other process has the file open, which is how held is
    // decided.
    HANDLE file = openAlone(path, GENERIC_READ);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // Any other failure, such as a name already gone, returns the default Entry untouched.
        if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED)
            return entry;
        // Held by a live process, or on its way out (deleted when its last handle closes): read
        // as another reader would, if it lets anyone.
        entry.held = true;
        // Set before the shared reopen, so a held file that cannot even be reopened is still
        // reported as held and regular.
        entry.kind = EntryKind::Regular;
        file = CreateFileW(path.c_str(), GENERIC_READ,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
            FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return entry;
    }
    // May overwrite the kind, so a held directory or link is reported as such.
    describeOpened(file, &entry);
    // A bound of 0 asks for the description only, which is how takeUnheld calls this.
    if (entry.kind == EntryKind::Regular && bound > 0)
        entry.bytes = readFrom(file, bound);
    CloseHandle(file);
    return entry;
}

bool SharedFolder::sameFile(const QString &one, const QString &other) const
{
    // The link itself is opened, not its target, with no access and full sharing.
    const auto identity = [this](const QString &name, BY_HANDLE_FILE_INFORMATION *info) {
        const HANDLE file = CreateFileW(native(filePath(name)).c_str(), 0,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
            FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        const bool ok = GetFileInformationByHandle(file, info);
        CloseHandle(file);
        return ok;
    };
    BY_HANDLE_FILE_INFORMATION first {};
    BY_HANDLE_FILE_INFORMATION second {};
    // Both names must be readable, so a missing name gives false.
    return identity(one, &first) && identity(other, &second)
        && first.dwVolumeSerialNumber == second.dwVolumeSerialNumber
        && first.nFileIndexHigh == second.nFileIndexHigh
        && first.nFileIndexLow == second.nFileIndexLow;
}

bool SharedFolder::writeNew(const QString &name, const QByteArray &bytes, SystemError *error) const
{
    const std::wstring path = native(filePath(name));
    // CREATE_NEW fails when the name exists, so nothing is overwritten; share mode 0 keeps others
    // out of a half-written file.
    const HANDLE file = CreateFileW(
        path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *error = GetLastError();
        return false;
    }
    qsizetype done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        DWORD written = 0;
        // Writes in chunks of at most 1 MiB (1 << 20 bytes), so each size fits a DWORD: 3 MiB
        // takes three calls.
        const auto chunk = DWORD(qMin<qsizetype>(bytes.size() - done, 1 << 20));
        // A write of zero bytes counts as failure, so the loop cannot spin forever.
        ok = WriteFile(file, bytes.constData() + done, chunk, &written, nullptr) && written > 0;
        done += written;
    }
    // Flushing makes a write error that appears only on the disk count as failure.
    ok = ok && FlushFileBuffers(file);
    if (!ok)
        *error = GetLastError();
    CloseHandle(file);
    // A failed write leaves no partial file; the error was taken before CloseHandle and remove
    // could change it.
    if (!ok)
        remove(name);
    return ok;
}

SharedFolder::Placed SharedFolder::placeWithoutReplacing(
    const QString &from, const QString &to, bool *moved, SystemError *error) const
{
    *moved = true;
    // Without MOVEFILE_REPLACE_EXISTING the move fails when `to` exists; moved is true because
    // here `from` is renamed, never linked.
    if (MoveFileExW(
            native(filePath(from)).c_str(), native(filePath(to)).c_str(), MOVEFILE_WRITE_THROUGH))
        return Placed::Named;
    *error = GetLastError();
    // An existing name gives Taken; any other failure gives Failed with the system's error.
    return alreadyThere(*error) ? Placed::Taken : Placed::Failed;
}

bool SharedFolder::hardLink(const QString &from, const QString &to) const
{
    // CreateHardLinkW takes the new name first and the existing one second, the opposite order
    // from this method's arguments.
    return CreateHardLinkW(native(filePath(to)).c_str(), native(filePath(from)).c_str(), nullptr);
}

bool SharedFolder::replace(const QString &from, const QString &to, SystemError *error) const
{
    // Replaces `to` if it exists; write-through returns only once the move is on the disk.
    if (MoveFileExW(native(filePath(from)).c_str(), native(filePath(to)).c_str(),
            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    *error = GetLastError();
    return false;
}

bool SharedFolder::moveBack(const QString &from, const QString &to) const
{
    // No replace flag: fails when `to` was taken in the meantime.
    return MoveFileExW(
        native(filePath(from)).c_str(), native(filePath(to)).c_str(), MOVEFILE_WRITE_THROUGH);
}

// Another program (a virus scanner, an indexer) may hold a file for a moment: tried again for a
// tenth of a second at most.
bool SharedFolder::remove(const QString &name) const
{
    const std::wstring path = native(filePath(name));
    // Only a sharing violation is tried again; any other error ends the attempts at once.
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (DeleteFileW(path.c_str()))
            return true;
        if (GetLastError() != ERROR_SHARING_VIOLATION)
            return false;
        Sleep(2);
    }
    return false;
}

// Held without any sharing: no other process can open it, hence none can delete it, until the
// run ends. A claim is also deleted by the system when its handle closes, however the run ends.
SharedFolder::Handle SharedFolder::createHeld(
    const QString &name, const QString &, Hold hold, SystemError *error) const
{
    // The claim is hidden; a WhileOpen claim is also deleted when its handle closes.
    const DWORD flags = FILE_ATTRIBUTE_HIDDEN
        | (hold == Hold::WhileOpen ? DWORD(FILE_FLAG_DELETE_ON_CLOSE) : DWORD(0));
    // The scratch name is not used on Windows: CREATE_NEW alone makes the creation exclusive.
    const HANDLE file = CreateFileW(native(filePath(name)).c_str(),
        GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *error = GetLastError();
        // A claim on its way out (deleted once its last handle closes) is taken for the moment.
        if (*error == ERROR_ACCESS_DENIED && hold == Hold::WhileOpen)
            *error = ERROR_FILE_EXISTS;
    }
    // On failure this is kNoHandle, with the error already set.
    return fromHandle(file);
}

bool SharedFolder::rewrite(Handle handle, const QByteArray &bytes) const
{
    const HANDLE file = asHandle(handle);
    LARGE_INTEGER start {};
    DWORD written = 0;
    // Rewinds, writes everything, then cuts the file at the new end: 3 bytes written over 10 leave
    // a 3-byte file; empty bytes skip the write and leave it empty.
    return SetFilePointerEx(file, start, nullptr, FILE_BEGIN)
        && (bytes.isEmpty()
            || (WriteFile(file, bytes.constData(), DWORD(bytes.size()), &written, nullptr)
                && written == DWORD(bytes.size())))
        && SetEndOfFile(file) && FlushFileBuffers(file);
}

// Deleted through the handle that holds it: no other process can open it in between (Windows
// refuses to delete a file another process has open without sharing its deletion, so a delete
// after the close could fail while a later run looks at the file, and leave it behind).
void SharedFolder::release(Handle handle, const QString &name) const
{
    const HANDLE file = asHandle(handle);
    // If the mark is refused, the file is removed by name after the close.
    const bool marked = deleteOnClose(file);
    CloseHandle(file);
    if (!marked)
        remove(name);
}

void SharedFolder::closeHeld(Handle handle) const
{
    // A WhileOpen claim is then deleted by the system; any other claim stays on disk under its
    // name.
    CloseHandle(asHandle(handle));
}

SystemError lastSystemError()
{
    return GetLastError();
}

bool SharedFolder::removeIfUnheld(const QString &name, qint64 bound, const QString &) const
{
    // A file another process holds fails to open alone and is kept; the scratch name is not needed
    // on Windows.
    const HANDLE file = openAlone(native(filePath(name)), GENERIC_READ | DELETE);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    Entry entry;
    describeOpened(file, &entry);
    // Checks run in order, so only a single-named regular file within the bound is marked; the
    // deletion itself happens at the close below.
    const bool removable = entry.kind == EntryKind::Regular && !entry.manyNames
        && entry.size <= bound && deleteOnClose(file);
    CloseHandle(file);
    return removable;
}

SharedFolder::Handle SharedFolder::takeUnheld(const QString &name, qint64 bound, Entry *entry) const
{
    *entry = look(name, 0);
    // look with a bound of 0 rejects a held or non-regular entry without reading it.
    if (entry->held || entry->kind != EntryKind::Regular)
        return kNoHandle;
    // Reopened alone with write and delete access, so the returned handle keeps every other
    // process out.
    const HANDLE file = openAlone(native(filePath(name)), GENERIC_READ | GENERIC_WRITE | DELETE);
    if (file == INVALID_HANDLE_VALUE) {
        // Only a sharing violation means held; any other error leaves look's answer as it was.
        entry->held = GetLastError() == ERROR_SHARING_VIOLATION;
        return kNoHandle;
    }
    describeOpened(file, entry);
    // The opened file is checked again, since it may have changed after look.
    if (entry->kind != EntryKind::Regular || entry->manyNames || entry->size > bound) {
        CloseHandle(file);
        return kNoHandle;
    }
    // The contents are read through the held handle, which the caller then owns.
    entry->bytes = readFrom(file, bound);
    return fromHandle(file);
}

bool alreadyThere(SystemError error)
{
    // Different calls report an existing name with either code.
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

// clang-format off
struct ErrorWords { SystemError error; const char *words; };
// describe() searches this table in order; a code it lacks gets the numbered generic text.
constexpr ErrorWords kErrorWords[] = {
    {ERROR_DISK_FULL,        "le disque est plein"},
    {ERROR_HANDLE_DISK_FULL, "le disque est plein"},
    {ERROR_ACCESS_DENIED,    "l'écriture y est refusée"},
    {ERROR_WRITE_PROTECT,    "il est en lecture seule"},
    {ERROR_PATH_NOT_FOUND,   "il n'existe pas"},
    {ERROR_FILE_NOT_FOUND,   "il n'existe pas"},
    {ERROR_DIRECTORY,        "ce n'est pas un dossier"},
    {ERROR_BAD_NETPATH,      "le partage réseau est introuvable"},
    {ERROR_NETNAME_DELETED,  "le partage réseau n'est plus accessible"},
    {ERROR_SHARING_VIOLATION, "un autre programme tient le fichier ouvert"},
};
// clang-format on

#else

namespace {

QByteArray native(const QString &name)
{
    // Converts to the local 8-bit file name encoding the system calls expect.
    return QFile::encodeName(name);
}

bool writeAll(int file, const QByteArray &bytes)
{
    qsizetype done = 0;
    // write may write fewer bytes than asked, so the loop goes on from where it stopped.
    while (done < bytes.size()) {
        const ssize_t written
            = ::write(file, bytes.constData() + done, size_t(bytes.size() - done));
        // Interrupted by a signal before writing anything: tried again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // Writing nothing while bytes remain is treated as a full disk, so errno still names a
            // cause.
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        done += written;
    }
    return true;
}

EntryKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return EntryKind::Regular;
    // A link appears here because callers stat without following links.
    if (S_ISLNK(mode))
        return EntryKind::Link;
    if (S_ISDIR(mode))
        return EntryKind::Directory;
    if (S_ISFIFO(mode) || S_ISSOCK(mode))
        return EntryKind::Pipe;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return EntryKind::Device;
    return EntryKind::Other;
}

void describeStat(const struct stat &status, Entry *entry)
{
    entry->kind = kindOf(status.st_mode);
    entry->size = status.st_size;
    entry->manyNames = status.st_nlink > 1;
    // mine tells whether the entry belongs to the effective user.
    entry->mine = status.st_uid == ::geteuid();
}

bool heldByAnother(int file)
{
    // A shared lock taken without waiting means no exclusive holder; it is dropped at once.
    if (::flock(file, LOCK_SH | LOCK_NB) == 0) {
        ::flock(file, LOCK_UN);
        return false;
    }
    // Only EWOULDBLOCK means another holder; any other flock failure counts as not held.
    return errno == EWOULDBLOCK;
}

QByteArray readFrom(int file, qint64 bound)
{
    return readBounded(bound, [file](char *buffer, qint64 size) -> qint64 {
        ssize_t got = 0;
        // Repeated after a signal; 0 at end of file and -1 on error end readBounded's loop.
        do
            got = ::read(file, buffer, size_t(size));
        while (got < 0 && errno == EINTR);
        return got;
    });
}

// A first look at a name's bytes, before it is decoded: a name whose first bytes cannot be any
// prefix's (compared as ASCII letters, when the prefix is plain ASCII) is passed over.
class ByteFilter {
public:
    explicit ByteFilter(const QStringList &prefixes)
    {
        for (const QString &prefix : prefixes) {
            const QByteArray bytes = prefix.toUtf8();
            const bool ascii
                = std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
            // A byte comparison cannot fold the case of a non-ASCII prefix, so every name passes
            // on to the decoded comparison.
            if (!ascii)
                m_everyName = true;
            m_prefixes << bytes;
        }
        // An empty prefix list lets every name through, as beginsWithOneOf does.
        m_everyName = m_everyName || prefixes.isEmpty();
    }

    bool mayBeginWith(QByteArrayView name) const
    {
        return m_everyName
            || std::any_of(m_prefixes.begin(), m_prefixes.end(), [name](const QByteArray &prefix) {
                   // A name shorter than the prefix cannot begin with it; the prefix "ab" passes
                   // "ABc".
                   return name.size() >= prefix.size()
                       && qstrnicmp(name.data(), prefix.constData(), size_t(prefix.size())) == 0;
               });
    }

private:
    QList<QByteArray> m_prefixes;
    bool m_everyName = false;
};

bool sameInode(const struct stat &one, const struct stat &other)
{
    // Same device and inode means the same file, whatever its names.
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

} // namespace

SharedFolder::SharedFolder(const QString &path)
    : m_path(QDir(path).absolutePath())
{
    // Kept open for the object's life: every *at call resolves names in this folder, even if its
    // path is later renamed or replaced.
    m_descriptor = ::open(native(m_path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_descriptor < 0)
        m_error = SystemError(errno);
}

SharedFolder::~SharedFolder()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

bool SharedFolder::isOpen() const
{
    return m_descriptor >= 0;
}

QString SharedFolder::identity() const
{
    struct stat status { };
    if (m_descriptor < 0 || ::fstat(m_descriptor, &status) != 0)
        return {};
    return QStringLiteral("%1:%2").arg(quint64(status.st_dev)).arg(quint64(status.st_ino));
}

QStringList SharedFolder::names(const QStringList &prefixes) const
{
    QStringList names;
    // A fresh descriptor is used because closedir closes the one fdopendir takes, and m_descriptor
    // must stay open.
    const int listing = ::openat(m_descriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *directory = listing < 0 ? nullptr : ::fdopendir(listing);
    if (!directory) {
        // If fdopendir failed, the descriptor is still ours to close.
        if (listing >= 0)
            ::close(listing);
        return names;
    }
    const ByteFilter filter(prefixes);
    while (const dirent *entry = ::readdir(directory)) {
        const QByteArrayView bytes(entry->d_name);
        // The byte filter skips most names before decoding; the names that pass are checked again
        // in full.
        if (bytes == "." || bytes == ".." || !filter.mayBeginWith(bytes))
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        if (beginsWithOneOf(name, prefixes))
            names << name;
    }
    ::closedir(directory);
    return names;
}

// A pipe or a device is never opened (opening either may wait, or act); a regular file is
// opened without following a link and without waiting, and checked to be the file looked at.
Entry SharedFolder::look(const QString &name, qint64 bound) const
{
    Entry entry;
    struct stat status { };
    // AT_SYMLINK_NOFOLLOW describes a link as a Link rather than as its target.
    if (::fstatat(m_descriptor, native(name).constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return entry;
    describeStat(status, &entry);
    if (entry.kind != EntryKind::Regular)
        return entry;
    // O_NOFOLLOW refuses a name that became a link after the stat, and O_NOCTTY keeps a terminal
    // from being taken on.
    const int file = ::openat(m_descriptor, native(name).constData(),
        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat opened { };
    if (file < 0) {
        // Another user's file, unreadable: what the folder says of it stands, unopened.
        if (errno == EACCES || errno == EPERM)
            entry.readable = false;
        else
            entry.kind = EntryKind::Missing;
        return entry;
    }
    // The name may have been replaced between the stat and the open; an inode mismatch reports
    // Other.
    if (::fstat(file, &opened) != 0 || !sameInode(status, opened) || !S_ISREG(opened.st_mode)) {
        entry.kind = EntryKind::Other;
        ::close(file);
        return entry;
    }
    // The lock probe is what sets held here, since unlike on Windows the open itself succeeds
    // regardless.
    entry.held = heldByAnother(file);
    if (bound > 0)
        entry.bytes = readFrom(file, bound);
    ::close(file);
    return entry;
}

bool SharedFolder::sameFile(const QString &one, const QString &other) const
{
    struct stat first { };
    struct stat second { };
    // Neither name is followed, so a link and its target do not count as the same file.
    return ::fstatat(m_descriptor, native(one).constData(), &first, AT_SYMLINK_NOFOLLOW) == 0
        && ::fstatat(m_descriptor, native(other).constData(), &second, AT_SYMLINK_NOFOLLOW) == 0
        && sameInode(first, second);
}

// Written through to the disk: a share reports a full disk only then.
bool SharedFolder::writeNew(const QString &name, const QByteArray &bytes, SystemError *error) const
{
    // O_EXCL with O_NOFOLLOW fails with EEXIST for any existing entry, a dangling link included.
    const int file = ::openat(m_descriptor, native(name).constData(),
        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (file < 0) {
        *error = SystemError(errno);
        return false;
    }
    bool ok = writeAll(file, bytes) && ::fsync(file) == 0;
    if (!ok)
        *error = SystemError(errno);
    // close can report a delayed write error; it is recorded only if nothing failed before,
    // keeping the first error.
    if (::close(file) != 0 && ok) {
        ok = false;
        *error = SystemError(errno);
    }
    // A failed write leaves no partial file.
    if (!ok)
        remove(name);
    return ok;
}

// A hard link fails when the name is taken; where the folder has no hard links (FAT, some
// shares), a rename that refuses to replace; where that is not offered either, the name is first
// created empty, exclusively, then `from` is moved onto that file of ours.
SharedFolder::Placed SharedFolder::placeWithoutReplacing(
    const QString &from, const QString &to, bool *moved, SystemError *error) const
{
    const QByteArray source = native(from);
    const QByteArray target = native(to);
    *moved = false;
    // A link gives `to` the same file and fails if the name exists, so nothing is replaced; `from`
    // stays, hence moved is false.
    if (::linkat(m_descriptor, source.constData(), m_descriptor, target.constData(), 0) == 0)
        return Placed::Named;
    if (errno == EEXIST)
        return Placed::Taken;
    // Only these codes mean the folder has no hard links; any other error is a real failure.
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK
        && errno != ENOSYS && errno != EXDEV) {
        *error = SystemError(errno);
        return Placed::Failed;
    }
    *moved = true;
    // From here `from` may be renamed away, so moved is true.
    if (::renameat2(
            m_descriptor, source.constData(), m_descriptor, target.constData(), RENAME_NOREPLACE)
        == 0)
        return Placed::Named;
    if (errno == EEXIST)
        return Placed::Taken;
    // These codes mean the kernel or file system lacks RENAME_NOREPLACE.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EOPNOTSUPP) {
        *error = SystemError(errno);
        return Placed::Failed;
    }
    // Creating `to` exclusively claims the name, so the plain rename below replaces only this
    // empty file.
    const int placeholder = ::openat(m_descriptor, target.constData(),
        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (placeholder < 0) {
        *error = SystemError(errno);
        return *error == EEXIST ? Placed::Taken : Placed::Failed;
    }
    ::close(placeholder);
    if (::renameat(m_descriptor, source.constData(), m_descriptor, target.constData()) == 0)
        return Placed::Named;
    *error = SystemError(errno);
    // The empty placeholder is removed when the rename fails.
    remove(to);
    return Placed::Failed;
}

bool SharedFolder::hardLink(const QString &from, const QString &to) const
{
    return ::linkat(m_descriptor, native(from).constData(), m_descriptor, native(to).constData(), 0)
        == 0;
}

bool SharedFolder::replace(const QString &from, const QString &to, SystemError *error) const
{
    if (::renameat(m_descriptor, native(from).constData(), m_descriptor, native(to).constData())
        == 0)
        return true;
    *error = SystemError(errno);
    return false;
}

bool SharedFolder::moveBack(const QString &from, const QString &to) const
{
    // Same as replace, with the error discarded.
    SystemError ignored = 0;
    return replace(from, to, &ignored);
}

bool SharedFolder::remove(const QString &name) const
{
    return ::unlinkat(m_descriptor, native(name).constData(), 0) == 0;
}

// Made and locked under `scratch`, then given its name: no other run sees it unlocked while its
// run lives (a lock goes with the process, however it ends). Readable by every user, so that
// another user's run can tell that it is over.
SharedFolder::Handle SharedFolder::createHeld(
    const QString &name, const QString &scratch, Hold, SystemError *error) const
{
    // The scratch name is created exclusively, so it is never another run's file.
    const int file = ::openat(m_descriptor, native(scratch).constData(),
        O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (file < 0) {
        *error = SystemError(errno);
        return kNoHandle;
    }
    bool moved = false;
    // fchmod sets 0644 whatever the umask, and the exclusive lock is taken before the file gets
    // its real name.
    const bool locked = ::fchmod(file, 0644) == 0 && ::flock(file, LOCK_EX) == 0;
    const Placed placed
        = locked ? placeWithoutReplacing(scratch, name, &moved, error) : Placed::Failed;
    if (!locked)
        *error = SystemError(errno);
    // After a link, the scratch name is removed and only `name` remains; after a rename, scratch
    // no longer exists.
    if (!moved)
        remove(scratch);
    // The descriptor is the handle, and the lock lasts as long as it stays open.
    if (placed == Placed::Named)
        return file;
    // A taken name is reported as EEXIST, so alreadyThere recognizes it.
    if (placed == Placed::Taken)
        *error = EEXIST;
    ::close(file);
    return kNoHandle;
}

bool SharedFolder::rewrite(Handle handle, const QByteArray &bytes) const
{
    const int file = int(handle);
    // Truncates, then rewinds before writing, so shorter contents leave no old tail.
    return ::ftruncate(file, 0) == 0 && ::lseek(file, 0, SEEK_SET) == 0 && writeAll(file, bytes)
        && ::fsync(file) == 0;
}

// Removed while still locked: no other run finds it unlocked and takes it for a dead run's.
void SharedFolder::release(Handle handle, const QString &name) const
{
    remove(name);
    ::close(int(handle));
}

void SharedFolder::closeHeld(Handle handle) const
{
    ::close(int(handle));
}

SystemError lastSystemError()
{
    return SystemError(errno);
}

// The file is moved aside before it is removed, and put back when it was not the one found
// unheld: between the look and the removal, another run may have removed it and taken the name.
bool SharedFolder::removeIfUnheld(const QString &name, qint64 bound, const QString &scratch) const
{
    // A quick look weeds out links, directories and missing names before opening.
    if (look(name, 0).kind != EntryKind::Regular)
        return false;
    const int file = ::openat(m_descriptor, native(name).constData(),
        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file < 0)
        return false;
    struct stat opened { };
    bool removed = false;
    // Only a single-named regular file within the bound whose exclusive lock is free is taken; a
    // live run's lock makes flock fail at once.
    if (::fstat(file, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_nlink == 1
        && opened.st_size <= bound && ::flock(file, LOCK_EX | LOCK_NB) == 0) {
        SystemError error = 0;
        struct stat aside { };
        // Moves the name onto the scratch name, replacing any scratch left there.
        if (replace(name, scratch, &error)) {
            // The inode check confirms that the file moved aside is the one opened and locked.
            const bool same
                = ::fstatat(m_descriptor, native(scratch).constData(), &aside, AT_SYMLINK_NOFOLLOW)
                    == 0
                && sameInode(aside, opened);
            if (same)
                removed = remove(scratch);
            else
                ::renameat2(m_descriptor, native(scratch).constData(), m_descriptor,
                    native(name).constData(), RENAME_NOREPLACE);
        }
    }
    ::close(file);
    return removed;
}

SharedFolder::Handle SharedFolder::takeUnheld(const QString &name, qint64 bound, Entry *entry) const
{
    *entry = look(name, 0);
    if (entry->kind != EntryKind::Regular || entry->held)
        return kNoHandle;
    const int file = ::openat(m_descriptor, native(name).constData(),
        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat opened { };
    if (file < 0 || ::fstat(file, &opened) != 0) {
        if (file >= 0)
            ::close(file);
        // A permission refusal marks the entry unreadable; any other open failure, or a failed
        // fstat, counts as Missing.
        if (file >= 0 || (errno != EACCES && errno != EPERM))
            entry->kind = EntryKind::Missing;
        else
            entry->readable = false;
        return kNoHandle;
    }
    // Describes the opened file rather than the name, so the checks below apply to what is held.
    describeStat(opened, entry);
    // Fails at once if another process holds any lock, shared or exclusive.
    if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
        entry->held = true;
        ::close(file);
        return kNoHandle;
    }
    if (entry->kind != EntryKind::Regular || entry->manyNames || entry->size > bound) {
        ::close(file);
        return kNoHandle;
    }
    // The lock goes with the returned descriptor.
    entry->bytes = readFrom(file, bound);
    return file;
}

bool alreadyThere(SystemError error)
{
    return error == EEXIST;
}

// clang-format off
struct ErrorWords { SystemError error; const char *words; };
constexpr ErrorWords kErrorWords[] = {
    {ENOSPC,  "le disque est plein (plus de place, ou plus de fichier possible)"},
    {EDQUOT,  "le quota de disque est atteint"},
    {EFBIG,   "le fichier dépasse la taille permise"},
    {EACCES,  "l'écriture y est refusée"},
    {EPERM,   "l'écriture y est refusée"},
    {EROFS,   "il est en lecture seule"},
    {ENOENT,  "il n'existe pas"},
    {ENOTDIR, "ce n'est pas un dossier"},
    {ELOOP,   "son chemin fait une boucle de liens symboliques"},
    {ENAMETOOLONG, "le nom du fichier est trop long pour lui"},
    {EIO,     "le disque signale une erreur d'entrée-sortie"},
    {ESTALE,  "le partage réseau n'est plus accessible"},
};
// clang-format on

#endif

QString SharedFolder::filePath(const QString &name) const
{
    // Joined with '/'; on Windows native() turns it into backslashes.
    return m_path + u'/' + name;
}

QString describe(SystemError error)
{
    for (const ErrorWords &row : kErrorWords) {
        if (row.error == error)
            return QString::fromUtf8(row.words);
    }
    // An unlisted code falls back to its number: 1234 gives "erreur système n° 1234".
    return QStringLiteral("erreur système n° %1").arg(error);
}

} // namespace zal::report
