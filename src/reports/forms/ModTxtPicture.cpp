/*
 * Turns choices in three lists and two button groups into the reference text of a chart picture,
 * and sets the same choices back from a stored reference. Choosing a template file refills the two
 * lists that depend on it. With a picture row selected, the composed text goes into the parameter
 * edit, whose change tells the tables part to start an edit. Two shared flags keep the directions
 * apart: listEventsOn lets a click compose, and loading marks fields that code is filling.
 */
#include "reports/forms/ModTxtPicture.h"

#include "contacts/forms/RLV_DialogHelpers.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Helpers.h"
#include "model/KSTR_TemplateAsv.h"
#include "model/forms/KSTR_ListHelpers.h"
#include "model/forms/KSTR_SetupControls.h"
#include "platform/CommandGuard.h"
#include "platform/Paths.h"
#include "platform/Texts.h"
#include "reports/ReportTextDb.h"
#include "reports/Report_Routines.h"
#include "reports/forms/KSTR_ModTxt.h"
#include "reports/forms/ModTxtTables.h"
#include "reports/forms/ReportDialogs.h"
#include "tools/forms/ClickListWidget.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace {

// The position of a caption is the button id handed to ChartPictureRef::Format and looked up again
// from a parsed reference: "N" is 2. Reordering the list would change the preset that stored
// references select.
const QStringList kPresetCaptions = {QStringLiteral("[]"), QStringLiteral("T"), QStringLiteral("N"),
                                     QStringLiteral("P"), QStringLiteral("!P")};

// An empty text stands for no item, so callers can pass currentItem() unchecked.
QString FileOf(const QListWidgetItem* item) { return item ? ItemDataObject(item).Text : QString(); }

} // namespace

// The controls are connected after they are built, so the starting choices and status fire no
// handler. The parts are kept by reference and the tables part is looked up when a handler runs,
// so it may be made after this one.
ModTxtPicture::ModTxtPicture(TFormModTxt& window, const ModTxtParts& parts, ModTxtState& state)
    : m_window(window), m_parts(parts), m_state(state)
{
    buildPage();
    connectControls();
}

ModTxtPicture::~ModTxtPicture() = default;

// The page starts as a child of the window and moves to the stack of detail pages when the tables
// part adds it there.
void ModTxtPicture::buildPage()
{
    auto* page = new QWidget(&m_window);
    m_page = page;
    auto* g = new QGridLayout(page);
    LabelFilterEsquemas = ModTxtNamed(new QLabel(page), "LabelFilterEsquemas");
    LabelTemplatesFM = ModTxtNamed(new QLabel(page), "LabelTemplatesFM");
    LabelConfiguraciones = ModTxtNamed(new QLabel(page), "LabelConfiguraciones");
    LBTemplateConf = ModTxtNamed(new ClickListWidget(page), "LBTemplateConf");
    LBTemplateRdx = ModTxtNamed(new ClickListWidget(page), "LBTemplateRdx");
    LBTemplateEsq = ModTxtNamed(new ClickListWidget(page), "LBTemplateEsq");
    for (QListWidget* l : {LBTemplateConf, LBTemplateRdx, LBTemplateEsq})
        DrawListBoxItems(l, QColor(0, 0, 128));
    g->addWidget(LabelFilterEsquemas, 0, 0);
    g->addWidget(LabelConfiguraciones, 0, 1);
    g->addWidget(LabelTemplatesFM, 0, 2);
    g->addWidget(LBTemplateConf, 1, 0);
    g->addWidget(LBTemplateRdx, 1, 1);
    g->addWidget(LBTemplateEsq, 1, 2);
    auto* sizes = ModTxtNamed(new QGroupBox(QStringLiteral("Tamaño"), page), "PanelSizeGraph");
    auto* sl = new QHBoxLayout(sizes);
    RGSizeGraph = new QButtonGroup(page);
    RGSizeGraph->setObjectName(QStringLiteral("RGSizeGraph"));
    const QStringList sizeTexts = ChartPictureRef::Sizes();
    // Each button's id is its index, but composing and showing back go by its text, so the order
    // of the sizes is free. "250" starts checked; it is also the size used when none is checked.
    for (int i = 0; i < sizeTexts.size(); ++i) {
        auto* r = new QRadioButton(sizeTexts[i], sizes);
        RGSizeGraph->addButton(r, i);
        sl->addWidget(r);
        r->setChecked(sizeTexts[i] == QLatin1String("250"));
    }
    g->addWidget(sizes, 2, 0, 1, 3);
    auto* presets = ModTxtNamed(new QGroupBox(QStringLiteral("Aspectos"), page), "PanelFilterAspecto");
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
        ModTxtNamed(new QLabel(QStringLiteral("NA"), page), "PanelStatusTableRadixIdentificador");
    PanelStatusTableRadixIdentificador->setAlignment(Qt::AlignCenter);
    PanelStatusTableRadixIdentificador->setMinimumHeight(22);
    g->addWidget(PanelStatusTableRadixIdentificador, 4, 0, 1, 3);
    PDBERadixIdentificador = ModTxtNamed(new QWidget(page), "PDBERadixIdentificador");
    auto* pb = new QHBoxLayout(PDBERadixIdentificador);
    pb->setContentsMargins(0, 0, 0, 0);
    DBERadixIdentificador = ModTxtNamed(new QLineEdit(PDBERadixIdentificador), "DBERadixIdentificador");
    // The limit holds for text set by code as well as for typed text.
    DBERadixIdentificador->setMaxLength(100);
    pb->addWidget(new QLabel(QStringLiteral("Parametro:"), PDBERadixIdentificador));
    pb->addWidget(DBERadixIdentificador);
    g->addWidget(PDBERadixIdentificador, 5, 0, 1, 3);
    setStatus(false);
}

void ModTxtPicture::connectControls()
{
    // textChanged fires for setText too, so a reference composed from the choices starts an edit
    // just as typing does. Filling the field for a newly shown row does not, because startEditing
    // returns while loading is set.
    connectCommand(DBERadixIdentificador, &QLineEdit::textChanged, this,
                   [this] { m_parts.tables->startEditing(); });
    // A click on the entry already chosen loads its file again: the entry
    // chosen when the window was made is loaded by its first click.
    connectCommand(LBTemplateConf, &ClickListWidget::rowClicked, this, [this] {
        if (!m_state.listEventsOn)
            return;
        // The file is loaded first because that replaces the entries of the other two lists.
        // Composing before it would join the new file's name to keys of the previous one.
        loadTemplateFile();
        ComposePictureParam();
    });
    for (ClickListWidget* l : {LBTemplateRdx, LBTemplateEsq})
        connectCommand(l, &ClickListWidget::rowClicked, this, [this] {
            if (m_state.listEventsOn)
                ComposePictureParam();
        });
    // idClicked comes from the user's clicks and not from setChecked, so setting the buttons from
    // a stored reference composes nothing.
    for (QButtonGroup* g : {RGSizeGraph, RGFilterAspecto})
        connectCommand(g, &QButtonGroup::idClicked, this, [this] {
            if (m_state.listEventsOn)
                ComposePictureParam();
        });
}

// Only the visibility changes. Hidden or not, the edit holds the row's Parametro, which the tables
// part reads back through parameter() when it saves.
void ModTxtPicture::setAuthorMode(bool on) { PDBERadixIdentificador->setVisible(on); }

void ModTxtPicture::applyLanguageTexts()
{
    LabelFilterEsquemas->setText(GetLangText(71));
    LabelTemplatesFM->setText(GetLangText(46));
    LabelConfiguraciones->setText(GetLangText(174));
}

void ModTxtPicture::fillTemplateFiles() { FillAstroTemplateFileList(LBTemplateConf); }

void ModTxtPicture::refillTemplateFiles()
{
    // The old value is kept and put back instead of plain true, because these calls nest:
    // loadTemplateFile does the same inside this method and must leave the events off when it
    // returns.
    const bool events = std::exchange(m_state.listEventsOn, false);
    const QString chosen = FileOf(LBTemplateConf->currentItem());
    // The choices are remembered as ids, not as items or rows, since refilling the lists replaces
    // the items and may shift the rows. An id of -1 means that nothing was chosen.
    const int rdx = LBTemplateRdx->currentItem() ? ItemDataObject(LBTemplateRdx->currentItem()).Id : -1;
    const auto astroTemplate = SelectedAstroSetup(LBTemplateEsq);
    FillAstroTemplateFileList(LBTemplateConf);
    // The file chosen stays chosen, and the chart setups and templates listed
    // stay its own: loaded, they are listed again as the file has them now,
    // the choices kept; gone, they go with it. Otherwise a reference would
    // join one file's name to another file's keys.
    int row = -1;
    for (int i = 0; i < LBTemplateConf->count(); ++i)
        if (FileOf(LBTemplateConf->item(i)) == chosen)
            row = i;
    // Filled dependent lists are the sign that a file was read. While both are empty the file is
    // just selected again, and its first click reads it.
    const bool loaded = LBTemplateRdx->count() > 0 || LBTemplateEsq->count() > 0;
    if (row >= 0) {
        LBTemplateConf->setCurrentRow(row);
        if (loaded) {
            loadTemplateFile();
            SelectListItemByKey(rdx, LBTemplateRdx);
            if (const int esq = astroTemplate ? IndexOfAstroSetupId(astroTemplate->Id, LBTemplateEsq) : -1;
                esq >= 0)
                LBTemplateEsq->setCurrentRow(esq);
        }
    } else if (loaded) {
        LBTemplateRdx->clear();
        LBTemplateEsq->clear();
    }
    m_state.listEventsOn = events;
}

QString ModTxtPicture::parameter() const { return DBERadixIdentificador->text(); }

// Callers that show a stored row must hold the loading flag, or the changed text would start an
// edit.
void ModTxtPicture::setParameter(const QString& text) { DBERadixIdentificador->setText(text); }

void ModTxtPicture::clearParameter() { DBERadixIdentificador->clear(); }

void ModTxtPicture::setEditorsEnabled(bool on) { DBERadixIdentificador->setEnabled(on); }

void ModTxtPicture::setStatus(bool valid)
{
    PanelStatusTableRadixIdentificador->setStyleSheet(
        valid ? QStringLiteral("background: #008000; color: white;")
              : QStringLiteral("background: #ff0000; color: white;"));
    PanelStatusTableRadixIdentificador->setProperty("valid", valid);
}

void ModTxtPicture::loadTemplateFile()
{
    const QString file = FileOf(LBTemplateConf->currentItem());
    // With no file chosen or no data module there is nothing to read, and the dependent lists stay
    // as they are.
    if (file.isEmpty() || !DMRdxExists())
        return;
    TDMRdx& unit = DMRdx();
    const bool events = std::exchange(m_state.listEventsOn, false);
    const QString path = GetDataFolder() + unit.PathAsv + file;
    bool loaded = false;
    // Errors are reported here and not passed on, so the code below still brings the lists into
    // step and restores the event flag.
    try {
        loaded = LoadTemplateFile(false, path, unit.AppOpcionesReport, unit.ParametrosCfgRdxReport);
        if (!loaded)
            ReportMessage(
                CatalogueText(TextNo::kNoSuchFile, QStringLiteral("El archivo %1 no existe.")).arg(path), 2);
    } catch (const KestruneError& e) {
        ReportMessage(e.text(), 2);
    }
    // A file that cannot be read, or is gone since the list was filled,
    // lists no chart setups or templates: those of the file read before
    // would be chosen under its name.
    if (loaded) {
        FillRdxFileList(unit.ParametrosCfgRdxReport, LBTemplateRdx);
        FillAstroTemplateNames(unit.ParametrosCfgRdxReport, LBTemplateEsq);
    } else {
        LBTemplateRdx->clear();
        LBTemplateEsq->clear();
    }
    m_state.listEventsOn = events;
}

// The result stays "not available" until a file, a chart setup and an astro template are all
// chosen.
void ModTxtPicture::ComposePictureParam()
{
    QString ref = ChartPictureRef::NotAvailable();
    const auto t = SelectedAstroSetup(LBTemplateEsq);
    if (LBTemplateConf->currentItem() && LBTemplateRdx->currentItem() && t) {
        const QString size =
            RGSizeGraph->checkedButton() ? RGSizeGraph->checkedButton()->text() : QStringLiteral("250");
        // completeBaseName cuts at the last dot, so "Natal.2.asv" gives "Natal.2". With no preset
        // checked checkedId() is -1, which max turns into 0, the first preset.
        ref = ChartPictureRef::Format(QFileInfo(FileOf(LBTemplateConf->currentItem())).completeBaseName(),
                                      ItemDataObject(LBTemplateConf->currentItem()).Id,
                                      ItemDataObject(LBTemplateRdx->currentItem()).Id, t->Id, size,
                                      std::max(0, RGFilterAspecto->checkedId()));
    }
    m_pictureParam = ref;
    setStatus(ref != ChartPictureRef::NotAvailable());
    PanelStatusTableRadixIdentificador->setText(ref);
    // The panel shows each composed reference, but the row takes it only when a picture row is
    // selected and its fields are not being filled. Setting a different text here opens the edit.
    if (m_state.fileOpen && !m_state.loading && m_parts.tables->pictureRowSelected())
        DBERadixIdentificador->setText(ref);
}

void ModTxtPicture::TableImagenesAfterScroll()
{
    if (!m_state.fileOpen || !m_state.listEventsOn)
        return;
    const QString param = DBERadixIdentificador->text();
    TId_CT ref;
    try {
        // A text the parser rejects by throwing is treated like one it marks invalid: the panel
        // turns red with the raw text and the choices stay as they were.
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
    // Both flags are set for the steps below: loading keeps startEditing quiet, and listEventsOn
    // keeps the choices from composing a new reference over the stored one while only some of them
    // are set.
    const bool loading = std::exchange(m_state.loading, true);
    m_state.listEventsOn = false;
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
    // The setups and templates listed belong to the chosen file, so it must be loaded before the
    // ids of the reference can be found in them.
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
    // button() returns null for an id outside the presets, and the checked preset then stays.
    if (QAbstractButton* preset = RGFilterAspecto->button(ref.A))
        preset->setChecked(true);
    // Plain true is the former value here, since the method returns at its start when the events
    // are off.
    m_state.listEventsOn = true;
    m_state.loading = loading;
}
