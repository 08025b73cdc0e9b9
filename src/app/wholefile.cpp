// SPDX-License-Identifier: GPL-3.0-or-later
// A file named on the command line or chosen to open, read whole: only a regular file, and never
// waiting on one (a named pipe, a device) that may never give its end.
#include "app/commandline.h"

#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zal::app {

namespace {

constexpr qint64 kReadLimit = exchange::kMaxFileSize + 1; // one byte more tells a file too large

#ifndef Q_OS_WIN

// clang-format off
struct OpenFailure { int error; const char *words; };
constexpr OpenFailure kOpenFailures[] = {
    {ENOENT,       "fichier introuvable"},
    {ENOTDIR,      "un élément du chemin n'est pas un dossier"},
    {ELOOP,        "les liens symboliques du chemin font une boucle"},
    {EACCES,       "lecture refusée"},
    {EPERM,        "lecture refusée"},
    {ENAMETOOLONG, "chemin trop long"},
    {EIO,          "erreur d'entrée-sortie du disque"},
};
// clang-format on

QString openFailure(int error)
{
    for (const OpenFailure &row : kOpenFailures) {
        if (row.error == error)
            return QString::fromUtf8(row.words);
    }
    return QStringLiteral("erreur système n° %1").arg(error);
}

QString notRegular(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("c'est un dossier, pas un fichier");
    if (S_ISFIFO(mode))
        return QStringLiteral("c'est un tube nommé, pas un fichier ordinaire");
    if (S_ISSOCK(mode))
        return QStringLiteral("c'est une socket, pas un fichier ordinaire");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("c'est un périphérique, pas un fichier ordinaire");
    return QStringLiteral("ce n'est pas un fichier ordinaire");
}

// Opened without waiting (a named pipe with no writer would block the open itself), then refused
// unless it is a regular file.
std::optional<QByteArray> readRegularFile(const QString &path, QString *why)
{
    const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        *why = openFailure(errno);
        return std::nullopt;
    }
    struct stat status { };
    if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        *why = notRegular(status.st_mode);
        ::close(file);
        return std::nullopt;
    }
    QByteArray bytes;
    char buffer[64 * 1024];
    while (bytes.size() < kReadLimit) {
        const ssize_t got = ::read(file, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            *why = openFailure(errno);
            ::close(file);
            return std::nullopt;
        }
        if (got == 0)
            break;
        bytes.append(buffer, qsizetype(got));
    }
    ::close(file);
    return bytes;
}

#else

std::optional<QByteArray> readRegularFile(const QString &path, QString *why)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        *why = QStringLiteral("c'est un dossier, pas un fichier");
        return std::nullopt;
    }
    if (info.exists() && !info.isFile()) {
        *why = QStringLiteral("ce n'est pas un fichier ordinaire");
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = info.exists() ? QStringLiteral("lecture refusée")
                             : QStringLiteral("fichier introuvable");
        return std::nullopt;
    }
    return file.read(kReadLimit);
}

#endif

} // namespace

std::optional<QByteArray> readWholeFile(const QString &path, QString *why)
{
    std::optional<QByteArray> bytes = readRegularFile(path, why);
    if (bytes && bytes->size() > exchange::kMaxFileSize) {
        *why = QStringLiteral("plus de 1 Mio");
        return std::nullopt;
    }
    return bytes;
}

} // namespace zal::app
