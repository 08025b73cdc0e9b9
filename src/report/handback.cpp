// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/handback.h"

#include "toolkit/messages.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSet>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zal::report {

namespace {

// Beyond this number the folder is taken to be unusable rather than searched for ever.
constexpr int kLastNumber = 9999;

// A system error code: errno on Linux, GetLastError() on Windows.
using SystemError = unsigned long;

enum class Claim { Named, Taken, Failed };

#ifdef Q_OS_WIN

std::wstring native(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

SystemError lastError()
{
    return GetLastError();
}

// Writes `bytes` to a new file `path`, through to the disk; never opens an existing file.
bool writeNew(const QString &path, const QByteArray &bytes, SystemError *error)
{
    const HANDLE file = CreateFileW(native(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *error = lastError();
        return false;
    }
    qsizetype done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        DWORD written = 0;
        const auto chunk = DWORD(qMin<qsizetype>(bytes.size() - done, 1 << 20));
        ok = WriteFile(file, bytes.constData() + done, chunk, &written, nullptr) && written > 0;
        done += written;
    }
    ok = ok && FlushFileBuffers(file);
    if (!ok)
        *error = lastError();
    CloseHandle(file);
    if (!ok)
        DeleteFileW(native(path).c_str());
    return ok;
}

bool alreadyThere(SystemError error)
{
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

// Gives the temporary file its name, unless a file has it (whatever its letter case: Windows
// compares names so). The temporary file is then gone (`*moved`).
Claim claim(const QString &temporary, const QString &path, bool *moved, SystemError *error)
{
    *moved = true;
    if (MoveFileExW(native(temporary).c_str(), native(path).c_str(), MOVEFILE_WRITE_THROUGH))
        return Claim::Named;
    *error = lastError();
    return alreadyThere(*error) ? Claim::Taken : Claim::Failed;
}

void removeFile(const QString &path)
{
    DeleteFileW(native(path).c_str());
}

void moveBack(const QString &path, const QString &temporary)
{
    MoveFileExW(native(path).c_str(), native(temporary).c_str(), MOVEFILE_WRITE_THROUGH);
}

// clang-format off
struct ErrorWords { SystemError error; const char *words; };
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

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

SystemError lastError()
{
    return SystemError(errno);
}

bool writeAll(int file, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written
            = ::write(file, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        done += written;
    }
    return true;
}

// Writes `bytes` to a new file `path`, through to the disk (a share reports a full disk only
// then); never opens an existing file.
bool writeNew(const QString &path, const QByteArray &bytes, SystemError *error)
{
    const int file
        = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file < 0) {
        *error = lastError();
        return false;
    }
    bool ok = writeAll(file, bytes) && ::fsync(file) == 0;
    if (!ok)
        *error = lastError();
    if (::close(file) != 0 && ok) {
        ok = false;
        *error = lastError();
    }
    if (!ok)
        ::unlink(native(path).constData());
    return ok;
}

// Gives the temporary file its name, unless a file has it. A hard link fails when the name is
// taken; where the folder has no hard links (FAT, some shares), a rename that refuses to replace;
// where that is not offered either, the name is first created empty, exclusively, then the
// temporary file is moved onto that file of ours. The temporary file stays when linked, and is
// gone when moved (`*moved`).
Claim claim(const QString &temporary, const QString &path, bool *moved, SystemError *error)
{
    const QByteArray from = native(temporary);
    const QByteArray to = native(path);
    *moved = false;
    if (::link(from.constData(), to.constData()) == 0)
        return Claim::Named;
    if (errno == EEXIST)
        return Claim::Taken;
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK
        && errno != ENOSYS && errno != EXDEV) {
        *error = lastError();
        return Claim::Failed;
    }
    *moved = true;
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return Claim::Named;
    if (errno == EEXIST)
        return Claim::Taken;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EOPNOTSUPP) {
        *error = lastError();
        return Claim::Failed;
    }
    const int placeholder = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (placeholder < 0) {
        *error = lastError();
        return *error == EEXIST ? Claim::Taken : Claim::Failed;
    }
    ::close(placeholder);
    if (::rename(from.constData(), to.constData()) == 0)
        return Claim::Named;
    *error = lastError();
    ::unlink(to.constData());
    return Claim::Failed;
}

void removeFile(const QString &path)
{
    ::unlink(native(path).constData());
}

void moveBack(const QString &path, const QString &temporary)
{
    ::rename(native(path).constData(), native(temporary).constData());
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

QString describe(SystemError error)
{
    for (const ErrorWords &row : kErrorWords) {
        if (row.error == error)
            return QString::fromUtf8(row.words);
    }
    return QStringLiteral("erreur système n° %1").arg(error);
}

QString numbered(const QString &stem, int number, const QString &suffix)
{
    return number == 1 ? QStringLiteral("%1.%2").arg(stem, suffix)
                       : QStringLiteral("%1 (%2).%3").arg(stem).arg(number).arg(suffix);
}

// The folder's names as a case-insensitive folder compares them.
QSet<QString> namesIn(const QDir &folder)
{
    QSet<QString> names;
    const QStringList entries
        = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : entries)
        names.insert(name.toCaseFolded());
    return names;
}

// A new temporary file of `folder` holding `bytes`; its name starts with a dot, so it stays out
// of sight for the short while it lives.
std::optional<QString> temporaryWith(
    const QDir &folder, const QByteArray &bytes, SystemError *error)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = folder.filePath(
            QStringLiteral(".zal-%1.tmp")
                .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
        if (writeNew(path, bytes, error))
            return path;
#ifdef Q_OS_WIN
        if (!alreadyThere(*error))
#else
        if (*error != EEXIST)
#endif
            return std::nullopt;
    }
    return std::nullopt;
}

// One file on its way: its temporary file, removed whatever happens, and the name it got.
struct Pending {
    QString temporary;
    QString path;
    bool moved = false; // the temporary file became the named one
};

class PendingFiles {
public:
    ~PendingFiles()
    {
        for (const Pending &file : m_files)
            if (!file.moved)
                removeFile(file.temporary);
    }
    std::vector<Pending> &files() { return m_files; }

    // All or none: the files named so far lose their names again.
    void giveBack(size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            Pending &file = m_files[i];
            if (file.moved)
                moveBack(file.path, file.temporary);
            else
                removeFile(file.path);
            file.moved = false;
        }
    }

private:
    std::vector<Pending> m_files;
};

// The names of `files` under `number`, or none when the folder has one of them already.
std::optional<QStringList> freeNames(
    const QDir &folder, const QString &stem, int number, const std::vector<HandBackFile> &files)
{
    const QSet<QString> taken = namesIn(folder);
    QStringList paths;
    for (const HandBackFile &file : files) {
        const QString name = numbered(stem, number, file.suffix);
        if (taken.contains(name.toCaseFolded()))
            return std::nullopt;
        paths << folder.filePath(name);
    }
    return paths;
}

} // namespace

HandBackResult handBack(
    const QString &folderPath, const QString &stem, const std::vector<HandBackFile> &files)
{
    const QDir folder(folderPath);
    for (const HandBackFile &file : files) {
        if (file.bytes.isEmpty())
            return { {},
                QStringLiteral("le fichier .%1 n'a pas pu être produit").arg(file.suffix) };
    }
    PendingFiles pending;
    SystemError error = 0;
    for (const HandBackFile &file : files) {
        const std::optional<QString> path = temporaryWith(folder, file.bytes, &error);
        if (!path)
            return { {}, describe(error) };
        pending.files().push_back({ *path, {}, false });
    }
    for (int number = 1; number <= kLastNumber; ++number) {
        const std::optional<QStringList> paths = freeNames(folder, stem, number, files);
        if (!paths)
            continue;
        size_t named = 0;
        Claim outcome = Claim::Named;
        for (; named < pending.files().size(); ++named) {
            Pending &file = pending.files()[named];
            file.path = paths->at(qsizetype(named));
            outcome = claim(file.temporary, file.path, &file.moved, &error);
            if (outcome != Claim::Named) {
                file.moved = false;
                break;
            }
        }
        if (outcome == Claim::Named)
            return { *paths, {} };
        pending.giveBack(named);
        if (outcome == Claim::Failed)
            return { {}, describe(error) };
    }
    return { {}, QStringLiteral("tous les numéros de 1 à %1 y sont pris").arg(kLastNumber) };
}

std::optional<QStringList> handBackOrSay(
    const QString &folder, const QString &stem, const std::vector<HandBackFile> &files)
{
    const HandBackResult result = handBack(folder, stem, files);
    if (result.ok())
        return result.paths;
    toolkit::errorBox(
        QStringLiteral("Rien n'a été enregistré dans le dossier « %1 » : %2.")
            .arg(QDir::toNativeSeparators(QDir(folder).absolutePath()), result.failure));
    return std::nullopt;
}

} // namespace zal::report
