#include "reports/forms/ReportRuns.h"

#include "contacts/forms/RLV_CountItem.h"
#include "model/KSTR_DataRdx.h"
#include "platform/CommandGuard.h"
#include "platform/FileUtil.h"
#include "platform/KestruneError.h"
#include "reports/ReportComposer.h"
#include "reports/ReportDocument.h"
#include "reports/Report_ChartBinding.h"
#include "reports/forms/ReportDialogs.h"
#include "reports/forms/ReportFiles.h"
#include "reports/forms/ReportPrinting.h"
#include "reports/forms/Report_Main.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

using namespace ReportWindow;

namespace {

// A file name made from a person's name: characters that cannot be in a
// file name are left out.
QString FileNameFrom(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if (!QStringLiteral("/\\:*?\"<>|").contains(c) && c.unicode() >= 0x20)
            out += c;
    out = out.trimmed();
    return out.isEmpty() || out == QLatin1String(".") || out == QLatin1String("..")
               ? QStringLiteral("Reporte")
               : out;
}

// The full name of the main window's first chart (the record a batch has
// just loaded).
QString FirstChartName()
{
    if (!DMRdxExists() || DMRdx().RadixSlots.empty())
        return QString();
    return ReportFieldsOf(*DMRdx().RadixSlots.front()).NombreCompleto;
}

// Shows document in edit again when it goes, on every way out of a run
// that showed a stand-in meanwhile.
class ShownDocument {
public:
    ShownDocument(QTextEdit* edit, QTextDocument* document, bool active)
        : m_edit(edit), m_document(document), m_active(active)
    {}
    ~ShownDocument() { restore(); }
    ShownDocument(const ShownDocument&) = delete;
    ShownDocument& operator=(const ShownDocument&) = delete;
    void restore()
    {
        if (m_active)
            m_edit->setDocument(m_document);
        m_active = false;
    }

private:
    QTextEdit* m_edit;
    QTextDocument* m_document;
    bool m_active;
};

} // namespace

ReportRuns::ReportRuns(TFormReporte& window, const ReportParts& parts)
    : m_window(window), m_parts(parts), m_draw(ChartWheelPainter())
{
    buildToolBar();
    connectControls();
}

ReportRuns::~ReportRuns() = default;

void ReportRuns::buildToolBar()
{
    auto* runs = Named(new QToolBar(QStringLiteral("Ejecución"), &m_window), "ToolBarRun");
    m_toolBar = runs;
    m_window.addToolBarBreak();
    m_window.addToolBar(runs);
    SBChangeQuery = Button(QStringLiteral("q"), "SBChangeQuery", runs, true);
    SBChangeConstantes = Button(QStringLiteral("c"), "SBChangeConstantes", runs, true);
    SBChangeVariables = Button(QStringLiteral("v"), "SBChangeVariables", runs, true);
    SBChangeGraphics = Button(QStringLiteral("g"), "SBChangeGraphics", runs, true);
    SBChangeFijos = Button(QStringLiteral("f"), "SBChangeFijos", runs, true);
    SBChangeNulo = Button(QStringLiteral("N"), "SBChangeNulo", runs, true);
    SBViewCalculos = Button(QStringLiteral("Ocultar"), "SBViewCalculos", runs, true);
    for (QToolButton* b : {SBChangeQuery, SBChangeConstantes, SBChangeVariables, SBChangeGraphics,
                           SBChangeFijos, SBChangeNulo, SBViewCalculos}) {
        b->setChecked(true);
        runs->addWidget(b);
    }
    SBChangeQuery->setToolTip(QStringLiteral("Condiciones"));
    SBChangeConstantes->setToolTip(QStringLiteral("Constantes"));
    SBChangeVariables->setToolTip(QStringLiteral("Variables"));
    SBChangeGraphics->setToolTip(QStringLiteral("Gráficos"));
    SBChangeFijos->setToolTip(QStringLiteral("Gráficos estadísticos"));
    SBChangeNulo->setToolTip(QStringLiteral("Quitar condiciones falsas"));
    SBViewCalculos->setToolTip(QStringLiteral("Ocultar el documento mientras se genera"));
    runs->addSeparator();
    SBReportSpecial12C = Button(QStringLiteral("12C"), "SBReportSpecial12C", runs);
    SBReportSpecial12CR = Button(QStringLiteral("12C R"), "SBReportSpecial12CR", runs);
    SBReportSpecialItems = Button(QStringLiteral("I"), "SBReportSpecialItems", runs);
    SBReportSpecialItemsR = Button(QStringLiteral("IR"), "SBReportSpecialItemsR", runs);
    int tag = 0;
    for (QToolButton* b :
         {SBReportSpecial12C, SBReportSpecial12CR, SBReportSpecialItems, SBReportSpecialItemsR}) {
        b->setProperty("Tag", tag++);
        runs->addWidget(b);
    }
    SBCancelRunReporte = Button(QStringLiteral("Cancelar Generación Reporte"), "SBCancelRunReporte", runs);
    runs->addWidget(SBCancelRunReporte);
    ShowInToolBar(SBCancelRunReporte, false);
    runs->addSeparator();
    CBBatchProccess = Named(new QCheckBox(QStringLiteral("Batch Proccess"), runs), "CBBatchProccess");
    runs->addWidget(CBBatchProccess);
    LabelDurationReport = Named(new QLabel(&m_window), "LabelDurationReport");
}

void ReportRuns::connectControls()
{
    for (QToolButton* b :
         {SBReportSpecial12C, SBReportSpecial12CR, SBReportSpecialItems, SBReportSpecialItemsR})
        connectCommand(b, &QToolButton::clicked, this,
                       [this, b] { SBReportSpecial12CClick(b->property("Tag").toInt()); });
    connectCommand(SBCancelRunReporte, &QToolButton::clicked, this, &ReportRuns::SBCancelRunReporteClick);
}

void ReportRuns::setAuthorMode(bool on) { ShowInToolBar(CBBatchProccess, on); }

void ReportRuns::clearDuration() { LabelDurationReport->clear(); }

bool ReportRuns::ReportCancelRequested()
{
    QCoreApplication::processEvents();
    if (!m_cancelRun) {
        m_runCompleted = true;
        return false;
    }
    m_cancelRun = false;
    m_runCompleted = false;
    LabelDurationReport->setText(QStringLiteral("Generación de Reporte cancelada"));
    return true;
}

void ReportRuns::takeFocus()
{
    // A window that is not shown stays hidden.
    if (!m_window.isVisible())
        return;
    m_window.activateWindow();
    m_window.RVEReport->setFocus(Qt::OtherFocusReason);
}

void ReportRuns::ShowReportDuration()
{
    if (m_runCompleted)
        LabelDurationReport->setText(
            QStringLiteral("reporte generado en %1 segundos")
                .arg(QString::number(m_start.msecsTo(QDateTime::currentDateTime()) / 1000.0, 'f', 2)));
}

bool ReportRuns::composeSection(ReportDocument& doc, bool restoreGraphWindow)
{
    TDMRdx* unit = DMRdxExists() ? &DMRdx() : nullptr;
    const TDataRadix* chart = unit && !unit->RadixSlots.empty() ? unit->RadixSlots.front().get() : nullptr;
    std::optional<RadixConditionChart> conditions;
    ReportRun run;
    run.Document = &doc;
    run.Texts = &m_window.editor().store();
    if (chart) {
        run.Fields = ReportFieldsOf(*chart);
        conditions.emplace(*chart, unit->ParametrosCfgRdx, unit->Dignity.MatDig);
        run.Chart = &*conditions;
        run.Aspects = AspectListDataOf(*unit);
    }
    m_name = run.Fields.Nombre;
    m_fullName = run.Fields.NombreCompleto;
    std::unique_ptr<ReportChartPictures> pictures;
    if (unit) {
        pictures = std::make_unique<ReportChartPictures>(*unit, m_window.host(), m_draw);
        run.Pictures = pictures.get();
    }
    std::unique_ptr<TFormCountItems> window;
    if (m_testProgress) {
        run.Progress = m_testProgress;
    } else {
        window =
            std::make_unique<TFormCountItems>(m_window.parentWidget() ? m_window.parentWidget() : &m_window);
        // The progress window takes all input while it is up: it carries the
        // run's cancel button itself.
        auto* cancel = new QPushButton(SBCancelRunReporte->text(), window.get());
        cancel->setObjectName(QStringLiteral("SBCancelProgress"));
        window->LayoutForm->addWidget(cancel);
        connectCommand(cancel, &QPushButton::clicked, this, &ReportRuns::SBCancelRunReporteClick);
        run.Progress = window.get();
    }
    run.Passes.Conditions = SBChangeQuery->isChecked();
    run.Passes.Constants = SBChangeConstantes->isChecked();
    run.Passes.Variables = SBChangeVariables->isChecked();
    run.Passes.Pictures = SBChangeGraphics->isChecked();
    run.Passes.Graphs = SBChangeFijos->isChecked();
    run.Passes.Nulls = SBChangeNulo->isChecked();
    run.CancelRequested = [this] { return m_cancelRun; };
    return ReportComposer(run).ComposeReport(restoreGraphWindow) == ReportOutcome::Completed;
}

bool ReportRuns::ComposeReport(bool restoreGraphWindow)
{
    if (m_busy)
        return false;
    // However the run ends, the window can be closed and run again.
    FlagScope busy(m_busy);
    m_cancelled = false;
    m_start = QDateTime::currentDateTime();
    m_runCompleted = true;
    m_parts.files->disableSaveRvf();
    QTextEdit* edit = m_window.RVEReport;
    edit->setReadOnly(false);
    m_window.raise();
    // The document is composed out of the editor's sight unless the user
    // wants to watch; the editor shows it again before the stand-in goes.
    const bool hideDocument = SBViewCalculos->isChecked();
    ReportDocument* shown = m_window.document();
    ReportDocument placeholder;
    if (hideDocument)
        edit->setDocument(&placeholder);
    ShownDocument showBack(edit, shown, hideDocument);
    bool ok = false;
    // A cancelled run leaves the template as it was, not half a report.
    const QByteArray before = RvfBytes(*shown);
    // What the run writes is not the user's typing: what the user typed
    // before is still unsaved afterwards, and nothing more.
    const bool typed = shown->isModified();
    const auto keepTyped = qScopeGuard([shown, typed] { shown->setModified(typed); });
    try {
        ok = composeSection(*shown, restoreGraphWindow);
        m_cancelled = !ok;
        if (ok) {
            m_window.setComposed(true);
        } else {
            ReadRvf(before, *shown);
            m_runCompleted = false;
            m_cancelRun = false;
            LabelDurationReport->setText(QStringLiteral("Generación de Reporte cancelada"));
        }
    } catch (...) {
        // Whatever failed, the document stays as far as the run got.
        m_window.setComposed(true);
        m_runCompleted = false;
        showBack.restore();
        busy.restore();
        ReportMessage(QStringLiteral("Se presentó un error al ejecutar el programa"), 2);
        LabelDurationReport->clear();
        return false;
    }
    showBack.restore();
    edit->moveCursor(QTextCursor::Start);
    busy.restore();
    if (!m_inBatch)
        takeFocus();
    ShowReportDuration();
    return ok;
}

void ReportRuns::runRecords()
{
    m_batchFailures.clear();
    IReportHost* host = m_window.host();
    if (!host || !m_parts.files->mayDropDocument())
        return;
    // The window takes the focus when the batch is done, not after every
    // record: the user may work elsewhere while it runs.
    FlagScope batch(m_inBatch);
    QPrinter& printer = m_parts.printing->printer();
    m_cancelRun = false;
    ShowInToolBar(SBCancelRunReporte, true);
    const QString templateFile = m_window.currentFileName();
    const QString printFile =
        printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    for (int row = 0; row < host->recordCount(); ++row) {
        QCoreApplication::processEvents();
        if (m_cancelRun) {
            m_cancelRun = false;
            LabelDurationReport->setText(QStringLiteral("Generación de Reporte cancelada"));
            break;
        }
        if (!host->loadRecord(row)) {
            m_batchFailures << QStringLiteral("Registro %1: no se pudo cargar").arg(row + 1);
            continue;
        }
        if (m_cancelRun) {
            m_cancelRun = false;
            LabelDurationReport->setText(QStringLiteral("Generación de Reporte cancelada"));
            break;
        }
        // The report is composed from the template as the file holds it; a
        // template that cannot be read is this record's failure, and what the
        // document held before (another record's report) is never printed.
        m_window.setFileName(templateFile);
        try {
            m_parts.files->reloadCurrentFile();
        } catch (const KestruneError& e) {
            m_batchFailures
                << QStringLiteral("Registro %1 (%2): %3").arg(row + 1).arg(FirstChartName(), e.text());
            continue;
        }
        if (!ComposeReport(true)) {
            if (m_cancelled)
                break;
            m_batchFailures
                << QStringLiteral("Registro %1 (%2): el reporte no se generó").arg(row + 1).arg(m_fullName);
            continue;
        }
        // Printed to a file, each person's report gets a file of its own
        // beside the chosen one (never one replacing the other). The printer
        // is asked for again: a failed print renews it.
        try {
            if (!printFile.isEmpty()) {
                const QFileInfo chosen(printFile);
                const QString stem =
                    chosen.absolutePath() + QLatin1Char('/') + chosen.completeBaseName() +
                    QStringLiteral(" - ") +
                    FileNameFrom(m_fullName.isEmpty() ? QStringLiteral("%1").arg(row + 1) : m_fullName);
                QString name = stem + QStringLiteral(".pdf");
                for (int n = 2; QFileInfo::exists(name); ++n)
                    name = stem + QStringLiteral(" (%1).pdf").arg(n);
                m_parts.printing->printer().setOutputFileName(name);
            }
            m_parts.printing->quickPrint();
        } catch (const KestruneError& e) {
            m_batchFailures << QStringLiteral("Registro %1 (%2): %3").arg(row + 1).arg(m_fullName, e.text());
        }
        if (!printFile.isEmpty())
            m_parts.printing->printer().setOutputFileName(printFile);
    }
    ShowInToolBar(SBCancelRunReporte, false);
    m_window.setFileName(templateFile);
    batch.restore();
    takeFocus();
    if (!m_batchFailures.isEmpty())
        ReportMessage(m_batchFailures.join(QLatin1Char('\r')), 3);
}

void ReportRuns::ActionRunRVFExecute()
{
    if (runGoing())
        return;
    const QString& current = m_window.currentFileName();
    if (!current.contains(QLatin1String(".rvf"), Qt::CaseInsensitive) &&
        !current.contains(QLatin1String(".rvs"), Qt::CaseInsensitive)) {
        ReportMessage(QStringLiteral("NO hay ARCHIVO RVS/RVF CARGADO"), 1);
        return;
    }
    // The document is composed as it stands: a report already composed,
    // perhaps edited by hand, is never replaced by its template here (F8
    // reloads the template; the batch runs reload it for every record).
    if (!textsAvailable())
        return;
    if (CBBatchProccess->isChecked() && ShownInToolBar(CBBatchProccess))
        runRecords();
    else
        ComposeReport(true);
}

void ReportRuns::ActionPrintAllExecute()
{
    if (runGoing() || !m_window.ActionPrintAll->isEnabled())
        return;
    const QString& current = m_window.currentFileName();
    if (!current.contains(QLatin1String(".rvf"), Qt::CaseInsensitive) &&
        !current.contains(QLatin1String(".rvs"), Qt::CaseInsensitive)) {
        ReportMessage(QStringLiteral("NO hay ARCHIVO RVS/RVF CARGADO"), 1);
        return;
    }
    if (!textsAvailable())
        return;
    runRecords();
}

bool ReportRuns::textsAvailable() { return textsAvailableFor(m_window.document()->toPlainText()); }

bool ReportRuns::textsAvailableFor(const QString& templateText)
{
    // A template that asks for conditions, constants, variables or pictures
    // needs an open report-text database: without one the run would leave
    // every such placeholder as it stands and call the report finished.
    static const QRegularExpression kStoredItem(QStringLiteral("\\[\\[[qcvg]:"));
    if (m_window.editor().store().isOpen() || !templateText.contains(kStoredItem))
        return true;
    ReportMessage(QStringLiteral("NO hay ARCHIVO BDT ABIERTO (Plantillas BDT)"), 1);
    return false;
}

// ---------------------------------------------------------------------------
// Special reports

void ReportRuns::appendSection(ReportDocument& section, bool pageBreakBefore)
{
    ReportDocument* document = m_window.document();
    CopyImageResources(section, *document);
    QTextCursor c(document);
    c.movePosition(QTextCursor::End);
    const bool empty = document->isEmpty();
    if (!empty)
        c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    const int start = c.position();
    c.insertFragment(QTextDocumentFragment(&section));
    if (pageBreakBefore && !empty) {
        QTextCursor first(document);
        first.setPosition(start);
        QTextBlockFormat f = first.blockFormat();
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        first.setBlockFormat(f);
    }
}

void ReportRuns::writeSection(const QString& templatePath, const QString& placeholder, const QString& value,
                              bool restoreGraphWindow, bool pageBreakBefore)
{
    ReportDocument section;
    ReadRvf(ReadWholeFile(templatePath), section);
    ReplaceDocumentText(section, placeholder, value);
    // A section interrupted by a cancel is dropped: the finished ones stay.
    if (composeSection(section, restoreGraphWindow))
        appendSection(section, pageBreakBefore);
}

void ReportRuns::WriteHouseReport(int house, const QString& templatePath, bool& pageBreak)
{
    if (m_window.host() && house >= 0)
        m_window.host()->checkCusp(house);
    writeSection(templatePath, QStringLiteral("[[f:casa]]"),
                 house < 0 ? QStringLiteral("todas las Casas") : QStringLiteral("Casa %1").arg(house + 1),
                 house == -1 || house == 11, pageBreak);
    pageBreak = house <= 10;
}

void ReportRuns::WriteItemReport(int item, const QString& templatePath, bool& pageBreak, bool last)
{
    if (m_window.host() && item >= 0)
        m_window.host()->checkItem(item);
    writeSection(templatePath, QStringLiteral("[[f:item]]"),
                 item < 0 ? QStringLiteral("todos los Items") : GetLangText(103 + item), item == -1 || last,
                 pageBreak);
    pageBreak = item == -1 || !last;
}

void ReportRuns::SBReportSpecial12CClick(int tag)
{
    if (runGoing())
        return;
    const auto path = m_parts.files->selectedStandardTemplate();
    if (!path)
        return;
    // The sections need the texts their template asks for, before the
    // document is cleared. A template that cannot be read is left to the
    // run, which says so.
    if (!m_window.editor().store().isOpen()) {
        std::optional<QString> text;
        try {
            ReportDocument section;
            ReadRvf(ReadWholeFile(*path), section);
            text = section.toPlainText();
        } catch (const KestruneError&) {
        }
        if (text && !textsAvailableFor(*text))
            return;
    }
    if (!m_parts.files->mayDropDocument())
        return;
    IReportHost* host = m_window.host();
    // However the run ends, the window can be closed and run again.
    FlagScope busy(m_busy);
    ShowInToolBar(SBCancelRunReporte, true);
    m_start = QDateTime::currentDateTime();
    m_cancelRun = false;
    m_runCompleted = true;
    m_parts.files->SBClearRVFClick(0);
    m_window.setComposed(true);
    m_window.RVEReport->setReadOnly(false);
    // The points the user checked, read before the run changes the checks,
    // and given back afterwards.
    const std::vector<int> userItems = host ? host->checkedItems() : std::vector<int>();
    try {
        if (!host || host->aspectFilterView() == 0) {
            bool pageBreak = false;
            if (host) {
                host->saveGraphWindow();
                host->setAllItems(true);
            }
            if (tag == 1)
                WriteHouseReport(-1, *path, pageBreak);
            if (tag == 3)
                WriteItemReport(-1, *path, pageBreak, false);
            if (host)
                host->setAllItems(false);
            if (tag == 0 || tag == 1) {
                if (host)
                    host->setAspectFilter(1);
                for (int h = 0; h < 12 && !ReportCancelRequested(); ++h)
                    WriteHouseReport(h, *path, pageBreak);
            }
            if (host) {
                host->clearCusps();
                host->setAspectFilter(0);
            }
            if (tag == 2 || tag == 3) {
                const std::vector<int>& items = userItems;
                if (host)
                    host->setManualAspectFilter(true);
                for (size_t i = 0; i < items.size() && !ReportCancelRequested(); ++i)
                    WriteItemReport(items[i], *path, pageBreak, i + 1 == items.size());
                if (host)
                    host->setManualAspectFilter(false);
            }
            if (host) {
                host->setAllItems(false);
                host->restoreGraphWindow();
            }
        }
    } catch (...) {
        m_runCompleted = false;
        // The main window gets back the filters and the graph window the
        // run had changed (as far as it can).
        if (host) {
            runCommand(
                [host, tag] {
                    if (tag == 2 || tag == 3)
                        host->setManualAspectFilter(false);
                    host->setAspectFilter(0);
                    host->restoreGraphWindow();
                },
                CommandReport::Log);
        }
        ShowInToolBar(SBCancelRunReporte, false);
        busy.restore();
        ReportMessage(QStringLiteral("Se presentó un error al ejecutar el programa"), 2);
    }
    if (host && host->checkedItems() != userItems) {
        host->setAllItems(false);
        for (const int i : userItems)
            host->checkItem(i);
    }
    if (m_cancelRun) // the last section was cancelled
        ReportCancelRequested();
    m_window.document()->setModified(false);
    busy.restore();
    takeFocus();
    ShowReportDuration();
    ShowInToolBar(SBCancelRunReporte, false);
}
