/*
 * Turns the state of the filter window's controls into the filter records held by DM() and has the
 * host list the records again. A control's signal leads to ApplyFilter, which branches on
 * DataSetUp.Kind to the page's apply method and ends with updateItemActions. DM().IsUpdating is
 * the shared brake: ApplyFilter returns while it is set, so code that changes several controls
 * does it inside updating() and calls ApplyFilter afterwards, if at all. The entries of the choice
 * lists come from the open database, and the country combos are filled before the place lists that
 * depend on them.
 */
#include "contacts/forms/RLV_FilterData.h"

#include "contacts/Comun_Data.h"
#include "contacts/RLV_ItemLists.h"
#include "contacts/RLV_RecordKinds.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_AssignGrupo.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_EditorHelpers.h"
#include "contacts/forms/RLV_FileDialogs.h"
#include "model/forms/KSTR_ListHelpers.h"
#include "platform/CommandGuard.h"

#include <QCloseEvent>
#include <QSignalBlocker>

#include <utility>

namespace {

// The spans of the date presets, in years.
constexpr int kDateSpans[] = {0, 2, 5, 10, 20, 30, 40, 50, 60, 80, 100};

// The heights of the pages (pixels, before the large-font scaling): persons
// with and without the address and mail filters, events, places, names.
constexpr int kHeightPersonsLarge = 650;
constexpr int kHeightPersonsSmall = 330;
constexpr int kHeightEvents = 560;
constexpr int kHeightPlaces = 232;
constexpr int kHeightNames = 103;

QString text(int n) { return GetLangTextContacts(n); }
QString withColon(int n) { return GetLangTextContacts(n) + QLatin1Char(':'); }

// The index of the checked button of a choice, fallback when none is.
int choiceIndex(std::initializer_list<const QAbstractButton*> buttons, int fallback)
{
    // The position in the list is the value stored in the filter records, so the order of the
    // buttons at each call matters: with RBSexo1 checked, {RBSexo0, RBSexo1, RBSexo2} gives 1.
    int index = 0;
    for (const QAbstractButton* button : buttons) {
        if (button->isChecked())
            return index;
        ++index;
    }
    return fallback;
}

// The counterpart of choiceIndex. It checks one button and leaves it to the radio buttons'
// exclusiveness to uncheck the others; an index past the end changes nothing.
void setChoice(std::initializer_list<QAbstractButton*> buttons, int index)
{
    int i = 0;
    for (QAbstractButton* button : buttons) {
        if (i++ == index)
            button->setChecked(true);
    }
}

// The ids of a check list's entries and of its checked ones.
CheckListIds checkListIds(const QListWidget* list)
{
    // Both sets are handed on, so that an id-list builder can tell an entry that is listed but
    // unchecked from one the list does not show.
    CheckListIds ids;
    for (int row = 0; row < list->count(); ++row)
        ids.Listed.push_back(ItemDataObject(list->item(row)).Id);
    ids.Checked = CheckedItemIds(list);
    return ids;
}

// The blocker holds back itemChanged, which would otherwise run the handler of connectCheckList
// once per row. Callers run that handler themselves afterwards, so 200 rows cost one ApplyFilter
// instead of up to 200.
void setAllChecked(QListWidget* list, bool checked)
{
    const QSignalBlocker blocker(list);
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    // Works on a copy of the palette, so the roles other than Text keep their colours.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

} // namespace

// Before, After and ThisYear depend on year alone, while Back, Forward and OneDay start from the
// window shown. With year 2024 and span 5, Before gives 1 January 2019 to 31 December 2024, and
// After gives 1 January 2024 to 31 December 2029. Span 0 makes Before and After equal to ThisYear,
// and makes Back and Forward a single day.
DateRange ApplyDateRangePreset(DateRangePreset preset, int span, int year, const DateRange& shown)
{
    const QDate firstOfYear(year, 1, 1);
    const QDate lastOfYear(year, 12, 31);
    switch (preset) {
    case DateRangePreset::Before: return {QDate(year - span, 1, 1), lastOfYear};
    case DateRangePreset::After: return {firstOfYear, QDate(year + span, 12, 31)};
    // The end is kept and the start is counted from it, so choosing the preset again gives the
    // same window instead of moving further back. A last day of 29 February 2024 with span 2 gives
    // 28 February 2022 as the first.
    case DateRangePreset::Back: return {shown.To.addYears(-span), shown.To};
    case DateRangePreset::Forward: return {shown.From, shown.From.addYears(span)};
    case DateRangePreset::ThisYear: return {firstOfYear, lastOfYear};
    case DateRangePreset::OneDay: return {shown.From, shown.From};
    }
    // Reached just for a value outside the enumeration; the window then stays as it is.
    return shown;
}

// Defined ahead of its first use, because the template is instantiated in this source file;
// another source file could not call it without the definition. The scope object lives until work
// returns or throws. Calls can nest: the constructor runs ShowPageForKind inside one, and
// RefreshChoiceLists opens another.
template <class Work>
void TFormFilterData::updating(Work work)
{
    const FlagScope scope(DM().IsUpdating);
    work();
}

TFormFilterData::TFormFilterData(IRecordListHost* host, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_host(host)
{
    setupUi(this);
    ApplyFormColour(this);
    // The Tag is the mode that SBSelectAllClick reads from the button that was clicked.
    SBSelectAll->setProperty("Tag", 0);
    SBSelectNone->setProperty("Tag", 1);
    SBSelectInvert->setProperty("Tag", 2);
    // The entries must stand in the order of DateRangePreset, because the combo's index is cast
    // straight to it: index 4 is "< >", ThisYear.
    for (const char* preset : {"<", ">", "<-", "->", "< >", "="})
        CBDateRange->addItem(QString::fromLatin1(preset));
    CBDateRange->setCurrentIndex(int(DateRangePreset::ThisYear));
    // The combo's index is later used as an index into kDateSpans, so both must keep the same
    // order and length.
    for (const int span : kDateSpans)
        CBDateSpan->addItem(QString::number(span));
    CBDateSpan->setCurrentIndex(0);
    for (QDateEdit* picker : {PickerDateFrom, PickerDateTo})
        picker->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    const QColor marks = ColorApp(5);
    for (QWidget* search :
         {static_cast<QWidget*>(EditSearchGrupoPersona), static_cast<QWidget*>(EditSearchGrupoEvento),
          static_cast<QWidget*>(EditSearchPais)})
        setTextColour(search, marks);
    for (QListWidget* list :
         {CLBGruposPersonas, CLBLugaresHome, CLBLugaresWork, CLBGruposEventos, CLBLugaresEvento, CLBPaises})
        DrawCheckListItems(list, Qt::darkBlue, Qt::red);
    for (QComboBox* combo : {CBPaisHome, CBPaisWork, CBPaisEvento})
        DrawComboItems(combo, Qt::darkGreen);
    // These defaults match the fallbacks passed to choiceIndex in the apply methods. They are set
    // before connectControls, so checking them runs no handler.
    RBSexo2->setChecked(true);
    RBIsMain2->setChecked(true);
    RBValidMail4->setChecked(true);
    RBLibres0->setChecked(true);
    RBNatal0->setChecked(true);
    // The panel is matched to the button by hand here, because the toggled handler that does it
    // later is not connected yet.
    PanelPersonaMore->setVisible(SBSizeDataPerson->isChecked());
    connectControls();

    // The controls are connected by now, so setting the dates would run ApplyFilter through
    // dateChanged; the flag prevents that. The two dates become the first and last day of the
    // current year.
    updating([this] {
        ShowPageForKind();
        const DateRange range = ApplyDateRangePreset(DateRangePreset(CBDateRange->currentIndex()), 0,
                                                     QDate::currentDate().year(), ShownDateRange());
        PickerDateFrom->setDate(range.From);
        PickerDateTo->setDate(range.To);
    });
    ApplyLanguageTexts();
    // Lists with the filter records as they stand: the constructor copies no control into them,
    // which first happens at the next ApplyFilter.
    if (m_host)
        m_host->updateItemActions();
}

void TFormFilterData::connectControls()
{
    const auto apply = [this] { ApplyFilter(); };
    // Changing a radio choice emits toggled twice, once for the button switched off and once for
    // the one switched on. Reacting to the second alone applies the filter once, when the new
    // choice is in place.
    const auto applyWhenChecked = [this](bool checked) {
        if (checked)
            ApplyFilter();
    };
    for (QLineEdit* edit : {EditFilterPersonaName, EditFilterPersonaApellido, EditFilterEventName,
                            EditFilterLugarGeoName, EditFilterName})
        connectCommand(edit, &QLineEdit::textChanged, this, apply);
    for (QCheckBox* box : {CBFilterSelect, CBFilterConEventos, CBFilterSlotsPersonas, CBFilterGrupoPersona,
                           CBFilterLugarHome, CBFilterLugarWork, CBFilterMail, CBMailHome, CBMailWork,
                           CBFilterEventSlots, CBEventsA_D, CBTipDataA, CBTipDataB, CBTipDataC, CBTipDataD,
                           CBFilterGrupoEvento, CBFilterLugarEvento, CBFilterDate, CBFilterPais})
        connectCommand(box, &QCheckBox::toggled, this, apply);
    for (QRadioButton* button :
         {RBAnd,        RBOr,      RBConEventos, RBSinEventos, RBSexo0,      RBSexo1,      RBSexo2,
          RBIsMain0,    RBIsMain1, RBIsMain2,    RBValidMail0, RBValidMail1, RBValidMail2, RBValidMail3,
          RBValidMail4, RBLibres0, RBLibres1,    RBLibres2,    RBNatal0,     RBNatal1,     RBNatal2})
        connectCommand(button, &QRadioButton::toggled, this, applyWhenChecked);
    for (QDateEdit* picker : {PickerDateFrom, PickerDateTo})
        connectCommand(picker, &QDateEdit::dateChanged, this, apply);
    // The activated signal comes from the user's choice, not from setCurrentIndex, and it also
    // comes when the same entry is chosen again. A preset can so be put back after the pickers
    // were edited by hand.
    connectCommand(CBDateRange, &QComboBox::activated, this, &TFormFilterData::CBDateRangeClick);
    connectCommand(CBDateSpan, &QComboBox::activated, this, &TFormFilterData::CBDateRangeClick);

    // One condition serves the three person lists: a change in one of them applies the filter as
    // soon as one of the three boxes is on.
    const auto personLists = [this] {
        return CBFilterGrupoPersona->isChecked() || CBFilterLugarHome->isChecked() ||
               CBFilterLugarWork->isChecked();
    };
    connectCheckList(CLBGruposPersonas, SBGruposPersonasAll, SBGruposPersonasNone, personLists);
    connectCheckList(CLBLugaresHome, SBLugaresHomeAll, SBLugaresHomeNone, personLists);
    connectCheckList(CLBLugaresWork, SBLugaresWorkAll, SBLugaresWorkNone, personLists);
    connectCheckList(CLBGruposEventos, SBGruposEventosAll, SBGruposEventosNone,
                     [this] { return CBFilterGrupoEvento->isChecked(); });
    connectCheckList(CLBLugaresEvento, SBLugaresEventoAll, SBLugaresEventoNone,
                     [this] { return CBFilterLugarEvento->isChecked(); });
    connectCheckList(CLBPaises, SBPaisesAll, SBPaisesNone, [this] { return CBFilterPais->isChecked(); });

    // The search texts and countries of the check lists choose what they list.
    const auto refill = [this](auto fill) { updating(fill); };
    // The textEdited signal is sent for typing, not for setText or clear. Code that changes a
    // search text has to refill the list itself, as ResetFilter does.
    connectCommand(EditSearchGrupoPersona, &QLineEdit::textEdited, this, [this, refill] {
        refill([this] {
            FillCheckListFromTable(DM().ASQDataBase, QStringLiteral("GruposPersonas"),
                                   QStringLiteral("IdGrupoPersona"), EditSearchGrupoPersona->text(),
                                   CLBGruposPersonas);
        });
    });
    connectCommand(EditSearchGrupoEvento, &QLineEdit::textEdited, this,
                   [refill, this] { refill([this] { fillEventGroupList(); }); });
    connectCommand(EditSearchPais, &QLineEdit::textEdited, this, [this, refill] {
        refill([this] {
            FillCheckListFromTable(DM().ASQDataBase, QStringLiteral("Paises"), QStringLiteral("IdPais"),
                                   EditSearchPais->text(), CLBPaises);
        });
    });
    for (const auto& [combo, list] :
         {std::pair{CBPaisHome, CLBLugaresHome}, std::pair{CBPaisWork, CLBLugaresWork},
          std::pair{CBPaisEvento, CLBLugaresEvento}}) {
        // The pointers are copied into the handler, since the pair they are bound to ends with the
        // loop while the connection lives on.
        connectCommand(combo, &QComboBox::currentIndexChanged, this, [refill, combo = combo, list = list] {
            // RefreshChoiceLists refills these combos with the flag set and then fills the place
            // lists itself. Without this return, each passing change of index would refill a place
            // list for a country that is not the final one.
            if (DM().IsUpdating)
                return;
            refill([combo, list] {
                FillCheckListByParent(DM().ASQDataBase, QStringLiteral("LugaresGeo"),
                                      QStringLiteral("IdLugarGeo"), QStringLiteral("Id_Pais"), list, combo);
            });
        });
    }

    for (QToolButton* button : {SBSelectAll, SBSelectNone, SBSelectInvert})
        connectCommand(button, &QToolButton::clicked, this, &TFormFilterData::SBSelectAllClick);
    connectCommand(SBResetFilter, &QToolButton::clicked, this, &TFormFilterData::ResetFilter);
    SetButtonGlyph(SBAssignGrupoPersona, 21);
    SetButtonGlyph(SBAssignGrupoEvento, 21);
    connectCommand(SBAssignGrupoPersona, &QToolButton::clicked, this, &TFormFilterData::assignGroup);
    connectCommand(SBAssignGrupoEvento, &QToolButton::clicked, this, &TFormFilterData::assignGroup);
    connectCommand(SBSizeDataPerson, &QToolButton::toggled, this, [this](bool large) {
        PanelPersonaMore->setVisible(large);
        // Just the persons page has two heights, so on another page the button's state waits for
        // the next setPageHeight.
        if (DM().DataSetUp.Kind == 0)
            setPageHeight();
    });
}

// Ties a check list to its two buttons. A single check and a button click end in the same handler,
// which repaints the list in either case but applies the filter just when applies() says that the
// list is in use. The condition is asked at each change, not once at connection.
void TFormFilterData::connectCheckList(QListWidget* list, QAbstractButton* all, QAbstractButton* none,
                                       std::function<bool()> applies)
{
    all->setProperty("Tag", 1);
    none->setProperty("Tag", 0);
    const auto checked = [this, list, applies] {
        list->viewport()->update();
        if (applies())
            ApplyFilter();
    };
    connectCommand(list, &QListWidget::itemChanged, this, checked);
    // The handler is called by hand after setAllChecked, because that function blocks the list's
    // own signal.
    connectCommand(all, &QAbstractButton::clicked, this, [list, checked] {
        setAllChecked(list, true);
        checked();
    });
    connectCommand(none, &QAbstractButton::clicked, this, [list, checked] {
        setAllChecked(list, false);
        checked();
    });
}

// ---------------------------------------------------------------------------
// Pages and lists

void TFormFilterData::ShowPageForKind()
{
    const int kind = DM().DataSetUp.Kind;
    // Kinds 3 and above share the last page, the one with just a name field. Kind 4, for example,
    // shows page 3 but keeps its own caption, text 15.
    const int page = std::clamp(kind, 0, 3);
    NBFilter->setCurrentIndex(page);
    // Only the page shown counts for the window's size.
    for (int i = 0; i < NBFilter->count(); ++i) {
        // A page with the Ignored policy adds nothing to the size hints of the page container, so
        // a tall hidden page does not set the minimum height that setPageHeight reads. This has to
        // come before setPageHeight.
        const QSizePolicy::Policy policy = i == page ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        NBFilter->widget(i)->setSizePolicy(policy, policy);
    }
    const int kindTexts[kRecordKindCount] = {12, 60, 13, 14, 15, 16};
    // The three texts are put in by a single arg call, so a percent sign inside a translated text
    // is not taken for another place marker.
    setWindowTitle(
        QStringLiteral("%1 %2 %3")
            .arg(text(119), QStringLiteral(":"), text(kindTexts[std::clamp(kind, 0, kRecordKindCount - 1)])));
    setPageHeight();
    RefreshChoiceLists();
}

// Needs the page and its size policies in place. The fixed height for the kind is a lower wish:
// the window becomes taller when its layout needs more. Kinds without a case of their own get
// kHeightNames.
void TFormFilterData::setPageHeight()
{
    int height = kHeightNames;
    switch (DM().DataSetUp.Kind) {
    case 0: height = SBSizeDataPerson->isChecked() ? kHeightPersonsLarge : kHeightPersonsSmall; break;
    case 1: height = kHeightEvents; break;
    case 2: height = kHeightPlaces; break;
    default: break;
    }
    // Brings the layout up to date with a panel or page that was just shown or hidden; otherwise
    // minimumSizeHint could still answer for the former state.
    layout()->activate();
    resize(width(), std::max(ScaleForLargeFonts(height), minimumSizeHint().height()));
}

void TFormFilterData::RefreshChoiceLists()
{
    // Without an open database the lists keep what they show.
    if (!DM().ASQDataBase.isOpen())
        return;
    try {
        updating([this] {
            SqliteDb& db = DM().ASQDataBase;
            // The combos come first, because the place lists below are filled for the country that
            // each combo has selected at that moment.
            for (QComboBox* combo : {CBPaisHome, CBPaisWork, CBPaisEvento})
                FillComboFromTable(db, QStringLiteral("Paises"), QStringLiteral("IdPais"), QString(), combo,
                                   true);
            FillCheckListFromTable(db, QStringLiteral("GruposPersonas"), QStringLiteral("IdGrupoPersona"),
                                   EditSearchGrupoPersona->text(), CLBGruposPersonas);
            FillCheckListFromTable(db, QStringLiteral("GruposEventos"), QStringLiteral("IdGrupoEvento"),
                                   EditSearchGrupoEvento->text(), CLBGruposEventos);
            FillCheckListFromTable(db, QStringLiteral("Paises"), QStringLiteral("IdPais"),
                                   EditSearchPais->text(), CLBPaises);
            for (const auto& [list, combo] :
                 {std::pair{CLBLugaresHome, CBPaisHome}, std::pair{CLBLugaresWork, CBPaisWork},
                  std::pair{CLBLugaresEvento, CBPaisEvento}})
                FillCheckListByParent(db, QStringLiteral("LugaresGeo"), QStringLiteral("IdLugarGeo"),
                                      QStringLiteral("Id_Pais"), list, combo);
        });
    } catch (const KestruneError& e) {
        ShowFailure(e);
    }
}

// The lists must be emptied before RefreshChoiceLists, which would otherwise carry checked ids
// over into the new file. ApplyFilter comes last, outside updating(), so that the filter records
// drop the former ids too.
void TFormFilterData::forgetFileEntries()
{
    updating([this] {
        for (QListWidget* list : {CLBGruposPersonas, CLBLugaresHome, CLBLugaresWork, CLBGruposEventos,
                                  CLBLugaresEvento, CLBPaises}) {
            const QSignalBlocker blocker(list);
            list->clear();
        }
        for (QComboBox* combo : {CBPaisHome, CBPaisWork, CBPaisEvento}) {
            // An emptied combo changes its index, and the connected handler would then refill a
            // place list; the blocker keeps the signal from being sent at all.
            const QSignalBlocker blocker(combo);
            combo->clear();
        }
    });
    RefreshChoiceLists();
    ApplyFilter();
}

// Can be called again at run time: after a change of language, or after DataSetUp.Hint was
// switched, since the tool tips are decided during this call.
void TFormFilterData::ApplyLanguageTexts()
{
    ShowPageForKind();
    CBFilterSelect->setText(text(120));
    LabelPersonaName->setText(text(62));
    LabelPersonaApellido->setText(text(63));
    CBFilterConEventos->setText(text(60));
    RBConEventos->setText(text(132));
    RBSinEventos->setText(text(133));
    CBFilterSlotsPersonas->setText(text(141));
    CBEventsA_D->setText(text(141));
    RGFilterSexo->setTitle(withColon(37));
    RBSexo0->setText(text(33));
    RBSexo1->setText(text(35));
    RBSexo2->setText(text(38));
    RGFilterPersonaIsMain->setTitle(withColon(222));
    RBIsMain0->setText(QStringLiteral("no"));
    RBIsMain1->setText(QStringLiteral("sí"));
    RBIsMain2->setText(QStringLiteral("Todos"));
    CBFilterGrupoPersona->setText(text(15));
    CBFilterLugarHome->setText(text(108));
    CBFilterLugarWork->setText(text(110));
    CBMailHome->setText(text(108));
    CBMailWork->setText(text(110));
    CBFilterMail->setText(text(114));
    // The text numbers stand in the order of RBValidMail0 to RBValidMail4, so RBValidMail4 gets
    // text 38, the same one as RBSexo2.
    const int validity[] = {129, 126, 127, 128, 38};
    int i = 0;
    for (QRadioButton* button : {RBValidMail0, RBValidMail1, RBValidMail2, RBValidMail3, RBValidMail4})
        button->setText(text(validity[i++]));
    LabelEventName->setText(withColon(46));
    i = 0;
    // Uses three consecutive texts: 143, 144 and 145 for RBLibres0 to RBLibres2.
    for (QRadioButton* button : {RBLibres0, RBLibres1, RBLibres2})
        button->setText(text(143 + i++));
    RBNatal0->setText(text(143));
    RBNatal1->setText(text(146));
    RBNatal2->setText(text(147));
    CBFilterEventSlots->setText(text(142));
    CBFilterGrupoEvento->setText(text(16));
    CBFilterLugarEvento->setText(text(69));
    CBFilterDate->setText(text(41));
    LabelDateFrom->setText(text(130));
    LabelDateTo->setText(text(131));
    LabelLugarName->setText(withColon(69));
    CBFilterPais->setText(text(50));
    LabelName->setText(text(140));

    const bool hints = DM().DataSetUp.Hint;
    // An empty tool tip removes one set earlier, which is how switching the hints off takes
    // effect.
    const auto hint = [hints](QWidget* widget, int n) { widget->setToolTip(hints ? text(n) : QString()); };
    hint(CBFilterSelect, 120);
    hint(SBSelectAll, 121);
    hint(SBSelectNone, 122);
    hint(SBSelectInvert, 123);
    hint(SBResetFilter, 124);
    hint(SBAssignGrupoPersona, 134);
    hint(SBAssignGrupoEvento, 134);
    for (QWidget* button :
         {static_cast<QWidget*>(SBGruposPersonasAll), static_cast<QWidget*>(SBLugaresHomeAll),
          static_cast<QWidget*>(SBLugaresWorkAll), static_cast<QWidget*>(SBGruposEventosAll),
          static_cast<QWidget*>(SBLugaresEventoAll), static_cast<QWidget*>(SBPaisesAll)})
        hint(button, 121);
    for (QWidget* button :
         {static_cast<QWidget*>(SBGruposPersonasNone), static_cast<QWidget*>(SBLugaresHomeNone),
          static_cast<QWidget*>(SBLugaresWorkNone), static_cast<QWidget*>(SBGruposEventosNone),
          static_cast<QWidget*>(SBLugaresEventoNone), static_cast<QWidget*>(SBPaisesNone)})
        hint(button, 122);
}

// ---------------------------------------------------------------------------
// Applying

DateRange TFormFilterData::ShownDateRange() const { return {PickerDateFrom->date(), PickerDateTo->date()}; }

// The flag has two parts here. When it is already set, code is changing the controls and nothing
// is applied; when it is not, it is set for the whole run, so that changes the host makes to its
// own fields while mirroring do not lead back here.
void TFormFilterData::ApplyFilter()
{
    TDM& dm = DM();
    if (dm.IsUpdating)
        return;
    try {
        updating([this, &dm] {
            dm.DataSetUp.CheckedOnly = CBFilterSelect->isChecked();
            // Or is also the result if neither button is checked.
            dm.DataSetUp.Conjunction = RBAnd->isChecked() ? FilterConjunction::And : FilterConjunction::Or;
            // Rewrites the record of the listed kind alone; those of the other kinds keep what was
            // last applied to them.
            switch (dm.DataSetUp.Kind) {
            case 0: applyPersons(); break;
            case 1: applyEvents(); break;
            case 2: applyPlaces(); break;
            default:
                dm.SearchNameText = EditFilterName->text();
                if (m_host)
                    m_host->showNameFilter(dm.SearchNameText);
                break;
            }
            // Has to follow the page's apply method, since the host lists with the records just
            // written. An exception from an id-list builder skips it and goes to ShowFailure.
            if (m_host)
                m_host->updateItemActions();
        });
    } catch (const KestruneError& e) {
        ShowFailure(e);
    }
}

// Reads the persons page from top to bottom into SearchOptionsPersona. Each id list is built by a
// helper whose first argument, or the one that stands for it, says whether its filter is on.
// Controls that refine a filter are enabled just while that filter's box is checked.
void TFormFilterData::applyPersons()
{
    TDM& dm = DM();
    TSearchOptionsPersona& f = dm.SearchOptionsPersona;
    f.Nombre = EditFilterPersonaName->text();
    if (m_host)
        m_host->showNameFilter(f.Nombre);
    f.Apellido = EditFilterPersonaApellido->text();
    const bool withEvents = CBFilterConEventos->isChecked();
    RBConEventos->setEnabled(withEvents);
    RBSinEventos->setEnabled(withEvents);
    // The index is 0 for "no", 1 for "sí" and 2 for no restriction. The host's box can show just
    // one of these, so it is ticked for 1 and left empty for both 0 and 2.
    f.IsMain = choiceIndex({RBIsMain0, RBIsMain1, RBIsMain2}, 2);
    if (dm.FormMainActivated && m_host)
        m_host->showPersonFilterChoices(f.IsMain == 1, CBFilterSelect->isChecked());
    f.Sexo = choiceIndex({RBSexo0, RBSexo1, RBSexo2}, 2);
    // All four slots count on this page. The events page passes its own four boxes instead and
    // true as the last argument.
    f.IdsSlots = EventIdsOfSlotPersons(CBFilterSlotsPersonas->isChecked(), {true, true, true, true}, false);
    f.IdsGrupos = IdsByGroupMembership(CBFilterGrupoPersona->isChecked(), checkListIds(CLBGruposPersonas),
                                       RecordKind::Persons);
    f.IdsConEventos = PersonIdsWithEvents(withEvents, RBConEventos->isChecked());
    f.IdsLugarWork =
        IdsByAddressPlace(CBFilterLugarWork->isChecked(), checkListIds(CLBLugaresWork), AddressKind::Work);
    f.IdsLugarHome =
        IdsByAddressPlace(CBFilterLugarHome->isChecked(), checkListIds(CLBLugaresHome), AddressKind::Home);
    const bool mail = CBFilterMail->isChecked();
    RGValidMail->setEnabled(mail);
    CBMailHome->setEnabled(mail);
    CBMailWork->setEnabled(mail);
    // Must be set before the two mail lists, which are built with this value.
    f.ValidMail = choiceIndex({RBValidMail0, RBValidMail1, RBValidMail2, RBValidMail3, RBValidMail4}, 4);
    // The box for the mail filter is combined with the one for the address kind, so the latter can
    // keep its check mark while it is disabled without having an effect.
    f.IdsMailHome = PersonIdsByValidMail(mail && CBMailHome->isChecked(), f.ValidMail, AddressKind::Home);
    f.IdsMailWork = PersonIdsByValidMail(mail && CBMailWork->isChecked(), f.ValidMail, AddressKind::Work);
}

void TFormFilterData::applyEvents()
{
    TSearchOptionsEvento& f = DM().SearchOptionsEvento;
    const bool slotPersons = CBEventsA_D->isChecked();
    // Read in the order A to D, whether or not the switch is on. The switch travels separately, so
    // the boxes keep their marks while they are disabled.
    const std::array<bool, kPersonSlotCount> slotFlags{CBTipDataA->isChecked(), CBTipDataB->isChecked(),
                                                       CBTipDataC->isChecked(), CBTipDataD->isChecked()};
    for (QCheckBox* box : {CBTipDataA, CBTipDataB, CBTipDataC, CBTipDataD})
        box->setEnabled(slotPersons);
    if (m_host)
        m_host->showSlotPersonChoices(slotPersons, slotFlags);
    f.Nombre = EditFilterEventName->text();
    if (m_host)
        m_host->showNameFilter(f.Nombre);
    f.IdsSlotPersonas = EventIdsOfSlotPersons(slotPersons, slotFlags, true);
    f.IdsSlots = EventSlotIdList(CBFilterEventSlots->isChecked());
    f.IdsNatal = EventIdsNatal(choiceIndex({RBNatal0, RBNatal1, RBNatal2}, 0));
    f.IdsGrupos = IdsByGroupMembership(CBFilterGrupoEvento->isChecked(), checkListIds(CLBGruposEventos),
                                       RecordKind::Events);
    f.IdsLugares = EventIdsByPlace(CBFilterLugarEvento->isChecked(), checkListIds(CLBLugaresEvento));
    // The dates below are stored in either case; this flag tells whether they are to count.
    f.ByDate = CBFilterDate->isChecked();
    for (QWidget* control : {static_cast<QWidget*>(CBDateRange), static_cast<QWidget*>(CBDateSpan),
                             static_cast<QWidget*>(PickerDateFrom), static_cast<QWidget*>(PickerDateTo)})
        control->setEnabled(f.ByDate);
    // Whole days: from the first day shown to the day after the last.
    f.DateFrom = int(DateToDay(PickerDateFrom->date()));
    // With the same day in both pickers, say day number 100, the pair is 100 and 101 and so spans
    // one full day.
    f.DateTo = int(DateToDay(PickerDateTo->date()) + 1);
    f.PersonLink = choiceIndex({RBLibres0, RBLibres1, RBLibres2}, 0);
}

void TFormFilterData::applyPlaces()
{
    TSearchLugarGeo& f = DM().SearchLugarGeo;
    f.Nombre = EditFilterLugarGeoName->text();
    if (m_host)
        m_host->showNameFilter(f.Nombre);
    f.IdsPaises = PlaceIdsByCountry(CBFilterPais->isChecked(), checkListIds(CLBPaises));
}

// Serves both combos, so a new span runs the chosen preset again. In 2024, preset "<" with span
// index 2, which is 5 years, sets the pickers to 1 January 2019 and 31 December 2024.
void TFormFilterData::CBDateRangeClick()
{
    // A combo without a selection has index -1; the clamp turns that into the first entry, so the
    // array is not read outside its bounds.
    const int spanIndex = std::clamp(CBDateSpan->currentIndex(), 0, int(std::size(kDateSpans)) - 1);
    const DateRange range =
        ApplyDateRangePreset(DateRangePreset(std::clamp(CBDateRange->currentIndex(), 0, 5)),
                             kDateSpans[spanIndex], QDate::currentDate().year(), ShownDateRange());
    // Each setDate can emit dateChanged. Under the flag neither applies, so no query runs with one
    // new and one old date; the ApplyFilter after the block handles both at once.
    updating([this, &range] {
        PickerDateFrom->setDate(range.From);
        PickerDateTo->setDate(range.To);
    });
    ApplyFilter();
}

void TFormFilterData::fillEventGroupList()
{
    FillCheckListFromTable(DM().ASQDataBase, QStringLiteral("GruposEventos"), QStringLiteral("IdGrupoEvento"),
                           EditSearchGrupoEvento->text(), CLBGruposEventos);
}

void TFormFilterData::ResetFilter()
{
    // Each of these changes would start a query of its own through the connected handlers. They
    // are gathered under the flag and applied once, after the block, because ApplyFilter would
    // return at once inside it.
    updating([this] {
        CBFilterSelect->setChecked(false);
        RBAnd->setChecked(true);
        switch (DM().DataSetUp.Kind) {
        case 0:
            EditFilterPersonaName->clear();
            EditFilterPersonaApellido->clear();
            for (QCheckBox* box : {CBFilterConEventos, CBFilterGrupoPersona, CBFilterLugarHome,
                                   CBFilterLugarWork, CBFilterMail, CBMailHome, CBMailWork})
                box->setChecked(false);
            setChoice({RBIsMain0, RBIsMain1, RBIsMain2}, 2);
            setChoice({RBSexo0, RBSexo1, RBSexo2}, 2);
            setChoice({RBValidMail0, RBValidMail1, RBValidMail2, RBValidMail3, RBValidMail4}, 4);
            break;
        case 1:
            EditFilterEventName->clear();
            // The whole list again, as the search text now asks.
            EditSearchGrupoEvento->clear();
            // Clearing the search field emits no textEdited, so the list has to be refilled here.
            // That reads the database, hence the check that it is open.
            if (DM().ASQDataBase.isOpen())
                fillEventGroupList();
            for (QCheckBox* box :
                 {CBFilterGrupoEvento, CBEventsA_D, CBFilterEventSlots, CBFilterLugarEvento, CBFilterDate})
                box->setChecked(false);
            setChoice({RBLibres0, RBLibres1, RBLibres2}, 0);
            setChoice({RBNatal0, RBNatal1, RBNatal2}, 0);
            break;
        case 2:
            EditFilterLugarGeoName->clear();
            CBFilterPais->setChecked(false);
            break;
        default: break;
        }
    });
    ApplyFilter();
}

// ---------------------------------------------------------------------------
// Commands and the window

void TFormFilterData::SBSelectAllClick()
{
    // Must be reached through the clicked signal of one of the three buttons: in a direct call
    // sender() is null and there is no Tag to read.
    SetCheckedAll(sender()->property("Tag").toInt());
    if (m_host)
        m_host->updateItemActions();
}

// Both assign buttons open this same dialog. After it is accepted, the group lists are filled
// first and the filter is applied next, so that the ids by group membership are built again; after
// a cancel, nothing is touched.
void TFormFilterData::assignGroup()
{
    TFormAssignGrupo assign(this);
    if (assign.exec() != QDialog::Accepted)
        return;
    RefreshChoiceLists();
    ApplyFilter();
}

void TFormFilterData::closeEvent(QCloseEvent* event)
{
    // The flag is cleared before the host is told, so the host already finds the window marked as
    // hidden. The filter records are left as they are: closing the window does not reset the
    // filter.
    DM().DataSetUp.FilterVisible = false;
    if (m_host)
        m_host->filterWindowClosed();
    event->accept();
}

bool TFormFilterData::event(QEvent* event)
{
    // Groups, countries or places may have been edited in another window meanwhile, so the choices
    // are read again when this one becomes active. The event still goes on to QWidget.
    if (event->type() == QEvent::WindowActivate)
        RefreshChoiceLists();
    return QWidget::event(event);
}
