/*
 * Turns the report document into paper, PDF files or an on-screen preview, with the page header,
 * footer, numbering and watermark chosen in a floating set-up panel. The panel's choices go to the
 * current options as they are made and come back through loadSettings, while pageSetup reads the
 * controls themselves at the moment of printing. The print dialog, the quick print and the preview
 * each call PrepareForPrinting first, because the pager takes m_header and m_footer as that call
 * left them. Both kinds of printing then go through printPages, which may replace m_printer, so no
 * pointer to it should be kept across that call.
 */
#include "reports/forms/ReportPrinting.h"

#include "contacts/forms/RLV_FileDialogs.h"
#include "drawing/KSTR_AstroDraw.h"
#include "drawing/RtfReader.h"
#include "model/KSTR_DataRdx.h"
#include "platform/CommandGuard.h"
#include "platform/FileUtil.h"
#include "platform/KestruneError.h"
#include "platform/Paths.h"
#include "reports/ReportDocument.h"
#include "reports/forms/PreviewFrm.h"
#include "reports/forms/ReportDialogs.h"
#include "reports/forms/ReportFiles.h"
#include "reports/forms/ReportRuns.h"
#include "reports/forms/Report_Main.h"
#include "tools/forms/KSTR_PrintDirect.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ReportWindow;

namespace {

// The generated footer line: the program, the report module and the web
// address, with their versions.
const QString kFooterLine = QStringLiteral("%1 %2 - %3 %4 - %5");

// Points at the live options, so an assignment through it takes effect at once. It is null while
// the data module does not exist, and callers test it before each use.
TAppOpciones* Options() { return DMRdxExists() ? &DMRdx().AppOpcionesCurrent : nullptr; }

} // namespace

// The window's ActionPrint and ActionPrintPreview must exist before this runs, since
// connectControls ties the toolbar buttons to them.
ReportPrinting::ReportPrinting(TFormReporte& window, const ReportParts& parts, QToolBar* toolbar)
    : m_window(window), m_parts(parts), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      m_header(std::make_unique<ReportDocument>()), m_footer(std::make_unique<ReportDocument>()),
      m_preview(std::make_unique<TfrmPreview>())
{
    SBPrint = Button(QStringLiteral("Imprimir"), "SBPrint", toolbar);
    SBPrintFast = Button(QStringLiteral("Impresión rápida"), "SBPrintFast", toolbar);
    SBPrintPreview = Button(QStringLiteral("Vista preliminar"), "SBPrintPreview", toolbar);
    SBViewSetupHeader = Button(QStringLiteral("Configurar"), "SBViewSetupHeader", toolbar, true);
    for (QToolButton* b : {SBPrint, SBPrintFast, SBPrintPreview, SBViewSetupHeader})
        toolbar->addWidget(b);
    // The controls are built and given their starting states before anything is connected, so
    // those states do not overwrite the stored settings. connectControls in turn needs the widgets
    // to exist.
    buildPageSetup();
    connectControls();
    m_printer->setPageSize(QPageSize(QPageSize::A4));
}

ReportPrinting::~ReportPrinting() = default;

void ReportPrinting::buildPageSetup()
{
    TWHeaderFooter = Named(new QDockWidget(QStringLiteral("Configurar"), &m_window), "TWHeaderFooter");
    auto* panel = new QWidget(TWHeaderFooter);
    auto* g = new QGridLayout(panel);
    // Makes a titled box of radio buttons and stores its group in the member passed by reference.
    // A button's id is its caption's index, and that id is what goes into the options and what
    // PrepareForPrinting and pageSetup read. Changing the order of the captions would therefore
    // change the meaning of settings already stored.
    auto radioGroup = [panel](const QString& title, const QStringList& captions, QButtonGroup*& group,
                              const char* name, int checked) {
        auto* box = new QGroupBox(title, panel);
        auto* v = new QVBoxLayout(box);
        group = new QButtonGroup(box);
        group->setObjectName(QString::fromLatin1(name));
        for (int i = 0; i < captions.size(); ++i) {
            auto* r = new QRadioButton(captions[i], box);
            group->addButton(r, i);
            v->addWidget(r);
            r->setChecked(i == checked);
        }
        return box;
    };
    // Shared by header and footer: id 0 is the generated line, 1 leaves the area empty, 2 reads
    // the chosen RTF file. PrepareForPrinting tests for 0 and 2, and any other id leaves the area
    // empty.
    const QStringList kinds = {QStringLiteral("Generado"), QStringLiteral("Vacio"),
                               QStringLiteral("Archivo RTF")};
    auto* header = radioGroup(QStringLiteral("Encabezado"), kinds, RGHeader, "RGHeader", 0);
    SBHeaderRTF = Button(kNoFile, "SBHeaderRTF", header);
    header->layout()->addWidget(SBHeaderRTF);
    EditHeaderAuthor = Named(new QLineEdit(QStringLiteral("Kestrune"), header), "EditHeaderAuthor");
    EditHeaderAuthor->setToolTip(QStringLiteral("Autor del encabezado generado"));
    header->layout()->addWidget(new QLabel(QStringLiteral("Autor:"), header));
    header->layout()->addWidget(EditHeaderAuthor);
    auto* footer = radioGroup(QStringLiteral("Pie de Página"), kinds, RGFooter, "RGFooter", 0);
    SBFooterRTF = Button(kNoFile, "SBFooterRTF", footer);
    footer->layout()->addWidget(SBFooterRTF);
    // The ids run from 0 for no number to 6 for bottom right; \"Inferior Centro\", for example, is
    // 5 and reaches the pager as NumberPosition 5.
    auto* numbers = radioGroup(QStringLiteral("Numeración"),
                               {QStringLiteral("Sin numeración"), QStringLiteral("Superior Izquierda"),
                                QStringLiteral("Superior Centro"), QStringLiteral("Superior Derecha"),
                                QStringLiteral("Inferior Izquierda"), QStringLiteral("Inferior Centro"),
                                QStringLiteral("Inferior Derecha")},
                               RGPageNumber, "RGPageNumber", 0);
    CBPrintPage1 = Named(new QCheckBox(QStringLiteral("Página No. 1"), numbers), "CBPrintPage1");
    CBPrint1From2 = Named(new QCheckBox(QStringLiteral("Num. 1 desde 2"), numbers), "CBPrint1From2");
    // These two states follow the rule that the toggled handler keeps later: the second box can be
    // used only while the first is off. No handler is connected yet, so both are set by hand.
    CBPrintPage1->setChecked(true);
    CBPrint1From2->setEnabled(false);
    numbers->layout()->addWidget(CBPrintPage1);
    numbers->layout()->addWidget(CBPrint1From2);
    auto* mark = new QGroupBox(QStringLiteral("Marca de Agua"), panel);
    auto* mv = new QVBoxLayout(mark);
    CBWaterMark = Named(new QCheckBox(QStringLiteral("Marca de Agua"), mark), "CBWaterMark");
    SBWaterMark = Button(kNoFile, "SBWaterMark", mark);
    RGTipBackGround = Named(new QComboBox(mark), "RGTipBackGround");
    RGTipBackGround->addItems({QStringLiteral("Ajustado"), QStringLiteral("Mosaico"),
                               QStringLiteral("Mosaico Desplazado"), QStringLiteral("Centro"),
                               QStringLiteral("Superior Izq."), QStringLiteral("Superior Der."),
                               QStringLiteral("Inferior Izq."), QStringLiteral("Inferior Der.")});
    // The index is handed to the pager as WatermarkPlacement; 1 is \"Mosaico\". This choice is not
    // written to the options, so it starts here again with each new window part.
    RGTipBackGround->setCurrentIndex(1);
    mv->addWidget(CBWaterMark);
    mv->addWidget(SBWaterMark);
    mv->addWidget(new QLabel(QStringLiteral("Marca de Agua:"), mark));
    mv->addWidget(RGTipBackGround);
    auto* orientation = new QHBoxLayout;
    SBHor = Button(QStringLiteral("Vertical"), "SBHor", mark);
    SBVer = Button(QStringLiteral("Horizontal"), "SBVer", mark);
    SBHor->setProperty("Tag", 0);
    SBVer->setProperty("Tag", 1);
    orientation->addWidget(SBHor);
    orientation->addWidget(SBVer);
    mv->addLayout(orientation);
    g->addWidget(header, 0, 0);
    g->addWidget(footer, 0, 1);
    g->addWidget(numbers, 1, 0);
    g->addWidget(mark, 1, 1);
    TWHeaderFooter->setWidget(panel);
    m_window.addDockWidget(Qt::RightDockWidgetArea, TWHeaderFooter);
    TWHeaderFooter->setFloating(true);
    TWHeaderFooter->hide();
    // Lets eventFilter see the panel being closed by its own close button, which the toolbar
    // button would not learn of otherwise.
    TWHeaderFooter->installEventFilter(this);
}

void ReportPrinting::connectControls()
{
    connectCommand(SBPrint, &QToolButton::clicked, this, [this] { mitPrintClick(); });
    connectCommand(SBPrintFast, &QToolButton::clicked, m_window.ActionPrint, &QAction::trigger);
    connectCommand(SBPrintPreview, &QToolButton::clicked, m_window.ActionPrintPreview, &QAction::trigger);
    // One direction of the link between button and panel; eventFilter handles the other, when the
    // panel is closed by itself.
    connectCommand(SBViewSetupHeader, &QToolButton::toggled, TWHeaderFooter, &QDockWidget::setVisible);

    // Page set-up: each choice goes to the settings at once.
    connectCommand(RGHeader, &QButtonGroup::idClicked, this, [this](int id) {
        if (!m_creating && Options())
            Options()->IdTipHeader = id;
    });
    connectCommand(RGFooter, &QButtonGroup::idClicked, this, [this](int id) {
        if (!m_creating && Options())
            Options()->IdTipFooter = id;
    });
    connectCommand(RGPageNumber, &QButtonGroup::idClicked, this, [](int id) {
        if (Options())
            Options()->IdTipNumber = id;
    });
    // Turning the first box on disables the second but leaves its check mark in place. pageSetup
    // and loadSettings therefore test more than the check mark before using it.
    connectCommand(CBPrintPage1, &QCheckBox::toggled, this, [this](bool on) {
        CBPrint1From2->setEnabled(!on);
        if (Options())
            Options()->IsPrintPage1 = on;
    });
    connectCommand(CBPrint1From2, &QCheckBox::toggled, this, [](bool on) {
        if (Options())
            Options()->IsPrint1From2 = on;
    });
    connectCommand(EditHeaderAuthor, &QLineEdit::textChanged, this, [](const QString& text) {
        if (Options())
            Options()->ReportHeaderAuthor = text;
    });
    connectCommand(CBWaterMark, &QCheckBox::toggled, this, [](bool on) {
        if (Options())
            Options()->IsWaterMark = on;
    });
    // Picks the RTF file for the header or the footer. Choosing a file does not select the
    // \"Archivo RTF\" radio button, so the file is used only when that kind is chosen too. A
    // cancelled dialog changes nothing.
    auto chooseRtf = [this](QToolButton* button, bool header) {
        FileDialogRequest r;
        r.Title = QStringLiteral("Abrir");
        r.Folder = Folder(kRtfFolder);
        r.Filter = DialogNameFilter(QStringLiteral("Archivos RTF (*.rtf)|*.rtf|"));
        const QString file = ChooseReportFile(&m_window, r);
        if (file.isEmpty() || !Options())
            return;
        // A file that cannot be read as RTF is not taken: the one chosen
        // before stays in use.
        try {
            // Read into a throwaway document just to learn whether the file can be read;
            // PrepareForPrinting reads it again from disk at each print.
            QTextDocument probe;
            ReadRtf(ReadWholeFile(file), probe);
        } catch (const KestruneError&) {
            ReportMessage(QStringLiteral("Error al abrir archivo RTF"), 2);
            return;
        }
        (header ? Options()->FileNameHeader : Options()->FileNameFooter) = file;
        button->setText(QFileInfo(file).fileName());
    };
    connectCommand(SBHeaderRTF, &QToolButton::clicked, this,
                   [chooseRtf, this] { chooseRtf(SBHeaderRTF, true); });
    connectCommand(SBFooterRTF, &QToolButton::clicked, this,
                   [chooseRtf, this] { chooseRtf(SBFooterRTF, false); });
    connectCommand(SBWaterMark, &QToolButton::clicked, this, [this] {
        if (!Options())
            return;
        FileDialogRequest r;
        r.Title = QStringLiteral("Abrir");
        r.Folder = Options()->FileWaterMark == kNoFile ? GetPersonalFolder()
                                                       : QFileInfo(Options()->FileWaterMark).absolutePath();
        r.Filter = DialogNameFilter(QStringLiteral("Imágenes|*.png;*.jpg;*.jpeg;*.bmp;*.gif|All(*.*)|*.*"));
        const QString file = ChooseReportFile(&m_window, r);
        if (file.isEmpty())
            return;
        // The filter also offers files of any type, so the image is decoded here first. One that
        // Qt cannot decode leaves the former watermark in use.
        if (QImage(file).isNull()) {
            ReportMessage(QStringLiteral("Error al abrir archivo GRAFICO"), 2);
            return;
        }
        // Must come before loadWatermark, which takes the file name from the options and not from
        // a parameter.
        Options()->FileWaterMark = file;
        loadWatermark();
    });
    // The orientation is set on the printer itself and not in the options, so loadSettings does
    // not bring it back.
    connectCommand(SBHor, &QToolButton::clicked, this,
                   [this] { m_printer->setPageOrientation(QPageLayout::Portrait); });
    connectCommand(SBVer, &QToolButton::clicked, this,
                   [this] { m_printer->setPageOrientation(QPageLayout::Landscape); });
}

// Shows stored settings in the controls; with null the controls keep their starting states.
// Checking a radio button from code does not emit idClicked, so the three groups write nothing
// back. The check boxes and the author field do signal a change, and their handlers store the
// value again.
void ReportPrinting::loadSettings(const TAppOpciones* options)
{
    if (!options)
        return;
    SBHeaderRTF->setText(QFileInfo(options->FileNameHeader).fileName());
    SBFooterRTF->setText(QFileInfo(options->FileNameFooter).fileName());
    // When the image file no longer exists, the image and the button's caption stay as they are.
    if (QFileInfo::exists(options->FileWaterMark))
        loadWatermark();
    // An id outside the group gives no button, and the selection then stays where it was.
    if (QAbstractButton* b = RGHeader->button(options->IdTipHeader))
        b->setChecked(true);
    if (QAbstractButton* b = RGFooter->button(options->IdTipFooter))
        b->setChecked(true);
    if (QAbstractButton* b = RGPageNumber->button(options->IdTipNumber))
        b->setChecked(true);
    CBPrintPage1->setChecked(options->IsPrintPage1);
    // The two numbering options exclude each other, and the first one wins: if both are stored as
    // on, this box is shown unchecked and disabled.
    CBPrint1From2->setChecked(options->IsPrint1From2 && !options->IsPrintPage1);
    CBPrint1From2->setEnabled(!options->IsPrintPage1);
    CBWaterMark->setChecked(options->IsWaterMark);
    EditHeaderAuthor->setText(options->ReportHeaderAuthor);
}

// Puts the set-up button up when the panel is closed. The event itself is passed on, so the close
// goes ahead as usual.
bool ReportPrinting::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TWHeaderFooter && event->type() == QEvent::Close) {
        // Without the block, unchecking the button would emit toggled and call setVisible on the
        // panel in the middle of its own closing.
        const QSignalBlocker block(SBViewSetupHeader);
        SBViewSetupHeader->setChecked(false);
    }
    return QObject::eventFilter(watched, event);
}

void ReportPrinting::setHeaderAuthor(const QString& author) { EditHeaderAuthor->setText(author); }

// Needs the data module to exist, since it reads the current options without a test. An unreadable
// file gives a null image, which pageSetup takes as no watermark.
void ReportPrinting::loadWatermark()
{
    const QString file = DMRdx().AppOpcionesCurrent.FileWaterMark;
    m_watermark = QImage(file);
    SBWaterMark->setText(QFileInfo(file).fileName());
}

// ---------------------------------------------------------------------------
// Printing

ReportPageSetup ReportPrinting::pageSetup() const
{
    // Taken from the controls afresh for each pager, so the next layout follows the latest
    // choices. With no number button checked, checkedId gives -1, which becomes 0, no numbering.
    ReportPageSetup s;
    s.NumberPosition = std::max(0, RGPageNumber->checkedId());
    s.NumberFirstPage = CBPrintPage1->isChecked();
    // The box can be checked and disabled at once, when \"Página No. 1\" was turned on after it;
    // it counts only while enabled.
    s.FirstFromSecond = CBPrint1From2->isEnabled() && CBPrint1From2->isChecked();
    s.Watermark = CBWaterMark->isChecked() && !m_watermark.isNull();
    s.WatermarkImage = m_watermark;
    s.WatermarkPlacement = RGTipBackGround->currentIndex();
    return s;
}

// Rebuilds the header, the footer and the print title from the current choices, person and file.
// It has to run before each print or preview: the generated header carries the current time, and
// the person may have changed.
void ReportPrinting::PrepareForPrinting()
{
    const QString& name = m_parts.runs->personName();
    const QString& fullName = m_parts.runs->personFullName();
    // Empties the document and fills it according to kind. An RTF file that no longer exists
    // leaves it empty without a message, while one that cannot be read is reported. The name
    // fields are replaced in whichever text results.
    auto fill = [&](QTextDocument& doc, int kind, const QString& file, const QString& generated) {
        doc.clear();
        if (kind == 0) {
            QTextCursor c(&doc);
            c.setBlockFormat(ReportParagraphStyle(2));
            c.insertText(generated, ReportTextStyle(kReportHeaderTextStyle));
        } else if (kind == 2 && QFileInfo::exists(file)) {
            try {
                ReadRtf(ReadWholeFile(file), doc);
            } catch (const KestruneError&) {
                ReportMessage(QStringLiteral("Error al abrir archivo RTF"), 2);
            }
        }
        ReplaceDocumentText(doc, QStringLiteral("[[f:nombre]]"), name);
        ReplaceDocumentText(doc, QStringLiteral("[[f:nombrecompleto]]"), fullName);
    };
    const TAppOpciones* o = Options();
    const QLocale spanish(QLocale::Spanish);
    const QString now =
        spanish.toString(QDateTime::currentDateTime(), QStringLiteral("dddd, MMM-dd-yyyy, hh:mm ap"));
    // Both values go in with a single arg call, so an author text that contains %2 is printed as
    // typed and not replaced by the date.
    fill(*m_header, RGHeader->checkedId(), o ? o->FileNameHeader : QString(),
         QStringLiteral("Reporte generado por %1. %2").arg(EditHeaderAuthor->text(), now));
    fill(*m_footer, RGFooter->checkedId(), o ? o->FileNameFooter : QString(),
         kFooterLine.arg(kProductName, kVersionText, QStringLiteral("Narrivo"), QStringLiteral("v.1.00.045"),
                         kWebAddress));
    // An RTF document's own header and footer take their places.
    for (auto [own, target] : {std::pair{m_parts.files->documentHeader(), m_header.get()},
                               std::pair{m_parts.files->documentFooter(), m_footer.get()}}) {
        // Header and footer are decided separately: a document with just a header of its own keeps
        // the footer chosen in the panel. One that has its own replaces even the \"Vacio\" choice.
        if (own->isEmpty())
            continue;
        target->clear();
        // The fragment refers to its images by name, so their data must be in the target document
        // as well for them to be drawn.
        CopyImageResources(*own, *target);
        QTextCursor(target).insertFragment(QTextDocumentFragment(own));
        // Needed again, because clearing the target dropped the text in which the fields had been
        // replaced.
        ReplaceDocumentText(*target, QStringLiteral("[[f:nombre]]"), name);
        ReplaceDocumentText(*target, QStringLiteral("[[f:nombrecompleto]]"), fullName);
    }
    const QString chartName =
        DMRdxExists() && !DMRdx().RadixSlots.empty() ? DMRdx().RadixSlots.front()->Name : QString();
    // For a first slot named Ana and the file Luna.rtf the title is Ana_Luna. Without a slot it
    // begins with the underscore.
    m_printTitle = chartName + QLatin1Char('_') + QFileInfo(m_window.currentFileName()).completeBaseName();
    m_printer->setDocName(m_printTitle);
}

// The old printer serves as the model for the new one and is destroyed by the assignment; pointers
// and references to it end here.
void ReportPrinting::renewPrinter() { m_printer = FreshPrinter(*m_printer); }

// The PDF path offered to the user: Luna.rtf gives Luna.pdf, and with no file open the name is
// Informe.pdf. The folder is the one last chosen for a PDF, or the documents folder before that.
QString ReportPrinting::pdfProposal() const
{
    const QString& current = m_window.currentFileName();
    const QString name =
        current == kNoFile ? QStringLiteral("Informe") : QFileInfo(current).completeBaseName();
    const QString folder = m_pdfFolder.isEmpty() ? DocumentsFolder() : m_pdfFolder;
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

// An empty name means that no PDF file was written, as on a paper printer or after a cancelled
// dialog, and nothing is shown.
void ReportPrinting::tellPdfFile(const QString& file)
{
    if (!file.isEmpty())
        ReportMessage(QStringLiteral("Reporte impreso en el archivo\r\"%1\"")
                          .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath())),
                      1);
}

// Prints the prepared document and returns the PDF file's path, or an empty string when no job
// began or the output is not a PDF file with a name. PrepareForPrinting must have run. A failure
// to start is passed on to the caller as KestruneError, after the printer has been renewed.
QString ReportPrinting::printPages(int from, int to, int copies)
{
    QPainter painter;
    std::unique_ptr<QPrinter> standIn;
    QPrinter* target = nullptr;
    try {
        target = BeginPrintJob(painter, *m_printer, standIn, pdfProposal());
    } catch (const KestruneError&) {
        renewPrinter();
        throw;
    }
    // A printer that failed to start stays unusable: the next print, quick
    // print or preview gets a fresh one.
    if (target != m_printer.get())
        renewPrinter();
    if (!target)
        return QString();
    ReportPager pager(*m_window.document(), m_header.get(), m_footer.get(), pageSetup(), *target);
    pager.print(painter, from, to, copies);
    // Ends the job before the file's path is handed back, so that the PDF is complete when the
    // user is told of it.
    painter.end();
    if (target->outputFormat() != QPrinter::PdfFormat || target->outputFileName().isEmpty())
        return QString();
    // The next file offered goes where the user put this one.
    if (target == standIn.get())
        m_pdfFolder = QFileInfo(target->outputFileName()).absolutePath();
    return target->outputFileName();
}

// Prints through the system's dialog, also from the preview. True means that the user accepted the
// dialog; an error while printing is shown here and still gives true.
bool ReportPrinting::mitPrintClick()
{
    PrepareForPrinting();
    ReportPager pager(*m_window.document(), m_header.get(), m_footer.get(), pageSetup(), *m_printer);
    QPrintDialog dialog(m_printer.get(), &m_window);
    // The page count sets the range the dialog allows; an empty layout still gets 1 to 1, a valid
    // range.
    dialog.setMinMax(1, std::max(1, pager.pageCount()));
    m_printed = false;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    m_printed = true;
    const bool range = m_printer->printRange() == QPrinter::PageRange;
    try {
        // Choosing pages 2 to 4 calls printPages(2, 4, 1); without a page range both ends are
        // passed as 0.
        tellPdfFile(printPages(range ? m_printer->fromPage() : 0, range ? m_printer->toPage() : 0, 1));
    } catch (const KestruneError& e) {
        ReportMessage(e.text(), 2);
    }
    return true;
}

// Prints without the print dialog and returns what printPages returns, or an empty string when
// there are no pages or the user cancels. Errors are left to the caller.
QString ReportPrinting::quickPrint()
{
    PrepareForPrinting();
    {
        // The pager is kept in its own block so that its reference to the printer ends before
        // printPages can replace that printer.
        const ReportPager pager(*m_window.document(), m_header.get(), m_footer.get(), pageSetup(),
                                *m_printer);
        if (pager.pageCount() < 1)
            return QString();
    }
    // A PDF file printed before is replaced only when the user says so;
    // otherwise the file is offered again, to keep it or choose another.
    const QString file =
        m_printer->outputFormat() == QPrinter::PdfFormat ? m_printer->outputFileName() : QString();
    // ReportMessage returns 1 when the user agrees to replace the file; any other answer leads to
    // the file dialog.
    if (!file.isEmpty() && QFileInfo::exists(file) &&
        ReportMessage(QStringLiteral("El archivo \"%1\" ya existe. ¿Desea reemplazarlo?").arg(file), 0) !=
            1) {
        FileDialogRequest r;
        r.Save = true;
        r.Title = QStringLiteral("Imprimir en PDF");
        r.Folder = QFileInfo(file).absolutePath();
        r.FileName = QFileInfo(file).fileName();
        r.Filter = DialogNameFilter(QStringLiteral("PDF (*.pdf)|*.pdf|"));
        r.DefaultSuffix = QStringLiteral("pdf");
        const QString other = ChooseReportFile(&m_window, r);
        if (other.isEmpty())
            return QString();
        m_printer->setOutputFileName(other);
        m_pdfFolder = QFileInfo(other).absolutePath();
    }
    return printPages(0, 0, 1);
}

void ReportPrinting::ActionPrintExecute()
{
    try {
        tellPdfFile(quickPrint());
    } catch (const KestruneError& e) {
        ReportMessage(e.text(), 2);
    }
}

void ReportPrinting::ActionPrintPreviewExecute()
{
    // The report window is hidden while the preview is open and shown again once exec returns.
    m_window.hide();
    PrepareForPrinting();
    // The pages as the printer lays them out, painted on a printer of the
    // preview's own: a print from the preview that fails (and so renews the
    // report's printer) leaves the preview's pages in place.
    std::unique_ptr<QPrinter> pages = FreshPrinter(*m_printer);
    m_preview->setReport(
        pages.get(),
        [this](QPrinter* printer) {
            // Runs whenever the preview needs its pages, with a new pager each time, so it reads
            // the document, header and footer as they are then. Printing from the preview prepares
            // the header and footer again.
            ReportPager pager(*m_window.document(), m_header.get(), m_footer.get(), pageSetup(), *printer);
            pager.print();
        },
        [this] { return mitPrintClick(); });
    // The printer of the former preview goes after the preview has let it go.
    m_previewPrinter = std::move(pages);
    m_preview->exec();
    m_window.showReportWindow();
}
