/*
 * Reads the installed texts and runs the modal splash window. The constructor fills the labels,
 * hides those without text and prepares the timer without starting it. ShowSplash then chooses how
 * the window ends: by the running timer at start-up, or by the visible button; both lead to
 * accept(), which ends exec().
 */
#include "app/KSTR_Splash.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

InstalledTexts ReadInstalledTexts()
{
    // The path is joined without a separator, so ProgramFolder() has to end with one.
    const IniFile ini(ProgramFolder() + QStringLiteral("dll/about.ini"));
    const QString section = QStringLiteral("About");
    InstalledTexts texts;
    for (int i = 0; i < 3; ++i)
        texts.Notice[i] = ini.ReadString(section, QStringLiteral("Notice%1").arg(i + 1), QString());
    texts.Presents = ini.ReadString(section, QStringLiteral("Presents"), QString());
    texts.WebSite = ini.ReadString(section, QStringLiteral("Web"), QString());
    texts.Tutorial = ini.ReadString(section, QStringLiteral("Tutorial"), QString());
    return texts;
}

TFormSplash::TFormSplash(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // ShowSplash keeps the dialog on the stack, so Qt must not delete it on close.
    setAttribute(Qt::WA_DeleteOnClose, false);
    const ProductLine lines[3] = {kProductKestrune, kProductNarrivo, kProductTamsel};
    QLabel* names[3] = {LabelNameApp01, LabelNameApp02, LabelNameApp03};
    QLabel* versions[3] = {LabelVer01, LabelVer02, LabelVer03};
    QLabel* notices[3] = {LabelCopy01, LabelCopy02, LabelCopy03};
    const InstalledTexts texts = ReadInstalledTexts();
    for (int i = 0; i < 3; ++i) {
        names[i]->setText(lines[i].Name);
        versions[i]->setText(lines[i].Version);
        notices[i]->setText(texts.Notice[i]);
        notices[i]->setVisible(!texts.Notice[i].isEmpty());
    }
    // The line that presents the products, and below it the maker's web site.
    QStringList presents;
    // Empty texts are left out before joining, so a lone web site gets no blank line above it.
    for (const QString& line : {texts.Presents, texts.WebSite})
        if (!line.isEmpty())
            presents << line;
    RXLabelPresents->setText(presents.join(QLatin1Char('\n')));
    RXLabelPresents->setVisible(!presents.isEmpty());
    Timer1.setSingleShot(true);
    Timer1.setInterval(kSplashInterval);
    connect(&Timer1, &QTimer::timeout, this, &TFormSplash::Timer1Timer);
    connect(SBCLose, &QPushButton::clicked, this, &TFormSplash::SBCLoseClick);
}

void TFormSplash::Timer1Timer()
{
    Timer1.stop();
    accept();
}

void TFormSplash::SBCLoseClick() { accept(); }

void ShowSplash(bool atStartUp, int interval)
{
    TFormSplash splash;
    splash.SBCLose->setVisible(!atStartUp);
    if (atStartUp) {
        splash.Timer1.setInterval(interval);
        splash.Timer1.start();
    }
    // The size must be settled before the move, since centring subtracts the middle of the
    // window's own rectangle.
    splash.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        splash.move(screen->availableGeometry().center() - splash.rect().center());
    splash.exec();
}
