#include "reports/forms/Report_Main.h"

#include "contacts/forms/RLV_CountItem.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_FileDialogs.h"
#include "drawing/KSTR_AstroDraw.h"
#include "drawing/RtfReader.h"
#include "drawing/RtfWriter.h"
#include "model/KSTR_DataRdx.h"
#include "model/forms/KSTR_ListHelpers.h"
#include "platform/CommandGuard.h"
#include "platform/FileUtil.h"
#include "platform/KestruneError.h"
#include "platform/Paths.h"
#include "reports/Report_ChartBinding.h"
#include "reports/forms/PreviewFrm.h"
#include "reports/forms/ReportDialogs.h"
#include "tools/forms/KSTR_PrintDirect.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace {

// A widget put into a toolbar is shown and hidden through the toolbar's
// action for it (the toolbar shows the widget again otherwise).
QAction* toolBarAction(QWidget* widget)
{
    if (auto* bar = qobject_cast<QToolBar*>(widget->parentWidget())) {
        for (QAction* action : bar->actions()) {
            if (bar->widgetForAction(action) == widget)
                return action;
        }
    }
    return nullptr;
}

void showInToolBar(QWidget* widget, bool visible)
{
    if (QAction* action = toolBarAction(widget))
        action->setVisible(visible);
    else
        widget->setVisible(visible);
}

bool shownInToolBar(QWidget* widget)
{
    const QAction* action = toolBarAction(widget);
    return action ? action->isVisible() : !widget->isHidden();
}

const QString kNoFile = QStringLiteral("< >");
const QString kRvfFolder = QStringLiteral("Narrivo RVF/");
const QString kRtfFolder = QStringLiteral("Narrivo RTF/");
const QString kStandardFolder = QStringLiteral("Narrivo RVF Estandar/");
// The generated footer line: the program, the report module and the web
// address, with their versions.
const QString kFooterLine = QStringLiteral("%1 %2 - %3 %4 - %5");

QToolButton* Button(const QString& text, const char* name, QWidget* parent, bool checkable = false)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setCheckable(checkable);
    b->setAutoRaise(false);
    return b;
}

template <class W>
W* Named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

bool IsWordEnd(QChar c)
{
    static const QString ends = QStringLiteral(" .;,:(){}/\\<>!?-+*=\"");
    return ends.contains(c) || c.isSpace() || c == QChar::ParagraphSeparator;
}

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

// A listed file's path inside folder; the reason shown when the name would
// lead outside it.
std::optional<QString> ListedFilePath(const QString& folder, const QString& name)
{
    try {
        return RequireChildPath(folder, name);
    } catch (const KestruneError& error) {
        ReportMessage(error.text(), 2);
        return std::nullopt;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Creation

TFormReporte::TFormReporte(TFormModTxt& editor, IReportHost* host, QWidget* parent)
    : QMainWindow(parent), m_editor(editor), m_host(host),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      m_header(std::make_unique<ReportDocument>()), m_footer(std::make_unique<ReportDocument>()),
      m_preview(std::make_unique<TfrmPreview>()), m_draw(ChartWheelPainter()),
      m_documentHeader(std::make_unique<ReportDocument>()),
      m_documentFooter(std::make_unique<ReportDocument>())
{
    setObjectName(QStringLiteral("FormReporte"));
    setWindowTitle(QStringLiteral("Narrivo - Salida"));
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const int w = screen->availableGeometry().width();
        setGeometry(static_cast<int>(w * 0.35), 50, static_cast<int>(w * 0.65), 650);
    }
    buildControls();
    // The buttons whose command a picture says plainly; the saving of RTF
    // and the quick print keep their captions beside the ones that look alike.
    SetButtonGlyphs(this, {{"SBClearRVF", 19},
                           {"SpeedButton4", 7},
                           {"SBFileSaveRVF", 10},
                           {"SBFileSaveAsRVF", 42},
                           {"SBPrint", 30},
                           {"SBPrintPreview", 29},
                           {"SBViewSetupHeader", 33},
                           {"SBFileRVFDel", 7},
                           {"SBFileRTFDel", 7},
                           {"SBFileDelRVFEst", 7},
                           {"SBCancelRunReporte", 14}});
    buildPageSetup();
    buildMenu();
    connectHandlers();
    m_editor.setReportWindow(this);
    m_printer->setPageSize(QPageSize(QPageSize::A4));

    const TAppOpciones* options = DMRdxExists() ? &DMRdx().AppOpcionesCurrent : nullptr;
    if (options) {
        SBHeaderRTF->setText(QFileInfo(options->FileNameHeader).fileName());
        SBFooterRTF->setText(QFileInfo(options->FileNameFooter).fileName());
        if (QFileInfo::exists(options->FileWaterMark))
            loadWatermark();
        if (QAbstractButton* b = RGHeader->button(options->IdTipHeader))
            b->setChecked(true);
        if (QAbstractButton* b = RGFooter->button(options->IdTipFooter))
            b->setChecked(true);
        if (QAbstractButton* b = RGPageNumber->button(options->IdTipNumber))
            b->setChecked(true);
        CBPrintPage1->setChecked(options->IsPrintPage1);
        CBPrint1From2->setChecked(options->IsPrint1From2 && !options->IsPrintPage1);
        CBPrint1From2->setEnabled(!options->IsPrintPage1);
        CBWaterMark->setChecked(options->IsWaterMark);
        EditHeaderAuthor->setText(options->ReportHeaderAuthor);
        setAuthorMode(options->AuthorMode);
    } else {
        setAuthorMode(false);
    }
    RGTipBDTClick();
    ActionReloadListFilesExecute();
    // The Unicode text style takes the first Unicode font installed.
    setFileName(kNoFile);
    enableSaveButtons(false, false);
    updateUndoCaptions();
    m_creating = false;
}

TFormReporte::~TFormReporte() { m_editor.setReportWindow(nullptr); }

void TFormReporte::buildControls()
{
    auto* toolbar = Named(new QToolBar(QStringLiteral("Reporte"), this), "ToolBarReporte");
    addToolBar(toolbar);
    SBHideListFiles = Button(QStringLiteral("<<"), "SBHideListFiles", toolbar);
    SBViewFormBDT = Button(QStringLiteral("Plantillas BDT"), "SBViewFormBDT", toolbar, true);
    SBClearRVF = Button(QStringLiteral("Limpiar"), "SBClearRVF", toolbar);
    SpeedButton4 = Button(QStringLiteral("Borrar"), "SpeedButton4", toolbar);
    SBFileSaveRVF = Button(QStringLiteral("Guardar RVF"), "SBFileSaveRVF", toolbar);
    SBFileSaveAsRVF = Button(QStringLiteral("RVF como..."), "SBFileSaveAsRVF", toolbar);
    SBFileSaveRTF = Button(QStringLiteral("Guardar RTF"), "SBFileSaveRTF", toolbar);
    SBFileSaveAsRTF = Button(QStringLiteral("RTF como..."), "SBFileSaveAsRTF", toolbar);
    SBPrint = Button(QStringLiteral("Imprimir"), "SBPrint", toolbar);
    SBPrintFast = Button(QStringLiteral("Impresión rápida"), "SBPrintFast", toolbar);
    SBPrintPreview = Button(QStringLiteral("Vista preliminar"), "SBPrintPreview", toolbar);
    SBViewSetupHeader = Button(QStringLiteral("Configurar"), "SBViewSetupHeader", toolbar, true);
    for (QToolButton* b :
         {SBHideListFiles, SBViewFormBDT, SBClearRVF, SpeedButton4, SBFileSaveRVF, SBFileSaveAsRVF,
          SBFileSaveRTF, SBFileSaveAsRTF, SBPrint, SBPrintFast, SBPrintPreview, SBViewSetupHeader})
        toolbar->addWidget(b);

    auto* runs = Named(new QToolBar(QStringLiteral("Ejecución"), this), "ToolBarRun");
    addToolBarBreak();
    addToolBar(runs);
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
    showInToolBar(SBCancelRunReporte, false);
    runs->addSeparator();
    CBBatchProccess = Named(new QCheckBox(QStringLiteral("Lote"), runs), "CBBatchProccess");
    runs->addWidget(CBBatchProccess);
    cmbPara = Named(new QComboBox(runs), "cmbPara");
    cmbPara->addItems(ReportParagraphStyleNames());
    runs->addWidget(cmbPara);

    // The file lists and the item list.
    PCData = Named(new QTabWidget(this), "PCData");
    auto listPage = [this](const QString& title, QListWidget*& list, const char* listName, QLineEdit** filter,
                           const char* filterName, QToolButton*& del, const char* delName) {
        auto* page = new QWidget(PCData);
        auto* v = new QVBoxLayout(page);
        if (filter) {
            *filter = Named(new QLineEdit(page), filterName);
            (*filter)->setPlaceholderText(QStringLiteral("Filtro"));
            v->addWidget(*filter);
        }
        list = Named(new QListWidget(page), listName);
        DrawListBoxItems(list, QColor(0, 0, 128));
        v->addWidget(list, 1);
        del = Button(QStringLiteral("Eliminar"), delName, page);
        del->setEnabled(false);
        v->addWidget(del);
        PCData->addTab(page, title);
    };
    listPage(QStringLiteral("RVF"), LBFilesRVF, "LBFilesRVF", &EditFilterNameRVF, "EditFilterNameRVF",
             SBFileRVFDel, "SBFileRVFDel");
    listPage(QStringLiteral("RTF"), LBFilesRTF, "LBFilesRTF", &EditFilterNameRTF, "EditFilterNameRTF",
             SBFileRTFDel, "SBFileRTFDel");
    listPage(QStringLiteral("Estándar"), LBFilesRVFEstandar, "LBFilesRVFEstandar", nullptr, nullptr,
             SBFileDelRVFEst, "SBFileDelRVFEst");
    SBFileRVFDel->setProperty("Tag", 0);
    SBFileRTFDel->setProperty("Tag", 1);
    SBFileDelRVFEst->setProperty("Tag", -1);
    auto* items = Named(new QWidget(PCData), "TsDBT");
    auto* iv = new QVBoxLayout(items);
    RGTipBDT = Named(new QComboBox(items), "RGTipBDT");
    RGTipBDT->addItems({QStringLiteral("g"), QStringLiteral("c"), QStringLiteral("v"), QStringLiteral("q"),
                        QStringLiteral("e")});
    RGTipBDT->setCurrentIndex(3);
    RGGraphTipLabel = Named(new QComboBox(items), "RGGraphTipLabel");
    RGGraphTipLabel->addItems({QStringLiteral("Valor"), QStringLiteral("%  Gráf."),
                               QStringLiteral("Etiqueta"), QStringLiteral("Etiq. y Val."),
                               QStringLiteral("Val. y Etiq."), QStringLiteral("Etiq. y %"),
                               QStringLiteral("Ninguna")});
    EditFilterListItems = Named(new QLineEdit(items), "EditFilterListItems");
    EditFilterListItems->setPlaceholderText(QStringLiteral("Filtro"));
    LBItemsDBT = Named(new QListWidget(items), "LBItemsDBT");
    DrawListBoxItems(LBItemsDBT, QColor(0, 0, 128));
    LabelCountItems = Named(new QLabel(QStringLiteral("0:0"), items), "LabelCountItems");
    CBParToRVFSL = Named(new QCheckBox(QStringLiteral("SL"), items), "CBParToRVFSL");
    CBParToRVFSL->setChecked(true);
    LabelFileNameBDT = Named(new QLabel(kNoFile, items), "LabelFileNameBDT");
    LabelFileNameBDT->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    iv->addWidget(LabelFileNameBDT);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(RGTipBDT);
    kinds->addWidget(RGGraphTipLabel, 1);
    iv->addLayout(kinds);
    iv->addWidget(EditFilterListItems);
    iv->addWidget(LBItemsDBT, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(LabelCountItems);
    bottom->addStretch();
    bottom->addWidget(CBParToRVFSL);
    iv->addLayout(bottom);
    PCData->addTab(items, QStringLiteral("BDT"));
    CBAppendFile = Named(new QCheckBox(QStringLiteral("Adj."), this), "CBAppendFile");
    DrawPageTabs(PCData->tabBar());

    auto* left = Named(new QWidget(this), "PanelData");
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->addWidget(PCData, 1);
    lv->addWidget(CBAppendFile);

    RVEReport = Named(new QTextEdit(this), "RVEReport");
    m_document = new ReportDocument(RVEReport);
    RVEReport->setDocument(m_document);
    RVEReport->setContextMenuPolicy(Qt::CustomContextMenu);
    RVEReport->viewport()->installEventFilter(this);
    RVEReport->viewport()->setMouseTracking(true);

    auto* split = Named(new QSplitter(this), "SplitterReporte");
    split->addWidget(left);
    split->addWidget(RVEReport);
    split->setStretchFactor(1, 3);
    split->setSizes({260, 700});
    setCentralWidget(split);

    LabelNameFile = Named(new QLabel(kNoFile, this), "LabelNameFile");
    LabelDurationReport = Named(new QLabel(this), "LabelDurationReport");
    statusBar()->addWidget(LabelNameFile, 1);
    statusBar()->addPermanentWidget(LabelDurationReport);

    auto action = [this](const char* name, const QString& text, const QKeySequence& key) {
        return AddWindowAction(this, name, text, key);
    };
    ActionReloadListFiles =
        action("ActionReloadListFiles", QStringLiteral("Recargar listas"), QKeySequence(Qt::Key_F5));
    ActionReloadRVF =
        action("ActionReloadRVF", QStringLiteral("Recargar plantilla"), QKeySequence(Qt::Key_F8));
    ActionRunRVF = action("ActionRunRVF", QStringLiteral("Generar reporte"), QKeySequence(Qt::Key_F9));
    ActionPrintAll =
        action("ActionPrintAll", QStringLiteral("Imprimir todos"), QKeySequence(Qt::CTRL | Qt::Key_F5));
    ActionPrint =
        action("ActionPrint", QStringLiteral("Impresión rápida"), QKeySequence(Qt::CTRL | Qt::Key_P));
    ActionPrintPreview =
        action("ActionPrintPreview", QStringLiteral("Vista preliminar"), QKeySequence(Qt::Key_F10));
    ActionViewAbout =
        action("ActionViewAbout", QStringLiteral("Acerca de"), QKeySequence(Qt::CTRL | Qt::Key_A));
}

void TFormReporte::buildPageSetup()
{
    TWHeaderFooter = Named(new QDockWidget(QStringLiteral("Configurar"), this), "TWHeaderFooter");
    auto* panel = new QWidget(TWHeaderFooter);
    auto* g = new QGridLayout(panel);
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
    auto* numbers = radioGroup(QStringLiteral("Numeración"),
                               {QStringLiteral("Sin numeración"), QStringLiteral("Superior Izquierda"),
                                QStringLiteral("Superior Centro"), QStringLiteral("Superior Derecha"),
                                QStringLiteral("Inferior Izquierda"), QStringLiteral("Inferior Centro"),
                                QStringLiteral("Inferior Derecha")},
                               RGPageNumber, "RGPageNumber", 0);
    CBPrintPage1 = Named(new QCheckBox(QStringLiteral("Página No. 1"), numbers), "CBPrintPage1");
    CBPrint1From2 = Named(new QCheckBox(QStringLiteral("Num. 1 desde 2"), numbers), "CBPrint1From2");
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
    addDockWidget(Qt::RightDockWidgetArea, TWHeaderFooter);
    TWHeaderFooter->setFloating(true);
    TWHeaderFooter->hide();
    TWHeaderFooter->installEventFilter(this);
}

void TFormReporte::buildMenu()
{
    // The run command is found on the run bar and in the window's menu.
    ActionRunRVF->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    ActionRunRVF->setToolTip(QStringLiteral("Generar reporte (F9)"));
    ActionRunRVF->setStatusTip(QStringLiteral("Genera el reporte de la plantilla cargada"));
    if (auto* runs = findChild<QToolBar*>(QStringLiteral("ToolBarRun"))) {
        runs->insertAction(runs->actions().value(0), ActionRunRVF);
        if (QWidget* b = runs->widgetForAction(ActionRunRVF))
            b->setObjectName(QStringLiteral("SBRunRVF"));
    }
    QMenu* reportMenu = menuBar()->addMenu(QStringLiteral("&Reporte"));
    reportMenu->setObjectName(QStringLiteral("MenuReporte"));
    for (QAction* a : {ActionRunRVF, ActionReloadRVF, ActionReloadListFiles, ActionPrint, ActionPrintPreview,
                       ActionPrintAll, ActionViewAbout})
        reportMenu->addAction(a);

    PopupMenuEdit = Named(new QMenu(this), "PopupMenuEdit");
    auto insert = [this](QMenu* menu, const QString& caption, const QString& text) {
        connectCommand(menu->addAction(caption), &QAction::triggered, this,
                       [this, text] { RVEReport->textCursor().insertText(text); });
    };
    const std::vector<std::pair<QString, QString>> fields = {{"Nombre", "[[f:nombre]]"},
                                                             {"Nombre y Apellidos", "[[f:nombrecompleto]]"},
                                                             {"Solo Fecha", "[[f:onlydate]]"},
                                                             {"Fecha y Hora GMT", "[[f:dateGMT]]"},
                                                             {"Lugar", "[[f:lugar]]"},
                                                             {"Cordenadas", "[[f:cordenadas]]"},
                                                             {"[[Nota]]", "[[Nota:<acá texto de nota>]]"},
                                                             {"[[casa]]", "[[f:casa]]"},
                                                             {"[[item]]", "[[f:item]]"}};
    for (const auto& [caption, text] : fields)
        insert(PopupMenuEdit, caption, text);
    QMenu* radix = PopupMenuEdit->addMenu(QStringLiteral("Radix"));
    const QStringList sizes = {"100%", "86%", "71%", "57%", "43%", "29%"};
    for (int k = 0; k < sizes.size(); ++k)
        insert(radix, sizes[k], QStringLiteral("[[r:radix0%1]]").arg(k + 1));
    PopupMenuEdit->addSeparator();
    connectCommand(PopupMenuEdit->addAction(QStringLiteral("Imagen")), &QAction::triggered, this, [this] {
        FileDialogRequest r;
        r.Title = QStringLiteral("Insertar Imagen");
        r.Folder = GetPersonalFolder();
        r.Filter = DialogNameFilter(
            QStringLiteral("Graphics(*.gif;*.bmp;*.ico;*.jpg)|*.gif;*.bmp;*.ico;*.jpg;*.png|All(*.*)|*.*"));
        hide();
        const QString file = ChooseReportFile(this, r);
        show();
        if (file.isEmpty())
            return;
        const QImage image(file);
        if (image.isNull()) {
            ReportMessage(QStringLiteral("Cannot read picture from file ") + file, 2);
            return;
        }
        QTextImageFormat f;
        f.setName(AddDocumentImage(*m_document, image));
        f.setWidth(image.width());
        f.setHeight(image.height());
        RVEReport->textCursor().insertImage(f);
    });
    connectCommand(PopupMenuEdit->addAction(QStringLiteral("Salto Pág.")), &QAction::triggered, this,
                   &TFormReporte::insertPageBreak);
    connectCommand(PopupMenuEdit->addAction(QStringLiteral("Quitar Salto Pág.")), &QAction::triggered, this,
                   &TFormReporte::removePageBreak);
    connectCommand(PopupMenuEdit->addAction(QStringLiteral("Buscar.")), &QAction::triggered, this,
                   &TFormReporte::findText);
    buildFindDialog();
    connectCommand(PopupMenuEdit->addAction(QStringLiteral("Seleccionar Palabra")), &QAction::triggered, this,
                   &TFormReporte::selectWord);
    connectCommand(PopupMenuEdit->addAction(QStringLiteral("Seleccionar todo")), &QAction::triggered,
                   RVEReport, &QTextEdit::selectAll);
    PopupMenuEdit->addSeparator();
    ActionUndo = PopupMenuEdit->addAction(QStringLiteral("Deshacer"));
    ActionUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    ActionRedo = PopupMenuEdit->addAction(QStringLiteral("Rehacer"));
    ActionRedo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    connectCommand(ActionUndo, &QAction::triggered, RVEReport, &QTextEdit::undo);
    connectCommand(ActionRedo, &QAction::triggered, RVEReport, &QTextEdit::redo);
    QAction* cut = PopupMenuEdit->addAction(QStringLiteral("Cortar"));
    cut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    QAction* copy = PopupMenuEdit->addAction(QStringLiteral("Copiar"));
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    QAction* paste = PopupMenuEdit->addAction(QStringLiteral("Pegar"));
    paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    QAction* erase = PopupMenuEdit->addAction(QStringLiteral("Borrar"));
    erase->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    connectCommand(cut, &QAction::triggered, RVEReport, &QTextEdit::cut);
    connectCommand(copy, &QAction::triggered, RVEReport, &QTextEdit::copy);
    connectCommand(paste, &QAction::triggered, RVEReport, &QTextEdit::paste);
    connectCommand(erase, &QAction::triggered, this,
                   [this] { RVEReport->textCursor().removeSelectedText(); });
    for (QAction* a : {cut, copy, erase})
        a->setEnabled(false);
    connectCommand(RVEReport, &QTextEdit::copyAvailable, this, [cut, copy, erase](bool yes) {
        for (QAction* a : {cut, copy, erase})
            a->setEnabled(yes);
    });
    QMenu* pasteMenu = PopupMenuEdit->addMenu(QStringLiteral("Pegar Como"));
    for (const QString& format :
         {QStringLiteral("RTF"), QStringLiteral("Texto"), QStringLiteral("Texto Unicode"),
          QStringLiteral("Bitmap"), QStringLiteral("RVF")})
        connectCommand(pasteMenu->addAction(format), &QAction::triggered, this,
                       [this, format] { pasteAs(format); });
    for (QAction* a : PopupMenuEdit->actions())
        if (!a->shortcut().isEmpty())
            RVEReport->addAction(a);
}

void TFormReporte::connectHandlers()
{
    connectCommand(RVEReport, &QTextEdit::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenuEdit->popup(RVEReport->viewport()->mapToGlobal(at));
    });
    connectCommand(m_document, &QTextDocument::undoAvailable, this, [this] { updateUndoCaptions(); });
    connectCommand(m_document, &QTextDocument::redoAvailable, this, [this] { updateUndoCaptions(); });
    connectCommand(RVEReport, &QTextEdit::cursorPositionChanged, this, [this] {
        const QSignalBlocker block(cmbPara);
        cmbPara->setCurrentIndex(NearestParagraphStyle(RVEReport->textCursor().blockFormat()));
    });
    connectCommand(cmbPara, &QComboBox::activated, this, [this](int index) {
        QTextCursor c = RVEReport->textCursor();
        c.mergeBlockFormat(ReportParagraphStyle(index));
    });

    connectCommand(ActionReloadListFiles, &QAction::triggered, this,
                   &TFormReporte::ActionReloadListFilesExecute);
    connectCommand(ActionReloadRVF, &QAction::triggered, this, &TFormReporte::ActionReloadRVFExecute);
    connectCommand(ActionRunRVF, &QAction::triggered, this, &TFormReporte::ActionRunRVFExecute);
    connectCommand(ActionPrintAll, &QAction::triggered, this, &TFormReporte::ActionPrintAllExecute);
    connectCommand(ActionPrint, &QAction::triggered, this, &TFormReporte::ActionPrintExecute);
    connectCommand(ActionPrintPreview, &QAction::triggered, this, &TFormReporte::ActionPrintPreviewExecute);
    connectCommand(ActionViewAbout, &QAction::triggered, this, &TFormReporte::showAbout);
    connectCommand(SBPrint, &QToolButton::clicked, this, [this] { mitPrintClick(); });
    connectCommand(SBPrintFast, &QToolButton::clicked, ActionPrint, &QAction::trigger);
    connectCommand(SBPrintPreview, &QToolButton::clicked, ActionPrintPreview, &QAction::trigger);

    connectCommand(EditFilterNameRVF, &QLineEdit::textChanged, this,
                   [this] { fillList(LBFilesRVF, kRvfFolder, EditFilterNameRVF); });
    connectCommand(EditFilterNameRTF, &QLineEdit::textChanged, this,
                   [this] { fillList(LBFilesRTF, kRtfFolder, EditFilterNameRTF); });
    const std::vector<std::tuple<QListWidget*, QToolButton*, QString, int>> lists = {
        {LBFilesRVF, SBFileRVFDel, kRvfFolder, 1},
        {LBFilesRTF, SBFileRTFDel, kRtfFolder, 2},
        {LBFilesRVFEstandar, SBFileDelRVFEst, kStandardFolder, 1}};
    for (const auto& [list, del, dir, kind] : lists) {
        connectCommand(list, &QListWidget::currentRowChanged, del,
                       [list = list, del = del] { del->setEnabled(list->currentItem() != nullptr); });
        connectCommand(
            list, &QListWidget::itemActivated, this, [this, dir = dir, kind = kind](QListWidgetItem* item) {
                const auto path = ListedFilePath(folder(dir), item->text() + (kind == 2 ? ".rtf" : ".rvf"));
                if (!path)
                    return;
                LoadDocument(kind, *path);
            });
        connectCommand(del, &QToolButton::clicked, this,
                       [this, del = del] { SBFileDelClick(del->property("Tag").toInt()); });
    }
    connectCommand(SBClearRVF, &QToolButton::clicked, this, [this] { SBClearRVFClick(0); });
    connectCommand(SpeedButton4, &QToolButton::clicked, this, [this] { SBClearRVFClick(1); });
    connectCommand(SBFileSaveRVF, &QToolButton::clicked, this, [this] { SBFileSaveClick(1); });
    connectCommand(SBFileSaveRTF, &QToolButton::clicked, this, [this] { SBFileSaveClick(2); });
    connectCommand(SBFileSaveAsRVF, &QToolButton::clicked, this, [this] { SBFileSaveAsClick(0); });
    connectCommand(SBFileSaveAsRTF, &QToolButton::clicked, this, [this] { SBFileSaveAsClick(1); });
    connectCommand(SBHideListFiles, &QToolButton::clicked, this, [this] {
        QWidget* panel = findChild<QWidget*>(QStringLiteral("PanelData"));
        panel->setVisible(!panel->isVisible());
        SBHideListFiles->setText(panel->isVisible() ? QStringLiteral("<<") : QStringLiteral(">>"));
    });
    connectCommand(SBViewFormBDT, &QToolButton::toggled, this, [this](bool on) { m_editor.setVisible(on); });
    connectCommand(SBViewSetupHeader, &QToolButton::toggled, TWHeaderFooter, &QDockWidget::setVisible);
    for (QToolButton* b :
         {SBReportSpecial12C, SBReportSpecial12CR, SBReportSpecialItems, SBReportSpecialItemsR})
        connectCommand(b, &QToolButton::clicked, this,
                       [this, b] { SBReportSpecial12CClick(b->property("Tag").toInt()); });
    connectCommand(SBCancelRunReporte, &QToolButton::clicked, this, &TFormReporte::SBCancelRunReporteClick);

    connectCommand(RGTipBDT, &QComboBox::currentIndexChanged, this, &TFormReporte::RGTipBDTClick);
    connectCommand(EditFilterListItems, &QLineEdit::textChanged, this, &TFormReporte::RGTipBDTClick);
    connectCommand(LBItemsDBT, &QListWidget::currentRowChanged, this,
                   [this] { LabelCountItems->setText(ListCountText(LBItemsDBT)); });
    connectCommand(LBItemsDBT, &QListWidget::itemActivated, this, [this] { LBItemsDBTDblClick(); });

    // Page set-up: each choice goes to the settings at once.
    auto options = []() -> TAppOpciones* { return DMRdxExists() ? &DMRdx().AppOpcionesCurrent : nullptr; };
    connectCommand(RGHeader, &QButtonGroup::idClicked, this, [this, options](int id) {
        if (!m_creating && options())
            options()->IdTipHeader = id;
    });
    connectCommand(RGFooter, &QButtonGroup::idClicked, this, [this, options](int id) {
        if (!m_creating && options())
            options()->IdTipFooter = id;
    });
    connectCommand(RGPageNumber, &QButtonGroup::idClicked, this, [options](int id) {
        if (options())
            options()->IdTipNumber = id;
    });
    connectCommand(CBPrintPage1, &QCheckBox::toggled, this, [this, options](bool on) {
        CBPrint1From2->setEnabled(!on);
        if (options())
            options()->IsPrintPage1 = on;
    });
    connectCommand(CBPrint1From2, &QCheckBox::toggled, this, [options](bool on) {
        if (options())
            options()->IsPrint1From2 = on;
    });
    connectCommand(EditHeaderAuthor, &QLineEdit::textChanged, this, [options](const QString& text) {
        if (options())
            options()->ReportHeaderAuthor = text;
    });
    connectCommand(CBWaterMark, &QCheckBox::toggled, this, [options](bool on) {
        if (options())
            options()->IsWaterMark = on;
    });
    auto chooseRtf = [this, options](QToolButton* button, bool header) {
        FileDialogRequest r;
        r.Title = QStringLiteral("Abrir");
        r.Folder = folder(kRtfFolder);
        r.Filter = DialogNameFilter(QStringLiteral("Archivos RTF (*.rtf)|*.rtf|"));
        const QString file = ChooseReportFile(this, r);
        if (file.isEmpty() || !options())
            return;
        (header ? options()->FileNameHeader : options()->FileNameFooter) = file;
        button->setText(QFileInfo(file).fileName());
    };
    connectCommand(SBHeaderRTF, &QToolButton::clicked, this,
                   [chooseRtf, this] { chooseRtf(SBHeaderRTF, true); });
    connectCommand(SBFooterRTF, &QToolButton::clicked, this,
                   [chooseRtf, this] { chooseRtf(SBFooterRTF, false); });
    connectCommand(SBWaterMark, &QToolButton::clicked, this, [this, options] {
        if (!options())
            return;
        FileDialogRequest r;
        r.Title = QStringLiteral("Abrir");
        r.Folder = options()->FileWaterMark == kNoFile ? GetPersonalFolder()
                                                       : QFileInfo(options()->FileWaterMark).absolutePath();
        r.Filter = DialogNameFilter(QStringLiteral("Imágenes|*.png;*.jpg;*.jpeg;*.bmp;*.gif|All(*.*)|*.*"));
        const QString file = ChooseReportFile(this, r);
        if (file.isEmpty())
            return;
        if (QImage(file).isNull()) {
            ReportMessage(QStringLiteral("Error al abrir archivo GRAFICO"), 2);
            return;
        }
        options()->FileWaterMark = file;
        loadWatermark();
    });
    connectCommand(SBHor, &QToolButton::clicked, this,
                   [this] { m_printer->setPageOrientation(QPageLayout::Portrait); });
    connectCommand(SBVer, &QToolButton::clicked, this,
                   [this] { m_printer->setPageOrientation(QPageLayout::Landscape); });
}

// ---------------------------------------------------------------------------
// State

void TFormReporte::setHeaderAuthor(const QString& author) { EditHeaderAuthor->setText(author); }

void TFormReporte::setAuthorMode(bool on)
{
    showInToolBar(CBBatchProccess, on);
    ActionPrintAll->setEnabled(on);
    // The editor's picture reference text too.
    m_editor.setAuthorMode(on);
}

QString TFormReporte::folder(const QString& name) const { return GetDataFolder() + name; }

void TFormReporte::setFileName(const QString& path)
{
    m_currentFile = path;
    LabelNameFile->setText(path == kNoFile ? kNoFile : QFileInfo(path).fileName());
}

void TFormReporte::enableSaveButtons(bool rvf, bool rtf)
{
    SBFileSaveRVF->setEnabled(rvf);
    SBFileSaveRTF->setEnabled(rtf);
}

void TFormReporte::loadWatermark()
{
    const QString file = DMRdx().AppOpcionesCurrent.FileWaterMark;
    m_watermark = QImage(file);
    SBWaterMark->setText(QFileInfo(file).fileName());
}

void TFormReporte::updateUndoCaptions()
{
    // The document keeps no names of its changes: the captions stay plain.
    ActionUndo->setEnabled(m_document->isUndoAvailable());
    ActionRedo->setEnabled(m_document->isRedoAvailable());
}

void TFormReporte::fillList(QListWidget* list, const QString& dir, const QLineEdit* filter)
{
    const QString ext = list == LBFilesRTF ? QStringLiteral("rtf") : QStringLiteral("rvf");
    FillListWithFiles(list, dir, filter ? filter->text() : QString(), ext);
}

void TFormReporte::ActionReloadListFilesExecute()
{
    m_editor.refillFileList();
    fillList(LBFilesRVF, kRvfFolder, EditFilterNameRVF);
    fillList(LBFilesRTF, kRtfFolder, EditFilterNameRTF);
    fillList(LBFilesRVFEstandar, kStandardFolder, nullptr);
    SBFileRVFDel->setEnabled(false);
    SBFileSaveRVF->setEnabled(false);
}

void TFormReporte::RGTipBDTClick()
{
    FillBdtItemList(LabelCountItems, EditFilterListItems, LBItemsDBT, RGTipBDT->currentIndex(),
                    m_editor.store());
    RGGraphTipLabel->setVisible(RGTipBDT->currentText() == QLatin1String("e"));
}

void TFormReporte::LBItemsDBTDblClick()
{
    const QListWidgetItem* item = LBItemsDBT->currentItem();
    if (!item)
        return;
    const QString kind = RGTipBDT->currentText();
    QString text = kind == QLatin1String("e")
                       ? QStringLiteral("[[e:%1_%2]]").arg(item->text()).arg(RGGraphTipLabel->currentIndex())
                       : QStringLiteral("[[%1:%2]]").arg(kind, item->text());
    if (CBParToRVFSL->isChecked())
        text += QLatin1Char('\r');
    insertIntoReport(text);
}

// ---------------------------------------------------------------------------
// The editor's link

void TFormReporte::reportTextsChanged(const QString& fileName)
{
    LabelFileNameBDT->setText(fileName);
    RGTipBDTClick();
}

void TFormReporte::insertIntoReport(const QString& text)
{
    QTextCursor c = RVEReport->textCursor();
    QString t = text;
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    c.insertText(t);
    RVEReport->setTextCursor(c);
}

void TFormReporte::replaceReportParagraphs(const QStringList& paragraphs)
{
    m_document->clear();
    QTextCursor c(m_document);
    c.insertText(paragraphs.join(QLatin1Char('\n')));
    m_composed = false;
    setFileName(kNoFile);
    enableSaveButtons(false, false);
}

void TFormReporte::reloadReport() { ActionReloadRVFExecute(); }

void TFormReporte::runReport() { ActionRunRVFExecute(); }

void TFormReporte::showAbout()
{
    if (m_host)
        m_host->showAbout();
}

void TFormReporte::showReportWindow()
{
    show();
    raise();
    activateWindow();
}

void TFormReporte::editorClosed()
{
    const QSignalBlocker block(SBViewFormBDT);
    SBViewFormBDT->setChecked(false);
}

void TFormReporte::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (SBViewFormBDT->isChecked())
            m_editor.show();
        if (m_host)
            m_host->enableMainActions(false);
    }
    QMainWindow::changeEvent(event);
}

void TFormReporte::closeEvent(QCloseEvent* event)
{
    if (m_busy) {
        event->ignore();
        return;
    }
    m_editor.hide();
    if (m_host) {
        m_host->reportWindowClosed();
        m_host->enableMainActions(true);
    }
    QMainWindow::closeEvent(event);
}

bool TFormReporte::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TWHeaderFooter && event->type() == QEvent::Close) {
        const QSignalBlocker block(SBViewSetupHeader);
        SBViewSetupHeader->setChecked(false);
    }
    if (watched == RVEReport->viewport()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            const QString anchor =
                RVEReport->anchorAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (!anchor.isEmpty())
                ReportMessage(QStringLiteral("Tag of clicked hyperlink is \"%1\"").arg(anchor), 1);
        } else if (event->type() == QEvent::MouseMove) {
            const QString anchor =
                RVEReport->anchorAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (!anchor.isEmpty())
                statusBar()->showMessage(QStringLiteral("Tag of hyperlink is \"%1\"").arg(anchor), 3000);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Files

bool TFormReporte::LoadDocument(int kind, const QString& fileName)
{
    QByteArray bytes;
    try {
        bytes = ReadWholeFile(fileName);
        const bool rtf = kind == 2 || LooksLikeRtf(bytes);
        if (CBAppendFile->isChecked()) {
            QTextCursor c = RVEReport->textCursor();
            if (rtf)
                InsertRtf(c, bytes);
            else
                InsertRvf(c, bytes);
        } else {
            // Cleared keeping the current paragraph and text style.
            const QTextBlockFormat block = RVEReport->textCursor().blockFormat();
            const QTextCharFormat chars = RVEReport->textCursor().charFormat();
            m_documentHeader->clear();
            m_documentFooter->clear();
            if (rtf)
                ReadRtf(bytes, *m_document, m_documentHeader.get(), m_documentFooter.get());
            else
                ReadRvf(bytes, *m_document);
            if (m_document->isEmpty()) {
                QTextCursor c(m_document);
                c.setBlockFormat(block);
                c.setCharFormat(chars);
            }
            m_composed = false;
        }
        setFileName(fileName);
        // A template inserted into a composed report does not make the
        // report a template.
        enableSaveButtons(!rtf && !m_composed, rtf);
    } catch (const RvfFormatError& e) {
        enableSaveButtons(false, false);
        ReportMessage(e.text(), 2);
        return false;
    } catch (const KestruneError&) {
        enableSaveButtons(false, false);
        ReportMessage(QStringLiteral("Error al abrir archivo RTF"), 2);
        return false;
    }
    const QSignalBlocker block(cmbPara);
    cmbPara->setCurrentIndex(NearestParagraphStyle(RVEReport->textCursor().blockFormat()));
    return true;
}

void TFormReporte::SBFileSaveClick(int kind)
{
    if (m_currentFile == kNoFile)
        return;
    // The document goes only into a file of its kind (RVF into a template,
    // RTF into a report), and a composed report never over its template.
    const QString suffix = QFileInfo(m_currentFile).suffix().toLower();
    const bool rvfFile = suffix == QLatin1String("rvf") || suffix == QLatin1String("rvs");
    const QString kindName = kind == 1 ? QStringLiteral("RVF") : QStringLiteral("RTF");
    if (kind == 1 ? !rvfFile : suffix != QLatin1String("rtf")) {
        ReportMessage(QStringLiteral("El archivo \"%1\" no es un archivo %2: use \"%2 como...\"")
                          .arg(QFileInfo(m_currentFile).fileName(), kindName),
                      3);
        return;
    }
    if (kind == 1 && m_composed) {
        ReportMessage(QStringLiteral("El documento es un reporte generado: no se guarda sobre la plantilla "
                                     "\"%1\". Use \"RVF como...\" o \"RTF como...\"")
                          .arg(QFileInfo(m_currentFile).fileName()),
                      3);
        return;
    }
    try {
        if (kind == 1)
            SaveRvfFile(*m_document, m_currentFile);
        else
            WriteFileAtomically(m_currentFile, DocumentToRtf(*m_document));
    } catch (const KestruneError&) {
        ReportMessage(QStringLiteral("Error during saving"), 2);
    }
}

void TFormReporte::SBFileSaveAsClick(int kind)
{
    const bool rvf = kind == 0;
    FileDialogRequest r;
    r.Save = true;
    r.Title = QStringLiteral("Guardar");
    r.Folder = folder(rvf ? kRvfFolder : kRtfFolder);
    r.Filter = DialogNameFilter(rvf ? QStringLiteral("Archivos RichView (*.rvf)|*.rvf|")
                                    : QStringLiteral("Archivos RTF (*.rtf)|*.rtf|"));
    r.DefaultSuffix = rvf ? QStringLiteral("rvf") : QStringLiteral("rtf");
    r.FileName = m_currentFile == kNoFile
                     ? QString()
                     : QFileInfo(m_currentFile).completeBaseName() + QLatin1Char('.') + r.DefaultSuffix;
    hide();
    const QString file = ChooseReportFile(this, r);
    show();
    bool saved = false;
    if (!file.isEmpty()) {
        try {
            if (rvf)
                SaveRvfFile(*m_document, file);
            else
                WriteFileAtomically(file, DocumentToRtf(*m_document));
            setFileName(file);
            // The file now holds this document.
            m_composed = false;
            saved = true;
        } catch (const KestruneError&) {
            ReportMessage(rvf ? QStringLiteral("Error during saving")
                              : QStringLiteral("Error al guardar archivo RTF"),
                          2);
        }
    }
    // The save buttons follow the file the document is in: they change only
    // when a file was saved.
    const bool saveRvf = SBFileSaveRVF->isEnabled(), saveRtf = SBFileSaveRTF->isEnabled();
    ActionReloadListFilesExecute();
    if (saved)
        enableSaveButtons(rvf, !rvf);
    else
        enableSaveButtons(saveRvf, saveRtf);
}

void TFormReporte::SBFileDelClick(int tag)
{
    QListWidget* list = tag == -1 ? LBFilesRVFEstandar : tag == 0 ? LBFilesRVF : LBFilesRTF;
    const QString dir = tag == -1 ? kStandardFolder : tag == 0 ? kRvfFolder : kRtfFolder;
    const QString ext = tag == 1 ? QStringLiteral(".rtf") : QStringLiteral(".rvf");
    const QListWidgetItem* item = list->currentItem();
    if (!item)
        return;
    const QString entry = item->text() + ext;
    if (ReportMessage(QStringLiteral("Confirme que desea eliminar el archivo\r\"%1\"").arg(entry), 0) != 1)
        return;
    const auto path = ListedFilePath(folder(dir), entry);
    if (!path)
        return;
    const bool shown = m_currentFile != kNoFile && IsSameFile(*path, m_currentFile);
    if (!QFile::remove(*path)) {
        ReportMessage(QStringLiteral("Cannot delete %1").arg(*path), 2);
        return;
    }
    if (shown) {
        (tag == 1 ? SBFileSaveRTF : SBFileSaveRVF)->setEnabled(false);
        setFileName(kNoFile);
    }
    ActionReloadListFilesExecute();
}

void TFormReporte::SBClearRVFClick(int tag)
{
    m_document->clear();
    m_composed = false;
    m_documentHeader->clear();
    m_documentFooter->clear();
    LabelDurationReport->clear();
    if (tag == 0) {
        setFileName(kNoFile);
        LBFilesRVF->setCurrentRow(-1);
        enableSaveButtons(false, false);
    }
}

void TFormReporte::ActionReloadRVFExecute()
{
    if (m_currentFile == kNoFile || !QFileInfo::exists(m_currentFile))
        return;
    RVEReport->setUpdatesEnabled(false);
    m_document->clear();
    m_documentHeader->clear();
    m_documentFooter->clear();
    m_composed = false;
    try {
        const QByteArray bytes = ReadWholeFile(m_currentFile);
        if (LooksLikeRtf(bytes))
            ReadRtf(bytes, *m_document, m_documentHeader.get(), m_documentFooter.get());
        else
            ReadRvf(bytes, *m_document);
        if (m_currentFile.contains(QLatin1String(".rvf"), Qt::CaseInsensitive)) {
            LabelNameFile->setText(QFileInfo(m_currentFile).fileName());
            SBFileSaveRVF->setEnabled(true);
        }
    } catch (const KestruneError& e) {
        ReportMessage(e.text(), 2);
    }
    RVEReport->setUpdatesEnabled(true);
}

// ---------------------------------------------------------------------------
// Runs

bool TFormReporte::ReportCancelRequested()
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

void TFormReporte::ShowReportDuration()
{
    if (m_runCompleted)
        LabelDurationReport->setText(
            QStringLiteral("reporte generado en %1 segundos")
                .arg(QString::number(m_start.msecsTo(QDateTime::currentDateTime()) / 1000.0, 'f', 2)));
}

bool TFormReporte::composeSection(ReportDocument& doc, bool restoreGraphWindow)
{
    TDMRdx* unit = DMRdxExists() ? &DMRdx() : nullptr;
    const TDataRadix* chart = unit && !unit->RadixSlots.empty() ? unit->RadixSlots.front().get() : nullptr;
    std::optional<RadixConditionChart> conditions;
    ReportRun run;
    run.Document = &doc;
    run.Texts = &m_editor.store();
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
        pictures = std::make_unique<ReportChartPictures>(*unit, m_host, m_draw);
        run.Pictures = pictures.get();
    }
    std::unique_ptr<TFormCountItems> window;
    if (m_testProgress) {
        run.Progress = m_testProgress;
    } else {
        window = std::make_unique<TFormCountItems>(parentWidget() ? parentWidget() : this);
        // The progress window takes all input while it is up: it carries the
        // run's cancel button itself.
        auto* cancel = new QPushButton(SBCancelRunReporte->text(), window.get());
        cancel->setObjectName(QStringLiteral("SBCancelProgress"));
        window->LayoutForm->addWidget(cancel);
        connectCommand(cancel, &QPushButton::clicked, this, &TFormReporte::SBCancelRunReporteClick);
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

namespace {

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

bool TFormReporte::ComposeReport(bool restoreGraphWindow)
{
    if (m_busy)
        return false;
    // However the run ends, the window can be closed and run again.
    FlagScope busy(m_busy);
    m_cancelled = false;
    m_start = QDateTime::currentDateTime();
    m_runCompleted = true;
    SBFileSaveRVF->setEnabled(false);
    RVEReport->setReadOnly(false);
    raise();
    // The document is composed out of the editor's sight unless the user
    // wants to watch; the editor shows it again before the stand-in goes.
    const bool hideDocument = SBViewCalculos->isChecked();
    ReportDocument* shown = m_document;
    ReportDocument placeholder;
    if (hideDocument)
        RVEReport->setDocument(&placeholder);
    ShownDocument showBack(RVEReport, shown, hideDocument);
    bool ok = false;
    // A cancelled run leaves the template as it was, not half a report.
    const QByteArray before = RvfBytes(*shown);
    try {
        ok = composeSection(*shown, restoreGraphWindow);
        m_cancelled = !ok;
        if (ok) {
            m_composed = true;
        } else {
            ReadRvf(before, *shown);
            m_runCompleted = false;
            m_cancelRun = false;
            LabelDurationReport->setText(QStringLiteral("Generación de Reporte cancelada"));
        }
    } catch (...) {
        // Whatever failed, the document stays as far as the run got.
        m_composed = true;
        m_runCompleted = false;
        showBack.restore();
        busy.restore();
        ReportMessage(QStringLiteral("Se presentó un error al ejecutar el programa"), 2);
        LabelDurationReport->clear();
        return false;
    }
    showBack.restore();
    RVEReport->moveCursor(QTextCursor::Start);
    busy.restore();
    ShowReportDuration();
    return ok;
}

void TFormReporte::runRecords(bool saveEach)
{
    m_batchFailures.clear();
    if (!m_host)
        return;
    m_cancelRun = false;
    showInToolBar(SBCancelRunReporte, true);
    QStringList used;
    const QString templateFile = m_currentFile;
    const QString printFile =
        m_printer->outputFormat() == QPrinter::PdfFormat ? m_printer->outputFileName() : QString();
    for (int row = 0; row < m_host->recordCount(); ++row) {
        QCoreApplication::processEvents();
        if (m_cancelRun) {
            m_cancelRun = false;
            LabelDurationReport->setText(QStringLiteral("Generación de Reporte cancelada"));
            break;
        }
        if (!m_host->loadRecord(row)) {
            m_batchFailures << QStringLiteral("Registro %1: no se pudo cargar").arg(row + 1);
            continue;
        }
        if (m_cancelRun) {
            m_cancelRun = false;
            LabelDurationReport->setText(QStringLiteral("Generación de Reporte cancelada"));
            break;
        }
        setFileName(templateFile);
        ActionReloadRVFExecute();
        if (!ComposeReport(true)) {
            if (m_cancelled)
                break;
            m_batchFailures
                << QStringLiteral("Registro %1 (%2): el reporte no se generó").arg(row + 1).arg(m_fullName);
            continue;
        }
        if (saveEach) {
            // Each report is kept as RTF, named after its person.
            // A name already taken (by this run or by a file already there,
            // perhaps a report the user edited) gets a number: nothing is
            // replaced.
            const QString stem =
                FileNameFrom(m_fullName.isEmpty() ? QStringLiteral("Reporte %1").arg(row + 1) : m_fullName) +
                QStringLiteral(" - ") + QFileInfo(templateFile).completeBaseName();
            QString base = stem;
            for (int n = 2; used.contains(base) || QFileInfo::exists(folder(kRtfFolder) + base + ".rtf"); ++n)
                base = stem + QStringLiteral(" (%1)").arg(n);
            used << base;
            QDir().mkpath(folder(kRtfFolder));
            const auto path = CheckedChildPath(folder(kRtfFolder), base + QStringLiteral(".rtf"));
            try {
                if (!path)
                    throw KestruneError(base);
                WriteFileAtomically(*path, DocumentToRtf(*m_document));
            } catch (const KestruneError& e) {
                m_batchFailures
                    << QStringLiteral("Registro %1 (%2): %3").arg(row + 1).arg(m_fullName, e.text());
            }
        }
        // Printed to a file, each person's report gets a file of its own
        // beside the chosen one (never one replacing the other).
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
                m_printer->setOutputFileName(name);
            }
            quickPrint();
        } catch (const KestruneError& e) {
            m_batchFailures << QStringLiteral("Registro %1 (%2): %3").arg(row + 1).arg(m_fullName, e.text());
        }
        if (!printFile.isEmpty())
            m_printer->setOutputFileName(printFile);
    }
    showInToolBar(SBCancelRunReporte, false);
    setFileName(templateFile);
    fillList(LBFilesRTF, kRtfFolder, EditFilterNameRTF);
    if (!m_batchFailures.isEmpty())
        ReportMessage(m_batchFailures.join(QLatin1Char('\r')), 3);
}

void TFormReporte::ActionRunRVFExecute()
{
    if (!m_currentFile.contains(QLatin1String(".rvf"), Qt::CaseInsensitive) &&
        !m_currentFile.contains(QLatin1String(".rvs"), Qt::CaseInsensitive)) {
        ReportMessage(QStringLiteral("NO hay ARCHIVO RVS/RVF CARGADO"), 1);
        return;
    }
    // A report already composed is composed again from its template, as
    // the batch run does for every record.
    if (m_composed) {
        ActionReloadRVFExecute();
        if (m_composed) {
            ReportMessage(QStringLiteral("NO hay ARCHIVO RVS/RVF CARGADO"), 1);
            return;
        }
    }
    if (!textsAvailable())
        return;
    if (CBBatchProccess->isChecked() && shownInToolBar(CBBatchProccess))
        runRecords(true);
    else
        ComposeReport(true);
}

void TFormReporte::ActionPrintAllExecute()
{
    if (!ActionPrintAll->isEnabled())
        return;
    if (!m_currentFile.contains(QLatin1String(".rvf"), Qt::CaseInsensitive) &&
        !m_currentFile.contains(QLatin1String(".rvs"), Qt::CaseInsensitive)) {
        ReportMessage(QStringLiteral("NO hay ARCHIVO RVS/RVF CARGADO"), 1);
        return;
    }
    if (!textsAvailable())
        return;
    runRecords(false);
}

bool TFormReporte::textsAvailable()
{
    // A template that asks for conditions, constants, variables or pictures
    // needs an open report-text database: without one the run would leave
    // every such placeholder as it stands and call the report finished.
    static const QRegularExpression kStoredItem(QStringLiteral("\\[\\[[qcvg]:"));
    if (m_editor.store().isOpen() || !m_document->toPlainText().contains(kStoredItem))
        return true;
    ReportMessage(QStringLiteral("NO hay ARCHIVO BDT ABIERTO (Plantillas BDT)"), 1);
    return false;
}

void TFormReporte::appendSection(ReportDocument& section, bool pageBreakBefore)
{
    CopyImageResources(section, *m_document);
    QTextCursor c(m_document);
    c.movePosition(QTextCursor::End);
    const bool empty = m_document->isEmpty();
    if (!empty)
        c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    const int start = c.position();
    c.insertFragment(QTextDocumentFragment(&section));
    if (pageBreakBefore && !empty) {
        QTextCursor first(m_document);
        first.setPosition(start);
        QTextBlockFormat f = first.blockFormat();
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        first.setBlockFormat(f);
    }
}

void TFormReporte::writeSection(const QString& templatePath, const QString& placeholder, const QString& value,
                                bool restoreGraphWindow, bool pageBreakBefore)
{
    ReportDocument section;
    ReadRvf(ReadWholeFile(templatePath), section);
    ReplaceDocumentText(section, placeholder, value);
    // A section interrupted by a cancel is dropped: the finished ones stay.
    if (composeSection(section, restoreGraphWindow))
        appendSection(section, pageBreakBefore);
}

void TFormReporte::WriteHouseReport(int house, const QString& templatePath, bool& pageBreak)
{
    if (m_host && house >= 0)
        m_host->checkCusp(house);
    writeSection(templatePath, QStringLiteral("[[f:casa]]"),
                 house < 0 ? QStringLiteral("todas las Casas") : QStringLiteral("Casa %1").arg(house + 1),
                 house == -1 || house == 11, pageBreak);
    pageBreak = house <= 10;
}

void TFormReporte::WriteItemReport(int item, const QString& templatePath, bool& pageBreak, bool last)
{
    if (m_host && item >= 0)
        m_host->checkItem(item);
    writeSection(templatePath, QStringLiteral("[[f:item]]"),
                 item < 0 ? QStringLiteral("todos los Items") : GetLangText(103 + item), item == -1 || last,
                 pageBreak);
    pageBreak = item == -1 || !last;
}

void TFormReporte::SBReportSpecial12CClick(int tag)
{
    const QListWidgetItem* entry = LBFilesRVFEstandar->currentItem();
    if (!entry) {
        ReportMessage(QStringLiteral("Debe seleccionar una plantilla"), 1);
        return;
    }
    const auto path = ListedFilePath(folder(kStandardFolder), entry->text() + QStringLiteral(".rvf"));
    if (!path)
        return;
    if (m_busy)
        return;
    // However the run ends, the window can be closed and run again.
    FlagScope busy(m_busy);
    showInToolBar(SBCancelRunReporte, true);
    m_start = QDateTime::currentDateTime();
    m_cancelRun = false;
    m_runCompleted = true;
    SBClearRVFClick(0);
    m_composed = true;
    RVEReport->setReadOnly(false);
    // The points the user checked, read before the run changes the checks,
    // and given back afterwards.
    const std::vector<int> userItems = m_host ? m_host->checkedItems() : std::vector<int>();
    try {
        if (!m_host || m_host->aspectFilterView() == 0) {
            bool pageBreak = false;
            if (m_host) {
                m_host->saveGraphWindow();
                m_host->setAllItems(true);
            }
            if (tag == 1)
                WriteHouseReport(-1, *path, pageBreak);
            if (tag == 3)
                WriteItemReport(-1, *path, pageBreak, false);
            if (m_host)
                m_host->setAllItems(false);
            if (tag == 0 || tag == 1) {
                if (m_host)
                    m_host->setAspectFilter(1);
                for (int h = 0; h < 12 && !ReportCancelRequested(); ++h)
                    WriteHouseReport(h, *path, pageBreak);
            }
            if (m_host) {
                m_host->clearCusps();
                m_host->setAspectFilter(0);
            }
            if (tag == 2 || tag == 3) {
                const std::vector<int>& items = userItems;
                if (m_host)
                    m_host->setManualAspectFilter(true);
                for (size_t i = 0; i < items.size() && !ReportCancelRequested(); ++i)
                    WriteItemReport(items[i], *path, pageBreak, i + 1 == items.size());
                if (m_host)
                    m_host->setManualAspectFilter(false);
            }
            if (m_host) {
                m_host->setAllItems(false);
                m_host->restoreGraphWindow();
            }
        }
    } catch (...) {
        m_runCompleted = false;
        // The main window gets back the filters and the graph window the
        // run had changed (as far as it can).
        if (m_host) {
            runCommand(
                [this, tag] {
                    if (tag == 2 || tag == 3)
                        m_host->setManualAspectFilter(false);
                    m_host->setAspectFilter(0);
                    m_host->restoreGraphWindow();
                },
                CommandReport::Log);
        }
        showInToolBar(SBCancelRunReporte, false);
        busy.restore();
        ReportMessage(QStringLiteral("Se presentó un error al ejecutar el programa"), 2);
    }
    if (m_host && m_host->checkedItems() != userItems) {
        m_host->setAllItems(false);
        for (const int i : userItems)
            m_host->checkItem(i);
    }
    if (m_cancelRun) // the last section was cancelled
        ReportCancelRequested();
    busy.restore();
    RVEReport->setFocus();
    ShowReportDuration();
    showInToolBar(SBCancelRunReporte, false);
}

// ---------------------------------------------------------------------------
// Printing

ReportPageSetup TFormReporte::pageSetup() const
{
    ReportPageSetup s;
    s.NumberPosition = std::max(0, RGPageNumber->checkedId());
    s.NumberFirstPage = CBPrintPage1->isChecked();
    s.FirstFromSecond = CBPrint1From2->isEnabled() && CBPrint1From2->isChecked();
    s.Watermark = CBWaterMark->isChecked() && !m_watermark.isNull();
    s.WatermarkImage = m_watermark;
    s.WatermarkPlacement = RGTipBackGround->currentIndex();
    return s;
}

void TFormReporte::PrepareForPrinting()
{
    auto fill = [this](QTextDocument& doc, int kind, const QString& file, const QString& generated) {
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
        ReplaceDocumentText(doc, QStringLiteral("[[f:nombre]]"), m_name);
        ReplaceDocumentText(doc, QStringLiteral("[[f:nombrecompleto]]"), m_fullName);
    };
    const TAppOpciones* o = DMRdxExists() ? &DMRdx().AppOpcionesCurrent : nullptr;
    const QLocale spanish(QLocale::Spanish);
    const QString now =
        spanish.toString(QDateTime::currentDateTime(), QStringLiteral("dddd, MMM-dd-yyyy, hh:mm ap"));
    fill(*m_header, RGHeader->checkedId(), o ? o->FileNameHeader : QString(),
         QStringLiteral("Reporte generado por %1. %2").arg(EditHeaderAuthor->text(), now));
    fill(*m_footer, RGFooter->checkedId(), o ? o->FileNameFooter : QString(),
         kFooterLine.arg(kProductName, kVersionText, QStringLiteral("Narrivo"), QStringLiteral("v.1.00.045"),
                         kWebAddress));
    // An RTF document's own header and footer take their places.
    for (auto [own, target] : {std::pair{m_documentHeader.get(), m_header.get()},
                               std::pair{m_documentFooter.get(), m_footer.get()}}) {
        if (own->isEmpty())
            continue;
        target->clear();
        CopyImageResources(*own, *target);
        QTextCursor(target).insertFragment(QTextDocumentFragment(own));
        ReplaceDocumentText(*target, QStringLiteral("[[f:nombre]]"), m_name);
        ReplaceDocumentText(*target, QStringLiteral("[[f:nombrecompleto]]"), m_fullName);
    }
    const QString chartName =
        DMRdxExists() && !DMRdx().RadixSlots.empty() ? DMRdx().RadixSlots.front()->Name : QString();
    m_printTitle = chartName + QLatin1Char('_') + QFileInfo(m_currentFile).completeBaseName();
    m_printer->setDocName(m_printTitle);
}

void TFormReporte::renewPrinter() { m_printer = FreshPrinter(*m_printer); }

bool TFormReporte::printPages(int from, int to, int copies)
{
    QPainter painter;
    std::unique_ptr<QPrinter> standIn;
    QPrinter* target = nullptr;
    try {
        target = BeginPrintJob(painter, *m_printer, standIn);
    } catch (const KestruneError&) {
        renewPrinter();
        throw;
    }
    // A printer that failed to start stays unusable: the next print, quick
    // print or preview gets a fresh one.
    if (target != m_printer.get())
        renewPrinter();
    if (!target)
        return false;
    ReportPager pager(*m_document, m_header.get(), m_footer.get(), pageSetup(), *target);
    pager.print(painter, from, to, copies);
    painter.end();
    return true;
}

bool TFormReporte::mitPrintClick()
{
    PrepareForPrinting();
    ReportPager pager(*m_document, m_header.get(), m_footer.get(), pageSetup(), *m_printer);
    QPrintDialog dialog(m_printer.get(), this);
    dialog.setMinMax(1, std::max(1, pager.pageCount()));
    m_printed = false;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    m_printed = true;
    const bool range = m_printer->printRange() == QPrinter::PageRange;
    try {
        printPages(range ? m_printer->fromPage() : 0, range ? m_printer->toPage() : 0, 1);
    } catch (const KestruneError& e) {
        ReportMessage(e.text(), 2);
    }
    return true;
}

void TFormReporte::quickPrint()
{
    PrepareForPrinting();
    {
        const ReportPager pager(*m_document, m_header.get(), m_footer.get(), pageSetup(), *m_printer);
        if (pager.pageCount() < 1)
            return;
    }
    // A PDF file printed before is replaced only when the user says so;
    // otherwise the file is offered again, to keep it or choose another.
    const QString file =
        m_printer->outputFormat() == QPrinter::PdfFormat ? m_printer->outputFileName() : QString();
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
        const QString other = ChooseReportFile(this, r);
        if (other.isEmpty())
            return;
        m_printer->setOutputFileName(other);
    }
    printPages(0, 0, 1);
}

void TFormReporte::ActionPrintExecute()
{
    try {
        quickPrint();
    } catch (const KestruneError& e) {
        ReportMessage(e.text(), 2);
    }
}

void TFormReporte::ActionPrintPreviewExecute()
{
    hide();
    PrepareForPrinting();
    // The pages as the printer lays them out, painted on a printer of the
    // preview's own: a print from the preview that fails (and so renews the
    // report's printer) leaves the preview's pages in place.
    std::unique_ptr<QPrinter> pages = FreshPrinter(*m_printer);
    m_preview->setReport(
        pages.get(),
        [this](QPrinter* printer) {
            ReportPager pager(*m_document, m_header.get(), m_footer.get(), pageSetup(), *printer);
            pager.print();
        },
        [this] { return mitPrintClick(); });
    // The printer of the former preview goes after the preview has let it go.
    m_previewPrinter = std::move(pages);
    m_preview->exec();
    show();
}

// ---------------------------------------------------------------------------
// Editing

void TFormReporte::selectWord()
{
    QTextCursor c = RVEReport->textCursor();
    const QTextBlock block = c.block();
    const QString text = block.text();
    int at = c.positionInBlock();
    int start = at, end = at;
    while (start > 0 && !IsWordEnd(text[start - 1]))
        --start;
    while (end < text.size() && !IsWordEnd(text[end]))
        ++end;
    c.setPosition(block.position() + start);
    c.setPosition(block.position() + end, QTextCursor::KeepAnchor);
    RVEReport->setTextCursor(c);
}

void TFormReporte::insertPageBreak()
{
    QTextCursor c = RVEReport->textCursor();
    QTextBlockFormat broken = c.blockFormat();
    broken.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.insertBlock(broken);
    RVEReport->setTextCursor(c);
}

void TFormReporte::removePageBreak()
{
    QTextCursor c = RVEReport->textCursor();
    QTextBlockFormat f = c.blockFormat();
    f.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    c.setBlockFormat(f);
}

void TFormReporte::buildFindDialog()
{
    FindDialog = Named(new QDialog(this), "FindDialog");
    FindDialog->setWindowTitle(QStringLiteral("Buscar"));
    FindDialog->setModal(false);
    auto* g = new QGridLayout(FindDialog);
    EditFindText = Named(new QLineEdit(FindDialog), "EditFindText");
    CBFindMatchCase =
        Named(new QCheckBox(QStringLiteral("Mayúsculas y minúsculas"), FindDialog), "CBFindMatchCase");
    CBFindWholeWord =
        Named(new QCheckBox(QStringLiteral("Solo palabras completas"), FindDialog), "CBFindWholeWord");
    auto* direction = Named(new QGroupBox(QStringLiteral("Dirección"), FindDialog), "GBFindDirection");
    auto* dv = new QHBoxLayout(direction);
    RBFindUp = Named(new QRadioButton(QStringLiteral("Arriba"), direction), "RBFindUp");
    RBFindDown = Named(new QRadioButton(QStringLiteral("Abajo"), direction), "RBFindDown");
    RBFindDown->setChecked(true);
    dv->addWidget(RBFindUp);
    dv->addWidget(RBFindDown);
    BtnFindNext = Named(new QPushButton(QStringLiteral("Buscar siguiente"), FindDialog), "BtnFindNext");
    BtnFindNext->setDefault(true);
    auto* close = Named(new QPushButton(QStringLiteral("Cancelar"), FindDialog), "BtnFindCancel");
    g->addWidget(new QLabel(QStringLiteral("Buscar:"), FindDialog), 0, 0);
    g->addWidget(EditFindText, 0, 1);
    g->addWidget(BtnFindNext, 0, 2);
    g->addWidget(CBFindMatchCase, 1, 0, 1, 2);
    g->addWidget(close, 1, 2);
    g->addWidget(CBFindWholeWord, 2, 0, 1, 2);
    g->addWidget(direction, 3, 0, 1, 2);
    BtnFindNext->setEnabled(false);
    connectCommand(EditFindText, &QLineEdit::textChanged, this,
                   [this](const QString& text) { BtnFindNext->setEnabled(!text.isEmpty()); });
    connectCommand(BtnFindNext, &QPushButton::clicked, this, &TFormReporte::findNext);
    connectCommand(close, &QPushButton::clicked, FindDialog, &QDialog::close);
    // F3 finds the next match in the report window and in the dialog.
    ActionFindNext =
        AddWindowAction(this, "ActionFindNext", QStringLiteral("Buscar siguiente"), QKeySequence(Qt::Key_F3));
    FindDialog->addAction(ActionFindNext);
    connectCommand(ActionFindNext, &QAction::triggered, this, [this] {
        if (EditFindText->text().isEmpty())
            findText();
        else
            findNext();
    });
}

void TFormReporte::findText()
{
    // The selection, when there is one, is what is sought.
    const QString selected = RVEReport->textCursor().selectedText();
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
        EditFindText->setText(selected);
    FindDialog->show();
    FindDialog->raise();
    FindDialog->activateWindow();
    EditFindText->setFocus();
    EditFindText->selectAll();
}

bool TFormReporte::findNext()
{
    const QString text = EditFindText->text();
    if (text.isEmpty())
        return false;
    QTextDocument::FindFlags flags;
    if (CBFindMatchCase->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    if (CBFindWholeWord->isChecked())
        flags |= QTextDocument::FindWholeWords;
    if (RBFindUp->isChecked())
        flags |= QTextDocument::FindBackward;
    if (RVEReport->find(text, flags))
        return true;
    ReportMessage(QStringLiteral("Can't find"), 1);
    return false;
}

void TFormReporte::pasteAs(const QString& format)
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    QTextCursor c = RVEReport->textCursor();
    if (format == QLatin1String("RTF")) {
        for (const QString& type : {QStringLiteral("text/rtf"), QStringLiteral("application/rtf")})
            if (data->hasFormat(type)) {
                InsertRtf(c, data->data(type));
                return;
            }
    } else if (format == QLatin1String("RVF")) {
        if (data->hasFormat(QStringLiteral("application/x-kestrune-rvf")))
            InsertRvf(c, data->data(QStringLiteral("application/x-kestrune-rvf")));
    } else if (format == QLatin1String("Bitmap")) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull()) {
            QTextImageFormat f;
            f.setName(AddDocumentImage(*m_document, image));
            f.setWidth(image.width());
            f.setHeight(image.height());
            c.insertImage(f);
        }
    } else {
        c.insertText(data->text());
    }
}
