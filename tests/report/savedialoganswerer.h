// SPDX-License-Identifier: GPL-3.0-or-later
// Answers Qt's own save dialog as a user would, while it runs: types the file name into it and
// accepts. For the tests that go through the real dialog rather than the file-name seam.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <functional>

namespace zal::testing {

class SaveDialogAnswerer {
public:
    // `fileName` is asked each time a dialog shows.
    explicit SaveDialogAnswerer(std::function<QString()> fileName)
        : m_fileName(std::move(fileName))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            auto *edit
                = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
            if (!edit)
                return;
            ++m_dialogs;
            edit->setText(m_fileName());
            QMetaObject::invokeMethod(dialog, "accept");
        });
        m_timer.start();
    }

    void stop() { m_timer.stop(); }
    // How many dialogs were answered.
    int dialogs() const { return m_dialogs; }

private:
    std::function<QString()> m_fileName;
    QTimer m_timer;
    int m_dialogs = 0;
};

} // namespace zal::testing
