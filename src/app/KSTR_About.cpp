#include "app/KSTR_About.h"

#include "app/App_Main.h"
#include "app/KSTR_Splash.h"
#include "platform/CommandGuard.h"
#include "platform/Paths.h"

TFormAbout::TFormAbout(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    setWindowTitle(QStringLiteral("Acerca de Kestrune"));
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
    m_webSite = texts.WebSite;
    m_tutorial = texts.Tutorial;
    LabelKit->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(m_webSite.toHtmlEscaped()));
    LabelKit->setVisible(!m_webSite.isEmpty());
    LabelAyudaLocal->setVisible(!m_tutorial.isEmpty());
    // The atlas of places installed with the program is GeoNames data.
    auto* atlas = new QLabel(QStringLiteral("Atlas de lugares: datos de GeoNames (www.geonames.org), "
                                            "licencia CC BY 4.0."),
                             this);
    atlas->setObjectName(QStringLiteral("LabelAtlas"));
    atlas->setWordWrap(true);
    layout0->insertWidget(layout0->indexOf(LabelKit) + 1, atlas);
    connectCommand(LabelKit, &QLabel::linkActivated, this, &TFormAbout::LabelKitClick);
    connectCommand(LabelAyudaLocal, &QLabel::linkActivated, this, &TFormAbout::LabelAyudaLocalClick);
    connect(SBOk, &QPushButton::clicked, this, &QDialog::accept);
}

// Through the program's one link opener: only http and https addresses and
// the guide in the program folder, and a browser that cannot be started is
// a message, not a failure.
void TFormAbout::LabelKitClick() { TFormMain::OpenWebLink(m_webSite); }

void TFormAbout::LabelAyudaLocalClick() { TFormMain::OpenWebLink(m_tutorial); }

void ShowAboutBox(QWidget* parent, bool showHints)
{
    TFormAbout about(parent);
    if (!showHints) {
        for (QWidget* w : about.findChildren<QWidget*>())
            w->setToolTip(QString());
    }
    about.exec();
}
