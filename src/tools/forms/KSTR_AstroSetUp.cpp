#include "tools/forms/KSTR_AstroSetUp.h"

#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "drawing/Canvas.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Helpers.h"
#include "model/forms/KSTR_ScreenCursors.h"
#include "model/forms/KSTR_SetupControls.h"
#include "platform/KestruneError.h"
#include "platform/Paths.h"
#include "tools/ChartSetupEditing.h"
#include "tools/forms/RadioGroupBox.h"
#include "tools/forms/SetUpHost.h"
#include "tools/forms/ajColorPicker.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>

namespace {

int g_openDialogs = 0;

constexpr int kAppColourId = 1111;
constexpr int kFirstHouseColour = 135;
constexpr int kFirstPointColour = 153;
constexpr int kPointEntries = 33;
constexpr int kSignAreaByElement = 108;
constexpr int kSignGlyphByElement = 116;
constexpr int kBlue = 0xFF0000;
const char* const kTag = "Tag";

int tagOf(const QObject* control) { return control ? control->property(kTag).toInt() : 0; }
void setTag(QObject* control, int tag) { control->setProperty(kTag, tag); }

QString text(const std::string_view& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString langOr(int n, const QString& fallback)
{
    const QString t = GetLangText(n);
    return t.isEmpty() ? fallback : t;
}

TParametrosCfgRdx& setup() { return DMRdx().ParametrosCfgRdx; }
TAppOpciones& options() { return DMRdx().AppOpcionesCurrent; }

// A cursor choice shows the program's cursor it stands for beside its number.
void showCursorPicture(QToolButton* button, int id)
{
    const QPixmap picture = ProgramCursorPixmap(id);
    if (picture.isNull())
        return;
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

QToolButton* makeButton(QWidget* parent, const QString& name, QStyle::StandardPixmap icon,
                        const QString& text)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    if (icon != QStyle::SP_CustomBase)
        button->setIcon(parent->style()->standardIcon(icon));
    button->setText(text);
    button->setToolButtonStyle(icon != QStyle::SP_CustomBase ? Qt::ToolButtonIconOnly
                                                             : Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    return button;
}

QCheckBox* makeCheck(QWidget* parent, const QString& name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// The order of the groups of the "Ver:" box and of the radio boxes.
const QStringList kViewGroups = {QString(),
                                 QStringLiteral("Elementos:"),
                                 QStringLiteral("Item:"),
                                 QStringLiteral("Texto"),
                                 QStringLiteral("Tabla"),
                                 QStringLiteral("Colores:"),
                                 QStringLiteral("Grados"),
                                 QStringLiteral("Circulos:"),
                                 QStringLiteral("Encab.:"),
                                 QStringLiteral("Ejes:")};

// Lays out the controls of a box, one titled group each.
class GroupedBox {
public:
    GroupedBox(QGroupBox* box, int columns) : m_box(box), m_columns(columns), m_layout(new QGridLayout(box))
    {}

    void add(const QString& group, QWidget* control)
    {
        auto it = m_groups.find(group);
        if (it == m_groups.end()) {
            QWidget* container =
                group.isEmpty() ? static_cast<QWidget*>(new QWidget(m_box)) : new QGroupBox(group, m_box);
            auto* grid = new QGridLayout(container);
            grid->setContentsMargins(4, group.isEmpty() ? 0 : 2, 4, 2);
            grid->setVerticalSpacing(0);
            const int index = static_cast<int>(m_groups.size());
            m_layout->addWidget(container, index / m_columns, index % m_columns, Qt::AlignTop);
            it = m_groups.emplace(group, std::pair{grid, 0}).first;
        }
        auto& [grid, count] = it->second;
        control->setParent(grid->parentWidget());
        grid->addWidget(control, count / 2, count % 2);
        ++count;
    }

private:
    QGroupBox* m_box;
    int m_columns;
    QGridLayout* m_layout;
    std::map<QString, std::pair<QGridLayout*, int>> m_groups;
};

// The house colour list: each entry on its colour.
class HouseColourDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        const int colour = setup().getInt(options().SetupTable, kFirstHouseColour + index.row());
        const QColor fill = ColorFromWin(colour);
        painter->fillRect(option.rect, fill);
        // Black numerals, white ones on dark colours.
        painter->setPen(fill.lightness() < 96 ? Qt::white : Qt::black);
        painter->drawText(option.rect, Qt::AlignCenter, index.data().toString());
        if (option.state.testFlag(QStyle::State_Selected)) {
            painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }
};

// The point colour list: each entry's text in its colour on white.
class PointColourDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        painter->fillRect(option.rect, Qt::white);
        const int colour = setup().getInt(options().SetupTable, kFirstPointColour + index.row());
        painter->setPen(ColorFromWin(colour));
        painter->drawText(option.rect, Qt::AlignCenter, index.data().toString());
        if (option.state.testFlag(QStyle::State_Selected)) {
            painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }
};

TDataObject ItemDataObjectAt(QListWidget* list, int i) { return ItemDataObject(list->item(i)); }
TDataObject ItemDataObjectAt(QComboBox* combo, int i)
{
    return combo->itemData(i, kDataObjectRole).value<TDataObject>();
}

template <class Control>
int selectByName(const QString& name, Control* control, int count, const std::function<void(int)>& select)
{
    for (int i = 0; i < count; ++i) {
        if (ItemDataObjectAt(control, i).Text == name) {
            select(i);
            return i;
        }
    }
    select(-1);
    return -1;
}

} // namespace

int SelectListByName(const QString& name, QListWidget* list)
{
    return selectByName(name, list, list->count(), [list](int i) { list->setCurrentRow(i); });
}

int SelectComboByName(const QString& name, QComboBox* combo)
{
    return selectByName(name, combo, combo->count(), [combo](int i) { combo->setCurrentIndex(i); });
}

// ---------------------------------------------------------------------------
// Creation

TFormKSTRSetUp::TFormKSTRSetUp(ISetUpHost& host, QWidget* parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("FormKSTRSetUp"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    ++g_openDialogs;
    const QScopedValueRollback<bool> filling(m_filling, true);

    PCMainSetUp = new QTabWidget(this);
    PCMainSetUp->setObjectName(QStringLiteral("PCMainSetUp"));
    auto* templatePage = new QWidget(PCMainSetUp);
    templatePage->setObjectName(QStringLiteral("TSAstroTemplateAuto"));
    auto* rdxPage = new QWidget(PCMainSetUp);
    rdxPage->setObjectName(QStringLiteral("TSRdxCfg"));
    auto* generalPage = new QWidget(PCMainSetUp);
    generalPage->setObjectName(QStringLiteral("TSSetupGeneral"));
    buildTemplatePage(templatePage);
    buildRdxPage(rdxPage);
    buildGeneralPage(generalPage);
    PCMainSetUp->addTab(templatePage, QString());
    PCMainSetUp->addTab(rdxPage, QString());
    PCMainSetUp->addTab(generalPage, QString());
    LabelAuxInfo = new QLabel(this);
    LabelAuxInfo->setObjectName(QStringLiteral("LabelAuxInfo"));
    LabelAuxInfo->setVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PCMainSetUp, 1);
    layout->addWidget(LabelAuxInfo);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ColorApp(0));
    setPalette(palette);

    auto* viewHint = new QAction(this);
    viewHint->setObjectName(QStringLiteral("ActionViewHint"));
    viewHint->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    addAction(viewHint);
    connect(viewHint, &QAction::triggered, this, &TFormKSTRSetUp::ActionViewHintExecute);
    for (QTabWidget* pages : {PCMainSetUp, PCSetUp, PageControlCFR})
        DrawPageTabs(pages->tabBar());

    PCMainSetUp->setCurrentIndex(2);
    PCSetUp->setCurrentIndex(0);
    PageControlCFR->setCurrentIndex(0);
    ApplyLanguage();
    SetButtonGlyphs(this, {{"SBFileAsqAdd", 5},
                           {"SBFileAsqDel", 7},
                           {"SBFileAsqSaveAs", 42},
                           {"SBFileAsqSave", 10},
                           {"SBFileRdxAdd", 5},
                           {"SBFileRdxDel", 7},
                           {"SBFileRdxSave", 10},
                           {"SBFileRdxSaveAs", 42},
                           {"SBFileRdxUndo", 14},
                           {"SBTemplateCopy", 42},
                           {"SBTemplateDel", 7},
                           {"SBTemplateAssign", 55},
                           {"SBCTExport", 56},
                           {"SBCTImport", 57},
                           {"SBTempAstroNew", 5},
                           {"SBTempAstroEdit", 6},
                           {"SBTempAstroSave", 10},
                           {"SBTempAstroDel", 7}});
    connectEditor();

    // The options into the general page.
    const TAppOpciones& o = options();
    RGParteFortuna->setItemIndex(o.IdParteFortuna);
    for (QToolButton* b : SBCursorItem)
        b->setChecked(tagOf(b) == o.IdCursorItem);
    for (QToolButton* b : SBCursor)
        b->setChecked(tagOf(b) == o.IdCursorRx);
    CBNutacion->setChecked(o.NutationCorrection);
    CBCalculateTrueNode->setChecked(o.CalculateTrueNode);
    CBCalculateOscuApog->setChecked(o.CalculateOscuApog);
    (o.TipHotKeyPlus ? SBHotKeyPlus : SBHotKeyQ)->setChecked(true);
    for (int h = 1; h <= kCuspCount; ++h)
        ListBoxCasas->addItem(HouseNumberText(static_cast<unsigned>(h), true));

    // The astro templates and the chart-setup files.
    FillAstroTemplateFileCombo(CBTemplateAstro);
    fillTemplateLists();
    SEEsquemaGrupo->setValue(o.TemplateGroup);
    FillRdxFileList(setup(), CBFilesRdx);
    SelectComboByName(QFileInfo(o.RdxFile).fileName(), CBFilesRdx);
    ShowRdxHeader();
    UpdateRdxButtons();
    CBTemplateIsVisible->setChecked(o.GroupVisible);
    RGIsAspEclipAsc->setItemIndex(o.IsAspEclipAsc == 1 ? 1 : 0);

    m_filling = false;
    LoadParamsIntoControls();
    CBViewHint->setChecked(DM().DataSetUp.Hint);
    applyHintsHere(DM().DataSetUp.Hint);
    options().SetupTableLock = false;
    enableEditor(false);
    resize(760, 640);
}

TFormKSTRSetUp::~TFormKSTRSetUp() { --g_openDialogs; }

bool TFormKSTRSetUp::isOpen() { return g_openDialogs > 0; }

void TFormKSTRSetUp::buildTemplatePage(QWidget* page)
{
    m_panelContTemplate = new QWidget(page);
    m_panelContTemplate->setObjectName(QStringLiteral("PanelContTemplateAstro"));
    LabelConfigurations = new QLabel(m_panelContTemplate);
    CBTemplateAstro = new QComboBox(m_panelContTemplate);
    CBTemplateAstro->setObjectName(QStringLiteral("CBTemplateAstro"));
    DrawComboItems(CBTemplateAstro, ColorFromWin(kBlue));
    SBFileAsqAdd =
        makeButton(m_panelContTemplate, QStringLiteral("SBFileAsqAdd"), QStyle::SP_FileIcon, QString());
    SBFileAsqSave = makeButton(m_panelContTemplate, QStringLiteral("SBFileAsqSave"),
                               QStyle::SP_DialogSaveButton, QString());
    SBFileAsqSaveAs = makeButton(m_panelContTemplate, QStringLiteral("SBFileAsqSaveAs"),
                                 QStyle::SP_CustomBase, QStringLiteral("..."));
    SBFileAsqDel =
        makeButton(m_panelContTemplate, QStringLiteral("SBFileAsqDel"), QStyle::SP_TrashIcon, QString());
    CBTemplateIsVisible = makeCheck(m_panelContTemplate, QStringLiteral("CBTemplateIsVisible"), QString());
    RGIsAspEclipAsc = new RadioGroupBox(QStringLiteral("Asp. Eclip/Asc"), 2, m_panelContTemplate);
    RGIsAspEclipAsc->setObjectName(QStringLiteral("RGIsAspEclipAsc"));
    RGIsAspEclipAsc->addItem(QStringLiteral("No"));
    RGIsAspEclipAsc->addItem(QStringLiteral("Sí"));
    auto* files = new QGridLayout(m_panelContTemplate);
    files->setContentsMargins(0, 0, 0, 0);
    files->addWidget(LabelConfigurations, 0, 0, 1, 6);
    files->addWidget(CBTemplateAstro, 1, 0);
    files->addWidget(SBFileAsqAdd, 1, 1);
    files->addWidget(SBFileAsqSave, 1, 2);
    files->addWidget(SBFileAsqSaveAs, 1, 3);
    files->addWidget(SBFileAsqDel, 1, 4);
    files->addWidget(CBTemplateIsVisible, 1, 5);
    files->addWidget(RGIsAspEclipAsc, 2, 0, 1, 6);
    files->setColumnStretch(0, 1);

    m_panelTopTemplate = new QWidget(page);
    m_panelTopTemplate->setObjectName(QStringLiteral("PanelTopTemplateAstro"));
    LabelEsquemas = new QLabel(m_panelTopTemplate);
    SBTempAstroNew =
        makeButton(m_panelTopTemplate, QStringLiteral("SBTempAstroNew"), QStyle::SP_FileIcon, QString());
    SBTempAstroEdit = makeButton(m_panelTopTemplate, QStringLiteral("SBTempAstroEdit"), QStyle::SP_CustomBase,
                                 QStringLiteral("..."));
    SBTempAstroSave = makeButton(m_panelTopTemplate, QStringLiteral("SBTempAstroSave"),
                                 QStyle::SP_DialogSaveButton, QString());
    SBTempAstroDel =
        makeButton(m_panelTopTemplate, QStringLiteral("SBTempAstroDel"), QStyle::SP_TrashIcon, QString());
    SEEsquemaGrupo = new QSpinBox(m_panelTopTemplate);
    SEEsquemaGrupo->setObjectName(QStringLiteral("SEEsquemaGrupo"));
    SEEsquemaGrupo->setRange(0, 9999);
    auto* templates = new QHBoxLayout(m_panelTopTemplate);
    templates->setContentsMargins(0, 0, 0, 0);
    templates->addWidget(LabelEsquemas, 1);
    templates->addWidget(SBTempAstroNew);
    templates->addWidget(SBTempAstroEdit);
    templates->addWidget(SBTempAstroSave);
    templates->addWidget(SBTempAstroDel);
    templates->addWidget(SEEsquemaGrupo);

    LBTemplateAstro = new QListWidget(page);
    LBTemplateAstro->setObjectName(QStringLiteral("LBTemplateAstro"));
    DrawListBoxItems(LBTemplateAstro, ColorFromWin(0x800000));
    MDescAstroTemplate = new QPlainTextEdit(page);
    MDescAstroTemplate->setObjectName(QStringLiteral("MDescAstroTemplate"));
    MDescAstroTemplate->setReadOnly(true);
    MDescAstroTemplate->setMaximumHeight(110);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_panelContTemplate);
    layout->addWidget(m_panelTopTemplate);
    layout->addWidget(LBTemplateAstro, 1);
    layout->addWidget(MDescAstroTemplate);

    connect(CBTemplateAstro, &QComboBox::currentIndexChanged, this, &TFormKSTRSetUp::CBTemplateAstroChange);
    connect(LBTemplateAstro, &QListWidget::currentRowChanged, this, &TFormKSTRSetUp::LBTemplateAstroClick);
    connect(SBTempAstroNew, &QToolButton::clicked, this, [this] { SBTempAstroEditClick(1); });
    connect(SBTempAstroEdit, &QToolButton::clicked, this, [this] { SBTempAstroEditClick(0); });
    connect(SBTempAstroSave, &QToolButton::clicked, this, &TFormKSTRSetUp::SBTempAstroSaveClick);
    connect(SBTempAstroDel, &QToolButton::clicked, this, &TFormKSTRSetUp::SBTempAstroDelClick);
    connect(SBFileAsqAdd, &QToolButton::clicked, this, &TFormKSTRSetUp::SBFileAsqAddClick);
    connect(SBFileAsqSave, &QToolButton::clicked, this, &TFormKSTRSetUp::SBFileAsqSaveClick);
    connect(SBFileAsqSaveAs, &QToolButton::clicked, this, &TFormKSTRSetUp::SBFileAsqSaveAsClick);
    connect(SBFileAsqDel, &QToolButton::clicked, this, &TFormKSTRSetUp::SBFileAsqDelClick);
    connect(RGIsAspEclipAsc, &RadioGroupBox::clicked, this, &TFormKSTRSetUp::RGIsAspEclipAscClick);
    connect(SEEsquemaGrupo, &QSpinBox::valueChanged, this, &TFormKSTRSetUp::ENamePlantillaChange);
}

void TFormKSTRSetUp::buildRdxPage(QWidget* page)
{
    m_panelFileGrupo = new QWidget(page);
    m_panelFileGrupo->setObjectName(QStringLiteral("PanelFileGrupoCFR"));
    CBFilesRdx = new QComboBox(m_panelFileGrupo);
    CBFilesRdx->setObjectName(QStringLiteral("CBFilesRdx"));
    DrawComboItems(CBFilesRdx, ColorFromWin(kBlue));
    SBFileRdxAdd =
        makeButton(m_panelFileGrupo, QStringLiteral("SBFileRdxAdd"), QStyle::SP_FileIcon, QString());
    SBFileRdxAdd->setVisible(false);
    SBFileRdxSave =
        makeButton(m_panelFileGrupo, QStringLiteral("SBFileRdxSave"), QStyle::SP_DialogSaveButton, QString());
    SBFileRdxSaveAs = makeButton(m_panelFileGrupo, QStringLiteral("SBFileRdxSaveAs"), QStyle::SP_CustomBase,
                                 QStringLiteral("..."));
    SBFileRdxUndo =
        makeButton(m_panelFileGrupo, QStringLiteral("SBFileRdxUndo"), QStyle::SP_BrowserReload, QString());
    SBFileRdxDel =
        makeButton(m_panelFileGrupo, QStringLiteral("SBFileRdxDel"), QStyle::SP_TrashIcon, QString());
    auto* files = new QHBoxLayout(m_panelFileGrupo);
    files->setContentsMargins(0, 0, 0, 0);
    files->addWidget(CBFilesRdx, 1);
    for (QToolButton* b : {SBFileRdxAdd, SBFileRdxSave, SBFileRdxSaveAs, SBFileRdxUndo, SBFileRdxDel})
        files->addWidget(b);

    // The header.
    PCSetUp = new QTabWidget(page);
    PCSetUp->setObjectName(QStringLiteral("PCSetUp"));
    TSInfoRdx = new QWidget(PCSetUp);
    TSInfoRdx->setObjectName(QStringLiteral("TSInfoRdx"));
    ENameFile = new QLineEdit(TSInfoRdx);
    ENameFile->setObjectName(QStringLiteral("ENameFile"));
    ENameFile->setReadOnly(true);
    ENamePlantilla = new QLineEdit(TSInfoRdx);
    ENamePlantilla->setObjectName(QStringLiteral("ENamePlantilla"));
    EFileVersion = new QLineEdit(TSInfoRdx);
    EFileVersion->setObjectName(QStringLiteral("EFileVersion"));
    MFileDesc = new QPlainTextEdit(TSInfoRdx);
    MFileDesc->setObjectName(QStringLiteral("MFileDesc"));
    MFileDesc->setTabChangesFocus(true);
    SEGrupo = new QSpinBox(TSInfoRdx);
    SEGrupo->setObjectName(QStringLiteral("SEGrupo"));
    SEGrupo->setRange(0, 9999);
    EFileAutor = new QLineEdit(TSInfoRdx);
    EFileAutor->setObjectName(QStringLiteral("EFileAutor"));
    EFileweb = new QLineEdit(TSInfoRdx);
    EFileweb->setObjectName(QStringLiteral("EFileweb"));
    EFileMail = new QLineEdit(TSInfoRdx);
    EFileMail->setObjectName(QStringLiteral("EFileMail"));
    LabelDateMake = new QLabel(TSInfoRdx);
    LabelDateMake->setObjectName(QStringLiteral("LabelDateMake"));
    LabelDateEdit = new QLabel(TSInfoRdx);
    LabelDateEdit->setObjectName(QStringLiteral("LabelDateEdit"));
    auto* header = new QFormLayout(TSInfoRdx);
    const std::pair<const char*, QWidget*> rows[] = {
        {"LabelNameFile", ENameFile},
        {"LabelNamePlantilla", ENamePlantilla},
        {"LabelFileVersion", EFileVersion},
        {"LabelFileDesc", MFileDesc},
        {"LabelGrupo", SEGrupo},
        {"LabelFileAutor", EFileAutor},
        {"LabelFileWeb", EFileweb},
        {"LabelFileMail", EFileMail},
    };
    for (const auto& [label, field] : rows) {
        auto* l = new QLabel(TSInfoRdx);
        l->setObjectName(QString::fromLatin1(label));
        l->setBuddy(field);
        header->addRow(l, field);
    }
    header->addRow(LabelDateMake);
    header->addRow(LabelDateEdit);

    // The tables and the parameter editor.
    auto* tablePage = new QWidget(PCSetUp);
    tablePage->setObjectName(QStringLiteral("TSTableRdx"));
    GBTemplates = new QGroupBox(tablePage);
    GBTemplates->setObjectName(QStringLiteral("GBTemplates"));
    LabelCBT = new QLabel(GBTemplates);
    LabelCBT->setObjectName(QStringLiteral("LabelCBT"));
    CBTableCT = new QComboBox(GBTemplates);
    CBTableCT->setObjectName(QStringLiteral("CBTableCT"));
    QFont bold = CBTableCT->font();
    bold.setBold(true);
    CBTableCT->setFont(bold);
    DrawComboItems(CBTableCT, ColorFromWin(0x0000FF));
    CBTableCTAssign = new QComboBox(GBTemplates);
    CBTableCTAssign->setObjectName(QStringLiteral("CBTableCTAssign"));
    DrawComboItems(CBTableCTAssign, ColorFromWin(kBlue));
    SBTemplateCopy =
        makeButton(GBTemplates, QStringLiteral("SBTemplateCopy"), QStyle::SP_FileDialogNewFolder, QString());
    SBTemplateAssign =
        makeButton(GBTemplates, QStringLiteral("SBTemplateAssign"), QStyle::SP_ArrowRight, QString());
    SBTemplateDel = makeButton(GBTemplates, QStringLiteral("SBTemplateDel"), QStyle::SP_TrashIcon, QString());
    SBCTExport = makeButton(GBTemplates, QStringLiteral("SBCTExport"), QStyle::SP_ArrowUp, QString());
    SBCTImport = makeButton(GBTemplates, QStringLiteral("SBCTImport"), QStyle::SP_ArrowDown, QString());
    CBImportOnlyColors = makeCheck(GBTemplates, QStringLiteral("CBImportOnlyColors"), QStringLiteral("C"));
    auto* tables = new QHBoxLayout(GBTemplates);
    tables->setContentsMargins(4, 2, 4, 2);
    tables->addWidget(LabelCBT);
    tables->addWidget(CBTableCT);
    tables->addWidget(SBTemplateCopy);
    tables->addWidget(SBTemplateAssign);
    tables->addWidget(CBTableCTAssign);
    tables->addWidget(SBTemplateDel);
    tables->addStretch(1);
    tables->addWidget(SBCTExport);
    tables->addWidget(SBCTImport);
    tables->addWidget(CBImportOnlyColors);

    SBItemsCTLock = makeButton(tablePage, QStringLiteral("SBItemsCTLock"), QStyle::SP_CustomBase, QString());
    SBItemsCTFree = makeButton(tablePage, QStringLiteral("SBItemsCTFree"), QStyle::SP_CustomBase, QString());
    setTag(SBItemsCTLock, 0);
    setTag(SBItemsCTFree, 1);
    auto* lockGroup = new QButtonGroup(tablePage);
    for (QToolButton* b : {SBItemsCTLock, SBItemsCTFree}) {
        b->setCheckable(true);
        lockGroup->addButton(b);
    }
    SBItemsCTLock->setChecked(true);
    auto* lockRow = new QHBoxLayout;
    lockRow->addWidget(GBTemplates, 1);
    lockRow->addWidget(SBItemsCTLock);
    lockRow->addWidget(SBItemsCTFree);

    PageControlCFR = new QTabWidget(tablePage);
    PageControlCFR->setObjectName(QStringLiteral("PageControlCFR"));
    auto* elementsScroll = new QScrollArea(PageControlCFR);
    elementsScroll->setObjectName(QStringLiteral("TSElementos"));
    elementsScroll->setWidgetResizable(true);
    elementsScroll->setWidget(buildElementsPanel());
    auto* coloursScroll = new QScrollArea(PageControlCFR);
    coloursScroll->setObjectName(QStringLiteral("TSColors"));
    coloursScroll->setWidgetResizable(true);
    coloursScroll->setWidget(buildColoursPanel());
    PageControlCFR->addTab(elementsScroll, QString());
    PageControlCFR->addTab(coloursScroll, QString());
    auto* tableLayout = new QVBoxLayout(tablePage);
    tableLayout->setContentsMargins(2, 2, 2, 2);
    tableLayout->addLayout(lockRow);
    tableLayout->addWidget(PageControlCFR, 1);

    PCSetUp->addTab(TSInfoRdx, QString());
    PCSetUp->addTab(tablePage, QString());
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_panelFileGrupo);
    layout->addWidget(PCSetUp, 1);

    connect(CBFilesRdx, &QComboBox::currentIndexChanged, this, &TFormKSTRSetUp::CBFilesRdxChange);
    for (QLineEdit* edit : {ENamePlantilla, EFileVersion, EFileAutor, EFileweb, EFileMail, ENameFile})
        connect(edit, &QLineEdit::textChanged, this, &TFormKSTRSetUp::ENamePlantillaChange);
    connect(MFileDesc, &QPlainTextEdit::textChanged, this, &TFormKSTRSetUp::ENamePlantillaChange);
    connect(SEGrupo, &QSpinBox::valueChanged, this, &TFormKSTRSetUp::ENamePlantillaChange);
    connect(SBFileRdxSave, &QToolButton::clicked, this, &TFormKSTRSetUp::SBFileRdxSaveClick);
    connect(SBFileRdxUndo, &QToolButton::clicked, this, &TFormKSTRSetUp::SBFileRdxUndoClick);
    connect(SBFileRdxSaveAs, &QToolButton::clicked, this, &TFormKSTRSetUp::SBFileRdxSaveAsClick);
    connect(SBFileRdxDel, &QToolButton::clicked, this, &TFormKSTRSetUp::SBFileRdxDelClick);
    connect(CBTableCT, &QComboBox::currentIndexChanged, this, &TFormKSTRSetUp::CBTableCTChange);
    connect(CBTableCTAssign, &QComboBox::currentIndexChanged, this, &TFormKSTRSetUp::UpdateRdxButtons);
    connect(SBTemplateCopy, &QToolButton::clicked, this, &TFormKSTRSetUp::SBTemplateCopyClick);
    connect(SBTemplateAssign, &QToolButton::clicked, this, &TFormKSTRSetUp::SBTemplateAssignClick);
    connect(SBTemplateDel, &QToolButton::clicked, this, &TFormKSTRSetUp::SBTemplateDelClick);
    connect(SBCTExport, &QToolButton::clicked, this, &TFormKSTRSetUp::SBCTExportClick);
    connect(SBCTImport, &QToolButton::clicked, this, &TFormKSTRSetUp::SBCTImportClick);
    connect(SBItemsCTLock, &QToolButton::clicked, this, [this] { SBItemsCTLockClick(0); });
    connect(SBItemsCTFree, &QToolButton::clicked, this, [this] { SBItemsCTLockClick(1); });
}

QWidget* TFormKSTRSetUp::buildElementsPanel()
{
    PanelElements = new QWidget;
    PanelElements->setObjectName(QStringLiteral("PanelElements"));
    auto* view = new QGroupBox(QStringLiteral("Ver:"), PanelElements);
    view->setObjectName(QStringLiteral("GBViewElementAll"));
    auto* positions = new QGroupBox(QStringLiteral("Posición:"), PanelElements);
    positions->setObjectName(QStringLiteral("GBPosiciones"));
    auto* sizes = new QGroupBox(QStringLiteral("Tamaño:"), PanelElements);
    sizes->setObjectName(QStringLiteral("GBWidthLines"));
    auto* fonts = new QGroupBox(QStringLiteral("Fuentes:"), PanelElements);
    fonts->setObjectName(QStringLiteral("GBTipFont"));
    GroupedBox viewBox(view, 3);
    GroupedBox positionBox(positions, 3);
    GroupedBox sizeBox(sizes, 3);
    GroupedBox fontBox(fonts, 1);
    auto* positionGroup = new QButtonGroup(positions);
    auto* sizeGroup = new QButtonGroup(sizes);
    auto* fontGroup = new QButtonGroup(fonts);

    // The "Ver:" box in the order of its groups, then the radio boxes.
    std::vector<const ChartSetupParam*> params;
    for (const ChartSetupParam& p : ChartSetupParams())
        params.push_back(&p);
    std::stable_sort(params.begin(), params.end(), [](const ChartSetupParam* a, const ChartSetupParam* b) {
        return kViewGroups.indexOf(text(a->Group)) < kViewGroups.indexOf(text(b->Group));
    });
    for (const ChartSetupParam* p : params) {
        const QString name = text(p->Control);
        const QString caption = text(p->Caption);
        const QString group = text(p->Group);
        QWidget* control = nullptr;
        switch (p->Box) {
        case ParamBox::View:
            if (p->Type == kCfgRdxInt) {
                auto* combo = new QComboBox;
                combo->addItems(caption.split(u'|'));
                control = combo;
            } else {
                control = new QCheckBox(caption);
            }
            viewBox.add(group, control);
            break;
        case ParamBox::Position:
        case ParamBox::Size:
        case ParamBox::Font: {
            auto* radio = new QRadioButton(caption);
            control = radio;
            if (p->Box == ParamBox::Position) {
                positionBox.add(group, radio);
                positionGroup->addButton(radio);
                m_positionRadios.push_back(radio);
            } else if (p->Box == ParamBox::Size) {
                sizeBox.add(group, radio);
                sizeGroup->addButton(radio);
                m_sizeRadios.push_back(radio);
            } else {
                fontBox.add(group, radio);
                fontGroup->addButton(radio);
                m_fontRadios.push_back(radio);
            }
            break;
        }
        case ParamBox::Colour: continue; // the colour page
        }
        control->setObjectName(name);
        setTag(control, p->Number);
        m_bindings.push_back({p, control, -1, 0});
    }

    SEValuePor = new QSpinBox(positions);
    SEValuePor->setObjectName(QStringLiteral("SEValuePor"));
    SEValuePor->setRange(-1000, 1000);
    SEValuePor->setSuffix(QStringLiteral(" %"));
    positionBox.add(QStringLiteral("%"), SEValuePor);
    SEValueWidth = new QSpinBox(sizes);
    SEValueWidth->setObjectName(QStringLiteral("SEValueWidth"));
    SEValueWidth->setRange(1, 500);
    sizeBox.add(QStringLiteral("1-500"), SEValueWidth);
    FCB = new QFontComboBox(fonts);
    FCB->setObjectName(QStringLiteral("FCB"));
    fontBox.add(QStringLiteral("Fuente"), FCB);

    auto* radios = new QVBoxLayout;
    radios->addWidget(positions);
    radios->addWidget(sizes);
    radios->addWidget(fonts);
    auto* layout = new QVBoxLayout(PanelElements);
    layout->addWidget(view);
    layout->addLayout(radios);
    layout->addStretch(1);
    return PanelElements;
}

QWidget* TFormKSTRSetUp::buildColoursPanel()
{
    PanelColors = new QWidget;
    PanelColors->setObjectName(QStringLiteral("PanelColors"));
    auto* radix = new QGroupBox(QStringLiteral("Colores:"), PanelColors);
    radix->setObjectName(QStringLiteral("GBColorRadix"));
    GroupedBox radixBox(radix, 3);
    auto* colourGroup = new QButtonGroup(PanelColors);

    // The sign colours: area or glyph, by element or by quality.
    auto* signs = new QGroupBox(QStringLiteral("Signos"), PanelColors);
    RBColorSignoArea = new QRadioButton(QStringLiteral("Area"), signs);
    RBColorSignoArea->setObjectName(QStringLiteral("RBColorSignoArea"));
    RBColorSignoArea->setChecked(true);
    RBColorSignoGlifo = new QRadioButton(QStringLiteral("Glifo"), signs);
    RBColorSignoGlifo->setObjectName(QStringLiteral("RBColorSignoGlifo"));
    auto* kindGroup = new QButtonGroup(signs);
    kindGroup->addButton(RBColorSignoArea);
    kindGroup->addButton(RBColorSignoGlifo);
    RBColorSignoByElem = new QRadioButton(QStringLiteral("Cuad."), signs);
    RBColorSignoByElem->setObjectName(QStringLiteral("RBColorSignoByElem"));
    RBColorSignoByCual = new QRadioButton(QStringLiteral("Tripl."), signs);
    RBColorSignoByCual->setObjectName(QStringLiteral("RBColorSignoByCual"));
    auto* byGroup = new QButtonGroup(signs);
    byGroup->addButton(RBColorSignoByElem);
    byGroup->addButton(RBColorSignoByCual);
    GBColorSignos = new QStackedWidget(signs);
    auto* elements = new QGroupBox(GBColorSignos);
    elements->setObjectName(QStringLiteral("GBColorElementos"));
    auto* qualities = new QGroupBox(GBColorSignos);
    qualities->setObjectName(QStringLiteral("GBColorCualidades"));
    auto* elementsLayout = new QVBoxLayout(elements);
    auto* qualitiesLayout = new QVBoxLayout(qualities);
    const QStringList elementNames = {QStringLiteral("Fuego"), QStringLiteral("Tierra"),
                                      QStringLiteral("Aire"), QStringLiteral("Agua")};
    const QStringList qualityNames = {QStringLiteral("Cardinal"), QStringLiteral("Fijo"),
                                      QStringLiteral("Mutable")};
    for (int i = 0; i < 4; ++i) {
        RBSig[i] = new QRadioButton(elementNames[i], elements);
        RBSig[i]->setObjectName(QStringLiteral("RBSig0%1").arg(i + 1));
        setTag(RBSig[i], 109 + i);
        elementsLayout->addWidget(RBSig[i]);
        colourGroup->addButton(RBSig[i]);
        m_colourRadios.push_back(RBSig[i]);
    }
    for (int i = 0; i < 3; ++i) {
        RBCual[i] = new QRadioButton(qualityNames[i], qualities);
        RBCual[i]->setObjectName(QStringLiteral("RBCual0%1").arg(i + 1));
        setTag(RBCual[i], 113 + i);
        qualitiesLayout->addWidget(RBCual[i]);
        colourGroup->addButton(RBCual[i]);
        m_colourRadios.push_back(RBCual[i]);
    }
    GBColorSignos->addWidget(elements);
    GBColorSignos->addWidget(qualities);
    auto* signLayout = new QGridLayout(signs);
    signLayout->addWidget(RBColorSignoArea, 0, 0);
    signLayout->addWidget(RBColorSignoGlifo, 0, 1);
    signLayout->addWidget(RBColorSignoByElem, 1, 0);
    signLayout->addWidget(RBColorSignoByCual, 1, 1);
    signLayout->addWidget(GBColorSignos, 2, 0, 1, 2);

    // The single colours, the house and point lists.
    ListBoxCasas = new QListWidget(PanelColors);
    ListBoxCasas->setObjectName(QStringLiteral("ListBoxCasas"));
    ListBoxCasas->setItemDelegate(new HouseColourDelegate(ListBoxCasas));
    ListBoxCasas->setMaximumWidth(90);
    ListBoxItems = new QListWidget(PanelColors);
    ListBoxItems->setObjectName(QStringLiteral("ListBoxItems"));
    ListBoxItems->setItemDelegate(new PointColourDelegate(ListBoxItems));
    ListBoxItems->setMaximumWidth(110);
    for (const ChartSetupParam& p : ChartSetupParams()) {
        if (p.Box != ParamBox::Colour)
            continue;
        const int n = p.Number;
        if (n == kSignAreaByElement || n == kSignGlyphByElement) {
            m_bindings.push_back({&p, RBColorSignoByElem, -1, n == kSignAreaByElement ? 0 : 1});
        } else if ((n >= 109 && n <= 115) || (n >= 117 && n <= 123)) {
            const int page = n < 117 ? 0 : 1;
            const int base = page == 0 ? 109 : 117;
            QWidget* radio = n - base < 4 ? static_cast<QWidget*>(RBSig[n - base]) : RBCual[n - base - 4];
            m_bindings.push_back({&p, radio, -1, page});
        } else if (n >= kFirstHouseColour && n < kFirstHouseColour + kCuspCount) {
            m_bindings.push_back({&p, ListBoxCasas, n - kFirstHouseColour, 0});
        } else if (n >= kFirstPointColour && n < kFirstPointColour + kPointEntries) {
            m_bindings.push_back({&p, ListBoxItems, n - kFirstPointColour, 0});
        } else if (n >= kFirstPointColour + kPointEntries && n < kFirstPointColour + kPointEntries + 1) {
            continue; // a colour for point index 33, which no chart has
        } else {
            auto* radio = new QRadioButton(text(p.Caption));
            radio->setObjectName(text(p.Control));
            setTag(radio, n);
            radixBox.add(text(p.Group), radio);
            colourGroup->addButton(radio);
            m_colourRadios.push_back(radio);
            m_bindings.push_back({&p, radio, -1, 0});
        }
    }
    RBColorApp = new QRadioButton(QStringLiteral("Aplicación"));
    RBColorApp->setObjectName(QStringLiteral("RBColorApp"));
    setTag(RBColorApp, kAppColourId);
    radixBox.add(QString(), RBColorApp);
    colourGroup->addButton(RBColorApp);
    m_colourRadios.push_back(RBColorApp);

    SBAllCasas4 = makeButton(PanelColors, QStringLiteral("SBAllCasas4"), QStyle::SP_CustomBase,
                             QStringLiteral("4 x 4"));
    SBAllCasas3 = makeButton(PanelColors, QStringLiteral("SBAllCasas3"), QStyle::SP_CustomBase,
                             QStringLiteral("3 x 3"));
    for (QToolButton* b : {SBAllCasas4, SBAllCasas3})
        b->setToolTip(QStringLiteral("Todas las casas como las primeras 4"));
    setTag(SBAllCasas4, 4);
    setTag(SBAllCasas3, 3);

    // The colour panel.
    ajColorPicker = new TajColorPicker(PanelColors);
    ajColorPicker->setObjectName(QStringLiteral("ajColorPicker"));

    auto* houses = new QVBoxLayout;
    houses->addWidget(ListBoxCasas, 1);
    houses->addWidget(SBAllCasas4);
    houses->addWidget(SBAllCasas3);
    // The choices above, the sign groups beside the colour panel below.
    auto* top = new QHBoxLayout;
    top->addWidget(radix, 1);
    top->addLayout(houses);
    top->addWidget(ListBoxItems);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(signs, 0, Qt::AlignTop);
    bottom->addWidget(ajColorPicker, 1);
    auto* layout = new QVBoxLayout(PanelColors);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    return PanelColors;
}

void TFormKSTRSetUp::buildGeneralPage(QWidget* page)
{
    CBNutacion = makeCheck(page, QStringLiteral("CBNutacion"), QString());
    CBCalculateTrueNode =
        makeCheck(page, QStringLiteral("CBCalculateTrueNode"), QStringLiteral("Calcular Nodo Verdadero"));
    CBCalculateOscuApog = makeCheck(page, QStringLiteral("CBCalculateOscuApog"),
                                    QStringLiteral("Lilith calculada como Apogeo Lunar Verdadero"));
    RGParteFortuna = new RadioGroupBox(QStringLiteral("Rueda (Parte) Fortuna:"), 1, page);
    RGParteFortuna->setObjectName(QStringLiteral("RGParteFortuna"));
    for (const char* item : {"Diurno: Asc - Sol + Lun", "Nocturno: Asc + Sol - Lun", "Automático"})
        RGParteFortuna->addItem(QString::fromUtf8(item));
    RGCalcTopocentrismo = new RadioGroupBox(QStringLiteral("Partes Arabigas Topocentricas:"), 1, page);
    RGCalcTopocentrismo->setObjectName(QStringLiteral("RGCalcTopocentrismo"));
    RGCalcTopocentrismo->addItem(QStringLiteral("Suma Algebraica"));
    RGCalcTopocentrismo->addItem(QStringLiteral("Con Polo Topocentrico"));
    RGCalcTopocentrismo->setItemIndex(0);

    auto* hotKeys = new QGroupBox(page);
    hotKeys->setObjectName(QStringLiteral("GBHotKey"));
    SBHotKeyPlus =
        makeButton(hotKeys, QStringLiteral("SBHotKeyPlus"), QStyle::SP_CustomBase, QStringLiteral("+, -"));
    SBHotKeyQ = makeButton(hotKeys, QStringLiteral("SBHotKeyQ"), QStyle::SP_CustomBase,
                           QStringLiteral("SHIFT Q, SHIFTW"));
    setTag(SBHotKeyPlus, 1);
    setTag(SBHotKeyQ, 0);
    auto* hotKeyGroup = new QButtonGroup(hotKeys);
    auto* hotKeyLayout = new QHBoxLayout(hotKeys);
    for (QToolButton* b : {SBHotKeyPlus, SBHotKeyQ}) {
        b->setCheckable(true);
        b->setAutoRaise(false);
        hotKeyGroup->addButton(b);
        hotKeyLayout->addWidget(b);
    }

    auto* cursors = new QGroupBox(QStringLiteral("Cursor Radix:"), page);
    auto* cursorGroup = new QButtonGroup(cursors);
    auto* cursorLayout = new QGridLayout(cursors);
    std::vector<int> cursorIds = {0};
    for (int id = 3; id <= 17; ++id)
        cursorIds.push_back(id);
    for (const int id : cursorIds) {
        auto* b = makeButton(cursors, QStringLiteral("SBCursor%1").arg(id, 2, 10, QLatin1Char('0')),
                             QStyle::SP_CustomBase, QString::number(id));
        b->setCheckable(true);
        b->setAutoRaise(false);
        setTag(b, id);
        showCursorPicture(b, id);
        cursorGroup->addButton(b);
        cursorLayout->addWidget(b, static_cast<int>(SBCursor.size()) / 8,
                                static_cast<int>(SBCursor.size()) % 8);
        SBCursor.push_back(b);
        connect(b, &QToolButton::clicked, this, [this, id] { SBCursor03Click(id); });
    }
    auto* itemCursors = new QGroupBox(QStringLiteral("Cursor Items:"), page);
    auto* itemGroup = new QButtonGroup(itemCursors);
    auto* itemLayout = new QHBoxLayout(itemCursors);
    int n = 1;
    for (const int id : {0, -21, 1}) {
        auto* b = makeButton(itemCursors, QStringLiteral("SBCursorItem0%1").arg(n++), QStyle::SP_CustomBase,
                             QString::number(id));
        b->setCheckable(true);
        b->setAutoRaise(false);
        setTag(b, id);
        showCursorPicture(b, id);
        itemGroup->addButton(b);
        itemLayout->addWidget(b);
        SBCursorItem.push_back(b);
        connect(b, &QToolButton::clicked, this, [this, id] { SBCursorItem01Click(id); });
    }
    CBViewHint = makeCheck(page, QStringLiteral("CBViewHint"), QString());
    SBScreenSettings =
        makeButton(page, QStringLiteral("SBScreenSettings"), QStyle::SP_ComputerIcon, QString());
    SBScreenSettings->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(CBNutacion);
    layout->addWidget(CBCalculateTrueNode);
    layout->addWidget(CBCalculateOscuApog);
    auto* parts = new QHBoxLayout;
    parts->addWidget(RGParteFortuna);
    parts->addWidget(RGCalcTopocentrismo);
    layout->addLayout(parts);
    layout->addWidget(hotKeys);
    layout->addWidget(cursors);
    layout->addWidget(itemCursors);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(CBViewHint);
    bottom->addStretch(1);
    bottom->addWidget(SBScreenSettings);
    layout->addLayout(bottom);
    layout->addStretch(1);

    for (QCheckBox* box : {CBNutacion, CBCalculateTrueNode, CBCalculateOscuApog})
        connect(box, &QCheckBox::clicked, this, &TFormKSTRSetUp::CBNutacionClick);
    connect(RGParteFortuna, &RadioGroupBox::clicked, this, &TFormKSTRSetUp::RGParteFortunaClick);
    connect(RGCalcTopocentrismo, &RadioGroupBox::clicked, this, &TFormKSTRSetUp::RGParteFortunaClick);
    connect(SBHotKeyPlus, &QToolButton::clicked, this, [this] { SBHotKeyPlusClick(1); });
    connect(SBHotKeyQ, &QToolButton::clicked, this, [this] { SBHotKeyPlusClick(0); });
    connect(CBViewHint, &QCheckBox::clicked, this, &TFormKSTRSetUp::CBViewHintClick);
    connect(SBScreenSettings, &QToolButton::clicked, this, &TFormKSTRSetUp::SBScreenSettingsClick);
}

void TFormKSTRSetUp::connectEditor()
{
    for (const ParamBinding& b : m_bindings) {
        if (b.Param->Box != ParamBox::View)
            continue;
        if (auto* box = qobject_cast<QCheckBox*>(b.Control))
            connect(box, &QCheckBox::clicked, this, [this, box] { CBViewRadixClick(box); });
        else if (auto* combo = qobject_cast<QComboBox*>(b.Control))
            connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] { CBViewRadixClick(combo); });
    }
    for (QAbstractButton* radio : m_positionRadios)
        connect(radio, &QAbstractButton::toggled, this, [this, radio](bool on) {
            if (on)
                RBPosTxtSignoGlifoEnter(radio);
        });
    for (QAbstractButton* radio : m_sizeRadios)
        connect(radio, &QAbstractButton::toggled, this, [this, radio](bool on) {
            if (on)
                RBSizeLineSignoEnter(radio);
        });
    for (QAbstractButton* radio : m_fontRadios)
        connect(radio, &QAbstractButton::toggled, this, [this, radio](bool on) {
            if (on)
                RBTxtFontHeaderEnter(radio);
        });
    for (QAbstractButton* radio : m_colourRadios)
        connect(radio, &QAbstractButton::toggled, this, [this, radio](bool on) {
            if (on)
                RBSig01Enter(radio);
        });
    connect(SEValuePor, &QSpinBox::valueChanged, this, &TFormKSTRSetUp::SEValuePorChange);
    connect(SEValueWidth, &QSpinBox::valueChanged, this, &TFormKSTRSetUp::SEValueWidthChange);
    connect(FCB, &QFontComboBox::currentFontChanged, this, &TFormKSTRSetUp::FCBChange);
    connect(ListBoxItems, &QListWidget::currentRowChanged, this, &TFormKSTRSetUp::ListBoxItemsClick);
    connect(ListBoxCasas, &QListWidget::currentRowChanged, this, &TFormKSTRSetUp::ListBoxCasasClick);
    connect(ajColorPicker, &TajColorPicker::OnColorChange, this, &TFormKSTRSetUp::ajColorPickerColorChange);
    connect(RBColorSignoArea, &QRadioButton::clicked, this, &TFormKSTRSetUp::RBColorSignoAreaClick);
    connect(RBColorSignoGlifo, &QRadioButton::clicked, this, &TFormKSTRSetUp::RBColorSignoAreaClick);
    connect(RBColorSignoByElem, &QRadioButton::clicked, this, &TFormKSTRSetUp::RBColorSignoByElemClick);
    connect(RBColorSignoByCual, &QRadioButton::clicked, this, &TFormKSTRSetUp::RBColorSignoByElemClick);
    connect(SBAllCasas4, &QToolButton::clicked, this, [this] { SBAllCasas4Click(4); });
    connect(SBAllCasas3, &QToolButton::clicked, this, [this] { SBAllCasas4Click(3); });
}

// ---------------------------------------------------------------------------
// Texts

void TFormKSTRSetUp::ApplyLanguage()
{
    setWindowTitle(langOr(27, QStringLiteral("Configuración astrológica")));
    auto contacts = [](int n) { return GetLangTextContacts(n); };
    LabelCBT->setToolTip(contacts(21));
    SBFileRdxAdd->setToolTip(GetLangText(28));
    SBFileRdxDel->setToolTip(GetLangText(32));
    SBFileRdxSave->setToolTip(GetLangText(29));
    SBFileRdxSaveAs->setToolTip(GetLangText(30));
    SBFileRdxUndo->setToolTip(GetLangText(31));
    PCSetUp->setTabText(0, QStringLiteral("   ") + GetLangText(47));
    PCSetUp->setTabText(1, QStringLiteral("   ") + GetLangText(46));
    const std::pair<const char*, QString> labels[] = {
        {"LabelNameFile", contacts(173)},      {"LabelNamePlantilla", GetLangText(48)},
        {"LabelFileVersion", GetLangText(49)}, {"LabelFileDesc", GetLangText(50)},
        {"LabelGrupo", GetLangText(35)},       {"LabelFileAutor", GetLangText(51)},
        {"LabelFileWeb", GetLangText(52)},     {"LabelFileMail", GetLangText(53)},
    };
    for (const auto& [name, caption] : labels) {
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(name)))
            label->setText(caption);
    }
    SBTemplateCopy->setToolTip(GetLangText(63));
    SBCTExport->setToolTip(GetLangText(79));
    SBCTImport->setToolTip(GetLangText(80));
    SBTemplateDel->setToolTip(GetLangText(64));
    SBTemplateAssign->setToolTip(GetLangText(65));
    SBItemsCTLock->setText(QStringLiteral("🔒"));
    SBItemsCTFree->setText(QStringLiteral("✎"));
    SBItemsCTLock->setToolTip(GetLangText(31));
    PageControlCFR->setTabText(0, GetLangText(77));
    PageControlCFR->setTabText(1, GetLangText(78));
    CBTemplateIsVisible->setToolTip(contacts(227));
    PCMainSetUp->setTabText(0, QStringLiteral("   ") + GetLangText(174));
    PCMainSetUp->setTabText(1, QStringLiteral("   ") + GetLangText(46));
    PCMainSetUp->setTabText(2, QStringLiteral("   ") + GetLangText(82));
    LabelConfigurations->setText(GetLangText(36));
    LabelEsquemas->setText(GetLangText(71));
    SBFileAsqAdd->setToolTip(GetLangText(37));
    SBFileAsqDel->setToolTip(GetLangText(40));
    SBFileAsqSaveAs->setToolTip(GetLangText(39));
    SBFileAsqSave->setToolTip(GetLangText(38));
    SBTempAstroEdit->setToolTip(GetLangText(76));
    SBTempAstroSave->setToolTip(GetLangText(73));
    SBTempAstroDel->setToolTip(GetLangText(75));
    SBTempAstroNew->setToolTip(GetLangText(74));
    CBNutacion->setText(GetLangText(83));
    SBScreenSettings->setText(contacts(194));
    CBViewHint->setText(contacts(195));
    if (auto* hotKeys = findChild<QGroupBox*>(QStringLiteral("GBHotKey")))
        hotKeys->setTitle(GetLangText(85));
    {
        const QSignalBlocker blocker(ListBoxItems);
        const int row = ListBoxItems->currentRow();
        ListBoxItems->clear();
        for (int i = 0; i < kPointEntries; ++i)
            ListBoxItems->addItem(m_host.pointItemText(i));
        ListBoxItems->setCurrentRow(row);
    }
    ShowRdxHeader();
}

void TFormKSTRSetUp::applyHintsHere(bool shown)
{
    for (QWidget* w : findChildren<QWidget*>()) {
        const QVariant kept = w->property("hintText");
        if (!kept.isValid())
            w->setProperty("hintText", w->toolTip());
        w->setToolTip(shown ? w->property("hintText").toString() : QString());
    }
}

// ---------------------------------------------------------------------------
// The parameter editor

int TFormKSTRSetUp::chosenTable() const { return std::max(CBTableCT->currentIndex(), 0); }

void TFormKSTRSetUp::showAuthorLabel(const QString& text)
{
    LabelAuxInfo->setVisible(options().AuthorMode);
    if (options().AuthorMode)
        LabelAuxInfo->setText(text);
}

bool TFormKSTRSetUp::writeParam(int id, int type, const QVariant& value)
{
    try {
        if (WriteSetupParam(chosenTable(), id, type, value, options().SetupTableLock) ==
            SetupWrite::Protected) {
            inform(GetLangText(44));
            refreshControl(id);
            return false;
        }
    } catch (const KestruneError& error) {
        ShowMessageBox(error.text(), kMessageError);
        refreshControl(id);
        return false;
    }
    m_host.refreshMainViews();
    return true;
}

// The control of id shown again from the table (after a refused write).
void TFormKSTRSetUp::refreshControl(int id)
{
    const QScopedValueRollback<bool> filling(m_filling, true);
    const int table = chosenTable();
    for (const ParamBinding& b : m_bindings) {
        if (b.Param->Number != id || b.Param->Box != ParamBox::View)
            continue;
        if (auto* box = qobject_cast<QCheckBox*>(b.Control))
            box->setChecked(setup().getBool(table, id));
        else if (auto* combo = qobject_cast<QComboBox*>(b.Control))
            combo->setCurrentIndex(setup().getInt(table, id));
    }
    if (m_spinPorParam == id)
        SEValuePor->setValue(setup().getInt(table, id));
    if (m_spinWidthParam == id)
        SEValueWidth->setValue(setup().getInt(table, id));
    if (m_fontParam == id)
        FCB->setCurrentFont(QFont(setup().getText(table, id)));
    if (m_colorParamId == id)
        ShowColorParam();
    if (id == kSignAreaByElement || id == kSignGlyphByElement)
        RBColorSignoAreaClick();
}

void TFormKSTRSetUp::CBViewRadixClick(QWidget* sender)
{
    if (m_filling)
        return;
    const int id = tagOf(sender);
    if (auto* box = qobject_cast<QCheckBox*>(sender))
        writeParam(id, kCfgRdxBool, box->isChecked());
    else if (auto* combo = qobject_cast<QComboBox*>(sender))
        writeParam(id, kCfgRdxInt, combo->currentIndex());
    showAuthorLabel(QStringLiteral("IdTag:%1").arg(id));
}

void TFormKSTRSetUp::markRadio(QAbstractButton* sender)
{
    for (auto* group : {&m_positionRadios, &m_sizeRadios, &m_fontRadios, &m_colourRadios}) {
        if (std::find(group->begin(), group->end(), sender) == group->end())
            continue;
        for (QAbstractButton* radio : *group) {
            const bool marked = radio == sender;
            QPalette palette = radio->palette();
            palette.setColor(QPalette::WindowText,
                             marked ? ColorFromWin(kBlue) : this->palette().windowText().color());
            radio->setPalette(palette);
        }
    }
}

void TFormKSTRSetUp::RBPosTxtSignoGlifoEnter(QAbstractButton* sender)
{
    if (m_filling)
        return;
    markRadio(sender);
    m_spinPorParam = tagOf(sender);
    const QScopedValueRollback<bool> filling(m_filling, true);
    SEValuePor->setValue(setup().getInt(chosenTable(), m_spinPorParam));
}

void TFormKSTRSetUp::SEValuePorChange()
{
    if (m_filling || SEValuePor->text().isEmpty())
        return;
    writeParam(m_spinPorParam, kCfgRdxInt, SEValuePor->value());
    showAuthorLabel(QStringLiteral("IdTag:%1").arg(m_spinPorParam));
}

void TFormKSTRSetUp::RBSizeLineSignoEnter(QAbstractButton* sender)
{
    if (m_filling)
        return;
    markRadio(sender);
    m_spinWidthParam = tagOf(sender);
    const QScopedValueRollback<bool> filling(m_filling, true);
    SEValueWidth->setValue(setup().getInt(chosenTable(), m_spinWidthParam));
}

void TFormKSTRSetUp::SEValueWidthChange()
{
    if (m_filling || SEValueWidth->text().isEmpty())
        return;
    writeParam(m_spinWidthParam, kCfgRdxInt, SEValueWidth->value());
    showAuthorLabel(QStringLiteral("IdTag:%1").arg(m_spinWidthParam));
}

void TFormKSTRSetUp::RBTxtFontHeaderEnter(QAbstractButton* sender)
{
    if (m_filling)
        return;
    markRadio(sender);
    m_fontParam = tagOf(sender);
    const QScopedValueRollback<bool> filling(m_filling, true);
    FCB->setCurrentFont(QFont(ResolveFontFace(setup().getText(chosenTable(), m_fontParam))));
}

void TFormKSTRSetUp::FCBChange()
{
    if (m_filling || m_fontParam <= 0)
        return;
    writeParam(m_fontParam, kCfgRdxText, FCB->currentFont().family());
}

void TFormKSTRSetUp::RBSig01Enter(QAbstractButton* sender)
{
    if (m_filling)
        return;
    markRadio(sender);
    setColourParam(tagOf(sender));
}

void TFormKSTRSetUp::setColourParam(int id)
{
    m_colorParamId = id;
    const QScopedValueRollback<bool> filling(m_filling, true);
    ShowColorParam();
}

void TFormKSTRSetUp::ListBoxItemsClick()
{
    if (ListBoxItems->currentRow() >= 0)
        setColourParam(kFirstPointColour + ListBoxItems->currentRow());
}

void TFormKSTRSetUp::ListBoxCasasClick()
{
    if (ListBoxCasas->currentRow() >= 0)
        setColourParam(kFirstHouseColour + ListBoxCasas->currentRow());
}

void TFormKSTRSetUp::ShowColorParam()
{
    const QScopedValueRollback<bool> filling(m_filling, true);
    int colour = 0;
    if (m_colorParamId == kAppColourId) {
        colour = DM().ColorsApp[0];
    } else {
        colour = setup().getInt(chosenTable(), m_colorParamId);
        showAuthorLabel(QStringLiteral("IdTag:%1  Color:%2").arg(m_colorParamId).arg(colour));
    }
    ajColorPicker->SetPickColor(colour);
}

void TFormKSTRSetUp::ajColorPickerColorChange()
{
    if (m_filling || m_colorParamId <= 0)
        return;
    const int colour = ajColorPicker->PickColor();
    if (m_colorParamId == kAppColourId) {
        DM().ColorsApp[0] = colour;
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, ColorFromWin(colour));
        setPalette(palette);
        m_host.applyAppColour();
        return;
    }
    if (!writeParam(m_colorParamId, kCfgRdxInt, colour))
        return;
    showAuthorLabel(QStringLiteral("IdTag:%1  Color:%2").arg(m_colorParamId).arg(colour));
    if ((m_colorParamId >= kFirstHouseColour && m_colorParamId < kFirstHouseColour + kCuspCount) ||
        (m_colorParamId >= kFirstPointColour && m_colorParamId < kFirstPointColour + kPointEntries)) {
        ListBoxCasas->viewport()->update();
        ListBoxItems->viewport()->update();
    }
}

void TFormKSTRSetUp::RBColorSignoAreaClick()
{
    const QScopedValueRollback<bool> filling(m_filling, true);
    for (QAbstractButton* radio : m_colourRadios) {
        if (radio->group())
            radio->group()->setExclusive(false);
        radio->setChecked(false);
        if (radio->group())
            radio->group()->setExclusive(true);
    }
    const bool area = RBColorSignoArea->isChecked();
    const bool byElement = setup().getBool(chosenTable(), area ? kSignAreaByElement : kSignGlyphByElement);
    (byElement ? RBColorSignoByElem : RBColorSignoByCual)->setChecked(true);
    GBColorSignos->setCurrentIndex(byElement ? 0 : 1);
    for (int i = 0; i < 4; ++i)
        setTag(RBSig[i], (area ? 109 : 117) + i);
    for (int i = 0; i < 3; ++i)
        setTag(RBCual[i], (area ? 113 : 121) + i);
    ShowColorParam();
}

void TFormKSTRSetUp::RBColorSignoByElemClick()
{
    if (m_filling)
        return;
    const bool byElement = RBColorSignoByElem->isChecked();
    GBColorSignos->setCurrentIndex(byElement ? 0 : 1);
    writeParam(RBColorSignoArea->isChecked() ? kSignAreaByElement : kSignGlyphByElement, kCfgRdxBool,
               byElement);
}

void TFormKSTRSetUp::SBAllCasas4Click(int n)
{
    std::vector<int> colours;
    for (int h = 0; h < kCuspCount; ++h)
        colours.push_back(setup().getInt(chosenTable(), kFirstHouseColour + h));
    for (const auto& [id, colour] : RepeatedHouseColours(n, colours)) {
        if (!writeParam(id, kCfgRdxInt, colour))
            break;
    }
    ListBoxCasas->viewport()->update();
}

void TFormKSTRSetUp::enableEditor(bool unlocked)
{
    GBTemplates->setEnabled(!unlocked);
    m_panelContTemplate->setEnabled(!unlocked);
    m_panelTopTemplate->setEnabled(!unlocked);
    m_panelFileGrupo->setEnabled(!unlocked);
    PanelElements->setEnabled(unlocked);
    PanelColors->setEnabled(unlocked);
    m_host.enableFileChoices(!unlocked);
}

void TFormKSTRSetUp::SBItemsCTLockClick(int tag)
{
    const bool unlocked = tag == 1;
    options().SetupTableLock = unlocked;
    (unlocked ? SBItemsCTFree : SBItemsCTLock)->setChecked(true);
    if (unlocked) {
        reloadCurrentRdx();
        LoadParamsIntoControls();
        m_host.refreshMainViews();
    }
    enableEditor(unlocked);
    UpdateRdxButtons();
}

void TFormKSTRSetUp::LoadParamsIntoControls()
{
    {
        const QScopedValueRollback<bool> filling(m_filling, true);
        const int table = chosenTable();
        for (const ParamBinding& b : m_bindings) {
            if (b.Param->Box != ParamBox::View)
                continue;
            if (auto* box = qobject_cast<QCheckBox*>(b.Control))
                box->setChecked(setup().getBool(table, b.Param->Number));
            else if (auto* combo = qobject_cast<QComboBox*>(b.Control))
                combo->setCurrentIndex(setup().getInt(table, b.Param->Number));
        }
    }
    RBColorSignoAreaClick();
    ListBoxItems->viewport()->update();
    ListBoxCasas->viewport()->update();
    // The boxes of the radio buttons show the value of the radio chosen, if any.
    const QScopedValueRollback<bool> filling(m_filling, true);
    const int table = chosenTable();
    SEValueWidth->setValue(m_spinWidthParam > 0 ? setup().getInt(table, m_spinWidthParam) : 1);
    SEValuePor->setValue(m_spinPorParam > 0 ? setup().getInt(table, m_spinPorParam) : 0);
    if (m_fontParam > 0)
        FCB->setCurrentFont(QFont(ResolveFontFace(setup().getText(table, m_fontParam))));
}

// ---------------------------------------------------------------------------
// General options

void TFormKSTRSetUp::CBNutacionClick()
{
    if (m_filling)
        return;
    options().NutationCorrection = CBNutacion->isChecked();
    options().CalculateTrueNode = CBCalculateTrueNode->isChecked();
    options().CalculateOscuApog = CBCalculateOscuApog->isChecked();
    m_host.showCurrentEvent();
}

void TFormKSTRSetUp::RGParteFortunaClick()
{
    if (m_filling)
        return;
    options().IdParteFortuna = RGParteFortuna->itemIndex();
    m_host.showCurrentEvent();
}

void TFormKSTRSetUp::SBHotKeyPlusClick(int tag)
{
    options().TipHotKeyPlus = tag == 1;
    m_host.applyMoveDateShortcuts();
}

void TFormKSTRSetUp::SBCursor03Click(int tag)
{
    if (!m_filling)
        options().IdCursorRx = tag;
}

void TFormKSTRSetUp::SBCursorItem01Click(int tag)
{
    if (!m_filling)
        options().IdCursorItem = tag;
}

void TFormKSTRSetUp::CBViewHintClick()
{
    DM().DataSetUp.Hint = CBViewHint->isChecked();
    applyHintsHere(DM().DataSetUp.Hint);
    m_host.applyHints(DM().DataSetUp.Hint);
}

void TFormKSTRSetUp::ActionViewHintExecute()
{
    if (!options().AuthorMode)
        return;
    for (QWidget* w : findChildren<QWidget*>()) {
        if (tagOf(w) > 0) {
            w->setProperty("hintText", QString::number(tagOf(w)));
            w->setToolTip(QString::number(tagOf(w)));
        }
    }
}

void TFormKSTRSetUp::SBScreenSettingsClick()
{
    RunDllCommand(this, QStringLiteral("shell32.dll,Control_RunDLL desk.cpl,,3"));
}

// ---------------------------------------------------------------------------
// Messages and closing

bool TFormKSTRSetUp::confirm(const QString& question) { return ShowMessageBox(question, kMessageAsk) == 1; }

void TFormKSTRSetUp::inform(const QString& message) { ShowMessageBox(message, kMessageInformation); }

void TFormKSTRSetUp::closeEvent(QCloseEvent* event)
{
    if (setup().Modified && confirm(GetLangText(62)))
        SBFileRdxSaveClick();
    // The editor is locked again, so that the main window's choices of files
    // and templates come back.
    options().SetupTableLock = false;
    m_host.enableFileChoices(true);
    emit closed();
    QDialog::closeEvent(event);
}
