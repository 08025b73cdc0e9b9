// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/exportfile.h"

#include "exchange/exchange.h"
#include "exchange/fhirwriter.h"
#include "report/compterendu.h"
#include "toolkit/accessibility.h"
#include "toolkit/announcer.h"
#include "toolkit/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace zal::report {

namespace {

// The name's part of a suggested file name, in UTF-16 units: with the rest, far below the 255
// bytes a Linux file name may hold, whatever the characters.
constexpr qsizetype kNameLength = 60;

SaveFileAsker &asker()
{
    static SaveFileAsker current;
    return current;
}

// Qt's file dialog keeps the folders it visited in the user's Qt settings when it closes; this
// program writes nothing but the files asked for.
#ifdef Q_OS_WIN
// On Windows those settings are the registry (HKEY_CURRENT_USER\Software\QtProject), which no
// settings path redirects, and the dialog even creates its key when it reads them. The Qt this
// program ships for Windows is patched (packaging/windows/qt-patches) so that its file dialogs
// leave those settings alone, unread and unwritten, while the application carries this property.
class NoDialogHistory {
public:
    NoDialogHistory() { setWithoutSettings(true); }
    ~NoDialogHistory() { setWithoutSettings(false); }
    NoDialogHistory(const NoDialogHistory &) = delete;
    NoDialogHistory &operator=(const NoDialogHistory &) = delete;

private:
    static void setWithoutSettings(bool without)
    {
        QCoreApplication::instance()->setProperty("_q_fileDialogWithoutSettings", without);
    }
};
#else
// While alive, the user's settings lead to a path below /dev/null, which cannot be created, so the
// dialog's history goes nowhere.
class NoDialogHistory {
public:
    NoDialogHistory()
    {
        QSettings::setPath(
            QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    }
    ~NoDialogHistory()
    {
        // Qt's own default for the user's settings on this platform.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    NoDialogHistory(const NoDialogHistory &) = delete;
    NoDialogHistory &operator=(const NoDialogHistory &) = delete;
};
#endif

// Qt's own dialog, never the desktop's: a desktop's dialog may keep recent files and folders of
// its own, out of this program's reach (Windows' own keeps them in the registry, under
// Explorer\ComDlg32). It adds the suffix of the suggested name to a name typed
// without one, and asks before replacing a file.
QString askWithDialog(
    QWidget *owner, const QString &caption, const QString &suggestedPath, const QString &filter)
{
    const NoDialogHistory noHistory;
    toolkit::readFileDialogNamesWhole();
    QFileDialog dialog(owner, caption, QFileInfo(suggestedPath).path(), filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QFileInfo(suggestedPath).suffix());
    dialog.selectFile(QFileInfo(suggestedPath).fileName());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

QString suggestedFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

OpenFileAsker &openAsker()
{
    static OpenFileAsker current;
    return current;
}

QString askOpenWithDialog(QWidget *owner, const QString &caption, const QString &filter)
{
    const NoDialogHistory noHistory;
    QFileDialog dialog(owner, caption, suggestedFolder(), filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

QString withSuffix(const QString &fileName, const QString &suffix)
{
    if (QFileInfo(fileName).suffix().compare(suffix, Qt::CaseInsensitive) == 0)
        return fileName;
    return fileName + QLatin1Char('.') + suffix;
}

QString shownName(const QString &fileName)
{
    return QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
}

bool exportBytes(QWidget *owner, const PatientRecord &record, const QString &caption,
    const QString &suffix, const QString &filter, const std::function<QByteArray()> &produce)
{
    const QString suggested = QDir(suggestedFolder()).filePath(suggestedFileName(record, suffix));
    const SaveFileAsker &ask = asker() ? asker() : SaveFileAsker(askWithDialog);
    const QString chosen = ask(owner, caption, suggested, filter);
    if (chosen.isEmpty())
        return false;
    const QString fileName = withSuffix(chosen, suffix);
    const QByteArray bytes = produce();
    if (bytes.isEmpty()) {
        toolkit::errorBox(QStringLiteral("Le fichier « %1 » n'a pas pu être produit. "
                                         "Rien n'a été enregistré.")
                              .arg(shownName(fileName)));
        return false;
    }
    if (!saveFile(fileName, bytes))
        return false;
    // Heard once the save dialog has handed the focus back.
    toolkit::announceWhenActive(
        QStringLiteral("Fichier enregistré : ") + QFileInfo(fileName).fileName());
    return true;
}

} // namespace

void setOpenFileAsker(OpenFileAsker next)
{
    openAsker() = std::move(next);
}

QString askOpenFileName(QWidget *owner, const QString &caption, const QString &filter)
{
    return openAsker() ? openAsker()(owner, caption, filter)
                       : askOpenWithDialog(owner, caption, filter);
}

void setSaveFileAsker(SaveFileAsker next)
{
    asker() = std::move(next);
}

QString suggestedFileName(const PatientRecord &record, const QString &suffix)
{
    QStringList parts { QStringLiteral("compte-rendu") };
    const QString name = exchange::fileNamePart(record.name, kNameLength);
    if (!name.isEmpty())
        parts.append(name);
    if (record.date.isValid())
        parts.append(record.date.toString(u"yyyy-MM-dd"));
    return parts.join(QLatin1Char(' ')) + QLatin1Char('.') + suffix;
}

bool saveFile(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        toolkit::errorBox(QStringLiteral("Le fichier « %1 » ne peut pas être créé : le dossier "
                                         "n'existe pas ou n'accepte pas l'écriture. "
                                         "Rien n'a été enregistré.")
                              .arg(shownName(fileName)));
        return false;
    }
    // A failed write (a full disk) makes commit() fail too; it then removes what was written.
    if (file.write(bytes) != bytes.size())
        file.cancelWriting();
    if (!file.commit()) {
        toolkit::errorBox(QStringLiteral("Le fichier « %1 » n'a pas pu être écrit en entier "
                                         "(disque plein ?). Rien n'a été enregistré.")
                              .arg(shownName(fileName)));
        return false;
    }
    return true;
}

bool exportCompteRendu(QWidget *owner, const PatientRecord &record)
{
    return exportBytes(owner, record, QStringLiteral("Compte rendu PDF"), QStringLiteral("pdf"),
        QStringLiteral("Documents PDF (*.pdf)"), [&record] { return compteRenduPdf(record); });
}

bool exportFhir(QWidget *owner, const PatientRecord &record)
{
    return exportBytes(owner, record, QStringLiteral("Export FHIR"), QStringLiteral("json"),
        QStringLiteral("Données FHIR (*.json)"), [&record] { return exchange::fhirJson(record); });
}

} // namespace zal::report
