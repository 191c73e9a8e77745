/*
 * Runs the dialog that edits the aspect definitions, their pens, the fixed orbs and three options,
 * and that loads, saves and deletes the .asp files holding them. The data lives in the shared
 * state behind DMRdx(): an edit is written there at once, marks the file modified and has the host
 * recompute or redraw, while loading a file goes the other way and refills the controls.
 * AspectSetupBusy guards that second direction, since handlers return early while it is set; the
 * orb spin boxes use m_fillingOrbs instead. The row that last had the focus decides which
 * definition the pen window edits. m_shownPath names the file the definitions belong to, which is
 * where unsaved changes go.
 */
#include "tools/forms/KSTR_AstroAspectos.h"

#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_EditorHelpers.h"
#include "contacts/forms/RLV_Info.h"
#include "drawing/Canvas.h"
#include "drawing/KSTR_AspectDraw.h"
#include "model/KSTR_AspFile.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Helpers.h"
#include "model/KSTR_TemplateAsv.h"
#include "model/forms/KSTR_ListHelpers.h"
#include "platform/CommandGuard.h"
#include "platform/KestruneError.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/Texts.h"
#include "tools/forms/RtColorPicker.h"
#include "tools/forms/ToolControls.h"
#include "tools/forms/ajColorPicker.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The glyphs offered: the characters of codes 182-199 of the glyph font.
constexpr int kFirstGlyph = 182;
// Both ends are included, so the combo box offers 199 - 182 + 1 = 18 glyphs.
constexpr int kLastGlyph = 199;

// Colours (0x00BBGGRR) of the orb columns and of the check boxes.
constexpr int kOrbAColor = 0xBBFFFF;
constexpr int kOrbBColor = 0xBBFFDD;
constexpr int kCheckGrey = 0x808080;
constexpr int kCheckBlue = 0xFF0000;
constexpr int kRefusedColor = 0x9999FF; // a number that does not read

// The position in this list is the radio button's id and the number stored as the definition's
// Style, so the order must not change.
const QStringList kPenStyles = {QStringLiteral("Solido"), QStringLiteral("Raya"), QStringLiteral("Punto"),
                                QStringLiteral("Raya Raya "), QStringLiteral("Raya Punto")};

// The main window's check boxes fill columns of this many.
constexpr int kCheckBoxesPerColumn = 10;

// One asker shared by all instances of the dialog, created on first use. It starts empty, and then
// "save as" opens its own input box.
TFormSetupAspects::NameAsker& nameAsker()
{
    static TFormSetupAspects::NameAsker asker;
    return asker;
}

// A guard of the contacts data unit set for the scope and put back on every
// way out (nothing while the unit does not exist).
class ContactsFlagScope {
public:
    // The member pointer lets one class serve different flags: here AspFileLoading is raised to
    // true and ViewsEnabled lowered to false.
    explicit ContactsFlagScope(bool TDM::*flag, bool value = true)
    {
        if (DMExists())
            m_scope.emplace(DM().*flag, value);
    }

private:
    std::optional<FlagScope> m_scope;
};

// Two decimals for display, so 2.5 reads "2.50". Filling an editor does not fire textEdited, so
// the rounding stays on screen and the stored value keeps its precision.
QString numberText(float value) { return QString::number(double(value), 'f', 2); }

void paintBase(QWidget* w, int colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, WinColorToQColor(colour));
    w->setPalette(pal);
}

} // namespace

// Looks for the definition's Id, not its position in the list; an unknown Id changes nothing.
// Redrawing is left to the caller.
void SetAspectTypeShown(int index, bool shown)
{
    for (TInfoAspecto& d : DMRdx().InfoAspectos)
        if (d.Id == index)
            d.IsShown = shown;
}

// The look is derived from the check state at the moment of the call, so it has to be called again
// after each change of that state.
void SetAspectCheckLook(QCheckBox* box)
{
    QFont font = box->font();
    font.setBold(box->isChecked());
    box->setFont(font);
    QPalette pal = box->palette();
    pal.setColor(QPalette::WindowText, WinColorToQColor(box->isChecked() ? kCheckBlue : kCheckGrey));
    box->setPalette(pal);
}

// The pen preview: one aspect line as the wheel draws it.
class AspectPreview : public QWidget {
public:
    // Keeps a reference to the form, whose pen controls supply what is drawn; the form must
    // outlive the widget.
    explicit AspectPreview(TFormSetupAspects& form) : m_form(form)
    {
        setObjectName(QStringLiteral("PBAspect"));
        setMinimumSize(160, 40);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_form.paintPreview(painter, rect());
    }

private:
    TFormSetupAspects& m_form;
};

// ---------------------------------------------------------------------------
// Creation

TFormSetupAspects::TFormSetupAspects(IAspectSetupHost& host, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_host(host)
{
    setObjectName(QStringLiteral("FormSetupAspects"));
    // Stays set until the constructor ends, so that filling the freshly connected controls is not
    // taken for the user's input.
    const FlagScope busy(AspectSetupBusy);
    // The orb spin boxes need their own guard, because SEOrbeFixGChange looks at m_fillingOrbs and
    // not at AspectSetupBusy.
    FlagScope filling(m_fillingOrbs);
    auto* layout = new QVBoxLayout(this);
    buildTop(layout);
    // Has to follow buildTop, as it sets texts and hints on the buttons made there and checks
    // which of them have a picture.
    applyLanguageTexts();
    SBAsp = new QScrollArea;
    SBAsp->setObjectName(QStringLiteral("SBAsp"));
    SBAsp->setWidgetResizable(true);
    layout->addWidget(SBAsp, 1);
    buildOptions(layout);
    buildPenWindow();

    // The grid, the main window's check boxes and the fixed orbs.
    EDescFileAsp->setText(m_host.aspectFileLabel());
    // Needs the scroll area made above, into which it puts its grid. The fill calls further down
    // in turn need the rows, option boxes and pen controls to exist.
    buildAspectGrid();
    const std::array<float, kFixedOrbCount>& orbs = DMRdx().OrbesFix;
    for (int i = 0; i < kFixedOrbCount; ++i)
        RGOrbesFijos->button(i)->setText(FormatDegrees(false, true, false, orbs[std::size_t(i)]));
    RGOrbesFijos->button(0)->setChecked(true);
    // Checking a button from code does not fire idClicked, so the handler that fills the spin
    // boxes is called by hand.
    RGOrbesFijosClick();
    ShowFixedOrbs();

    fillAspectFileCombos(DMRdx().AppOpcionesCurrent.AspFile);
    m_shownPath = aspFilePath(DMRdx().AppOpcionesCurrent.AspFile);
    setOptionBoxes();
    FillAspectGrid();
    RefreshAspectChecks();

    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColorApp(0));
    setPalette(pal);
    filling.restore();

    // Loading an astro-template file chooses its aspect file here.
    SetAspectFileSelector([this](const QString& name) { SelectTemplateAspectFile(name); });
}

// Chooses a file by name on behalf of a template. The index changes under the guard and the
// handler is then called directly, so the file is loaded exactly once, even when it was already
// the current entry and the combo box would send no signal. A name not in the list gives index -1
// and goes to showMissingAspFile.
void TFormSetupAspects::SelectTemplateAspectFile(const QString& name)
{
    {
        const FlagScope busy(AspectSetupBusy);
        CBAspFile->setCurrentIndex(CBAspFile->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    if (CBAspFile->currentIndex() >= 0)
        CBAspFileChange();
    else
        showMissingAspFile(name);
}

// Without this the selector would go on calling into a destroyed form.
TFormSetupAspects::~TFormSetupAspects() { SetAspectFileSelector(nullptr); }

// Returns the asker that was set before, so that a caller can put it back afterwards.
TFormSetupAspects::NameAsker TFormSetupAspects::setNameAsker(NameAsker asker)
{
    return std::exchange(nameAsker(), std::move(asker));
}

void TFormSetupAspects::buildTop(QVBoxLayout* layout)
{
    SBTemplateAspSave = TaggedButton(QStringLiteral("SBTemplateAspSave"), QString());
    SBTemplateAspSaveAS = TaggedButton(QStringLiteral("SBTemplateAspSaveAS"), QString());
    SBViewDrawAspect = TaggedButton(QStringLiteral("SBViewDrawAspect"), QString());
    SBViewDrawAspect->setCheckable(true);
    SBDeleteAspect = TaggedButton(QStringLiteral("SBDeleteAspect"), QString());
    CBAspFile = new QComboBox;
    CBAspFile->setObjectName(QStringLiteral("CBAspFile"));
    CBAspFile->setMinimumContentsLength(14);
    EDescFileAsp = new QLineEdit;
    EDescFileAsp->setObjectName(QStringLiteral("EDescFileAsp"));
    QPalette pal = EDescFileAsp->palette();
    pal.setColor(QPalette::Text, Qt::blue);
    EDescFileAsp->setPalette(pal);
    auto* top = new QHBoxLayout;
    SetButtonGlyph(SBTemplateAspSave, 42);
    SetButtonGlyph(SBTemplateAspSaveAS, 66);
    SetButtonGlyph(SBViewDrawAspect, 6);
    SetButtonGlyph(SBDeleteAspect, 7);
    for (QPushButton* b : {SBTemplateAspSave, SBTemplateAspSaveAS, SBViewDrawAspect, SBDeleteAspect})
        top->addWidget(b);
    top->addWidget(CBAspFile);
    top->addWidget(EDescFileAsp, 1);
    // The widgets above were made without a parent; joining the dialog's layout makes the dialog
    // their owner.
    layout->addLayout(top);

    connectCommand(SBTemplateAspSave, &QPushButton::clicked, this,
                   &TFormSetupAspects::SBTemplateAspSaveClick);
    connectCommand(SBTemplateAspSaveAS, &QPushButton::clicked, this,
                   &TFormSetupAspects::SBTemplateAspSaveASClick);
    connectCommand(SBViewDrawAspect, &QPushButton::clicked, this, &TFormSetupAspects::SBViewDrawAspectClick);
    connectCommand(SBDeleteAspect, &QPushButton::clicked, this, &TFormSetupAspects::SBDeleteAspectClick);
    // This signal also fires when code changes the index, so each such change has to run under
    // AspectSetupBusy unless a load is wanted.
    connectCommand(CBAspFile, &QComboBox::currentIndexChanged, this, &TFormSetupAspects::CBAspFileChange);
    // Fires for typing only: showing the description of a loaded file does not mark it modified.
    connectCommand(EDescFileAsp, &QLineEdit::textEdited, this, &TFormSetupAspects::markModified);
}

void TFormSetupAspects::buildAspectGrid()
{
    // All rows are built once, for the largest number of definitions. FillAspectGrid later fills
    // and enables as many of them as the current list has.
    auto* grid = new QWidget;
    auto* g = new QGridLayout(grid);
    g->setHorizontalSpacing(2);
    g->setVerticalSpacing(1);
    const QStringList headers = {QString(),
                                 QStringLiteral("Angulo"),
                                 QStringLiteral("Valor"),
                                 QStringLiteral("A I."),
                                 QStringLiteral("A C."),
                                 QStringLiteral("B"),
                                 QStringLiteral("Desc. Angulo"),
                                 QStringLiteral("+/-     +     -"),
                                 QStringLiteral("no  sí"),
                                 QStringLiteral("Glifo"),
                                 QStringLiteral("Pto")};
    for (int c = 0; c < headers.size(); ++c)
        g->addWidget(new QLabel(headers[c]), 0, c, Qt::AlignCenter);

    QFont small = font();
    small.setPointSize(std::max(7, small.pointSize() - 2));
    QFont glyphFont(kGlyphFace);
    glyphFont.setPointSize(13);
    const int numberWidth = fontMetrics().horizontalAdvance(QStringLiteral("000.00")) + 10;

    for (int r = 0; r < kAspectDefinitionCount; ++r) {
        AspectRow& row = m_rows[std::size_t(r)];
        // Grid row 0 holds the captions, so definition 0 stands in grid row 1 with the label "A1".
        const int gridRow = r + 1;
        row.Label = new QLabel(QStringLiteral("A%1").arg(r + 1));
        row.Label->setFont(small);
        row.Name = new QLineEdit;
        row.Name->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("Sesquicuadrado")) + 10);
        row.Angle = new QLineEdit;
        row.OrbPoints = new QLineEdit;
        row.OrbCusps = new QLineEdit;
        row.OrbB = new QLineEdit;
        for (QLineEdit* e : {row.Angle, row.OrbPoints, row.OrbCusps, row.OrbB}) {
            e->setFixedWidth(numberWidth);
            e->setAlignment(Qt::AlignRight);
        }
        paintBase(row.OrbPoints, kOrbAColor);
        paintBase(row.OrbCusps, kOrbAColor);
        paintBase(row.OrbB, kOrbBColor);
        row.Desc = new QLineEdit;
        row.Desc->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Descripción del aspecto")));
        // Makes a row of radio buttons with the ids 0 to count - 1. Those ids are what the click
        // handlers store as Tipo and Ppal, so the buttons' order is part of the data. The box
        // comes back through the reference and owns both the buttons and the group.
        auto radioGroup = [](int count, QWidget*& box) {
            box = new QWidget;
            auto* h = new QHBoxLayout(box);
            h->setContentsMargins(0, 0, 0, 0);
            auto* group = new QButtonGroup(box);
            for (int i = 0; i < count; ++i) {
                auto* b = new QRadioButton;
                group->addButton(b, i);
                h->addWidget(b);
            }
            return group;
        };
        QWidget* classBox = nullptr;
        QWidget* principalBox = nullptr;
        row.Class = radioGroup(3, classBox);
        row.Principal = radioGroup(2, principalBox);
        const QStringList classNames = {QStringLiteral("+/-"), QStringLiteral("+"), QStringLiteral("-")};
        for (int i = 0; i < 3; ++i)
            row.Class->button(i)->setToolTip(classNames[i]);
        row.Principal->button(0)->setToolTip(QStringLiteral("no"));
        row.Principal->button(1)->setToolTip(QStringLiteral("sí"));
        row.Glyph = new QComboBox;
        row.Glyph->setFont(glyphFont);
        // The glyph itself is the item's text, which is what gets stored as Icon and looked up
        // again when the row is filled.
        for (int code = kFirstGlyph; code <= kLastGlyph; ++code)
            row.Glyph->addItem(QString(QChar(code)));
        row.Points = new QSpinBox;
        row.Points->setRange(0, 50);

        // The order must match the captions from the second one on: column 0 is the label, so
        // controls[c] goes to column c + 1.
        QWidget* controls[] = {row.Name, row.Angle, row.OrbPoints, row.OrbCusps, row.OrbB,
                               row.Desc, classBox,  principalBox,  row.Glyph,    row.Points};
        g->addWidget(row.Label, gridRow, 0);
        for (int c = 0; c < 10; ++c)
            g->addWidget(controls[c], gridRow, c + 1);
        // Every editor of the row carries its number and selects the row
        // when it gets the focus.
        QList<QWidget*> editors = {row.Name, row.Angle, row.OrbPoints, row.OrbCusps,
                                   row.OrbB, row.Desc,  row.Glyph,     row.Points};
        for (QAbstractButton* b : row.Class->buttons() + row.Principal->buttons())
            editors << b;
        for (QWidget* w : editors) {
            // The tag is how eventFilter and rowNumberLeft learn which row an editor belongs to.
            w->setProperty(kTagProperty, r);
            w->installEventFilter(this);
        }

        connectCommand(row.Name, &QLineEdit::textEdited, this, [this, r](const QString& text) {
            // The reference to the text is fine here, as rowValueChanged runs the function before
            // it returns. The last argument is false because a new name needs no recomputing of
            // the charts.
            rowValueChanged(
                r, [&](TInfoAspecto& d) { d.Name = text; }, false);
        });
        connectCommand(row.Desc, &QLineEdit::textEdited, this, [this, r](const QString& text) {
            rowValueChanged(
                r, [&](TInfoAspecto& d) { d.Desc = text; }, false);
        });
        // Pairing each editor with a pointer to its field lets the four number columns share one
        // pair of handlers.
        const std::pair<QLineEdit*, float TInfoAspecto::*> numbers[] = {
            {row.Angle, &TInfoAspecto::AspectoValue},
            {row.OrbPoints, &TInfoAspecto::Orbe1A},
            {row.OrbCusps, &TInfoAspecto::Orbe1B},
            {row.OrbB, &TInfoAspecto::Orbe2}};
        for (const auto& [edit, field] : numbers) {
            // The editor and field pointers are copied into the lambdas, since the array they come
            // from ends with this function. Each keystroke is checked here; the signal below comes
            // when the editor is left or Enter is pressed.
            connectCommand(edit, &QLineEdit::textEdited, this,
                           [this, r, e = edit, f = field] { rowNumberEdited(r, e, f); });
            connectCommand(edit, &QLineEdit::editingFinished, this,
                           [this, e = edit, f = field] { rowNumberLeft(e, f); });
        }
        connectCommand(row.Class, &QButtonGroup::idClicked, this, [this, r](int id) {
            rowValueChanged(
                r, [id](TInfoAspecto& d) { d.Tipo = id; }, false);
        });
        connectCommand(row.Principal, &QButtonGroup::idClicked, this, [this, r](int id) {
            rowValueChanged(
                r, [id](TInfoAspecto& d) { d.Ppal = id; }, false);
        });
        // Unlike the text editors, the glyph and points controls also signal changes made by code.
        // Only the check of AspectSetupBusy in rowValueChanged keeps a refill from being written
        // back as an edit.
        connectCommand(row.Glyph, &QComboBox::currentTextChanged, this, [this, r](const QString& text) {
            rowValueChanged(
                r, [&](TInfoAspecto& d) { d.Icon = text; }, true);
        });
        connectCommand(row.Points, &QSpinBox::valueChanged, this, [this, r](int value) {
            rowValueChanged(
                r, [value](TInfoAspecto& d) { d.PtoAsp = value; }, true);
        });
    }
    g->setColumnStretch(6, 1);
    SBAsp->setWidget(grid);

    // The main window's check boxes.
    m_checkBoxes.clear();
    QWidget* panel = m_host.aspectCheckBoxPanel();
    // Without a panel the list of boxes stays empty, and the loops over it in RefreshAspectChecks
    // do nothing.
    if (!panel)
        return;
    auto* boxes = qobject_cast<QGridLayout*>(panel->layout());
    if (!boxes) {
        boxes = new QGridLayout(panel);
        boxes->setSpacing(0);
    }
    QFont boxFont(ResolveFontFace(QStringLiteral("Times New Roman")));
    boxFont.setPointSize(9);
    for (int i = 0; i < kAspectDefinitionCount; ++i) {
        auto* box = new QCheckBox(panel);
        box->setObjectName(QStringLiteral("AspectCheckBox%1").arg(i));
        // The tag is the definition's Id, read back when the box is clicked.
        box->setProperty(kTagProperty, i);
        box->setFont(boxFont);
        SetAspectCheckLook(box);
        // Fills downwards, then to the right: box 13 goes to row 3 of column 1.
        boxes->addWidget(box, i % kCheckBoxesPerColumn, i / kCheckBoxesPerColumn);
        connectCommand(box, &QCheckBox::clicked, this, &TFormSetupAspects::ToggleAspectCheck);
        m_checkBoxes.push_back(box);
    }
}

void TFormSetupAspects::buildOptions(QVBoxLayout* layout)
{
    CBCheckConjItemOcup =
        new QCheckBox(QStringLiteral("Para items ocupantes tener en cuenta orbe de conj. a cuspides"));
    CBCheckConjItemOcup->setObjectName(QStringLiteral("CBCheckConjItemOcup"));
    CBOrbeCasa110isItems =
        new QCheckBox(QStringLiteral("Orbe para Casa I y  X como orbe de Items especificado en A I."));
    CBOrbeCasa110isItems->setObjectName(QStringLiteral("CBOrbeCasa110isItems"));
    CBCorregenCuspDesde3 = new QCheckBox(QStringLiteral("Correg. de cuspides desde 3º"));
    CBCorregenCuspDesde3->setObjectName(QStringLiteral("CBCorregenCuspDesde3"));
    auto* options = new QVBoxLayout;
    for (QCheckBox* b : {CBCheckConjItemOcup, CBOrbeCasa110isItems, CBCorregenCuspDesde3}) {
        options->addWidget(b);
        // One handler serves the three boxes, as it reads all of them at each click.
        connectCommand(b, &QCheckBox::clicked, this, &TFormSetupAspects::CBOrbeCasa110isItemsClick);
    }
    options->addStretch();

    auto* orbsBox = new QGroupBox(QStringLiteral("Orbes Fijos:"));
    orbsBox->setObjectName(QStringLiteral("RGOrbesFijos"));
    RGOrbesFijos = new QButtonGroup(this);
    auto* orbs = new QGridLayout(orbsBox);
    for (int i = 0; i < kFixedOrbCount; ++i) {
        auto* b = new QRadioButton;
        // The button's id is the orb's index in OrbesFix.
        RGOrbesFijos->addButton(b, i);
        // Four to a column: orb 5 goes to row 1 of column 1. The spin boxes then take row 4, the
        // first one below the buttons.
        orbs->addWidget(b, i % 4, i / 4);
    }
    SEOrbeFixG = new QSpinBox;
    SEOrbeFixG->setObjectName(QStringLiteral("SEOrbeFixG"));
    SEOrbeFixM = new QSpinBox;
    SEOrbeFixM->setObjectName(QStringLiteral("SEOrbeFixM"));
    SEOrbeFixS = new QSpinBox;
    SEOrbeFixS->setObjectName(QStringLiteral("SEOrbeFixS"));
    auto* dms = new QHBoxLayout;
    const QString units[] = {QStringLiteral("°"), QStringLiteral("'"), QStringLiteral("\"")};
    int u = 0;
    for (QSpinBox* s : {SEOrbeFixG, SEOrbeFixM, SEOrbeFixS}) {
        s->setRange(0, 59);
        s->setSuffix(units[u++]);
        dms->addWidget(s);
        // Fires also when code sets a value, which is why RGOrbesFijosClick fills the three boxes
        // under m_fillingOrbs.
        connectCommand(s, &QSpinBox::valueChanged, this, &TFormSetupAspects::SEOrbeFixGChange);
    }
    orbs->addLayout(dms, 4, 0, 1, 2);
    connectCommand(RGOrbesFijos, &QButtonGroup::idClicked, this, &TFormSetupAspects::RGOrbesFijosClick);

    auto* bottom = new QHBoxLayout;
    bottom->addLayout(options, 1);
    bottom->addWidget(orbsBox);
    layout->addLayout(bottom);
}

void TFormSetupAspects::buildPenWindow()
{
    // A tool window that belongs to the dialog and is deleted with it. It starts hidden and is
    // shown by its button.
    TWColor = new QWidget(this, Qt::Tool);
    TWColor->setObjectName(QStringLiteral("TWColor"));
    TWColor->setWindowTitle(QStringLiteral("Visualizar Aspecto"));
    PBAspect = new AspectPreview(*this);
    ColorPickApp = new TColorPickCombo;
    ColorPickApp->setObjectName(QStringLiteral("ColorPickApp"));
    ColorPickApp->SetOtherBtnCaption(QStringLiteral("&Otros colores..."));
    ajColorPicker = new TajColorPicker;
    auto* styleBox = new QGroupBox(QStringLiteral("Estilo:"));
    styleBox->setObjectName(QStringLiteral("RGPenStyle"));
    RGPenStyle = new QButtonGroup(this);
    auto* styles = new QVBoxLayout(styleBox);
    for (int i = 0; i < kPenStyles.size(); ++i) {
        auto* b = new QRadioButton(kPenStyles[i]);
        RGPenStyle->addButton(b, i);
        styles->addWidget(b);
    }
    SELineWidth = new QSpinBox;
    SELineWidth->setObjectName(QStringLiteral("SELineWidth"));
    SELineWidth->setRange(1, 10);
    auto* layout = new QGridLayout(TWColor);
    layout->addWidget(PBAspect, 0, 0, 1, 3);
    layout->addWidget(ColorPickApp, 1, 0, Qt::AlignTop);
    layout->addWidget(ajColorPicker, 1, 1, Qt::AlignTop);
    auto* right = new QVBoxLayout;
    right->addWidget(styleBox);
    right->addWidget(SELineWidth);
    right->addStretch();
    layout->addLayout(right, 1, 2);
    TWColor->hide();
    // Lets the dialog notice that the window was closed by its own frame, so that the button does
    // not stay pressed.
    TWColor->installEventFilter(this);

    connectCommand(ajColorPicker, &TajColorPicker::OnColorChange, this,
                   &TFormSetupAspects::ajColorPickerColorChange);
    connectCommand(ColorPickApp, &TColorPickCombo::OnChanged, this, &TFormSetupAspects::ColorPickAppChanged);
    connectCommand(RGPenStyle, &QButtonGroup::idClicked, this, &TFormSetupAspects::RGPenStyleClick);
    // Style and width share a handler, because ApplyPenToAspect reads all the pen controls each
    // time.
    connectCommand(SELineWidth, &QSpinBox::valueChanged, this, &TFormSetupAspects::RGPenStyleClick);
}

void TFormSetupAspects::applyLanguageTexts()
{
    setWindowTitle(ContactsTextOr(246, QStringLiteral("Archivo de aspectos")));
    // Each button is paired with the number of its text in the contacts catalogue and the Spanish
    // wording handed over as the fallback.
    const std::pair<QPushButton*, std::pair<int, const char*>> texts[] = {
        {SBTemplateAspSave, {242, "Guardar"}},
        {SBTemplateAspSaveAS, {243, "Guardar como"}},
        {SBViewDrawAspect, {221, "Estilo de línea"}},
        {SBDeleteAspect, {244, "Eliminar"}},
    };
    // Hints are shown by default and can only be switched off by the contacts settings, when those
    // exist.
    const bool hints = !DMExists() || DM().DataSetUp.Hint;
    for (const auto& [button, text] : texts) {
        const QString hint = ContactsTextOr(text.first, QString::fromUtf8(text.second));
        button->setToolTip(hints ? hint : QString());
        // A button with its picture shows no caption.
        button->setText(button->icon().isNull() ? hint : QString());
    }
}

// ---------------------------------------------------------------------------
// Files

QString TFormSetupAspects::aspFilePath(const QString& name) const
{
    // The parts are joined as they stand, without adding separators, so the folder strings have to
    // bring their own. Paths made here are also compared with each other in keepShownFile, so
    // every path of an aspect file should come from this method.
    return DMRdx().AppOpcionesCurrent.DataFolder + DMRdx().PathAsp + name + QStringLiteral(".asp");
}

// Refills this combo box and the host's with the same names and selects the same entry in both.
// The guard keeps the many index changes from loading files. A name that is not in the list, such
// as one just deleted, leaves this combo box without a selection.
void TFormSetupAspects::fillAspectFileCombos(const QString& mainSelection)
{
    const FlagScope busy(AspectSetupBusy);
    FillComboWithFiles(CBAspFile, DMRdx().PathAsp, QStringLiteral("*.asp"));
    QStringList names;
    for (int i = 0; i < CBAspFile->count(); ++i)
        names << CBAspFile->itemText(i);
    m_host.setAspectFileNames(names);
    m_host.selectAspectFile(mainSelection);
    CBAspFile->setCurrentIndex(CBAspFile->findText(mainSelection));
}

// The leading :: picks the free function, which the member of the same name hides.
void TFormSetupAspects::SaveAspFile(const QString& path) { ::SaveAspFile(path, EDescFileAsp->text()); }

void TFormSetupAspects::markModified() { m_modified = true; }

// True also when there was nothing to save; a declined and a failed save both give false.
bool TFormSetupAspects::askToSaveChanges() { return offerToSave() == SaveAnswer::Saved; }

// Tells three outcomes apart, since closing the program treats a refusal by the user differently
// from a failed write.
TFormSetupAspects::SaveAnswer TFormSetupAspects::offerToSave()
{
    if (!m_modified)
        return SaveAnswer::Saved;
    // The changes belong to the file shown, whatever the options name by now
    // (an astro template being opened names its own file first).
    const QString name = QFileInfo(m_shownPath).completeBaseName();
    const QString text =
        QStringLiteral("El archivo de aspectos \"%1\" tiene cambios sin guardar.\r¿Guardarlos ahora?")
            .arg(name);
    if (ShowMessageBox(text, kMessageAsk) != TFormInfoRLV::kResultOk)
        return SaveAnswer::Declined;
    try {
        // The flag is cleared only after the write has returned, so an exception leaves the
        // changes marked as unsaved.
        SaveAspFile(m_shownPath);
        m_modified = false;
        return SaveAnswer::Saved;
    } catch (const KestruneError& e) {
        ShowMessageBox(e.text(), kMessageError);
        return SaveAnswer::Failed;
    }
}

// A failed save keeps the program open at once, while a declined one asks a second question before
// the changes are given up.
bool TFormSetupAspects::mayCloseProgram()
{
    switch (offerToSave()) {
    case SaveAnswer::Saved: return true;
    case SaveAnswer::Failed: return false;
    case SaveAnswer::Declined: break;
    }
    // Not saved: given up, or kept with the program open.
    return ConfirmDiscardChanges();
}

// Loads the file chosen in the combo box. Unsaved edits are offered for saving first, then the
// file is read, and only after a successful read do the path, the options, the labels and the
// charts follow.
void TFormSetupAspects::CBAspFileChange()
{
    if (AspectSetupBusy)
        return;
    const QString name = CBAspFile->currentText();
    if (name.isEmpty())
        return; // the list is being refilled
    // Has to come before the load, while the definitions still hold the edits and m_shownPath
    // still names the file they belong to.
    askToSaveChanges();
    const ContactsFlagScope loading(&TDM::AspFileLoading);
    // A file that is unreadable, or gone since the list was made, changes
    // nothing: its name never stands over another file's definitions.
    AspFileLoad load;
    QString failure;
    // A missing file comes back as not loaded and an unreadable one as an exception; both end as a
    // text in failure and are handled together below.
    try {
        load = LoadAspFile(aspFilePath(name));
        if (!load.Loaded)
            failure = CatalogueText(TextNo::kNoSuchFile, QStringLiteral("El archivo %1 no existe."))
                          .arg(aspFilePath(name));
    } catch (const KestruneError& e) {
        failure = e.text();
    }
    if (!failure.isEmpty()) {
        // The combo box is set back before the message opens, so the refused name is not on view
        // behind it.
        keepShownFile();
        ShowMessageBox(failure, kMessageError);
        return;
    }
    m_shownPath = aspFilePath(name);
    DMRdx().AppOpcionesCurrent.AspFile = name;
    if (!load.Warning.isEmpty())
        ShowMessageBox(load.Warning, kMessageWarning);
    EDescFileAsp->setText(load.Description);
    m_host.setAspectFileLabel(load.Description);
    m_host.selectAspectFile(name);
    applyLoadedAspFile();
    m_host.aspectPreset(true);
    m_host.aspectPreset(false);
    // Cleared last: what the controls and the host now show is the file's own content.
    m_modified = false;
}

// Puts the name of the file still in use back into the combo box, the options and the host. The
// entry is found by comparing full paths; if the file is no longer listed, the combo box is left
// empty and the options are not touched.
void TFormSetupAspects::keepShownFile()
{
    int shown = -1;
    for (int i = 0; i < CBAspFile->count() && shown < 0; ++i)
        if (aspFilePath(CBAspFile->itemText(i)) == m_shownPath)
            shown = i;
    {
        const FlagScope busy(AspectSetupBusy);
        CBAspFile->setCurrentIndex(shown);
    }
    if (shown < 0)
        return;
    DMRdx().AppOpcionesCurrent.AspFile = CBAspFile->itemText(shown);
    m_host.selectAspectFile(CBAspFile->itemText(shown));
}

// Shows definitions that are already in the shared state: the controls are refilled, but nothing
// is loaded, the host is not told and no chart is recomputed. Use applyLoadedAspFile where the
// charts have to follow.
void TFormSetupAspects::showAspFile(const QString& name, const QString& description)
{
    m_shownPath = aspFilePath(name);
    {
        const FlagScope busy(AspectSetupBusy);
        CBAspFile->setCurrentIndex(CBAspFile->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
        EDescFileAsp->setText(description);
        setOptionBoxes();
        for (int i = 0; i < kFixedOrbCount; ++i)
            RGOrbesFijos->button(i)->setText(
                FormatDegrees(false, true, false, DMRdx().OrbesFix[std::size_t(i)]));
    }
    FillAspectGrid();
    RGOrbesFijosClick();
    m_modified = false;
}

void TFormSetupAspects::showMissingAspFile(const QString& name)
{
    if (AspectSetupBusy)
        return;
    // Asked before the definitions are cleared below, while there is still something to save.
    askToSaveChanges();
    const ContactsFlagScope loading(&TDM::AspFileLoading);
    // The options keep naming the file until the user chooses another one.
    DMRdx().AppOpcionesCurrent.AspFile = name;
    m_shownPath = aspFilePath(name);
    // With an empty list, applyLoadedAspFile blanks and disables all the rows, hides the boxes and
    // recomputes without definitions.
    DMRdx().InfoAspectos.clear();
    EDescFileAsp->clear();
    m_host.setAspectFileLabel(QString());
    m_host.selectAspectFile(name);
    applyLoadedAspFile();
    m_host.aspectPreset(true);
    m_host.aspectPreset(false);
    m_modified = false;
}

void TFormSetupAspects::applyLoadedAspFile()
{
    // The boxes' rules are applied before the recompute at the end, because they settle which
    // definitions are active and the charts depend on that.
    FillAspectGrid();
    RefreshAspectChecks();
    ShowFixedOrbs();
    {
        const FlagScope busy(AspectSetupBusy);
        setOptionBoxes();
        for (int i = 0; i < kFixedOrbCount; ++i)
            RGOrbesFijos->button(i)->setText(
                FormatDegrees(false, true, false, DMRdx().OrbesFix[std::size_t(i)]));
    }
    // The checked orb keeps its button but may have a new value, so its three spin boxes are
    // filled again.
    RGOrbesFijosClick();
    recompute(true);
}

void TFormSetupAspects::SBTemplateAspSaveClick()
{
    if (CBAspFile->currentIndex() < 0)
        return;
    SaveAspFile(aspFilePath(CBAspFile->currentText()));
    // Reached only if the write did not throw, so a failed save leaves the changes marked.
    m_modified = false;
    // The main window shows the description the file now holds.
    m_host.setAspectFileLabel(EDescFileAsp->text());
}

void TFormSetupAspects::SBTemplateAspSaveASClick()
{
    const QString title = ContactsTextOr(246, QStringLiteral("Archivo de aspectos"));
    const QString prompt = ContactsTextOr(243, QStringLiteral("Guardar como")) + QLatin1Char(':');
    std::optional<QString> name;
    // An asker that is set replaces the input box. Either way an empty optional means cancelled,
    // which differs from an empty name: that one goes on to the name check and is judged there.
    if (nameAsker()) {
        name = nameAsker()(this, title, prompt);
    } else {
        bool ok = false;
        const QString text = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, QString(), &ok);
        if (ok)
            name = text;
    }
    if (!name)
        return;
    // The name becomes a file of the aspect folder, listed by that name: a
    // plain file name, neither empty nor hidden, without blanks around it.
    QString refusal = NewFileNameRefusal(DMRdx().AppOpcionesCurrent.DataFolder + DMRdx().PathAsp, *name);
    // Blanks at either end are refused, not cut off: "mine " differs from its trimmed form "mine"
    // and brings up the message.
    if (refusal.isEmpty() && name->trimmed() != *name)
        refusal = InvalidFileNameText(*name);
    if (!refusal.isEmpty()) {
        ShowMessageBox(refusal, kMessageWarning);
        return;
    }
    // The options name the new file once it is written.
    SaveAspFile(aspFilePath(*name));
    DMRdx().AppOpcionesCurrent.AspFile = *name;
    m_shownPath = aspFilePath(*name);
    m_modified = false;
    m_host.setAspectFileLabel(EDescFileAsp->text());
    const ContactsFlagScope loading(&TDM::AspFileLoading);
    // Reads the folder again so that the new file is listed, and selects it in both combo boxes
    // without loading it, since its content is what is already shown.
    fillAspectFileCombos(*name);
}

void TFormSetupAspects::SBDeleteAspectClick()
{
    // The last remaining file cannot be deleted, so there is always another one to go to
    // afterwards.
    if (CBAspFile->count() <= 1 || CBAspFile->currentIndex() < 0)
        return;
    const QString name = DMRdx().AppOpcionesCurrent.AspFile;
    const QString question = QStringLiteral("%1 %2: %3.asp")
                                 .arg(ContactsTextOr(244, QStringLiteral("Eliminar")),
                                      ContactsTextOr(246, QStringLiteral("Archivo de aspectos")), name);
    if (ShowMessageBox(question, kMessageAsk) != TFormInfoRLV::kResultOk)
        return;
    // A file that is already gone also makes remove fail; only one that is still there counts as
    // an error.
    if (!QFile::remove(aspFilePath(name)) && QFile::exists(aspFilePath(name))) {
        ShowMessageBox(QStringLiteral("No se pudo eliminar %1.").arg(aspFilePath(name)), kMessageError);
        return;
    }
    // Must come before the next file is chosen: otherwise the user would be asked to save the
    // edits, and saving would create the deleted file again.
    m_modified = false;
    {
        const ContactsFlagScope loading(&TDM::AspFileLoading);
        // The deleted name is no longer listed, so this leaves no selection; the block below then
        // picks the first entry.
        fillAspectFileCombos(name);
    }
    {
        const FlagScope busy(AspectSetupBusy);
        CBAspFile->setCurrentIndex(0);
    }
    // Called directly after the guarded change, so that the first file is loaded once.
    CBAspFileChange();
}

// ---------------------------------------------------------------------------
// Grid, check boxes and options

void TFormSetupAspects::FillAspectGrid()
{
    // Needed for the combo and spin boxes, which signal changes made by code; each filled value
    // would otherwise be handled as an edit and recompute the charts.
    const FlagScope busy(AspectSetupBusy);
    const std::vector<TInfoAspecto>& defs = DMRdx().InfoAspectos;
    // Rows without a definition stay empty and closed to typing.
    for (std::size_t k = defs.size(); k < m_rows.size(); ++k) {
        AspectRow& row = m_rows[k];
        for (QLineEdit* e : {row.Name, row.Desc, row.Angle, row.OrbPoints, row.OrbCusps, row.OrbB})
            e->clear();
        row.Glyph->setCurrentIndex(-1);
        row.Points->setValue(0);
    }
    // Both directions are covered: rows are closed when the new list is shorter than the last one
    // and opened again when it is longer.
    for (std::size_t k = 0; k < m_rows.size(); ++k) {
        const bool defined = k < defs.size();
        AspectRow& row = m_rows[k];
        for (QWidget* w : std::initializer_list<QWidget*>{row.Name, row.Desc, row.Angle, row.OrbPoints,
                                                          row.OrbCusps, row.OrbB, row.Glyph, row.Points})
            w->setEnabled(defined);
        for (QAbstractButton* b : row.Class->buttons() + row.Principal->buttons())
            b->setEnabled(defined);
    }
    for (std::size_t k = 0; k < defs.size() && k < m_rows.size(); ++k) {
        const TInfoAspecto& d = defs[k];
        AspectRow& row = m_rows[k];
        row.Name->setText(d.Name);
        row.Desc->setText(d.Desc);
        row.Angle->setText(numberText(d.AspectoValue));
        row.OrbPoints->setText(numberText(d.Orbe1A));
        row.OrbCusps->setText(numberText(d.Orbe1B));
        row.OrbB->setText(numberText(d.Orbe2));
        // Removes the refusal colour and hint that an unreadable number may have left on the row.
        for (QLineEdit* e : {row.Angle, row.OrbPoints, row.OrbCusps, row.OrbB}) {
            e->setToolTip(QString());
            paintBase(e, e == row.OrbPoints || e == row.OrbCusps ? kOrbAColor
                         : e == row.OrbB                         ? kOrbBColor
                                                                 : 0xFFFFFF);
        }
        // A value outside the ids 0 to 2 finds no button, and the row then keeps the mark it had;
        // the same goes for Ppal with its two ids.
        if (QAbstractButton* b = row.Class->button(d.Tipo))
            b->setChecked(true);
        if (QAbstractButton* b = row.Principal->button(d.Ppal))
            b->setChecked(true);
        // A glyph that is not among those offered gives -1 and leaves the combo box blank, without
        // touching the definition.
        row.Glyph->setCurrentIndex(row.Glyph->findText(d.Icon));
        // The spin box limits what it shows to 0 to 50: a stored 60 appears as 50, and the
        // definition keeps 60 until the user changes the box.
        row.Points->setValue(d.PtoAsp);
    }
    // The selected row's definition in the list now shown (none when the
    // list no longer holds it), its pen in the pen window.
    if (m_selectedRow >= 0)
        SelectAspectRow(m_selectedRow);
}

void TFormSetupAspects::RefreshAspectChecks()
{
    std::vector<TInfoAspecto>& defs = DMRdx().InfoAspectos;
    m_host.refreshContactAspects(defs);
    // Boxes beyond the end of the list have no definition to stand for and are hidden.
    for (std::size_t k = defs.size(); k < m_checkBoxes.size(); ++k)
        m_checkBoxes[k]->setVisible(false);
    // Every definition follows its box's rule, also where the main window
    // shows the boxes itself.
    ApplyAspectBoxRules(defs);
    for (std::size_t k = 0; k < defs.size() && k < m_checkBoxes.size(); ++k) {
        QCheckBox* box = m_checkBoxes[k];
        // The caption is the aspect's angle in whole degrees, so it has to be renewed whenever an
        // angle is edited.
        box->setText(QString::number(AspectWholeDegrees(defs[k].AspectoValue)));
        box->setVisible(defs[k].IsActive);
    }
}

void TFormSetupAspects::setOptionBoxes()
{
    const TAppOpciones& o = DMRdx().AppOpcionesCurrent;
    // These boxes are connected to clicked, which setChecked does not fire, so this does not mark
    // the file modified.
    CBCheckConjItemOcup->setChecked(o.PlanetaOcupanteConj);
    CBOrbeCasa110isItems->setChecked(o.Casa110isItems);
    CBCorregenCuspDesde3->setChecked(o.CorregenciaDesde3);
}

// Shows an error and still refreshes the views, so a failed computation does not end the edit that
// asked for it. With onFileApplied a fixed text replaces the exception's own. Other kinds of
// exception pass through.
void TFormSetupAspects::recompute(bool onFileApplied)
{
    try {
        m_host.recomputeCharts();
    } catch (const KestruneError& e) {
        ShowMessageBox(onFileApplied ? QStringLiteral("Error: Bandera UpdateInfoAstro") : e.text(),
                       kMessageError);
    }
    m_host.RefreshMainViews();
}

// Makes a row the target of the pen window. The definition is found by its Id and remembered by
// its position, so after the list is replaced this has to run again, as FillAspectGrid does.
// Without a match the position is -1, and pen changes are then written nowhere.
void TFormSetupAspects::SelectAspectRow(int row)
{
    m_selectedRow = row;
    m_selectedAspectIndex = -1;
    const std::vector<TInfoAspecto>& defs = DMRdx().InfoAspectos;
    for (std::size_t k = 0; k < defs.size(); ++k) {
        if (defs[k].Id == row) {
            m_selectedAspectIndex = int(k);
            break;
        }
    }
    if (m_selectedAspectIndex >= 0) {
        // Without the guard, setting the width would call ApplyPenToAspect halfway through, and it
        // would write a mix of old and new pen values into the definition.
        const FlagScope busy(AspectSetupBusy);
        const TInfoAspecto& d = defs[std::size_t(m_selectedAspectIndex)];
        ColorPickApp->SetActiveColor(d.Color);
        ajColorPicker->SetPickColor(d.Color);
        if (QAbstractButton* b = RGPenStyle->button(d.Style))
            b->setChecked(true);
        SELineWidth->setValue(d.Ancho);
    }
    // Only schedules the painting. That matters because paintPreview draws nothing while the guard
    // is set.
    PBAspect->update();
}

// Points into the vector, so use the result at once and do not keep it over a load. Null when no
// row is selected or the list has become too short.
TInfoAspecto* TFormSetupAspects::selectedAspect()
{
    std::vector<TInfoAspecto>& defs = DMRdx().InfoAspectos;
    if (m_selectedAspectIndex < 0 || std::size_t(m_selectedAspectIndex) >= defs.size())
        return nullptr;
    return &defs[std::size_t(m_selectedAspectIndex)];
}

void TFormSetupAspects::rowValueChanged(int row, const std::function<void(TInfoAspecto&)>& write,
                                        bool recomputes)
{
    // The common path of all row edits: select the row, let write change its definition, mark the
    // file and recompute if asked. While the guard is set it does nothing, which is what makes
    // refilling the controls harmless.
    if (AspectSetupBusy)
        return;
    // The row being edited is the selected one (its editor has the focus).
    SelectAspectRow(row);
    // Taken after the selection and held through the recompute, so control changes set off by the
    // host are not handled as further edits.
    const FlagScope busy(AspectSetupBusy);
    if (TInfoAspecto* d = selectedAspect()) {
        write(*d);
        markModified();
    }
    if (recomputes)
        recompute(false);
}

// Runs at each keystroke, so half-typed text is normal here: it only colours the editor and adds a
// hint, and the definition keeps its last readable value.
void TFormSetupAspects::rowNumberEdited(int row, QLineEdit* edit, float TInfoAspecto::*field)
{
    if (AspectSetupBusy)
        return;
    const std::optional<double> value = TryStrToFloatAnySep(edit->text());
    if (!value) {
        // Refused: shown, never written.
        paintBase(edit, kRefusedColor);
        edit->setToolTip(QStringLiteral("\"%1\" no es un número.").arg(edit->text()));
        return;
    }
    edit->setToolTip(QString());
    // Gives the editor its column's own colour back, as an earlier keystroke may have been
    // refused.
    paintBase(edit, edit == m_rows[std::size_t(row)].OrbB ? kOrbBColor
                    : edit == m_rows[std::size_t(row)].OrbPoints || edit == m_rows[std::size_t(row)].OrbCusps
                        ? kOrbAColor
                        : 0xFFFFFF);
    // An angle is treated differently because it also decides the boxes' captions and which
    // definitions are active. The recompute is therefore held back here and done below, after
    // RefreshAspectChecks; an orb is recomputed straight away.
    const bool angle = field == &TInfoAspecto::AspectoValue;
    rowValueChanged(
        row, [&](TInfoAspecto& d) { d.*field = float(*value); }, !angle);
    if (angle) {
        // The boxes and the active flags first, so that the charts take an
        // aspect the new angle brings in (or leave out one it ends).
        RefreshAspectChecks();
        const FlagScope busy(AspectSetupBusy);
        recompute(false);
    }
}

void TFormSetupAspects::rowNumberLeft(QLineEdit* edit, float TInfoAspecto::*field)
{
    // Readable text has already been written while it was typed, so there is nothing left to do on
    // leaving.
    if (AspectSetupBusy || TryStrToFloatAnySep(edit->text()))
        return;
    // Kept for the message, since the editor's text is about to be replaced.
    const QString refused = edit->text();
    const int row = edit->property(kTagProperty).toInt();
    // The stored value comes back into the control first, so that the
    // message box taking the focus finds nothing more to refuse.
    {
        const FlagScope busy(AspectSetupBusy);
        // Shown as "0.00" if the list has no definition with this Id.
        float stored = 0;
        for (const TInfoAspecto& d : DMRdx().InfoAspectos)
            if (d.Id == row) {
                stored = d.*field;
                break;
            }
        edit->setText(numberText(stored));
    }
    // Sends the restored text through the normal path, which takes away the refusal colour and
    // hint. It stands after the guarded block, as it would return at once inside it.
    rowNumberEdited(row, edit, field);
    ShowMessageBox(QStringLiteral("\"%1\" no es un número: el valor anterior se mantiene.").arg(refused),
                   kMessageWarning);
}

bool TFormSetupAspects::eventFilter(QObject* watched, QEvent* event)
{
    // Focus arriving in any tagged editor selects its row, so the pen window follows the user
    // through the grid without a click on anything else.
    if (event->type() == QEvent::FocusIn && watched->property(kTagProperty).isValid() && watched != TWColor)
        SelectAspectRow(watched->property(kTagProperty).toInt());
    if (watched == TWColor && event->type() == QEvent::Close)
        SBViewDrawAspect->setChecked(false); // TWColorClose
    return QDialog::eventFilter(watched, event);
}

void TFormSetupAspects::ToggleAspectCheck()
{
    // All the boxes share this slot, and the sender tells which one was clicked; its tag then
    // gives the definition's Id.
    auto* box = qobject_cast<QCheckBox*>(sender());
    if (!box || (DMExists() && !DM().ViewsEnabled))
        return;
    {
        // The views are paused only while the definition and the box change. The block ends before
        // the refresh below, so that the refresh runs with the flag put back.
        const ContactsFlagScope paused(&TDM::ViewsEnabled, false);
        SetAspectTypeShown(TagOf(box), box->isChecked());
        SetAspectCheckLook(box);
    }
    m_host.RefreshMainViews();
}

void TFormSetupAspects::CBOrbeCasa110isItemsClick()
{
    if (AspectSetupBusy)
        return;
    // All three options are written at each click, which is harmless because the boxes that were
    // not clicked still show the stored values.
    const FlagScope busy(AspectSetupBusy);
    TAppOpciones& o = DMRdx().AppOpcionesCurrent;
    o.Casa110isItems = CBOrbeCasa110isItems->isChecked();
    o.PlanetaOcupanteConj = CBCheckConjItemOcup->isChecked();
    o.CorregenciaDesde3 = CBCorregenCuspDesde3->isChecked();
    markModified();
    m_host.recomputeAspects();
    m_host.RefreshMainViews();
}

// Splits the checked orb into its spin boxes: 1.5 degrees becomes 1, 30 and 0. The guard matters,
// as the boxes are set one after another: going from 2°10' to 1°30', the first change alone would
// store 1°10' as the new orb.
void TFormSetupAspects::RGOrbesFijosClick()
{
    const int i = RGOrbesFijos->checkedId();
    if (i < 0)
        return;
    const FlagScope filling(m_fillingOrbs);
    const DegreesSplit dms = SplitDegrees(false, true, false, DMRdx().OrbesFix[std::size_t(i)]);
    SEOrbeFixG->setValue(dms.Degrees);
    SEOrbeFixM->setValue(dms.Minutes);
    SEOrbeFixS->setValue(dms.Seconds);
}

void TFormSetupAspects::SEOrbeFixGChange()
{
    const int i = RGOrbesFijos->checkedId();
    if (m_fillingOrbs || i < 0)
        return;
    // The arguments run from seconds to degrees, the reverse of the boxes on screen: 0, 30 and 1
    // give 1.5.
    const float orb =
        DmsToDegrees(float(SEOrbeFixS->value()), float(SEOrbeFixM->value()), float(SEOrbeFixG->value()));
    DMRdx().OrbesFix[std::size_t(i)] = orb;
    RGOrbesFijos->button(i)->setText(FormatDegrees(false, true, false, orb));
    markModified();
    ShowFixedOrbs();
    m_host.recomputeAspects();
    m_host.RefreshMainViews();
}

// Hands the texts to the host in the order of OrbesFix, so an index means the same orb on both
// sides.
void TFormSetupAspects::ShowFixedOrbs()
{
    QStringList texts;
    for (const float orb : DMRdx().OrbesFix)
        texts << FormatDegrees(false, true, false, orb);
    m_host.showFixedOrbTexts(texts);
}

// ---------------------------------------------------------------------------
// The pen window

void TFormSetupAspects::SBViewDrawAspectClick() { TWColor->setVisible(SBViewDrawAspect->isChecked()); }

void TFormSetupAspects::ajColorPickerColorChange(int color)
{
    if (AspectSetupBusy)
        return;
    {
        // Keeps the combo picker from reporting the colour it is being given, which would send it
        // back to this picker.
        const QSignalBlocker block(ColorPickApp);
        ColorPickApp->SetActiveColor(color);
    }
    ColorPickApp->update();
    // Must follow the assignment above, because the colour is read from ColorPickApp.
    ApplyPenToAspect();
}

void TFormSetupAspects::ColorPickAppChanged()
{
    if (AspectSetupBusy)
        return;
    // The combo picker already holds the new colour, so only the other picker has to be brought
    // into line before the pen is written.
    ajColorPicker->SetPickColor(ColorPickApp->ActiveColor());
    ApplyPenToAspect();
}

void TFormSetupAspects::RGPenStyleClick() { ApplyPenToAspect(); }

// Writes colour, style and width together into the selected definition, whichever of them changed.
// Without a selected definition nothing is written or marked, but the preview and the main views
// are still redrawn.
void TFormSetupAspects::ApplyPenToAspect()
{
    if (AspectSetupBusy)
        return;
    {
        const FlagScope busy(AspectSetupBusy);
        if (TInfoAspecto* d = selectedAspect()) {
            d->Color = ColorPickApp->ActiveColor();
            // With no style button checked the id is -1, which becomes 0, the solid line.
            d->Style = std::max(0, RGPenStyle->checkedId());
            d->Ancho = SELineWidth->value();
            markModified();
        }
    }
    PBAspect->update();
    m_host.RefreshMainViews();
}

void TFormSetupAspects::paintPreview(QPainter& painter, const QRect& area)
{
    if (AspectSetupBusy)
        return;
    painter.fillRect(area, Qt::white);
    Canvas canvas(painter);
    // The line runs across the middle 80 percent: in an area of 160 by 40 it goes from (16, 20) to
    // (144, 20).
    const QPoint from(int(0.1 * area.width()), int(0.5 * area.height()));
    const QPoint to = from + QPoint(int(0.8 * area.width()), 0);
    // Draws from the controls and not from a definition, so the preview works even when no row is
    // selected.
    DrawAspectLine(DMRdx().AppOpcionesCurrent, canvas, from, to, ColorPickApp->ActiveColor(),
                   std::max(0, RGPenStyle->checkedId()), SELineWidth->value(), 0, QString());
}

// ---------------------------------------------------------------------------
// Showing and closing

void TFormSetupAspects::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (AspectSetupBusy)
        return;
    // The host's file combo box is disabled while this dialog is open, leaving one place to choose
    // the file; hideEvent enables it again.
    m_host.setAspectFileComboEnabled(false);
    const FlagScope busy(AspectSetupBusy);
    // The options may have changed while the dialog was hidden, so the boxes are read from them
    // again at each showing.
    setOptionBoxes();
    recompute(false);
}

void TFormSetupAspects::reject()
{
    // Closed by its button, Escape or the window's close button.
    askToSaveChanges();
    // The dialog closes whatever the answer was. Declined changes stay in the definitions with
    // m_modified still set, so mayCloseProgram will ask about them again.
    QDialog::reject();
}

void TFormSetupAspects::hideEvent(QHideEvent* event)
{
    // Done on hiding and not in reject, so it covers every way the dialog can disappear.
    m_host.setAspectFileComboEnabled(true);
    QDialog::hideEvent(event);
}
