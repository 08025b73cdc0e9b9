// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/handback.h"

#include "toolkit/messages.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zal::report {

namespace {

// Beyond this number the folder is taken to be unusable rather than searched for ever.
constexpr int kLastNumber = 9999;

// A run file being made, before it is locked and named (see createRunFile).
const QString kNewRunSuffix = QStringLiteral(".new");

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

// The run's own file, held open without sharing writes or deletion while the run lives: another
// process can open it alone only once the run is over, or dead.
using RunHandle = HANDLE;
const RunHandle kNoRunHandle = INVALID_HANDLE_VALUE;

RunHandle createRunFile(const QString &path, SystemError *error)
{
    const HANDLE file = CreateFileW(native(path).c_str(), GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        *error = lastError();
    return file;
}

void closeRunFile(RunHandle file)
{
    CloseHandle(file);
}

bool rewriteRunFile(RunHandle file, const QByteArray &bytes)
{
    LARGE_INTEGER start {};
    DWORD written = 0;
    return SetFilePointerEx(file, start, nullptr, FILE_BEGIN)
        && (bytes.isEmpty()
            || (WriteFile(file, bytes.constData(), DWORD(bytes.size()), &written, nullptr)
                && written == DWORD(bytes.size())))
        && SetEndOfFile(file) && FlushFileBuffers(file);
}

bool runIsOver(const QString &path)
{
    const HANDLE file
        = CreateFileW(native(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

bool fileIdentity(const QString &path, BY_HANDLE_FILE_INFORMATION *info)
{
    const HANDLE file = CreateFileW(native(path).c_str(), 0,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool ok = GetFileInformationByHandle(file, info);
    CloseHandle(file);
    return ok;
}

bool sameFile(const QString &one, const QString &other)
{
    BY_HANDLE_FILE_INFORMATION first {};
    BY_HANDLE_FILE_INFORMATION second {};
    return fileIdentity(one, &first) && fileIdentity(other, &second)
        && first.dwVolumeSerialNumber == second.dwVolumeSerialNumber
        && first.nFileIndexHigh == second.nFileIndexHigh
        && first.nFileIndexLow == second.nFileIndexLow;
}

bool hardLink(const QString &from, const QString &to)
{
    return CreateHardLinkW(native(to).c_str(), native(from).c_str(), nullptr);
}

// `from` takes the name `to`, replacing the file there.
bool replaceWith(const QString &from, const QString &to, SystemError *error)
{
    if (MoveFileExW(native(from).c_str(), native(to).c_str(),
            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    *error = lastError();
    return false;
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

// The run's own file, locked while the run lives (the lock goes with the process, however it
// ends): another process gets the lock only once the run is over, or dead.
using RunHandle = int;
constexpr RunHandle kNoRunHandle = -1;

// The file is created under another name (kNewRunSuffix) and locked there, then given its name:
// a run file is never seen unlocked while its run lives. Another run that finds the new file
// unlocked in the instant before the lock removes it; it is then made again.
RunHandle createRunFile(const QString &path, SystemError *error)
{
    const QByteArray name = native(path);
    const QByteArray fresh = native(path + kNewRunSuffix);
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int file = ::open(fresh.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (file < 0) {
            *error = lastError();
            return kNoRunHandle;
        }
        if (::flock(file, LOCK_EX) == 0 && ::rename(fresh.constData(), name.constData()) == 0)
            return file;
        *error = lastError();
        ::close(file);
        if (*error != ENOENT)
            return kNoRunHandle;
    }
    return kNoRunHandle;
}

void closeRunFile(RunHandle file)
{
    ::close(file);
}

bool rewriteRunFile(RunHandle file, const QByteArray &bytes)
{
    return ::ftruncate(file, 0) == 0 && ::lseek(file, 0, SEEK_SET) == 0 && writeAll(file, bytes)
        && ::fsync(file) == 0;
}

bool runIsOver(const QString &path)
{
    const int file = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    const bool over = ::flock(file, LOCK_EX | LOCK_NB) == 0;
    ::close(file);
    return over;
}

bool sameFile(const QString &one, const QString &other)
{
    struct stat first { };
    struct stat second { };
    return ::lstat(native(one).constData(), &first) == 0
        && ::lstat(native(other).constData(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

bool hardLink(const QString &from, const QString &to)
{
    return ::link(native(from).constData(), native(to).constData()) == 0;
}

// `from` takes the name `to`, replacing the file there.
bool replaceWith(const QString &from, const QString &to, SystemError *error)
{
    if (::rename(native(from).constData(), native(to).constData()) == 0)
        return true;
    *error = lastError();
    return false;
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
    // Concatenated: a "%2" in the stem is part of the name, never a place for the number.
    const QString numberPart
        = number == 1 ? QString() : QStringLiteral(" (") + QString::number(number) + u')';
    return stem + numberPart + u'.' + suffix;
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

// A test build dies at the step named by ZAL_DIE_AT_HANDBACK_STEP (1, 2…), as a killed process
// would: no destructor runs, nothing is cleaned.
void reached(int step)
{
#ifdef ZAL_KILL_HOOKS
    if (qEnvironmentVariableIntValue("ZAL_DIE_AT_HANDBACK_STEP") == step)
        std::_Exit(137);
#else
    Q_UNUSED(step);
#endif
}

// The files of a run in a folder: ".zal-<token>.run", held while the run lives, and its
// temporary files ".zal-<token>-<n>.tmp". The run file holds, while names are being claimed, one
// line per file: its final path, its temporary path, and the path that keeps the file it
// replaces (empty when it replaces none), separated by tabs.
const QString kRunPrefix = QStringLiteral(".zal-");
const QString kRunSuffix = QStringLiteral(".run");
const QString kTemporarySuffix = QStringLiteral(".tmp");
// A name being claimed, whatever its letter case: ".zal-name-<hash of the folded name>.claim",
// holding the token of the run that claims it. Created exclusively, it makes two runs that
// claim "D4711" and "d4711" at once on a case-sensitive folder take one name and the next number.
const QString kNamePrefix = QStringLiteral(".zal-name-");
const QString kClaimSuffix = QStringLiteral(".claim");

struct ClaimLine {
    QString path;
    QString temporary;
    QString kept; // the file it replaces, kept under a temporary name until the run is done
};

QByteArray intentOf(const std::vector<ClaimLine> &lines)
{
    QByteArray text;
    for (const ClaimLine &line : lines)
        text += (line.path + u'\t' + line.temporary + u'\t' + line.kept + u'\n').toUtf8();
    return text;
}

std::vector<ClaimLine> linesOf(const QByteArray &text)
{
    std::vector<ClaimLine> lines;
    for (const QByteArray &row : text.split('\n')) {
        const QStringList fields = QString::fromUtf8(row).split(u'\t');
        if (fields.size() == 3 && !fields.at(0).isEmpty() && !fields.at(1).isEmpty())
            lines.push_back({ fields.at(0), fields.at(1), fields.at(2) });
    }
    return lines;
}

bool exists(const QString &path)
{
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

// Whether the file at `line.path` is the dead run's: its temporary file linked there (the same
// file), moved there (the temporary is gone: a move that found the name taken leaves it), or the
// empty placeholder it had created there.
bool claimedByRun(const ClaimLine &line)
{
    if (!exists(line.path))
        return false;
    if (!exists(line.temporary))
        return true;
    return sameFile(line.path, line.temporary) || QFileInfo(line.path).size() == 0;
}

// What a dead run left in the middle of its claims is finished or undone: when each of its files
// has its name and holds something, the record is whole and stays; otherwise the names it had
// claimed are given back, and a file it had replaced gets its name again.
void settleClaims(const std::vector<ClaimLine> &lines)
{
    const bool whole = std::all_of(lines.begin(), lines.end(), [](const ClaimLine &line) {
        return claimedByRun(line) && QFileInfo(line.path).size() > 0;
    });
    for (const ClaimLine &line : lines) {
        const bool claimed = claimedByRun(line);
        if (!whole && claimed) {
            SystemError error = 0;
            if (!line.kept.isEmpty() && exists(line.kept))
                replaceWith(line.kept, line.path, &error);
            else
                removeFile(line.path);
        }
        if (!line.kept.isEmpty())
            removeFile(line.kept);
        removeFile(line.temporary);
    }
}

// The token of a run's file or temporary file, or empty for another name.
QString tokenOf(const QString &name)
{
    if (!name.startsWith(kRunPrefix))
        return {};
    if (name.endsWith(kRunSuffix))
        return name.mid(kRunPrefix.size(), name.size() - kRunPrefix.size() - kRunSuffix.size());
    if (!name.endsWith(kTemporarySuffix))
        return {};
    const QString middle
        = name.mid(kRunPrefix.size(), name.size() - kRunPrefix.size() - kTemporarySuffix.size());
    return middle.section(u'-', 0, 0);
}

} // namespace

void finishDeadRuns(const QString &folderPath)
{
    const QDir folder(folderPath);
    const QStringList names = folder.entryList(
        { kRunPrefix + u'*' }, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QSet<QString> dead;
    QSet<QString> alive;
    for (const QString &name : names) {
        if (name.endsWith(kRunSuffix + kNewRunSuffix) && runIsOver(folder.filePath(name)))
            removeFile(folder.filePath(name));
        if (!name.endsWith(kRunSuffix))
            continue;
        const QString path = folder.filePath(name);
        if (!runIsOver(path)) {
            alive.insert(tokenOf(name));
            continue;
        }
        QFile run(path);
        if (run.open(QIODevice::ReadOnly))
            settleClaims(linesOf(run.readAll()));
        run.close();
        dead.insert(tokenOf(name));
        removeFile(path);
    }
    // Temporary files of dead runs, and of runs that died before their run file was written
    // (none lives without one): a run creates its run file before its first temporary file.
    for (const QString &name : names) {
        const QString token = tokenOf(name);
        if (name.endsWith(kTemporarySuffix) && !token.isEmpty() && !alive.contains(token))
            removeFile(folder.filePath(name));
        if (name.startsWith(kNamePrefix) && name.endsWith(kClaimSuffix)) {
            QFile claim(folder.filePath(name));
            const QString owner = claim.open(QIODevice::ReadOnly)
                ? QString::fromUtf8(claim.readAll()).trimmed()
                : QString();
            claim.close();
            if (!owner.isEmpty() && !alive.contains(owner))
                removeFile(folder.filePath(name));
        }
    }
}

namespace {

// One run into one or more folders: its run file in each, its temporary files, its claims.
class Run {
public:
    ~Run()
    {
        letGo();
        for (const QString &path : std::as_const(m_written))
            removeFile(path);
        for (const RunFolder &folder : m_folders) {
            closeRunFile(folder.handle);
            removeFile(folder.runFile);
        }
    }

    // Starts the run in `folder`, after what dead runs left there is settled.
    bool enter(const QString &folder, SystemError *error)
    {
        const QString absolute = QDir(folder).absolutePath();
        for (const RunFolder &known : m_folders)
            if (known.path == absolute)
                return true;
        finishDeadRuns(absolute);
        const QString runFile = QDir(absolute).filePath(kRunPrefix + m_token + kRunSuffix);
        const RunHandle handle = createRunFile(runFile, error);
        if (handle == kNoRunHandle)
            return false;
        m_folders.push_back({ absolute, runFile, handle });
        reached(++m_step);
        return true;
    }

    QString temporaryIn(const QString &folder)
    {
        return QDir(folder).filePath(
            kRunPrefix + m_token + u'-' + QString::number(++m_temporaries) + kTemporarySuffix);
    }

    // A new temporary file of `folder` holding `bytes`; its name starts with a dot, so it stays
    // out of sight for the short while it lives.
    std::optional<QString> write(const QString &folder, const QByteArray &bytes, SystemError *error)
    {
        const QString path = temporaryIn(QDir(folder).absolutePath());
        if (!writeNew(path, bytes, error))
            return std::nullopt;
        m_written << path;
        reached(++m_step);
        return path;
    }

    // The claims about to be made, said before the first of them.
    bool intend(const std::vector<ClaimLine> &lines)
    {
        const bool ok = rewriteRunFile(m_folders.front().handle, intentOf(lines));
        reached(++m_step);
        return ok;
    }
    void claimed() { reached(++m_step); }

    // Holds the names of `stem` under `number`, whatever their letter case, while they are
    // claimed; Taken when another run holds them.
    Claim hold(const QDir &folder, const QString &stem, int number, SystemError *error)
    {
        const QByteArray folded = numbered(stem, number, {}).toCaseFolded().toUtf8();
        const QString path = folder.filePath(kNamePrefix
            + QString::fromLatin1(
                QCryptographicHash::hash(folded, QCryptographicHash::Sha256).toHex().left(32))
            + kClaimSuffix);
        if (!writeNew(path, m_token.toUtf8(), error)) {
#ifdef Q_OS_WIN
            return alreadyThere(*error) ? Claim::Taken : Claim::Failed;
#else
            return *error == EEXIST ? Claim::Taken : Claim::Failed;
#endif
        }
        m_held = path;
        return Claim::Named;
    }
    void letGo()
    {
        if (!m_held.isEmpty())
            removeFile(std::exchange(m_held, QString()));
    }
    // A file of the run's own making that goes with its temporary files.
    bool adopt(const QString &path)
    {
        m_written << path;
        return true;
    }

    // Once the claims are whole or given back: nothing is left to settle, the temporary files go.
    void done()
    {
        rewriteRunFile(m_folders.front().handle, {});
        reached(++m_step);
        for (const QString &path : std::as_const(m_written))
            removeFile(path);
        m_written.clear();
        reached(++m_step);
    }

private:
    struct RunFolder {
        QString path;
        QString runFile;
        RunHandle handle;
    };
    // The process's id and a random number: two processes started from one (a fork, a
    // restored snapshot) may draw the same numbers.
    QString m_token = QString::number(QCoreApplication::applicationPid(), 16) + u'x'
        + QString::number(QRandomGenerator::global()->generate64(), 16);
    std::vector<RunFolder> m_folders;
    QStringList m_written;
    QString m_held; // the claim file of the names being claimed
    int m_temporaries = 0;
    int m_step = 0;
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

// Gives back the names claimed, in reverse: a file replaced gets its name again. The run file
// then lists only the claims still to give back, so that a run killed midway never has a file
// it has put back taken for one of its own by the next run.
void giveBack(
    Run &run, const std::vector<ClaimLine> &lines, const std::vector<bool> &moved, size_t count)
{
    for (size_t i = count; i-- > 0;) {
        const ClaimLine &line = lines[i];
        SystemError error = 0;
        if (!line.kept.isEmpty())
            replaceWith(line.kept, line.path, &error);
        else if (moved[i])
            moveBack(line.path, line.temporary);
        else
            removeFile(line.path);
        run.intend(std::vector<ClaimLine>(lines.begin(), lines.begin() + qsizetype(i)));
    }
}

QString shown(const QString &path)
{
    return QStringLiteral("« ") + QDir::toNativeSeparators(path) + QStringLiteral(" »");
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
    Run run;
    SystemError error = 0;
    if (!run.enter(folder.absolutePath(), &error))
        return { {}, describe(error) };
    std::vector<ClaimLine> lines;
    for (const HandBackFile &file : files) {
        const std::optional<QString> path = run.write(folder.absolutePath(), file.bytes, &error);
        if (!path) {
            run.done();
            return { {}, describe(error) };
        }
        lines.push_back({ {}, *path, {} });
    }
    for (int number = 1; number <= kLastNumber; ++number) {
        if (!freeNames(folder, stem, number, files))
            continue;
        const Claim held = run.hold(folder, stem, number, &error);
        if (held == Claim::Failed) {
            run.done();
            return { {}, describe(error) };
        }
        if (held == Claim::Taken)
            continue;
        // Looked at again once held: a run that held them a moment ago may have named them.
        const std::optional<QStringList> paths = freeNames(folder, stem, number, files);
        if (!paths) {
            run.letGo();
            continue;
        }
        for (size_t i = 0; i < lines.size(); ++i)
            lines[i].path = paths->at(qsizetype(i));
        if (!run.intend(lines)) {
            error = lastError();
            run.done();
            return { {}, describe(error) };
        }
        std::vector<bool> moved(lines.size(), false);
        size_t named = 0;
        Claim outcome = Claim::Named;
        for (; named < lines.size(); ++named) {
            bool wasMoved = false;
            outcome = claim(lines[named].temporary, lines[named].path, &wasMoved, &error);
            if (outcome != Claim::Named)
                break;
            moved[named] = wasMoved;
            run.claimed();
        }
        if (outcome == Claim::Named) {
            run.done();
            run.letGo();
            return { *paths, {} };
        }
        giveBack(run, lines, moved, named);
        run.letGo();
        if (outcome == Claim::Failed) {
            run.done();
            return { {}, describe(error) };
        }
    }
    run.done();
    return { {}, QStringLiteral("tous les numéros de 1 à %1 y sont pris").arg(kLastNumber) };
}

namespace {

// Why `path` cannot be written, or empty.
QString faultOfTarget(const QString &path, bool replace)
{
    const QFileInfo target(path);
    if (!QFileInfo(target.absolutePath()).isDir())
        return QStringLiteral(" : son dossier n'existe pas");
    if (target.isSymLink())
        return QStringLiteral(" est un lien symbolique : ZAL n'écrit jamais à travers un lien");
    if (target.exists() && !replace)
        return QStringLiteral(" existe déjà (--overwrite le remplace)");
    if (target.exists() && !target.isFile())
        return QStringLiteral(" n'est pas un fichier");
    return {};
}

} // namespace

HandBackResult writeFilesTogether(const std::vector<NamedFile> &files, bool replace)
{
    for (const NamedFile &file : files) {
        if (file.bytes.isEmpty())
            return { {},
                QStringLiteral("le fichier %1 n'a pas pu être produit").arg(shown(file.path)) };
    }
    for (const NamedFile &file : files) {
        if (const QString fault = faultOfTarget(file.path, replace); !fault.isEmpty())
            return { {}, shown(file.path) + fault };
    }
    Run run;
    SystemError error = 0;
    std::vector<ClaimLine> lines;
    for (const NamedFile &file : files) {
        const QString folder = QFileInfo(file.path).absolutePath();
        const QString path = QFileInfo(file.path).absoluteFilePath();
        std::optional<QString> temporary;
        if (!run.enter(folder, &error) || !(temporary = run.write(folder, file.bytes, &error)))
            return { {}, shown(file.path) + QStringLiteral(" : ") + describe(error) };
        QString kept;
        if (exists(path)) {
            kept = run.temporaryIn(folder);
            if (!hardLink(path, kept) || !run.adopt(kept))
                return { {},
                    shown(file.path)
                        + QStringLiteral(" ne peut pas être remplacé sans risque de le perdre "
                                         "(le dossier n'a pas de liens durs)") };
        }
        lines.push_back({ path, *temporary, kept });
    }
    if (!run.intend(lines)) {
        error = lastError();
        run.done();
        return { {}, describe(error) };
    }
    std::vector<bool> moved(lines.size(), false);
    for (size_t i = 0; i < lines.size(); ++i) {
        const ClaimLine &line = lines[i];
        bool ok = false;
        if (!line.kept.isEmpty()) {
            ok = replaceWith(line.temporary, line.path, &error);
            moved[i] = ok;
        } else {
            bool wasMoved = false;
            const Claim outcome = claim(line.temporary, line.path, &wasMoved, &error);
            ok = outcome == Claim::Named;
            moved[i] = wasMoved;
            if (outcome == Claim::Taken)
                error = 0;
        }
        if (!ok) {
            giveBack(run, lines, moved, i);
            run.done();
            return { {},
                shown(files[i].path) + QStringLiteral(" : ")
                    + (error == 0 ? QStringLiteral("un autre programme vient de le créer")
                                  : describe(error)) };
        }
        run.claimed();
    }
    for (const ClaimLine &line : lines)
        if (!line.kept.isEmpty())
            removeFile(line.kept);
    run.done();
    QStringList paths;
    for (const NamedFile &file : files)
        paths << file.path;
    return { paths, {} };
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
