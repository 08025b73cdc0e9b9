// SPDX-License-Identifier: GPL-3.0-or-later
// The about box "Infos": program name and version, credits, an e-mail and a web link.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QUrl;

namespace zal::toolkit {
class TPanel;
class TSpeedButton;
} // namespace zal::toolkit

namespace zal::report {

class Tzal_infos : public QDialog {
    Q_OBJECT
public:
    explicit Tzal_infos(QWidget *owner = nullptr);

    // "&Fermer"
    void SpeedButton1Click();
    // The documentation credit: the contact details of the team behind it.
    void SpeedButton2Click();
    // The e-mail link: "mailto:" and the address of its caption.
    void SpeedButton3Click();
    // The web link: the address of its caption.
    void SpeedButton4Click();

private:
    toolkit::TPanel *Panel1;
    QLabel *StaticText2;
    QLabel *Label9;
    toolkit::TSpeedButton *SpeedButton2;
    QLabel *Label5;
    QLabel *Label6;
    toolkit::TSpeedButton *SpeedButton3;
    toolkit::TSpeedButton *SpeedButton4;
    toolkit::TSpeedButton *SpeedButton1;
};

// The about box while it is shown, nullptr otherwise.
extern Tzal_infos *zal_infos;

// Shows a fresh about box owned by `owner`, modally, and deletes it once it is closed.
void showInfos(QWidget *owner);

// Who opens the links of the about box: by default the desktop's handler of the address
// (QDesktopServices::openUrl), whose result is ignored. An empty function restores the default.
using UrlOpener = std::function<void(const QUrl &)>;
void setUrlOpener(UrlOpener opener);

} // namespace zal::report
