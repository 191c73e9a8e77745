/*
 * Lets the user choose orientation, size and what to print, then starts the job. The constructor
 * builds the widgets and lets FormCreate reset the orientation and put in the texts. The
 * orientation goes into the options at each click, while the size is stored just before printing;
 * the printer set-up acts directly on the JobPrinter the dialog was given.
 */
#include "tools/forms/KSTR_PrintSetUp.h"

#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_EditorHelpers.h"
#include "model/KSTR_DataRdx.h"
#include "platform/CommandGuard.h"
#include "platform/KestruneError.h"
#include "tools/forms/KSTR_PrintDirect.h"
#include "tools/forms/RadioGroupBox.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Astrology text n, or fallback while no language is loaded.
QString AstroTextOr(int n, const QString& fallback)
{
    const QString text = GetLangText(n);
    return text.isEmpty() ? fallback : text;
}

QToolButton* OrientationButton(const QString& name, int tag, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setCheckable(true);
    // Exclusive among siblings, so both buttons need the same parent for one to release the other.
    b->setAutoExclusive(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The tag is the value stored as PrintOrientation on a click: 0 for SBVer, 1 for SBHor.
    b->setProperty("Tag", tag);
    return b;
}

} // namespace

// JobPrinter cannot be copied, so the dialog works on the caller's printer, which has to outlive
// it.
TFormSetUpPrint::TFormSetUpPrint(TAppOpciones& options, JobPrinter& printer, IPrintJobs& jobs,
                                 QWidget* parent)
    : QDialog(parent), m_options(options), m_printer(printer), m_jobs(jobs)
{
    setObjectName(QStringLiteral("FormSetUpPrint"));
    setModal(true);

    SBVer = OrientationButton(QStringLiteral("SBVer"), 0, this);
    SBHor = OrientationButton(QStringLiteral("SBHor"), 1, this);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(SBVer);
    orientation->addWidget(SBHor);
    orientation->addStretch();

    GBSize = new QGroupBox(this);
    GBSize->setObjectName(QStringLiteral("GBSize"));
    SESizePrint = new QSpinBox(GBSize);
    SESizePrint->setObjectName(QStringLiteral("SESizePrint"));
    SESizePrint->setRange(0, 100);
    SESizePrint->setSingleStep(5);
    SESizePrint->setSuffix(QStringLiteral(" %"));
    SESizePrint->setValue(100); // the full size until the creator gives the size printed last
    auto* size = new QHBoxLayout(GBSize);
    size->addWidget(SESizePrint);
    size->addStretch();

    // OkBtnClick goes by the order of these items: index 0 is the chart page, index 1 the
    // positions table.
    RGToPrint = new RadioGroupBox(QStringLiteral("Imprimir"), 1, this);
    RGToPrint->setObjectName(QStringLiteral("RGToPrint"));
    RGToPrint->addItem(QStringLiteral("Radix"));
    RGToPrint->addItem(QStringLiteral("Tabla Posiciones"));
    RGToPrint->setItemIndex(0);

    SBSetUpPrint = new QToolButton(this);
    SBSetUpPrint->setObjectName(QStringLiteral("SBSetUpPrint"));
    SBSetUpPrint->setToolButtonStyle(Qt::ToolButtonTextOnly);

    OkBtn = new QPushButton(this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SBSetUpPrint);
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(orientation);
    layout->addWidget(GBSize);
    layout->addWidget(RGToPrint);
    layout->addLayout(buttons);
    // The window follows its contents, so it also fits the texts FormCreate puts in afterwards,
    // and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    for (QToolButton* b : {SBVer, SBHor})
        connectCommand(b, &QToolButton::clicked, this, [this, b] { SBHorClick(b->property("Tag").toInt()); });
    connectCommand(SBSetUpPrint, &QToolButton::clicked, this, &TFormSetUpPrint::SBSetUpPrintClick);
    connectCommand(OkBtn, &QPushButton::clicked, this, &TFormSetUpPrint::OkBtnClick);
    connectCommand(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it writes to the widgets made above.
    FormCreate();
}

void TFormSetUpPrint::FormCreate()
{
    // setChecked does not emit clicked, so SBHorClick does not run and the option has to be set
    // here. Each new dialog therefore starts upright, whatever was chosen before.
    m_options.PrintOrientation = 0;
    SBVer->setChecked(true);
    const QString print = ContactsTextOr(161, QStringLiteral("Imprimir"));
    setWindowTitle(print);
    OkBtn->setText(QStringLiteral("&") + print);
    CancelBtn->setText(CancelCaption());
    SBVer->setText(AstroTextOr(11, QStringLiteral("Vertical")));
    SBHor->setText(AstroTextOr(10, QStringLiteral("Horizontal")));
    SBSetUpPrint->setText(AstroTextOr(25, QStringLiteral("Configurar impresora")));
    GBSize->setTitle(AstroTextOr(26, QStringLiteral("Tamaño")));
    ApplyFormColour(this);
}

void TFormSetUpPrint::SBHorClick(int tag) { m_options.PrintOrientation = tag; }

// The result is not needed: an accepted set-up already stays in m_printer for the jobs.
void TFormSetUpPrint::SBSetUpPrintClick() { m_printer.SetUp(this); }

void TFormSetUpPrint::OkBtnClick()
{
    // The job calls take no arguments, so the size has to be in the options before them.
    m_options.PrintSize = SESizePrint->value();
    try {
        if (RGToPrint->itemIndex() == 1)
            m_jobs.PrintChartList();
        else
            m_jobs.PrintRadix();
    } catch (const KestruneError& error) {
        // A printing error is shown and the dialog still closes through accept(); other exceptions
        // pass on before accept() is reached.
        ShowMessageBox(error.text(), kMessageError);
    }
    accept();
}
