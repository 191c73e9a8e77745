/*
 * Shows program-wide options and writes each change into the options or the contacts settings as
 * soon as it is made; the page has no step to apply or cancel. fillFromOptions() goes the other
 * way, from the stored values to the controls, with m_shared.Filling raised. Handlers of
 * calculation options store first and then have the host show the current event again, since its
 * charts depend on them; the date-step keys and the hints are applied by the host as well. The
 * cursor buttons only record the number chosen.
 */
#include "tools/forms/SetUpGeneralPage.h"

#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "model/KSTR_DataRdx.h"
#include "model/forms/KSTR_ScreenCursors.h"
#include "platform/CommandGuard.h"
#include "platform/LangLibrary.h"
#include "tools/forms/RadioGroupBox.h"
#include "tools/forms/SetUpHost.h"
#include "tools/forms/SetUpShared.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A cursor choice shows the program's cursor it stands for beside its number.
void showCursorPicture(QToolButton* button, int id)
{
    // A number without a picture keeps its plain text button, so it can still be chosen.
    const QPixmap picture = ProgramCursorPixmap(id);
    if (picture.isNull())
        return;
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

} // namespace

SetUpGeneralPage::SetUpGeneralPage(SetUpShared& shared, QWidget* parent) : QWidget(parent), m_shared(shared)
{
    setObjectName(QStringLiteral("TSSetupGeneral"));
    // Captions left empty here, as for CBViewHint, SBScreenSettings and the hot-key box, are
    // filled by applyLanguage(), which has to run before the page is of use.
    CBNutacion = MakeSetUpCheck(this, QStringLiteral("CBNutacion"), QString());
    CBCalculateTrueNode = MakeSetUpCheck(this, QStringLiteral("CBCalculateTrueNode"),
                                         QStringLiteral("Calcular Nodo Verdadero"));
    CBCalculateOscuApog = MakeSetUpCheck(this, QStringLiteral("CBCalculateOscuApog"),
                                         QStringLiteral("Lilith calculada como Apogeo Lunar Verdadero"));
    RGParteFortuna = new RadioGroupBox(QStringLiteral("Rueda (Parte) Fortuna:"), 1, this);
    RGParteFortuna->setObjectName(QStringLiteral("RGParteFortuna"));
    // The position of the item chosen is what RGParteFortunaClick() stores, so a new order of
    // these texts would change the meaning of an option already stored. fromUtf8 is needed for the
    // accent in the last one.
    for (const char* item : {"Diurno: Asc - Sol + Lun", "Nocturno: Asc + Sol - Lun", "Automático"})
        RGParteFortuna->addItem(QString::fromUtf8(item));
    RGCalcTopocentrismo = new RadioGroupBox(QStringLiteral("Partes Arabigas Topocentricas:"), 1, this);
    RGCalcTopocentrismo->setObjectName(QStringLiteral("RGCalcTopocentrismo"));
    RGCalcTopocentrismo->addItem(QStringLiteral("Suma Algebraica"));
    RGCalcTopocentrismo->addItem(QStringLiteral("Con Polo Topocentrico"));
    RGCalcTopocentrismo->setItemIndex(0);

    auto* hotKeys = new QGroupBox(this);
    hotKeys->setObjectName(QStringLiteral("GBHotKey"));
    SBHotKeyPlus = MakeSetUpButton(hotKeys, QStringLiteral("SBHotKeyPlus"), QStyle::SP_CustomBase,
                                   QStringLiteral("+, -"));
    SBHotKeyQ = MakeSetUpButton(hotKeys, QStringLiteral("SBHotKeyQ"), QStyle::SP_CustomBase,
                                QStringLiteral("SHIFT Q, SHIFTW"));
    SetSetUpTag(SBHotKeyPlus, 1);
    SetSetUpTag(SBHotKeyQ, 0);
    auto* hotKeyGroup = new QButtonGroup(hotKeys);
    auto* hotKeyLayout = new QHBoxLayout(hotKeys);
    // The button group is exclusive, so one of the two keys stays pressed: clicking the pressed
    // one does not release it.
    for (QToolButton* b : {SBHotKeyPlus, SBHotKeyQ}) {
        b->setCheckable(true);
        b->setAutoRaise(false);
        hotKeyGroup->addButton(b);
        hotKeyLayout->addWidget(b);
    }
    // Creates m_cursors and m_itemCursors, which the layout below adds, so it cannot be moved
    // after it.
    buildCursors();
    CBViewHint = MakeSetUpCheck(this, QStringLiteral("CBViewHint"), QString());
    SBScreenSettings =
        MakeSetUpButton(this, QStringLiteral("SBScreenSettings"), QStyle::SP_ComputerIcon, QString());
    SBScreenSettings->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CBNutacion);
    layout->addWidget(CBCalculateTrueNode);
    layout->addWidget(CBCalculateOscuApog);
    auto* parts = new QHBoxLayout;
    parts->addWidget(RGParteFortuna);
    parts->addWidget(RGCalcTopocentrismo);
    layout->addLayout(parts);
    layout->addWidget(hotKeys);
    layout->addWidget(m_cursors);
    layout->addWidget(m_itemCursors);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(CBViewHint);
    bottom->addStretch(1);
    bottom->addWidget(SBScreenSettings);
    layout->addLayout(bottom);
    layout->addStretch(1);

    // One handler serves the three boxes because it stores all of them whichever was clicked.
    for (QCheckBox* box : {CBNutacion, CBCalculateTrueNode, CBCalculateOscuApog})
        connectCommand(box, &QCheckBox::clicked, this, &SetUpGeneralPage::CBNutacionClick);
    connectCommand(RGParteFortuna, &RadioGroupBox::clicked, this, &SetUpGeneralPage::RGParteFortunaClick);
    connectCommand(RGCalcTopocentrismo, &RadioGroupBox::clicked, this,
                   &SetUpGeneralPage::RGParteFortunaClick);
    // clicked is sent for the user's clicks and not by setChecked(). SBHotKeyPlusClick() and
    // CBViewHintClick() rely on this, as they do not test Filling; with toggled, filling the page
    // would run them.
    connectCommand(SBHotKeyPlus, &QToolButton::clicked, this, [this] { SBHotKeyPlusClick(1); });
    connectCommand(SBHotKeyQ, &QToolButton::clicked, this, [this] { SBHotKeyPlusClick(0); });
    connectCommand(CBViewHint, &QCheckBox::clicked, this, &SetUpGeneralPage::CBViewHintClick);
    connectCommand(SBScreenSettings, &QToolButton::clicked, this, &SetUpGeneralPage::SBScreenSettingsClick);
}

// Makes two exclusive sets of buttons, one for the wheel's cursor and one for the items'. The Tag
// of a button is the cursor number it stores and the one fillFromOptions() compares.
void SetUpGeneralPage::buildCursors()
{
    m_cursors = new QGroupBox(QStringLiteral("Cursor Radix:"), this);
    auto* cursorGroup = new QButtonGroup(m_cursors);
    auto* cursorLayout = new QGridLayout(m_cursors);
    // The numbers 1 and 2 are left out: 0 and 3 to 17 make 16 buttons, two full rows of 8.
    std::vector<int> cursorIds = {0};
    for (int id = 3; id <= 17; ++id)
        cursorIds.push_back(id);
    for (const int id : cursorIds) {
        auto* b = MakeSetUpButton(m_cursors, QStringLiteral("SBCursor%1").arg(id, 2, 10, QLatin1Char('0')),
                                  QStyle::SP_CustomBase, QString::number(id));
        b->setCheckable(true);
        b->setAutoRaise(false);
        SetSetUpTag(b, id);
        showCursorPicture(b, id);
        cursorGroup->addButton(b);
        // The vector's size before push_back is the button's place: cursor 3 is at place 1 (row 0,
        // column 1), cursor 10 at place 8 (row 1, column 0). The push_back must therefore stay
        // below.
        cursorLayout->addWidget(b, static_cast<int>(SBCursor.size()) / 8,
                                static_cast<int>(SBCursor.size()) % 8);
        SBCursor.push_back(b);
        connectCommand(b, &QToolButton::clicked, this, [this, id] { SBCursor03Click(id); });
    }
    m_itemCursors = new QGroupBox(QStringLiteral("Cursor Items:"), this);
    auto* itemGroup = new QButtonGroup(m_itemCursors);
    auto* itemLayout = new QHBoxLayout(m_itemCursors);
    int n = 1;
    // The names count places while the Tags hold the cursor numbers, so the button for -21 is
    // SBCursorItem02.
    for (const int id : {0, -21, 1}) {
        auto* b = MakeSetUpButton(m_itemCursors, QStringLiteral("SBCursorItem0%1").arg(n++),
                                  QStyle::SP_CustomBase, QString::number(id));
        b->setCheckable(true);
        b->setAutoRaise(false);
        SetSetUpTag(b, id);
        showCursorPicture(b, id);
        itemGroup->addButton(b);
        itemLayout->addWidget(b);
        SBCursorItem.push_back(b);
        connectCommand(b, &QToolButton::clicked, this, [this, id] { SBCursorItem01Click(id); });
    }
}

void SetUpGeneralPage::fillFromOptions()
{
    const FlagScope filling(m_shared.Filling);
    const TAppOpciones& o = SetUpOptions();
    RGParteFortuna->setItemIndex(o.IdParteFortuna);
    // In an exclusive group the pressed button cannot be released by setChecked(false); pressing
    // another one releases it. If the option holds a number no button has, the former choice
    // therefore stays pressed.
    for (QToolButton* b : SBCursorItem)
        b->setChecked(SetUpTag(b) == o.IdCursorItem);
    for (QToolButton* b : SBCursor)
        b->setChecked(SetUpTag(b) == o.IdCursorRx);
    CBNutacion->setChecked(o.NutationCorrection);
    CBCalculateTrueNode->setChecked(o.CalculateTrueNode);
    CBCalculateOscuApog->setChecked(o.CalculateOscuApog);
    (o.TipHotKeyPlus ? SBHotKeyPlus : SBHotKeyQ)->setChecked(true);
    // The hints are kept in the contacts settings, unlike the other values here, which come from
    // the options.
    CBViewHint->setChecked(DM().DataSetUp.Hint);
}

void SetUpGeneralPage::applyLanguage()
{
    CBNutacion->setText(LiteralCaption(GetLangText(83)));
    SBScreenSettings->setText(LiteralCaption(GetLangTextContacts(194)));
    CBViewHint->setText(LiteralCaption(GetLangTextContacts(195)));
    // The hot-key box is no member of the class and is found by its object name, which has to stay
    // the one given in the constructor.
    if (auto* hotKeys = findChild<QGroupBox*>(QStringLiteral("GBHotKey")))
        hotKeys->setTitle(LiteralCaption(GetLangText(85)));
}

void SetUpGeneralPage::CBNutacionClick()
{
    if (m_shared.Filling)
        return;
    TAppOpciones& o = SetUpOptions();
    o.NutationCorrection = CBNutacion->isChecked();
    o.CalculateTrueNode = CBCalculateTrueNode->isChecked();
    o.CalculateOscuApog = CBCalculateOscuApog->isChecked();
    // Comes after the options are stored, because the host computes the charts again from them.
    m_shared.Host.showCurrentEvent();
}

void SetUpGeneralPage::RGParteFortunaClick()
{
    if (m_shared.Filling)
        return;
    SetUpOptions().IdParteFortuna = RGParteFortuna->itemIndex();
    m_shared.Host.showCurrentEvent();
}

void SetUpGeneralPage::SBHotKeyPlusClick(int tag)
{
    // Tag 1 stands for the "+, -" button and 0 for the other. The option is set first, as the host
    // reads it to apply the shortcuts.
    SetUpOptions().TipHotKeyPlus = tag == 1;
    m_shared.Host.applyMoveDateShortcuts();
}

void SetUpGeneralPage::SBCursor03Click(int tag)
{
    if (!m_shared.Filling)
        SetUpOptions().IdCursorRx = tag;
}

void SetUpGeneralPage::SBCursorItem01Click(int tag)
{
    if (!m_shared.Filling)
        SetUpOptions().IdCursorItem = tag;
}

void SetUpGeneralPage::CBViewHintClick()
{
    const bool shown = CBViewHint->isChecked();
    DM().DataSetUp.Hint = shown;
    // The signal lets the dialog switch its own hints; the host call does it for the main window
    // and the other open windows.
    emit hintsChanged(shown);
    m_shared.Host.applyHints(shown);
}

void SetUpGeneralPage::SBScreenSettingsClick()
{
    // Opens the Windows display settings: desk.cpl is the control panel module, and the number
    // after the empty argument chooses its tab.
    RunDllCommand(window(), QStringLiteral("shell32.dll,Control_RunDLL desk.cpl,,3"));
}
