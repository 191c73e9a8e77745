#pragma once

// The splash window: the names and versions of the program and its two
// modules. Shown at start-up it closes itself after eight seconds and has no
// button; opened by the user it waits for "De &Acuerdo".

#include "ui_KSTR_Splash.h"

#include <QDialog>
#include <QTimer>

// The product lines: name and version of the program and its two modules.
struct ProductLine {
    QString Name;
    QString Version;
};
inline const ProductLine kProductKestrune = {QStringLiteral("Kestrune"), QStringLiteral("v.9.00.135")};
inline const ProductLine kProductNarrivo = {QStringLiteral("Narrivo"), QStringLiteral("v.1.00.045")};
inline const ProductLine kProductTamsel = {QStringLiteral("Tamsel"), QStringLiteral("v.4.00.020")};

// Texts the installation provides (the program folder's "dll/about.ini",
// section "About"): the maker's notice of each product line, the line that
// presents them, the web site and the tutorial page. Empty when not given.
struct InstalledTexts {
    QString Notice[3];
    QString Presents;
    QString WebSite;  // "Web"
    QString Tutorial; // "Tutorial"
};
InstalledTexts ReadInstalledTexts();

// How long the splash stays at start-up.
inline constexpr int kSplashInterval = 8000;

class TFormSplash : public QDialog, public Ui::FormSplash {
    Q_OBJECT

public:
    explicit TFormSplash(QWidget* parent = nullptr);

    QTimer Timer1; // closes the window when it fires

public slots:
    void Timer1Timer();
    void SBCLoseClick();
};

// Shows the splash modally: with atStartUp its timer runs (interval ms) and
// the button is hidden; otherwise the button shows and the timer stays off.
void ShowSplash(bool atStartUp, int interval = kSplashInterval);
