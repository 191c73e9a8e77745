/*
 * Keeps one place record, m_place, in step with the dialog's fields and stores it once OK's checks
 * pass. SetupPlace loads the record into the controls; after that an edit runs
 * ChangePlaceControls, which limits the minutes and seconds, reads the controls back into m_place
 * and looks for a stored place at the same coordinates. m_loading marks changes made by code so
 * that the handlers ignore them, and m_dirty tells reject whether to ask. TakeCoordinates comes
 * after SetupPlace, because it replaces the coordinates of the record loaded there.
 */
#include "contacts/forms/RLV_ItemLugarGeo.h"

#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/RLV_ItemEditors.h"
#include "contacts/RLV_RecordAccess.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_EditorHelpers.h"
#include "contacts/forms/RLV_InfoPanels.h"
#include "contacts/forms/RLV_Item.h"
#include "platform/CommandGuard.h"

#include <QSignalBlocker>

namespace {

constexpr int kDescriptionLength = 500;

} // namespace

TFormItemLugarGeo::TFormItemLugarGeo(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    ApplyFormColour(this);
    const TDM& dm = DM();
    SetSpinEditsColor(GBLongitud, dm.ColorsApp[7]);
    SetSpinEditsColor(GBLatitud, dm.ColorsApp[8]);
    SetSpinEditsColor(GBZona, dm.ColorsApp[9]);
    LabelNameLugarGeo->setText(GetLangTextContacts(140) + QLatin1Char(':'));
    LabelPais->setText(GetLangTextContacts(50) + QLatin1Char(':'));
    LabelDesc->setText(GetLangTextContacts(92) + QLatin1Char(':'));
    GBLongitud->setTitle(GetLangTextContacts(86));
    GBLatitud->setTitle(GetLangTextContacts(87));
    GBZona->setTitle(GetLangTextContacts(40));
    SBOk->setText(OkCaption());
    SBCancel->setText(CancelCaption());
    if (dm.DataSetUp.Hint)
        SBAddPais->setToolTip(GetLangTextContacts(65) + QStringLiteral(": ") + GetLangTextContacts(70));
    DrawComboItems(CBPais, Qt::darkBlue);
    SetButtonGlyph(SBAddPais, 5);

    connectCommand(SBOk, &QPushButton::clicked, this, &TFormItemLugarGeo::accept);
    connectCommand(SBCancel, &QPushButton::clicked, this, &TFormItemLugarGeo::reject);
    connectCommand(SBAddPais, &QToolButton::clicked, this, &TFormItemLugarGeo::SBAddPaisClick);
    connectCommand(DBNameLugarGeo, &QLineEdit::textEdited, this, &TFormItemLugarGeo::ChangePlaceControls);
    connectCommand(CBPais, &QComboBox::currentIndexChanged, this, &TFormItemLugarGeo::ChangePlaceControls);
    // Listens to the text inside the spin boxes rather than to their values, so that a keystroke
    // counts at once and an emptied field is noticed too.
    for (QSpinBox* spin : {SELonG, SELonM, SELonS, SELatG, SELatM, SELatS, SETzHr, SETzMin})
        connectCommand(SpinEditField(spin), &QLineEdit::textChanged, this,
                       &TFormItemLugarGeo::ChangePlaceControls);
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(RBLonW), static_cast<QAbstractButton*>(RBLonE),
          static_cast<QAbstractButton*>(RBLatN), static_cast<QAbstractButton*>(RBLatS),
          static_cast<QAbstractButton*>(SBTZPos), static_cast<QAbstractButton*>(SBTZNeg)}) {
        // Switching between two radio buttons emits toggled twice, once for the one going off and
        // once for the one coming on. Acting on the latter reads the place once per switch.
        connectCommand(button, &QAbstractButton::toggled, this, [this](bool checked) {
            if (checked)
                ChangePlaceControls();
        });
    }
    LimitMemoLength(MEventDesc, kDescriptionLength);
    connectCommand(MEventDesc, &QPlainTextEdit::textChanged, this, &TFormItemLugarGeo::MEventDescChange);
}

// Gathers the coordinate and zone widgets for the shared show and read functions. Desc and
// CountryCombo stay unset here: SetupPlace adds them to load a whole record, while TakeCoordinates
// leaves them out because it replaces coordinates and zone alone.
PlaceControls TFormItemLugarGeo::controls() const
{
    PlaceControls c;
    c.LonDeg = SELonG;
    c.LonMin = SELonM;
    c.LonSec = SELonS;
    c.LonE = RBLonE;
    c.LonW = RBLonW;
    c.LatDeg = SELatG;
    c.LatMin = SELatM;
    c.LatSec = SELatS;
    c.LatS = RBLatS;
    c.LatN = RBLatN;
    c.ZoneHours = SETzHr;
    c.ZoneMinutes = SETzMin;
    c.ZoneE = SBTZPos;
    c.ZoneW = SBTZNeg;
    return c;
}

void TFormItemLugarGeo::SetupPlace(int id, int mode)
{
    // Not const, as the scope is ended by hand below, once the fields are filled and m_dirty is
    // cleared.
    FlagScope loading(m_loading);
    CBPais->setCurrentIndex(-1);
    FillComboFromTable(DM().ASQDataBase, QStringLiteral("Paises"), QStringLiteral("IdPais"), QString(),
                       CBPais, false);
    // For a new place the id passed in is dropped, so a place selected in the caller's combo is
    // neither loaded nor overwritten.
    m_ownId = mode == kEditNew ? -1 : id;
    setWindowTitle(QStringLiteral("%1: %2").arg(GetLangTextContacts(mode == kEditNew ? 65 : 66),
                                                GetLangTextContacts(69)));
    m_place = LoadLugarGeo(m_ownId);
    PlaceControls c = controls();
    c.Desc = MEventDesc;
    c.CountryCombo = CBPais;
    // Lifts the limits before the values go in. A place at 180° shown earlier would have left the
    // minutes' maximum at 0, and QSpinBox would cut the next place's 30 minutes down to 0.
    limitAtMaximum(true);
    {
        const QSignalBlocker blocker(MEventDesc);
        ShowPlaceInControls(m_place, c);
    }
    DBNameLugarGeo->setText(m_place.Nombre);
    limitAtMaximum();
    // Colours and summary suit the loaded record from the start, before anything is typed.
    checkDuplicate();
    m_savedId = -1;
    m_dirty = false;
    loading.restore();
    DBNameLugarGeo->setFocus();
}

void TFormItemLugarGeo::TakeCoordinates(const PlaceControlValues& values)
{
    {
        // Must end before ChangePlaceControls is called below, which returns at once while
        // m_loading is set.
        const FlagScope loading(m_loading);
        TLugarGeo shown = m_place;
        const TLugarGeo coordinates = PlaceFromControlValues(values);
        shown.Lat = coordinates.Lat;
        shown.Lon = coordinates.Lon;
        shown.TZ = coordinates.TZ;
        limitAtMaximum(true);
        ShowPlaceInControls(shown, controls());
    }
    // The coordinates the editor was opened with are read like typed ones,
    // but they are nothing the user typed.
    const bool typed = m_dirty;
    ChangePlaceControls();
    m_dirty = typed;
}

// QSpinBox lowers a value that exceeds a new maximum. With 179° and 30 minutes shown, typing 180
// turns the minutes into 0; going back to 179 allows up to 59 again but does not bring the 30
// back.
void TFormItemLugarGeo::limitAtMaximum(bool release)
{
    // 180° of longitude and 90° of latitude have no minutes or seconds.
    const int lonParts = !release && SELonG->value() >= SELonG->maximum() ? 0 : 59;
    const int latParts = !release && SELatG->value() >= SELatG->maximum() ? 0 : 59;
    SELonM->setMaximum(lonParts);
    SELonS->setMaximum(lonParts);
    SELatM->setMaximum(latParts);
    SELatS->setMaximum(latParts);
}

// Builds m_place anew from the controls instead of patching it, with m_ownId as its key. The name
// goes in as typed; accept puts the trimmed one in its place.
void TFormItemLugarGeo::readControls()
{
    m_place = ReadPlaceFromControls(m_ownId, SelectedComboItemId(CBPais), DBNameLugarGeo->text(), controls(),
                                    MEventDesc->toPlainText());
    if (m_place.Id_Pais >= 0)
        m_place.NombrePais = CBPais->currentText();
}

// Works on m_place, not on the controls, so readControls has to run first after an edit.
void TFormItemLugarGeo::checkDuplicate()
{
    m_duplicateState = FindPlaceByCoordinates(true, m_place, m_foundId);
    ColorCoordinateSpins(m_duplicateState, GBLongitud, GBLatitud, GBZona);
    ShowPlaceInfo(m_foundId, m_place, RELugarGeo);
}

void TFormItemLugarGeo::ChangePlaceControls()
{
    // A field being retyped is blank for a moment. Nothing is read then, and m_place keeps its
    // last complete reading.
    if (m_loading || !AllSpinEditsFilled({SELonG, SELonM, SELonS, SELatG, SELatM, SELatS, SETzHr, SETzMin}))
        return;
    // limitAtMaximum may lower minutes or seconds, which changes their text and would call this
    // handler again in the middle of its work.
    const FlagScope loading(m_loading);
    m_dirty = true;
    limitAtMaximum();
    readControls();
    checkDuplicate();
}

void TFormItemLugarGeo::MEventDescChange()
{
    if (m_loading)
        return;
    m_dirty = true;
    m_place.DescLugarGeo = EncodeMemoText(MEventDesc->toPlainText());
}

void TFormItemLugarGeo::SBAddPaisClick()
{
    TFormItem country(this);
    country.SetupItem(-1, RecordKind::Countries, kEditNew);
    if (country.exec() != QDialog::Accepted)
        return;
    {
        // Refilling and selecting would each emit currentIndexChanged. With the signals held, the
        // single ChangePlaceControls below reads the final country once.
        const QSignalBlocker blocker(CBPais);
        FillComboFromTable(DM().ASQDataBase, QStringLiteral("Paises"), QStringLiteral("IdPais"), QString(),
                           CBPais, false);
        SelectComboItemById(country.SavedId(), CBPais);
    }
    ChangePlaceControls();
}

void TFormItemLugarGeo::accept()
{
    if (AllSpinEditsFilled({SELonG, SELonM, SELonS, SELatG, SELatM, SELatS, SETzHr, SETzMin}))
        readControls();
    const QString name = DBNameLugarGeo->text().trimmed();
    if (name.isEmpty()) {
        RefuseOk(94, DBNameLugarGeo);
        return;
    }
    if (SelectedComboItemId(CBPais) < 0) {
        RefuseOk(88, CBPais);
        return;
    }
    // m_ownId goes along so that an edited place may keep its own name.
    if (FindIdByName(m_ownId, name, RecordKind::Places) >= 0) {
        RefuseOk(89, DBNameLugarGeo);
        return;
    }
    // The check is asked afresh, into a local, so that m_foundId keeps the place summarised on
    // screen.
    int found = -1;
    if (FindPlaceByCoordinates(true, m_place, found) == kPlaceCoordinatesTaken) {
        RefuseOk(90, SELonG);
        return;
    }
    m_place.Nombre = name;
    // A copy is saved, so a failed write leaves m_place as typed. The throw also skips m_savedId
    // and the closing below.
    TLugarGeo stored = m_place;
    m_savedId = SaveLugarGeo(stored);
    QDialog::accept();
}

void TFormItemLugarGeo::reject()
{
    // Coordinates taken over from the main window do not set m_dirty, so cancelling right after
    // opening asks nothing.
    if (m_dirty && !ConfirmDiscardChanges())
        return;
    QDialog::reject();
}

int EditPlaceDialog(int mode, const QComboBox* placeCombo,
                    const std::optional<PlaceControlValues>& fromMainWindow, QWidget* parent)
{
    TFormItemLugarGeo editor(parent);
    const int id = placeCombo ? SelectedComboItemId(placeCombo) : -1;
    // Without a combo or a selection the id is -1, and the editor opens for a new place even when
    // mode asks for the current one.
    editor.SetupPlace(id, id < 0 ? kEditNew : mode);
    if (fromMainWindow)
        editor.TakeCoordinates(*fromMainWindow);
    if (editor.exec() != QDialog::Accepted)
        return -1;
    return editor.SavedId();
}
