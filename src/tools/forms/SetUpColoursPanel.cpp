/*
 * Lets the user pick one colour parameter of a chart setup table and change it with either of two
 * colour pickers. Radios and the house and point lists each stand for a parameter id; choosing one
 * stores the id in m_colorParamId, and ShowColorParam loads its colour into both pickers. A change
 * in one picker is copied to the other and goes through applyColour and write into the table, or
 * into the application colour for the one id outside it. The shared Filling flag is held while
 * controls are set from code, so that their change handlers do not write the value back. The sign
 * radios serve two sets of ids, and RBColorSignoAreaClick switches their tags between area and
 * glyph.
 */
#include "tools/forms/SetUpColoursPanel.h"

#include "contacts/RLV_Routines.h"
#include "drawing/Canvas.h"
#include "drawing/KSTR_CfgParams.h"
#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Helpers.h"
#include "platform/CommandGuard.h"
#include "tools/ChartSetupEditing.h"
#include "tools/forms/ClickListWidget.h"
#include "tools/forms/RtColorPicker.h"
#include "tools/forms/SetUpHost.h"
#include "tools/forms/ajColorPicker.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Marks the application colour, which lives in DM().ColorsApp[0]. ShowColorParam and applyColour
// test for this id before they touch the setup table.
constexpr int kAppColourId = 1111;
constexpr int kFirstHouseColour = 135;
constexpr int kFirstPointColour = 153;
constexpr int kPointEntries = 33;
constexpr int kSignAreaByElement = 108;
constexpr int kSignGlyphByElement = 116;

// The delegates call this on every paint and keep no copy, so repainting a list is enough to show
// a changed colour.
int tableColour(int id) { return SetUpParams().getInt(SetUpOptions().SetupTable, id); }

// A dotted frame instead of the usual highlight, because a filled selection would hide the colour
// the entry is there to show.
void drawSelection(QPainter* painter, const QStyleOptionViewItem& option)
{
    if (option.state.testFlag(QStyle::State_Selected)) {
        painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
}

// The house colour list: each entry on its colour.
class HouseColourDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        // The row number is the offset into the ids: row 2 shows parameter 137. The list must
        // therefore stay in house order.
        const QColor fill = ColorFromWin(tableColour(kFirstHouseColour + index.row()));
        painter->fillRect(option.rect, fill);
        // Black numerals on every colour.
        painter->setPen(Qt::black);
        painter->drawText(option.rect, Qt::AlignCenter, index.data().toString());
        drawSelection(painter, option);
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
        // As in the house list, the row is the offset: row 7 takes parameter 160.
        painter->setPen(ColorFromWin(tableColour(kFirstPointColour + index.row())));
        painter->drawText(option.rect, Qt::AlignCenter, index.data().toString());
        drawSelection(painter, option);
        painter->restore();
    }
};

// Tells whether a parameter is drawn by one of the lists, which then need a repaint after a
// change. The point range is 153 to 185.
bool listedColour(int id)
{
    return (id >= kFirstHouseColour && id < kFirstHouseColour + kCuspCount) ||
           (id >= kFirstPointColour && id < kFirstPointColour + kPointEntries);
}

} // namespace

SetUpColoursPanel::SetUpColoursPanel(SetUpShared& shared, QWidget* parent) : QWidget(parent), m_shared(shared)
{
    setObjectName(QStringLiteral("PanelColors"));
    auto* radix = new QGroupBox(QStringLiteral("Colores:"), this);
    radix->setObjectName(QStringLiteral("GBColorRadix"));
    SetUpGroupedBox radixBox(radix, 3);
    auto* colourGroup = new QButtonGroup(this);
    // Has to come before the loops below, since it creates the sign radios they put into the group
    // and bind to parameters.
    QWidget* signs = buildSigns();
    // The colour radios sit in different group boxes, where Qt's automatic exclusivity works only
    // among siblings. One button group over all of them keeps a single colour chosen.
    for (QRadioButton* radio : RBSig)
        colourGroup->addButton(radio);
    for (QRadioButton* radio : RBCual)
        colourGroup->addButton(radio);

    // The single colours, the house and point lists.
    ListBoxCasas = new ClickListWidget(this);
    ListBoxCasas->setObjectName(QStringLiteral("ListBoxCasas"));
    ListBoxCasas->setItemDelegate(new HouseColourDelegate(ListBoxCasas));
    ListBoxCasas->setMaximumWidth(90);
    for (int h = 1; h <= kCuspCount; ++h)
        ListBoxCasas->addItem(HouseNumberText(static_cast<unsigned>(h), true));
    ListBoxItems = new ClickListWidget(this);
    ListBoxItems->setObjectName(QStringLiteral("ListBoxItems"));
    ListBoxItems->setItemDelegate(new PointColourDelegate(ListBoxItems));
    ListBoxItems->setMaximumWidth(110);
    // Ties each colour parameter to the control that edits it. A binding holds the parameter, the
    // widget, the row in a list or -1, and 0 or 1 for area or glyph where signs are concerned. It
    // keeps the address of the entry, so the parameter list has to outlive the panel.
    for (const ChartSetupParam& p : ChartSetupParams()) {
        if (p.Box != ParamBox::Colour)
            continue;
        const int n = p.Number;
        if (n == kSignAreaByElement || n == kSignGlyphByElement) {
            m_bindings.push_back({&p, RBColorSignoByElem, -1, n == kSignAreaByElement ? 0 : 1});
        } else if ((n >= 109 && n <= 115) || (n >= 117 && n <= 123)) {
            // Ids 109 to 115 are the area colours and 117 to 123 the glyph colours, each as four
            // elements followed by three qualities. For 121 the page is 1 and the base 117, so the
            // offset 4 selects RBCual[0]; 111 selects RBSig[2]. Each sign radio can thus carry two
            // bindings.
            const int page = n < 117 ? 0 : 1;
            const int base = page == 0 ? 109 : 117;
            QWidget* radio = n - base < 4 ? static_cast<QWidget*>(RBSig[n - base]) : RBCual[n - base - 4];
            m_bindings.push_back({&p, radio, -1, page});
        } else if (n >= kFirstHouseColour && n < kFirstHouseColour + kCuspCount) {
            m_bindings.push_back({&p, ListBoxCasas, n - kFirstHouseColour, 0});
        } else if (n >= kFirstPointColour && n < kFirstPointColour + kPointEntries) {
            m_bindings.push_back({&p, ListBoxItems, n - kFirstPointColour, 0});
        } else if (n == kFirstPointColour + kPointEntries) {
            continue; // a colour for point index 33, which no chart has
        } else {
            // Any other colour gets a radio of its own, placed in the box by its group name. Its
            // tag is the parameter id that RBSig01Enter reads on a click.
            auto* radio = new QRadioButton(SetUpText(p.Caption));
            radio->setObjectName(SetUpText(p.Control));
            SetSetUpTag(radio, n);
            radixBox.add(SetUpText(p.Group), radio);
            colourGroup->addButton(radio);
            m_colourRadios.push_back(radio);
            m_bindings.push_back({&p, radio, -1, 0});
        }
    }
    // Gets no binding, because its colour is not a parameter of the setup table.
    RBColorApp = new QRadioButton(QStringLiteral("Aplicación"));
    RBColorApp->setObjectName(QStringLiteral("RBColorApp"));
    SetSetUpTag(RBColorApp, kAppColourId);
    radixBox.add(QString(), RBColorApp);
    colourGroup->addButton(RBColorApp);
    m_colourRadios.push_back(RBColorApp);

    SBAllCasas4 =
        MakeSetUpButton(this, QStringLiteral("SBAllCasas4"), QStyle::SP_CustomBase, QStringLiteral("4 x 4"));
    SBAllCasas3 =
        MakeSetUpButton(this, QStringLiteral("SBAllCasas3"), QStyle::SP_CustomBase, QStringLiteral("3 x 3"));
    for (QToolButton* b : {SBAllCasas4, SBAllCasas3})
        b->setToolTip(QStringLiteral("Todas las casas como las primeras 4"));
    // The tags hold the same counts that connectControls passes to SBAllCasas4Click.
    SetSetUpTag(SBAllCasas4, 4);
    SetSetUpTag(SBAllCasas3, 3);

    // The colour panel and the colour combo beside it.
    ajColorPicker = new TajColorPicker(this);
    ajColorPicker->setObjectName(QStringLiteral("ajColorPicker"));
    ColorPickApp = new TColorPickCombo(this);
    ColorPickApp->setObjectName(QStringLiteral("ColorPickApp"));
    ColorPickApp->SetOtherBtnCaption(QStringLiteral("&Otros colores..."));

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
    bottom->addWidget(ColorPickApp, 0, Qt::AlignTop);
    bottom->addWidget(ajColorPicker, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    // Connected last, when every control used there exists.
    connectControls();
}

// The sign colours: area or glyph, by element or by quality.
QWidget* SetUpColoursPanel::buildSigns()
{
    auto* signs = new QGroupBox(QStringLiteral("Signos"), this);
    auto radio = [signs](const char* name, const QString& caption) {
        auto* r = new QRadioButton(caption, signs);
        r->setObjectName(QString::fromLatin1(name));
        return r;
    };
    RBColorSignoArea = radio("RBColorSignoArea", QStringLiteral("Area"));
    // Area is the starting choice, matching the tags from 109 and 113 given below.
    RBColorSignoArea->setChecked(true);
    RBColorSignoGlifo = radio("RBColorSignoGlifo", QStringLiteral("Glifo"));
    // Area or glyph and element or quality are independent choices, so each pair has its own
    // group, apart from the group of the colour radios.
    auto* kindGroup = new QButtonGroup(signs);
    kindGroup->addButton(RBColorSignoArea);
    kindGroup->addButton(RBColorSignoGlifo);
    RBColorSignoByElem = radio("RBColorSignoByElem", QStringLiteral("Cuad."));
    RBColorSignoByCual = radio("RBColorSignoByCual", QStringLiteral("Tripl."));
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
        SetSetUpTag(RBSig[i], 109 + i);
        elementsLayout->addWidget(RBSig[i]);
        m_colourRadios.push_back(RBSig[i]);
    }
    for (int i = 0; i < 3; ++i) {
        RBCual[i] = new QRadioButton(qualityNames[i], qualities);
        RBCual[i]->setObjectName(QStringLiteral("RBCual0%1").arg(i + 1));
        SetSetUpTag(RBCual[i], 113 + i);
        qualitiesLayout->addWidget(RBCual[i]);
        m_colourRadios.push_back(RBCual[i]);
    }
    // The order matters: the click handlers select page 0 for elements and page 1 for qualities.
    GBColorSignos->addWidget(elements);
    GBColorSignos->addWidget(qualities);
    auto* signLayout = new QGridLayout(signs);
    signLayout->addWidget(RBColorSignoArea, 0, 0);
    signLayout->addWidget(RBColorSignoGlifo, 0, 1);
    signLayout->addWidget(RBColorSignoByElem, 1, 0);
    signLayout->addWidget(RBColorSignoByCual, 1, 1);
    signLayout->addWidget(GBColorSignos, 2, 0, 1, 2);
    return signs;
}

void SetUpColoursPanel::connectControls()
{
    // Every click on a colour radio chooses its colour, also on the one
    // already checked when a list entry was chosen since (an arrow key
    // clicks the next radio); each list on every click and key.
    for (QAbstractButton* radio : m_colourRadios)
        connectCommand(radio, &QAbstractButton::clicked, this, [this, radio] { RBSig01Enter(radio); });
    connectCommand(ListBoxItems, &ClickListWidget::rowClicked, this, &SetUpColoursPanel::ListBoxItemsClick);
    connectCommand(ListBoxCasas, &ClickListWidget::rowClicked, this, &SetUpColoursPanel::ListBoxCasasClick);
    connectCommand(ajColorPicker, &TajColorPicker::OnColorChange, this,
                   &SetUpColoursPanel::ajColorPickerColorChange);
    connectCommand(ColorPickApp, &TColorPickCombo::OnChanged, this, &SetUpColoursPanel::ColorPickAppChanged);
    // These use clicked, which setChecked does not emit. RBColorSignoAreaClick can therefore check
    // the element or quality radio without causing a write.
    for (QRadioButton* kind : {RBColorSignoArea, RBColorSignoGlifo})
        connectCommand(kind, &QRadioButton::clicked, this, &SetUpColoursPanel::RBColorSignoAreaClick);
    for (QRadioButton* by : {RBColorSignoByElem, RBColorSignoByCual})
        connectCommand(by, &QRadioButton::clicked, this, &SetUpColoursPanel::RBColorSignoByElemClick);
    connectCommand(SBAllCasas4, &QToolButton::clicked, this, [this] { SBAllCasas4Click(4); });
    connectCommand(SBAllCasas3, &QToolButton::clicked, this, [this] { SBAllCasas4Click(3); });
}

void SetUpColoursPanel::applyLanguage()
{
    // Clearing and refilling moves the current row; blocking the list's signals keeps that from
    // looking like a choice by the user.
    const QSignalBlocker blocker(ListBoxItems);
    const int row = ListBoxItems->currentRow();
    ListBoxItems->clear();
    for (int i = 0; i < kPointEntries; ++i)
        ListBoxItems->addItem(m_shared.Host.pointItemText(i));
    // The list has the same number of entries again, so the old row still names the same point. A
    // row of -1 leaves nothing current.
    ListBoxItems->setCurrentRow(row);
}

void SetUpColoursPanel::setDropDownColour(int colour) { ColorPickApp->SetDropDnColor(colour); }

bool SetUpColoursPanel::write(int id, int type, const QVariant& value)
{
    if (m_shared.writeParam(id, type, value))
        return true;
    // A refused value is still showing in the control, so the control is set back to what the
    // table holds.
    refreshParam(id);
    return false;
}

// Brings the controls back in line with the table for one parameter. The pickers matter only when
// it is the chosen one; the two flags for element or quality also decide the visible page and the
// checked radio.
void SetUpColoursPanel::refreshParam(int id)
{
    if (m_colorParamId == id)
        ShowColorParam();
    if (id == kSignAreaByElement || id == kSignGlyphByElement)
        RBColorSignoAreaClick();
}

void SetUpColoursPanel::loadParams()
{
    // Also reloads the pickers, as it ends in ShowColorParam.
    RBColorSignoAreaClick();
    ListBoxItems->viewport()->update();
    ListBoxCasas->viewport()->update();
}

void SetUpColoursPanel::RBSig01Enter(QAbstractButton* sender)
{
    if (m_shared.Filling)
        return;
    // Recolours the text of all colour radios, so the mark leaves the one chosen before. 0xFF0000
    // is a Windows value with blue in the high byte, so the chosen radio turns blue.
    for (QAbstractButton* radio : m_colourRadios) {
        QPalette palette = radio->palette();
        palette.setColor(QPalette::WindowText,
                         radio == sender ? ColorFromWin(0xFF0000) : this->palette().windowText().color());
        radio->setPalette(palette);
    }
    // The tag is read at the click, because that of a sign radio depends on whether area or glyph
    // is selected.
    setColourParam(SetUpTag(sender));
}

void SetUpColoursPanel::setColourParam(int id)
{
    m_colorParamId = id;
    ShowColorParam();
}

void SetUpColoursPanel::ListBoxItemsClick()
{
    // Without a current entry the row is -1, which would yield id 152, just before the point
    // colours.
    if (ListBoxItems->currentRow() >= 0)
        setColourParam(kFirstPointColour + ListBoxItems->currentRow());
}

void SetUpColoursPanel::ListBoxCasasClick()
{
    if (ListBoxCasas->currentRow() >= 0)
        setColourParam(kFirstHouseColour + ListBoxCasas->currentRow());
}

void SetUpColoursPanel::ShowColorParam()
{
    // Setting the pickers can raise their change signals. With Filling held, the handlers return
    // at once and the colour just read is not written back.
    const FlagScope filling(m_shared.Filling);
    int colour = 0;
    if (m_colorParamId == kAppColourId) {
        colour = DM().ColorsApp[0];
    } else {
        colour = SetUpParams().getInt(m_shared.chosenTable(), m_colorParamId);
        m_shared.showAuthorLabel(QStringLiteral("IdTag:%1  Color:%2").arg(m_colorParamId).arg(colour));
    }
    ajColorPicker->SetPickColor(colour);
    ColorPickApp->SetActiveColor(colour);
}

// Returns true only when the setup table took the colour. The application colour also gives false,
// though it was stored and announced, so a caller cannot read false as a failure.
bool SetUpColoursPanel::applyColour(int colour)
{
    if (m_colorParamId == kAppColourId) {
        DM().ColorsApp[0] = colour;
        emit appColourChanged(colour);
        return false;
    }
    if (!write(m_colorParamId, kCfgRdxInt, colour))
        return false;
    if (listedColour(m_colorParamId)) {
        ListBoxCasas->viewport()->update();
        ListBoxItems->viewport()->update();
    }
    return true;
}

// The colour panel leads here and the combo follows. SetActiveColor emits OnChanged for a new
// colour, and Filling stops ColorPickAppChanged from applying it a second time. The inner block
// ends the guard before the write.
void SetUpColoursPanel::ajColorPickerColorChange()
{
    if (m_shared.Filling || m_colorParamId <= 0)
        return;
    const int colour = ajColorPicker->PickColor();
    {
        const FlagScope filling(m_shared.Filling);
        ColorPickApp->SetActiveColor(colour);
    }
    // The label names a table parameter, so it is updated only after a successful table write.
    if (applyColour(colour))
        m_shared.showAuthorLabel(QStringLiteral("IdTag:%1  Color:%2").arg(m_colorParamId).arg(colour));
}

// The mirror of ajColorPickerColorChange: here the combo leads and the colour panel follows, under
// the same guard.
void SetUpColoursPanel::ColorPickAppChanged()
{
    if (m_shared.Filling || m_colorParamId <= 0)
        return;
    const int colour = ColorPickApp->ActiveColor();
    {
        const FlagScope filling(m_shared.Filling);
        ajColorPicker->SetPickColor(colour);
    }
    applyColour(colour);
}

void SetUpColoursPanel::RBColorSignoAreaClick()
{
    const FlagScope filling(m_shared.Filling);
    // The sign radios are about to stand for other ids, so no radio stays checked. An exclusive
    // group refuses to uncheck its checked button, hence the moment without exclusivity.
    for (QAbstractButton* radio : m_colourRadios) {
        if (radio->group())
            radio->group()->setExclusive(false);
        radio->setChecked(false);
        if (radio->group())
            radio->group()->setExclusive(true);
    }
    const bool area = RBColorSignoArea->isChecked();
    // Area and glyph each keep their own flag for element or quality, so switching between them
    // may also change the page.
    const bool byElement =
        SetUpParams().getBool(m_shared.chosenTable(), area ? kSignAreaByElement : kSignGlyphByElement);
    (byElement ? RBColorSignoByElem : RBColorSignoByCual)->setChecked(true);
    GBColorSignos->setCurrentIndex(byElement ? 0 : 1);
    // Moves the sign radios to the other set of ids: RBSig[2] goes from 111 to 119 and RBCual[1]
    // from 114 to 122 when glyph is selected.
    for (int i = 0; i < 4; ++i)
        SetSetUpTag(RBSig[i], (area ? 109 : 117) + i);
    for (int i = 0; i < 3; ++i)
        SetSetUpTag(RBCual[i], (area ? 113 : 121) + i);
    // m_colorParamId is not changed here. With 109 chosen, switching to glyph keeps the pickers on
    // 109 until a radio or list entry is clicked.
    ShowColorParam();
}

void SetUpColoursPanel::RBColorSignoByElemClick()
{
    if (m_shared.Filling)
        return;
    const bool byElement = RBColorSignoByElem->isChecked();
    GBColorSignos->setCurrentIndex(byElement ? 0 : 1);
    // If the write is refused, refreshParam runs RBColorSignoAreaClick, which puts the radio and
    // the page back to the stored flag.
    write(RBColorSignoArea->isChecked() ? kSignAreaByElement : kSignGlyphByElement, kCfgRdxBool, byElement);
}

void SetUpColoursPanel::SBAllCasas4Click(int n)
{
    // All house colours are read before the first write, so the repetition works from the old
    // values and not from ones already replaced.
    std::vector<int> colours;
    for (int h = 0; h < kCuspCount; ++h)
        colours.push_back(SetUpParams().getInt(m_shared.chosenTable(), kFirstHouseColour + h));
    for (const auto& [id, colour] : RepeatedHouseColours(n, colours)) {
        // Stops at the first refused write. Colours written before it stay, and the repaint below
        // shows them.
        if (!write(id, kCfgRdxInt, colour))
            break;
    }
    ListBoxCasas->viewport()->update();
}
