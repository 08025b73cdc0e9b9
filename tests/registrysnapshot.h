// SPDX-License-Identifier: GPL-3.0-or-later
// Windows only: what the registry holds below a key, read through the Win32 calls that create
// nothing (QSettings creates the key it is given as soon as it reads it). Each line names a key or
// a value, with the value's type and bytes, so two snapshots compare line by line.
#pragma once

#include <QStringList>

#include <iterator>
#include <utility>

#include <windows.h>

namespace zal::testing {

namespace registrydetail {

inline void collect(HKEY root, const QString &path, QStringList &lines)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, reinterpret_cast<const wchar_t *>(path.utf16()), 0, KEY_READ, &key)
        != ERROR_SUCCESS)
        return;
    lines.append(path);
    wchar_t name[16384];
    for (DWORD index = 0;; ++index) {
        DWORD nameSize = DWORD(std::size(name));
        DWORD type = 0;
        DWORD dataSize = 0;
        if (RegEnumValueW(key, index, name, &nameSize, nullptr, &type, nullptr, &dataSize)
            != ERROR_SUCCESS)
            break;
        QByteArray data(qsizetype(dataSize), '\0');
        nameSize = DWORD(std::size(name));
        RegEnumValueW(key, index, name, &nameSize, nullptr, &type,
            reinterpret_cast<BYTE *>(data.data()), &dataSize);
        lines.append(QStringLiteral("%1 = %2:%3")
                         .arg(path + QLatin1Char('\\') + QString::fromWCharArray(name, nameSize))
                         .arg(type)
                         .arg(QString::fromLatin1(data.left(dataSize).toHex())));
    }
    QStringList children;
    for (DWORD index = 0;; ++index) {
        DWORD nameSize = DWORD(std::size(name));
        if (RegEnumKeyExW(key, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr)
            != ERROR_SUCCESS)
            break;
        children.append(QString::fromWCharArray(name, nameSize));
    }
    RegCloseKey(key);
    for (const QString &child : std::as_const(children))
        collect(root, path + QLatin1Char('\\') + child, lines);
}

} // namespace registrydetail

// Every key and value below `path` of `root`, the key itself included; empty when it is absent.
inline QStringList registrySnapshot(HKEY root, const QString &path)
{
    QStringList lines;
    registrydetail::collect(root, path, lines);
    lines.sort();
    return lines;
}

// The keys a session of the program could write unasked: Qt's settings (its file dialog's history),
// the program's own, and the history Windows' own file dialogs and the shell keep of files.
inline QStringList userRegistryTraces()
{
    QStringList lines;
    for (const char *path : { "Software\\QtProject", "Software\\zal",
             "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32",
             "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RecentDocs" })
        lines += registrySnapshot(HKEY_CURRENT_USER, QString::fromLatin1(path));
    lines += registrySnapshot(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\QtProject"));
    return lines;
}

} // namespace zal::testing
