#include "reports/forms/KSTR_ModTxt.h"

#include "contacts/RLV_Routines.h"
#include "contacts/forms/KSTR_Aviso.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_FileDialogs.h"
#include "drawing/RtfReader.h"
#include "drawing/RtfWriter.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Helpers.h"
#include "model/KSTR_TemplateAsv.h"
#include "model/forms/KSTR_ListHelpers.h"
#include "model/forms/KSTR_SetupControls.h"
#include "platform/CommandGuard.h"
#include "platform/Paths.h"
#include "reports/ReportDocument.h"
#include "reports/Report_Routines.h"
#include "reports/forms/ReportDialogs.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kNoFile = QStringLiteral("< >");
const QStringList kPageCaptions = {QStringLiteral(" Gráficos"), QStringLiteral(" Const."),
                                   QStringLiteral(" Variables"), QStringLiteral("  Cond.")};
const QStringList kPageNames = {QStringLiteral("Imagenes"), QStringLiteral("Constantes"),
                                QStringLiteral("Variables"), QStringLiteral("Condiciones")};
const QStringList kPresetCaptions = {QStringLiteral("[]"), QStringLiteral("T"), QStringLiteral("N"),
                                     QStringLiteral("P"), QStringLiteral("!P")};
const QStringList kGeneratorPoints = {"Sol", "Lun", "Mer", "Ven", "Mar",   "Jup", "Sat",
                                      "Ura", "Nep", "Plu", "Nod", "Lil",   "Kir", "Pol",
                                      "Cer", "Pal", "Jun", "Ves", "Nod S", "Tie", "Rue"};
const QStringList kSignCaptions = {"Ari", "Tau", "Gem", "Can", "Leo", "Vir",
                                   "Lib", "Esc", "Sag", "Cap", "Acu", "Pis"};

QString BdtFolder() { return GetDataFolder() + QStringLiteral("Narrivo BDT/"); }

QString BdtFilter() { return DialogNameFilter(QStringLiteral("Archivos Reporte Astrologia(*.bdt)|*.bdt")); }

template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QToolButton* Button(const QString& text, const char* name, QWidget* parent, bool checkable = false)
{
    auto* b = named(new QToolButton(parent), name);
    b->setText(text);
    b->setCheckable(checkable);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}

// A stored rich text (RTF, or plain text from elsewhere) shown in an edit.
void ShowStoredText(QTextEdit* edit, const QString& value)
{
    if (LooksLikeRtf(value)) {
        try {
            ReadRtf(value.toUtf8(), *edit->document());
            return;
        } catch (const KestruneError&) {
        }
    }
    edit->setPlainText(value);
}

QString StoredRichText(const QTextEdit* edit) { return QString::fromUtf8(DocumentToRtf(*edit->document())); }

// A row of buttons, left-aligned.
QHBoxLayout* ButtonRow(std::initializer_list<QToolButton*> buttons)
{
    auto* row = new QHBoxLayout;
    for (QToolButton* b : buttons)
        row->addWidget(b);
    row->addStretch();
    return row;
}

QString FileOf(const QListWidgetItem* item) { return item ? ItemDataObject(item).Text : QString(); }

} // namespace

// ---------------------------------------------------------------------------
// Shared with the report window

QString ListCountText(const QListWidget* list)
{
    return QStringLiteral("%1:%2").arg(list->currentRow() + 1).arg(list->count());
}

void FillBdtItemList(QLabel* label, const QLineEdit* filter, QListWidget* list, int kind,
                     const ReportTextStore& store)
{
    QStringList source;
    switch (kind) {
    case 0: source = store.imagenesIds(); break;
    case 1: source = store.constantesIds(); break;
    case 2: source = store.variablesIds(); break;
    case 3: source = store.condicionesIds(); break;
    case 4: source = GraphModelNames(); break;
    default: return;
    }
    const QString part = filter ? filter->text() : QString();
    list->clear();
    for (const QString& id : source)
        if (part.isEmpty() || id.contains(part, Qt::CaseInsensitive))
            list->addItem(id);
    if (label)
        label->setText(ListCountText(list));
}

// ---------------------------------------------------------------------------
// Creation

TFormModTxt::TFormModTxt(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormModTxt"));
    setWindowTitle(QStringLiteral("Narrivo - BDT"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        m_expandedWidth = static_cast<int>(screen->availableGeometry().width() * 0.8);

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(4, 4, 4, 4);
    row->addWidget(buildFilePanel());
    row->addWidget(buildItemPanel(), 1);
    row->addWidget(buildDetailPages(), 2);
    setCentralWidget(central);
    buildActions();
    buildPadAndGenerator();
    connectHandlers();

    EnableEditors(false);
    m_listEventsOn = false;
    FillAstroTemplateFileList(LBTemplateConf);
    applyLanguageTexts();
    SBFileSaveAs->setToolTip(ContactsTextOr(243, QStringLiteral("Guardar como")));
    fillFileList();
    m_loading = true;
    m_fileOpen = false;
    m_listEventsOn = true;
    PCTables->setCurrentIndex(0);
    NBData->setCurrentIndex(0);
    for (int page = 0; page < 4; ++page)
        CountLabels[page]->setText(QStringLiteral("0:0"));
    setAuthorMode(DMRdxExists() && DMRdx().AppOpcionesCurrent.AuthorMode);
    applyLayout();
}

TFormModTxt::~TFormModTxt() = default;

QWidget* TFormModTxt::buildFilePanel()
{
    auto* panel = named(new QWidget(this), "PanelFiles");
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    SBFileNew = Button(QStringLiteral("Nuevo"), "SBFileNew", panel);
    SBFileOpen = Button(QStringLiteral("Abrir"), "SBFileOpen", panel);
    SBFileSaveAs = Button(QStringLiteral("Copia"), "SBFileSaveAs", panel);
    SBFileDelete = Button(QStringLiteral("Borrar"), "SBFileDelete", panel);
    SBExpandForm = Button(QStringLiteral(">>"), "SBExpandForm", panel, true);
    SetButtonGlyph(SBFileOpen, 0);
    SetButtonGlyph(SBFileNew, 19);
    SetButtonGlyph(SBFileSaveAs, 42);
    SetButtonGlyph(SBFileDelete, 7);
    v->addLayout(ButtonRow({SBFileNew, SBFileOpen, SBFileSaveAs, SBFileDelete, SBExpandForm}));
    EditFilterNameBDT = named(new QLineEdit(panel), "EditFilterNameBDT");
    EditFilterNameBDT->setPlaceholderText(QStringLiteral("Filtro"));
    v->addWidget(EditFilterNameBDT);
    LBFilesBDT = named(new QListWidget(panel), "LBFilesBDT");
    DrawListBoxItems(LBFilesBDT, QColor(0, 0, 128));
    v->addWidget(LBFilesBDT, 1);
    LabelFileNameBDT = named(new QLabel(kNoFile, panel), "LabelFileNameBDT");
    LabelFileNameBDT->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    v->addWidget(LabelFileNameBDT);
    SBFileDelete->setEnabled(false);
    panel->setMinimumWidth(240);
    return panel;
}

QWidget* TFormModTxt::buildItemPanel()
{
    auto* panel = named(new QWidget(this), "PanelItems");
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    SBCondicionesAdd = Button(QStringLiteral("Añadir"), "SBCondicionesAdd", panel);
    SBCondicionesSave = Button(QStringLiteral("Guardar"), "SBCondicionesSave", panel);
    SBCondicionesDel = Button(QStringLiteral("Borrar"), "SBCondicionesDel", panel);
    SBCondicionesEsc = Button(QStringLiteral("Cancelar"), "SBCondicionesEsc", panel);
    SBExpandForm2 = Button(QStringLiteral(">>"), "SBExpandForm2", panel, true);
    v->addLayout(
        ButtonRow({SBCondicionesAdd, SBCondicionesSave, SBCondicionesDel, SBCondicionesEsc, SBExpandForm2}));
    PCTables = named(new QTabWidget(panel), "PCTables");
    const char* lists[] = {"LBImagenes", "LBConstantes", "LBVariables", "LBCondiciones"};
    for (int page = 0; page < 4; ++page) {
        auto* tab = new QWidget(PCTables);
        auto* g = new QGridLayout(tab);
        IdentifierEdits[page] = named(new QLineEdit(tab), "");
        IdentifierEdits[page]->setObjectName(QStringLiteral("DBEIdentificador") + kPageNames[page]);
        IdentifierEdits[page]->setMaxLength(100);
        FilterEdits[page] = new QLineEdit(tab);
        FilterEdits[page]->setObjectName(QStringLiteral("EditFilter") + kPageNames[page]);
        FilterEdits[page]->setPlaceholderText(QStringLiteral("Filtro"));
        Lists[page] = named(new QListWidget(tab), lists[page]);
        Lists[page]->setSortingEnabled(true);
        DrawListBoxItems(Lists[page], QColor(0, 0, 128));
        CountLabels[page] = new QLabel(QStringLiteral("0:0"), tab);
        CountLabels[page]->setObjectName(QStringLiteral("LabelCount") + kPageNames[page]);
        g->addWidget(new QLabel(QStringLiteral("Identificador:"), tab), 0, 0);
        g->addWidget(IdentifierEdits[page], 0, 1);
        g->addWidget(FilterEdits[page], 1, 0, 1, 2);
        g->addWidget(Lists[page], 2, 0, 1, 2);
        g->addWidget(CountLabels[page], 3, 0, 1, 2);
        PCTables->addTab(tab, kPageCaptions[page]);
    }
    LBImagenes = Lists[0];
    LBConstantes = Lists[1];
    LBVariables = Lists[2];
    LBCondiciones = Lists[3];
    DrawPageTabs(PCTables->tabBar());
    v->addWidget(PCTables, 1);
    auto* bottom = new QHBoxLayout;
    SBRVF = Button(QStringLiteral("Par. -> RVF"), "SBRVF", panel);
    CBParToRVFSL = named(new QCheckBox(QStringLiteral("SL"), panel), "CBParToRVFSL");
    CBParToRVFSL->setChecked(true);
    SBViewSetupVariables = Button(QStringLiteral(">="), "SBViewSetupVariables", panel, true);
    bottom->addWidget(SBRVF);
    bottom->addWidget(CBParToRVFSL);
    bottom->addStretch();
    bottom->addWidget(SBViewSetupVariables);
    v->addLayout(bottom);
    panel->setMinimumWidth(240);
    return panel;
}

QWidget* TFormModTxt::buildPicturePage()
{
    auto* page = new QWidget(this);
    auto* g = new QGridLayout(page);
    LabelFilterEsquemas = named(new QLabel(page), "LabelFilterEsquemas");
    LabelTemplatesFM = named(new QLabel(page), "LabelTemplatesFM");
    LabelConfiguraciones = named(new QLabel(page), "LabelConfiguraciones");
    LBTemplateConf = named(new QListWidget(page), "LBTemplateConf");
    LBTemplateRdx = named(new QListWidget(page), "LBTemplateRdx");
    LBTemplateEsq = named(new QListWidget(page), "LBTemplateEsq");
    for (QListWidget* l : {LBTemplateConf, LBTemplateRdx, LBTemplateEsq})
        DrawListBoxItems(l, QColor(0, 0, 128));
    g->addWidget(LabelFilterEsquemas, 0, 0);
    g->addWidget(LabelConfiguraciones, 0, 1);
    g->addWidget(LabelTemplatesFM, 0, 2);
    g->addWidget(LBTemplateConf, 1, 0);
    g->addWidget(LBTemplateRdx, 1, 1);
    g->addWidget(LBTemplateEsq, 1, 2);
    auto* sizes = named(new QGroupBox(QStringLiteral("Tamaño"), page), "PanelSizeGraph");
    auto* sl = new QHBoxLayout(sizes);
    RGSizeGraph = new QButtonGroup(page);
    RGSizeGraph->setObjectName(QStringLiteral("RGSizeGraph"));
    const QStringList sizeTexts = ChartPictureRef::Sizes();
    for (int i = 0; i < sizeTexts.size(); ++i) {
        auto* r = new QRadioButton(sizeTexts[i], sizes);
        RGSizeGraph->addButton(r, i);
        sl->addWidget(r);
        r->setChecked(sizeTexts[i] == QLatin1String("250"));
    }
    g->addWidget(sizes, 2, 0, 1, 3);
    auto* presets = named(new QGroupBox(QStringLiteral("Aspectos"), page), "PanelFilterAspecto");
    presets->setToolTip(QStringLiteral("Filtro Aspecto"));
    auto* pl = new QHBoxLayout(presets);
    RGFilterAspecto = new QButtonGroup(page);
    RGFilterAspecto->setObjectName(QStringLiteral("RGFilterAspecto"));
    for (int i = 0; i < kPresetCaptions.size(); ++i) {
        auto* r = new QRadioButton(kPresetCaptions[i], presets);
        RGFilterAspecto->addButton(r, i);
        pl->addWidget(r);
        r->setChecked(i == 0);
    }
    g->addWidget(presets, 3, 0, 1, 3);
    PanelStatusTableRadixIdentificador =
        named(new QLabel(QStringLiteral("NA"), page), "PanelStatusTableRadixIdentificador");
    PanelStatusTableRadixIdentificador->setAlignment(Qt::AlignCenter);
    PanelStatusTableRadixIdentificador->setMinimumHeight(22);
    g->addWidget(PanelStatusTableRadixIdentificador, 4, 0, 1, 3);
    PDBERadixIdentificador = named(new QWidget(page), "PDBERadixIdentificador");
    auto* pb = new QHBoxLayout(PDBERadixIdentificador);
    pb->setContentsMargins(0, 0, 0, 0);
    DBERadixIdentificador = named(new QLineEdit(PDBERadixIdentificador), "DBERadixIdentificador");
    DBERadixIdentificador->setMaxLength(100);
    pb->addWidget(new QLabel(QStringLiteral("Parametro:"), PDBERadixIdentificador));
    pb->addWidget(DBERadixIdentificador);
    g->addWidget(PDBERadixIdentificador, 5, 0, 1, 3);
    setStatus(false);
    return page;
}

QWidget* TFormModTxt::buildDetailPages()
{
    NBData = named(new QStackedWidget(this), "NBData");
    NBData->addWidget(buildPicturePage());

    auto* constant = new QWidget(NBData);
    auto* cl = new QVBoxLayout(constant);
    cl->setContentsMargins(20, 20, 20, 20);
    DBMemoConstantes = named(new QPlainTextEdit(constant), "DBMemoConstantes");
    DBMemoConstantes->setContextMenuPolicy(Qt::NoContextMenu);
    cl->addWidget(new QLabel(QStringLiteral("Texto:"), constant));
    cl->addWidget(DBMemoConstantes);
    NBData->addWidget(constant);

    auto* variable = new QWidget(NBData);
    auto* vl = new QVBoxLayout(variable);
    REVariableDescripcion = named(new QTextEdit(variable), "REVariableDescripcion");
    REVariableReporte = named(new QTextEdit(variable), "REVariableReporte");
    for (QTextEdit* e : {REVariableDescripcion, REVariableReporte})
        e->setDocument(new ReportDocument(e));
    auto* kind = new QHBoxLayout;
    SBVariableRTF = Button(QStringLiteral("RTF"), "SBVariableRTF", variable, true);
    SBVariableSimple = Button(QStringLiteral("Simple"), "SBVariableSimple", variable, true);
    SBVariableRTF->setAutoExclusive(true);
    SBVariableSimple->setAutoExclusive(true);
    SBVariableSimple->setChecked(true);
    kind->addWidget(new QLabel(QStringLiteral("Texto de salida:"), variable));
    kind->addStretch();
    kind->addWidget(SBVariableRTF);
    kind->addWidget(SBVariableSimple);
    vl->addWidget(new QLabel(QStringLiteral("Descripción:"), variable));
    vl->addWidget(REVariableDescripcion, 1);
    vl->addLayout(kind);
    vl->addWidget(REVariableReporte, 2);
    NBData->addWidget(variable);

    auto* condition = new QWidget(NBData);
    auto* ql = new QGridLayout(condition);
    RECondCondicion = named(new QTextEdit(condition), "RECondCondicion");
    RECondCondicion->setDocument(new ReportDocument(RECondCondicion));
    RECondCondicion->setMaximumHeight(90);
    DBREDescripcion = named(new QTextEdit(condition), "DBREDescripcion");
    DBREDescripcion->setAcceptRichText(false);
    RGTipBDTLocal = named(new QComboBox(condition), "RGTipBDTLocal");
    RGTipBDTLocal->addItems({QStringLiteral("g"), QStringLiteral("c"), QStringLiteral("v")});
    RGTipBDTLocal->setCurrentIndex(2);
    EditFilterLocal = named(new QLineEdit(condition), "EditFilterLocal");
    EditFilterLocal->setPlaceholderText(QStringLiteral("Filtro"));
    LBItemsLocal = named(new QListWidget(condition), "LBItemsLocal");
    DrawListBoxItems(LBItemsLocal, QColor(0, 0, 128));
    MemoQuery = named(new QPlainTextEdit(condition), "MemoQuery");
    MemoQuery->setReadOnly(true);
    MemoQuery->setMaximumHeight(50);
    MemoQuery->hide();
    ql->addWidget(new QLabel(QStringLiteral("Condición:"), condition), 0, 0);
    ql->addWidget(RECondCondicion, 1, 0);
    ql->addWidget(MemoQuery, 2, 0);
    ql->addWidget(new QLabel(QStringLiteral("Texto cuando se cumple:"), condition), 3, 0);
    ql->addWidget(DBREDescripcion, 4, 0);
    auto* local = new QVBoxLayout;
    local->addWidget(RGTipBDTLocal);
    local->addWidget(EditFilterLocal);
    local->addWidget(LBItemsLocal, 1);
    ql->addLayout(local, 0, 1, 5, 1);
    ql->setColumnStretch(0, 3);
    ql->setColumnStretch(1, 1);
    NBData->addWidget(condition);
    NBData->setMinimumWidth(320);
    return NBData;
}

void TFormModTxt::buildActions()
{
    auto action = [this](const char* name, const QString& text, const QKeySequence& key) {
        return AddWindowAction(this, name, text, key);
    };
    ActionDataSave = action("ActionDataSave", QStringLiteral("Guardar"), QKeySequence(Qt::CTRL | Qt::Key_S));
    ActionDataAdd =
        action("ActionDataAdd", QStringLiteral("Añadir"), QKeySequence(Qt::CTRL | Qt::Key_Insert));
    ActionDataDel =
        action("ActionDataDel", QStringLiteral("Borrar"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    ActionDataEsc = action("ActionDataEsc", QStringLiteral("Cancelar"), QKeySequence(Qt::Key_Escape));
    ActionDataEdit = action("ActionDataEdit", QStringLiteral("Editar"), QKeySequence(Qt::Key_F2));
    ActionGoList = action("ActionGoList", QStringLiteral("Lista"), QKeySequence(Qt::CTRL | Qt::Key_L));
    ActionFilter = action("ActionFilter", QStringLiteral("Filtro"), QKeySequence(Qt::Key_F3));
    ActionReloadRFV = action("ActionReloadRFV", QStringLiteral("Recargar"), QKeySequence(Qt::Key_F8));
    ActionRunRVF = action("ActionRunRVF", QStringLiteral("Ejecutar"), QKeySequence(Qt::Key_F9));
    ActionViewAbout =
        action("ActionViewAbout", QStringLiteral("Acerca de"), QKeySequence(Qt::CTRL | Qt::Key_A));
    ActionViewFormReport =
        action("ActionViewFormReport", QStringLiteral("Reporte"), QKeySequence(Qt::Key_F1));
    for (QAction* a : {ActionDataSave, ActionDataAdd, ActionDataDel, ActionDataEsc})
        a->setEnabled(false);
    SBCondicionesAdd->setDefaultAction(ActionDataAdd);
    SBCondicionesSave->setDefaultAction(ActionDataSave);
    SBCondicionesDel->setDefaultAction(ActionDataDel);
    SBCondicionesEsc->setDefaultAction(ActionDataEsc);
    // The buttons take their pictures from their actions.
    const std::pair<QToolButton*, int> glyphs[] = {
        {SBCondicionesAdd, 5}, {SBCondicionesSave, 10}, {SBCondicionesDel, 7}, {SBCondicionesEsc, 14}};
    for (const auto& [button, index] : glyphs) {
        button->defaultAction()->setIcon(ImageListIcon(index));
        SetButtonGlyph(button, index);
    }
}

void TFormModTxt::connectHandlers()
{
    connectCommand(SBFileNew, &QToolButton::clicked, this, &TFormModTxt::SBFileNewClick);
    connectCommand(SBFileOpen, &QToolButton::clicked, this, &TFormModTxt::SBFileOpenClick);
    connectCommand(SBFileSaveAs, &QToolButton::clicked, this, &TFormModTxt::SBFileSaveAsClick);
    connectCommand(SBFileDelete, &QToolButton::clicked, this, &TFormModTxt::SBFileDeleteClick);
    connectCommand(LBFilesBDT, &QListWidget::itemActivated, this, [this] { LBFilesBDTDblClick(); });
    connectCommand(LBFilesBDT, &QListWidget::currentRowChanged, this,
                   [this] { SBFileDelete->setEnabled(LBFilesBDT->currentItem() != nullptr); });
    connectCommand(EditFilterNameBDT, &QLineEdit::textChanged, this, [this] { fillFileList(); });
    connectCommand(SBExpandForm, &QToolButton::toggled, this, [this] {
        applyLayout();
        ActionDataEscExecute();
    });
    connectCommand(SBExpandForm2, &QToolButton::toggled, this, [this] {
        applyLayout();
        ActionDataEscExecute();
    });

    connectCommand(ActionDataSave, &QAction::triggered, this, &TFormModTxt::ActionDataSaveExecute);
    connectCommand(ActionDataAdd, &QAction::triggered, this, &TFormModTxt::ActionDataAddExecute);
    connectCommand(ActionDataDel, &QAction::triggered, this, &TFormModTxt::ActionDataDelExecute);
    connectCommand(ActionDataEsc, &QAction::triggered, this, &TFormModTxt::ActionDataEscExecute);
    connectCommand(ActionDataEdit, &QAction::triggered, this, &TFormModTxt::ActionDataEditExecute);
    connectCommand(ActionGoList, &QAction::triggered, this, [this] { Lists[activePage()]->setFocus(); });
    connectCommand(ActionFilter, &QAction::triggered, this, [this] {
        ActionDataEscExecute();
        FilterEdits[activePage()]->setFocus();
    });
    connectCommand(ActionReloadRFV, &QAction::triggered, this, [this] {
        if (m_link)
            m_link->reloadReport();
    });
    connectCommand(ActionRunRVF, &QAction::triggered, this, [this] {
        if (m_link)
            m_link->runReport();
    });
    connectCommand(ActionViewAbout, &QAction::triggered, this, [this] {
        if (m_link)
            m_link->showAbout();
    });
    connectCommand(ActionViewFormReport, &QAction::triggered, this, [this] {
        if (m_link)
            m_link->showReportWindow();
    });

    for (int page = 0; page < 4; ++page) {
        connectCommand(Lists[page], &QListWidget::currentRowChanged, this,
                       [this, page] { listClicked(page); });
        connectCommand(IdentifierEdits[page], &QLineEdit::textEdited, this, [this] { startEditing(); });
        connectCommand(FilterEdits[page], &QLineEdit::textChanged, this, [this, page] {
            if (m_loading)
                return;
            m_editing = false;
            FillFilteredList(page, true);
            UpdateItemState(page, false);
            ActionDataEscExecute();
        });
    }
    connectCommand(PCTables, &QTabWidget::currentChanged, this, &TFormModTxt::pageChanged);
    connectCommand(DBMemoConstantes, &QPlainTextEdit::textChanged, this, [this] { startEditing(); });
    connectCommand(REVariableDescripcion, &QTextEdit::textChanged, this, [this] { startEditing(); });
    connectCommand(REVariableReporte, &QTextEdit::textChanged, this, [this] { startEditing(); });
    connectCommand(RECondCondicion, &QTextEdit::textChanged, this, [this] { startEditing(); });
    connectCommand(DBREDescripcion, &QTextEdit::textChanged, this, [this] { startEditing(); });
    connectCommand(DBERadixIdentificador, &QLineEdit::textChanged, this, [this] { startEditing(); });
    connectCommand(SBVariableRTF, &QToolButton::clicked, this, [this] { startEditing(); });
    connectCommand(SBVariableSimple, &QToolButton::clicked, this, [this] { startEditing(); });

    connectCommand(LBTemplateConf, &QListWidget::currentRowChanged, this, [this] {
        if (!m_listEventsOn)
            return;
        loadTemplateFile();
        ComposePictureParam();
    });
    for (QListWidget* l : {LBTemplateRdx, LBTemplateEsq})
        connectCommand(l, &QListWidget::currentRowChanged, this, [this] {
            if (m_listEventsOn)
                ComposePictureParam();
        });
    for (QButtonGroup* g : {RGSizeGraph, RGFilterAspecto})
        connectCommand(g, &QButtonGroup::idClicked, this, [this] {
            if (m_listEventsOn)
                ComposePictureParam();
        });

    connectCommand(SBRVF, &QToolButton::clicked, this, &TFormModTxt::SBRVFClick);
    connectCommand(LBItemsLocal, &QListWidget::itemActivated, this, [this] { LBItemsLocalDblClick(); });
    connectCommand(RGTipBDTLocal, &QComboBox::currentIndexChanged, this, [this] { RGTipBDTLocalClick(); });
    connectCommand(EditFilterLocal, &QLineEdit::textChanged, this, [this] { RGTipBDTLocalClick(); });
}

// ---------------------------------------------------------------------------
// State of the controls

void TFormModTxt::EnableEditors(bool on)
{
    for (QLineEdit* e : FilterEdits)
        e->setEnabled(on);
    for (QLineEdit* e : IdentifierEdits)
        e->setEnabled(on);
    for (QWidget* w : std::initializer_list<QWidget*>{REVariableDescripcion, REVariableReporte,
                                                      RECondCondicion, DBMemoConstantes, DBREDescripcion,
                                                      LBItemsLocal, DBERadixIdentificador, SBRVF})
        w->setEnabled(on);
}

void TFormModTxt::setAuthorMode(bool on) { PDBERadixIdentificador->setVisible(on); }

void TFormModTxt::applyLanguageTexts()
{
    LabelFilterEsquemas->setText(GetLangText(71));
    LabelTemplatesFM->setText(GetLangText(46));
    LabelConfiguraciones->setText(GetLangText(174));
    SBFileOpen->setToolTip(ContactsTextOr(4, QStringLiteral("Abrir")));
    SBFileNew->setToolTip(ContactsTextOr(5, QStringLiteral("Nuevo")));
    SBFileSaveAs->setToolTip(ContactsTextOr(6, QStringLiteral("Guardar como")));
    SBFileDelete->setToolTip(ContactsTextOr(244, QStringLiteral("Eliminar")));
    SBExpandForm->setToolTip(ContactsTextOr(249, QStringLiteral("Ampliar")));
}

void TFormModTxt::refillTemplateFiles()
{
    const bool events = std::exchange(m_listEventsOn, false);
    FillAstroTemplateFileList(LBTemplateConf);
    m_listEventsOn = events;
}

void TFormModTxt::fillFileList()
{
    FillListWithFiles(LBFilesBDT, QStringLiteral("Narrivo BDT/"), EditFilterNameBDT->text(),
                      QStringLiteral("bdt"));
    SBFileDelete->setEnabled(false);
}

int TFormModTxt::activePage() const { return PCTables->currentIndex(); }

qint64 TFormModTxt::selectedRowId(int page) const
{
    const QListWidgetItem* item = Lists[page]->currentItem();
    return item ? item->data(kBdtRowIdRole).toLongLong() : -1;
}

void TFormModTxt::selectRowId(int page, qint64 id)
{
    for (int i = 0; i < Lists[page]->count(); ++i)
        if (Lists[page]->item(i)->data(kBdtRowIdRole).toLongLong() == id) {
            Lists[page]->setCurrentRow(i);
            return;
        }
}

void TFormModTxt::FillFilteredList(int page, bool moveFocus)
{
    const bool loading = std::exchange(m_loading, true);
    QListWidget* list = Lists[page];
    const QString part = FilterEdits[page]->text();
    list->clear();
    for (const BdtRow& row : m_store.rows(kBdtItemTables[page])) {
        if (!part.isEmpty() && !row.Identificador.contains(part, Qt::CaseInsensitive))
            continue;
        auto* item = new QListWidgetItem(row.Identificador, list);
        item->setData(kBdtRowIdRole, row.Id);
    }
    m_loading = loading;
    if (moveFocus) {
        FilterEdits[page]->setFocus();
        FilterEdits[page]->end(false);
    }
}

void TFormModTxt::UpdateItemState(int page, bool editing)
{
    m_editing = editing;
    ActionDataSave->setEnabled(editing);
    ActionDataEsc->setEnabled(editing);
    CountLabels[page]->setText(ListCountText(Lists[page]));
    Lists[page]->setEnabled(!editing);
    ActionDataAdd->setEnabled(!editing && m_store.isOpen());
    ActionDataDel->setEnabled(!editing && Lists[page]->currentItem() != nullptr);
}

void TFormModTxt::startEditing()
{
    if (m_loading || !m_fileOpen || m_editing)
        return;
    const int page = activePage();
    if (Lists[page]->currentItem() == nullptr)
        return;
    UpdateItemState(page, true);
}

void TFormModTxt::clearDetail(int page)
{
    IdentifierEdits[page]->clear();
    switch (page) {
    case 0: DBERadixIdentificador->clear(); break;
    case 1: DBMemoConstantes->clear(); break;
    case 2:
        REVariableDescripcion->clear();
        REVariableReporte->clear();
        SBVariableSimple->setChecked(true);
        break;
    case 3:
        RECondCondicion->clear();
        DBREDescripcion->clear();
        break;
    default: break;
    }
}

void TFormModTxt::showRow(int page)
{
    const bool loading = std::exchange(m_loading, true);
    const qint64 id = selectedRowId(page);
    const QString table = kBdtItemTables[page];
    clearDetail(page);
    if (id >= 0) {
        auto value = [&](const char* column) { return m_store.value(table, id, column).toString(); };
        IdentifierEdits[page]->setText(value("Identificador"));
        switch (page) {
        case 0: DBERadixIdentificador->setText(value("Parametro")); break;
        case 1: DBMemoConstantes->setPlainText(value("Descripcion")); break;
        case 2:
            ShowStoredText(REVariableDescripcion, value("Descripcion"));
            (value("IsRTF").trimmed() == QLatin1String("1") ? SBVariableRTF : SBVariableSimple)
                ->setChecked(true);
            ShowStoredText(REVariableReporte, value("Reporte"));
            break;
        case 3:
            ShowStoredText(RECondCondicion, value("Condicion"));
            DBREDescripcion->setPlainText(RtfPlainText(value("Descripcion")));
            break;
        default: break;
        }
    }
    m_loading = loading;
    if (page == 0 && id >= 0)
        TableImagenesAfterScroll();
}

void TFormModTxt::listClicked(int page)
{
    if (m_loading)
        return;
    showRow(page);
    UpdateItemState(page, false);
    if (page == activePage() && isActiveWindow())
        Lists[page]->setFocus();
}

void TFormModTxt::pageChanged(int page)
{
    // Leaving a page drops what was typed on it.
    if (m_editing && m_page != page) {
        const int old = m_page;
        m_editing = false;
        showRow(old);
        UpdateItemState(old, false);
    }
    m_page = page;
    NBData->setCurrentIndex(page);
    for (QListWidget* l : Lists)
        l->setEnabled(true);
    TWVariables->setVisible(page == 3 && SBViewSetupVariables->isChecked());
    TWListCondiciones->setVisible(TWVariables->isVisible() && PCVariables->currentIndex() == 1);
    ActionDataEscExecute();
    Lists[page]->setFocus();
}

// ---------------------------------------------------------------------------
// Opening and closing files

bool TFormModTxt::OpenBDT(const QString& path, bool justCreated)
{
    m_loading = true;
    m_fileOpen = false;
    m_editing = false;
    for (QListWidget* l : Lists)
        l->clear();
    for (int page = 0; page < 4; ++page)
        clearDetail(page);
    try {
        m_store.open(path);
    } catch (const KestruneError& e) {
        // No file is open now, in either window.
        closeFile();
        LabelFileNameBDT->setText(kNoFile);
        if (m_link)
            m_link->reportTextsChanged(kNoFile);
        ReportMessage(e.text(), 2);
        return false;
    }
    auto* notice = new TFormAvisoAction(QStringLiteral("Un momento accesando los datos . . ."), this);
    notice->showNow();
    for (QLabel* l : CountLabels)
        l->setText(QStringLiteral("0:0"));
    m_listEventsOn = false;
    RGTipBDTLocalClick();
    const QString name = QFileInfo(path).fileName();
    LabelFileNameBDT->setText(name);
    if (m_link)
        m_link->reportTextsChanged(name);
    EnableEditors(true);
    for (int page = 0; page < 4; ++page)
        FillFilteredList(page, false);
    ActionDataAdd->setEnabled(true);
    notice->close();
    m_fileOpen = true;
    m_loading = false;
    m_listEventsOn = true;
    for (int page = 0; page < 4; ++page) {
        if (Lists[page]->count() > 0) {
            Lists[page]->setCurrentRow(0);
            showRow(page);
        }
        CountLabels[page]->setText(ListCountText(Lists[page]));
    }
    UpdateItemState(activePage(), false);
    for (QListWidget* l : Lists)
        l->setEnabled(true);
    if (m_link && !justCreated)
        m_link->reloadReport();
    return true;
}

void TFormModTxt::closeFile()
{
    m_store.close();
    m_fileOpen = false;
    m_editing = false;
    const bool loading = std::exchange(m_loading, true);
    for (QListWidget* l : Lists)
        l->clear();
    for (int page = 0; page < 4; ++page) {
        clearDetail(page);
        CountLabels[page]->setText(QStringLiteral("0:0"));
    }
    LBItemsLocal->clear();
    m_loading = loading;
    for (QAction* a : {ActionDataSave, ActionDataDel, ActionDataEsc, ActionDataAdd})
        a->setEnabled(false);
    EnableEditors(false);
}

void TFormModTxt::afterFileChange()
{
    fillFileList();
    if (m_link)
        m_link->reportTextsChanged(m_store.isOpen() ? QFileInfo(m_store.currentFile()).fileName() : kNoFile);
    RGTipBDTLocalClick();
}

void TFormModTxt::SBFileNewClick()
{
    FileDialogRequest r;
    r.Save = true;
    r.Title = QStringLiteral("Nuevo");
    r.Folder = BdtFolder();
    r.Filter = BdtFilter();
    r.DefaultSuffix = QStringLiteral("bdt");
    const QString path = ChooseReportFile(this, r);
    if (path.isEmpty())
        return;
    m_fileOpen = false;
    try {
        m_store.createFile(path);
    } catch (const KestruneError& e) {
        closeFile();
        ReportMessage(e.text(), 2);
        afterFileChange();
        return;
    }
    OpenBDT(path, true);
    afterFileChange();
}

void TFormModTxt::SBFileOpenClick()
{
    FileDialogRequest r;
    r.Title = QStringLiteral("Abrir");
    r.Folder = BdtFolder();
    r.Filter = BdtFilter();
    r.DefaultSuffix = QStringLiteral("bdt");
    const QString path = ChooseReportFile(this, r);
    if (!path.isEmpty())
        OpenBDT(path);
}

void TFormModTxt::SBFileSaveAsClick()
{
    if (!m_store.isOpen())
        return;
    FileDialogRequest r;
    r.Save = true;
    r.Title = QStringLiteral("Guardar como");
    r.Folder = BdtFolder();
    r.FileName = QFileInfo(m_store.currentFile()).fileName();
    r.Filter = BdtFilter();
    r.DefaultSuffix = QStringLiteral("bdt");
    const QString path = ChooseReportFile(this, r);
    if (path.isEmpty())
        return;
    m_fileOpen = false;
    try {
        m_store.saveAs(path);
    } catch (const KestruneError& e) {
        ReportMessage(e.text(), 2);
        m_fileOpen = m_store.isOpen();
        return;
    }
    OpenBDT(path);
    afterFileChange();
}

void TFormModTxt::LBFilesBDTDblClick()
{
    const QListWidgetItem* item = LBFilesBDT->currentItem();
    if (!item)
        return;
    const QString path = RequireChildPath(BdtFolder(), item->text() + QStringLiteral(".bdt"));
    OpenBDT(path);
}

void TFormModTxt::SBFileDeleteClick()
{
    const QListWidgetItem* item = LBFilesBDT->currentItem();
    if (!item)
        return;
    const QString entry = item->text();
    if (ReportMessage(QStringLiteral("Confirme que desea eliminar el archivo BDT\r\"%1\"").arg(entry), 0) !=
        1)
        return;
    try {
        if (m_store.deleteFile(RequireChildPath(BdtFolder(), entry + QStringLiteral(".bdt")))) {
            QCoreApplication::processEvents();
            closeFile();
            LabelFileNameBDT->setText(kNoFile);
        }
    } catch (const KestruneError& e) {
        ReportMessage(e.text(), 2);
    }
    afterFileChange();
}

// ---------------------------------------------------------------------------
// Item commands

void TFormModTxt::ActionDataAddExecute()
{
    if (!m_store.isOpen() || m_editing)
        return;
    const int page = activePage();
    const QString table = kBdtItemTables[page];
    const QString id =
        AskReportText(this, QStringLiteral("Nuevo ") + table, QStringLiteral("Identificador:"));
    if (id.isEmpty())
        return;
    BdtValues values{{"Identificador", id}};
    if (page == 0)
        values.push_back({"Parametro", ChartPictureRef::NotAvailable()});
    if (page == 2)
        values.push_back({"IsRTF", 0});
    const qint64 row = m_store.insertRow(table, values);
    FillFilteredList(page, false);
    selectRowId(page, row);
    showRow(page);
    UpdateItemState(page, false);
    if (m_link)
        m_link->reportTextsChanged(QFileInfo(m_store.currentFile()).fileName());
    RGTipBDTLocalClick();
}

void TFormModTxt::ActionDataSaveExecute()
{
    const int page = activePage();
    const qint64 id = selectedRowId(page);
    if (!m_editing || id < 0)
        return;
    // A condition that does not compile is saved all the same (unfinished
    // work is not lost); the parser's message warns of it, and a report
    // marks the condition as an error until it is mended.
    if (page == 3) {
        try {
            ConditionParser().parser().AddExpression(TranslateCondition(RECondCondicion->toPlainText()));
        } catch (const KestruneError& e) {
            ReportMessage(e.text(), 3);
        }
    }
    BdtValues values{{"Identificador", IdentifierEdits[page]->text()}};
    switch (page) {
    case 0: values.push_back({"Parametro", DBERadixIdentificador->text()}); break;
    case 1: values.push_back({"Descripcion", DBMemoConstantes->toPlainText()}); break;
    case 2:
        values.push_back({"Descripcion", StoredRichText(REVariableDescripcion)});
        values.push_back({"Reporte", StoredRichText(REVariableReporte)});
        values.push_back({"IsRTF", SBVariableRTF->isChecked() ? 1 : 0});
        break;
    case 3:
        values.push_back({"Condicion", StoredRichText(RECondCondicion)});
        values.push_back({"Descripcion", DBREDescripcion->toPlainText()});
        break;
    default: break;
    }
    m_store.updateRow(kBdtItemTables[page], id, values);
    m_editing = false;
    FillFilteredList(page, false);
    selectRowId(page, id);
    UpdateItemState(page, false);
    if (m_link)
        m_link->reportTextsChanged(QFileInfo(m_store.currentFile()).fileName());
    RGTipBDTLocalClick();
}

void TFormModTxt::ActionDataDelExecute()
{
    const int page = activePage();
    QListWidget* list = Lists[page];
    const QListWidgetItem* item = list->currentItem();
    if (!item || m_editing)
        return;
    const QString text = QStringLiteral("Confirme que desea eliminar el parametro\r\"%1\"\rdel grupo %2.")
                             .arg(item->text(), kBdtItemTables[page].toUpper());
    if (ReportMessage(text, 0) != 1)
        return;
    const int row = list->currentRow();
    m_store.deleteRow(kBdtItemTables[page], item->data(kBdtRowIdRole).toLongLong());
    FillFilteredList(page, false);
    if (list->count() > 0)
        list->setCurrentRow(std::max(0, row - 1));
    showRow(page);
    UpdateItemState(page, false);
    if (m_link)
        m_link->reportTextsChanged(QFileInfo(m_store.currentFile()).fileName());
    RGTipBDTLocalClick();
}

void TFormModTxt::ActionDataEscExecute()
{
    const int page = activePage();
    m_editing = false;
    if (m_fileOpen)
        showRow(page);
    UpdateItemState(page, false);
}

void TFormModTxt::ActionDataEditExecute()
{
    if (!m_fileOpen || Lists[activePage()]->currentItem() == nullptr)
        return;
    UpdateItemState(activePage(), true);
    IdentifierEdits[activePage()]->setFocus();
}

void TFormModTxt::SBRVFClick()
{
    if (!m_link)
        return;
    const int page = activePage();
    for (int i = 0; i < Lists[page]->count(); ++i) {
        QString text = QStringLiteral("[[%1:%2]]").arg(kBdtKindLetters[page], Lists[page]->item(i)->text());
        if (CBParToRVFSL->isChecked())
            text += QLatin1Char('\r');
        m_link->insertIntoReport(text);
    }
}

void TFormModTxt::RGTipBDTLocalClick()
{
    FillBdtItemList(nullptr, EditFilterLocal, LBItemsLocal, RGTipBDTLocal->currentIndex(), m_store);
}

void TFormModTxt::LBItemsLocalDblClick()
{
    const QListWidgetItem* item = LBItemsLocal->currentItem();
    if (!item || !m_fileOpen || LBCondiciones->currentItem() == nullptr)
        return;
    startEditing();
    QTextCursor c(DBREDescripcion->document());
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("[[%1:%2]]").arg(RGTipBDTLocal->currentText(), item->text()));
}

// ---------------------------------------------------------------------------
// Chart-picture reference

void TFormModTxt::setStatus(bool valid)
{
    PanelStatusTableRadixIdentificador->setStyleSheet(
        valid ? QStringLiteral("background: #008000; color: white;")
              : QStringLiteral("background: #ff0000; color: white;"));
    PanelStatusTableRadixIdentificador->setProperty("valid", valid);
}

void TFormModTxt::loadTemplateFile()
{
    const QString file = FileOf(LBTemplateConf->currentItem());
    if (file.isEmpty() || !DMRdxExists())
        return;
    TDMRdx& unit = DMRdx();
    const bool events = std::exchange(m_listEventsOn, false);
    try {
        LoadTemplateFile(false, GetDataFolder() + unit.PathAsv + file, unit.AppOpcionesReport,
                         unit.ParametrosCfgRdxReport);
    } catch (const KestruneError& e) {
        ReportMessage(e.text(), 2);
    }
    FillRdxFileList(unit.ParametrosCfgRdxReport, LBTemplateRdx);
    FillAstroTemplateNames(unit.ParametrosCfgRdxReport, LBTemplateEsq);
    m_listEventsOn = events;
}

void TFormModTxt::ComposePictureParam()
{
    QString ref = ChartPictureRef::NotAvailable();
    const auto t = SelectedAstroSetup(LBTemplateEsq);
    if (LBTemplateConf->currentItem() && LBTemplateRdx->currentItem() && t) {
        const QString size =
            RGSizeGraph->checkedButton() ? RGSizeGraph->checkedButton()->text() : QStringLiteral("250");
        ref = ChartPictureRef::Format(QFileInfo(FileOf(LBTemplateConf->currentItem())).completeBaseName(),
                                      ItemDataObject(LBTemplateConf->currentItem()).Id,
                                      ItemDataObject(LBTemplateRdx->currentItem()).Id, t->Id, size,
                                      std::max(0, RGFilterAspecto->checkedId()));
    }
    m_pictureParam = ref;
    setStatus(ref != ChartPictureRef::NotAvailable());
    PanelStatusTableRadixIdentificador->setText(ref);
    if (m_fileOpen && !m_loading && activePage() == 0 && LBImagenes->currentItem())
        DBERadixIdentificador->setText(ref);
}

void TFormModTxt::TableImagenesAfterScroll()
{
    if (!m_fileOpen || !m_listEventsOn)
        return;
    const QString param = DBERadixIdentificador->text();
    TId_CT ref;
    try {
        ref = ParseTemplateRef(param + QLatin1Char(':'));
    } catch (const KestruneError&) {
        ref.Valid = false;
    }
    PanelStatusTableRadixIdentificador->setText(param);
    if (!ref.Valid) {
        setStatus(false);
        return;
    }
    setStatus(true);
    const bool loading = std::exchange(m_loading, true);
    m_listEventsOn = false;
    // The file named in the reference, else the entry at its key.
    const QString base = QFileInfo(ref.TemplateFile).completeBaseName();
    int row = -1;
    for (int i = 0; i < LBTemplateConf->count(); ++i)
        if (QFileInfo(FileOf(LBTemplateConf->item(i))).completeBaseName() == base)
            row = i;
    if (row >= 0)
        LBTemplateConf->setCurrentRow(row);
    else
        SelectListItemByKey(ref.C, LBTemplateConf);
    loadTemplateFile();
    SelectListItemByKey(ref.R, LBTemplateRdx);
    const int esq = IndexOfAstroSetupId(ref.P, LBTemplateEsq);
    if (esq >= 0)
        LBTemplateEsq->setCurrentRow(esq);
    // The size of the reference, "250" when it is none of the list's.
    const QString size = QString::number(ref.S);
    QAbstractButton* sizeButton = nullptr;
    for (QAbstractButton* b : RGSizeGraph->buttons())
        if (b->text() == size || (b->text() == QLatin1String("250") && !sizeButton))
            sizeButton = b;
    for (QAbstractButton* b : RGSizeGraph->buttons())
        if (b->text() == size)
            sizeButton = b;
    if (sizeButton)
        sizeButton->setChecked(true);
    if (QAbstractButton* preset = RGFilterAspecto->button(ref.A))
        preset->setChecked(true);
    m_listEventsOn = true;
    m_loading = loading;
}

// ---------------------------------------------------------------------------
// Window size

void TFormModTxt::applyLayout()
{
    const bool items = SBExpandForm->isChecked();
    const bool details = SBExpandForm2->isChecked();
    centralWidget()->findChild<QWidget*>(QStringLiteral("PanelItems"))->setVisible(items);
    NBData->setVisible(items && details);
    int width = 275;
    if (items)
        width = details ? std::max(m_expandedWidth, 800) : 515;
    resize(width, height() < 200 ? 500 : height());
}

void TFormModTxt::closeEvent(QCloseEvent* event)
{
    if (m_link)
        m_link->editorClosed();
    QMainWindow::closeEvent(event);
}
