// The filter window on a database written by hand: the filter records it
// writes from its controls and the records the lists then hold (names with
// "and" and "or", groups checked and none checked, texts with quotes, "%",
// "_" and accents taken literally, date windows before and after 1900 with
// either decimal separator), the date presets, and what it tells the main
// window (through a recording stand-in) and when it keeps quiet.

#include "contacts/forms/RLV_FilterData.h"

#include "contacts/RLV_ItemLists.h"
#include "contacts/RLV_RecordKinds.h"
#include "model/forms/KSTR_ListHelpers.h"

#include "tests/contacts/QtPrinters.h"
#include "tests/contacts/forms/EditorFixture.h"

#include <QtTest/QTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Records what the filter window asks of the main window, and lists the
// records again as the main window does.
class RecordingHost : public IRecordListHost {
public:
    void updateItemActions() override
    {
        ++updates;
        FillItemList(CurrentKind());
    }
    void showNameFilter(const QString& text) override { names << text; }
    void showPersonFilterChoices(bool mainOnly, bool checkedOnly) override
    {
        personChoices.push_back({mainOnly, checkedOnly});
    }
    void showSlotPersonChoices(bool on, const std::array<bool, kPersonSlotCount>& slotFlags) override
    {
        slotChoices.push_back({on, slotFlags});
    }
    void filterWindowClosed() override { ++closed; }

    int updates = 0;
    int closed = 0;
    QStringList names;
    std::vector<std::pair<bool, bool>> personChoices;
    std::vector<std::pair<bool, std::array<bool, kPersonSlotCount>>> slotChoices;
};

class FilterWindowTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        exec("insert into Personas (IdPersona, Nombre, Apellido, IsMain, Sexo, Id_EventoNatal, "
             "Id_LugarHW_Home, "
             "Id_LugarHW_Work) values "
             "(1, 'Ana', 'García', 1, 0, -1, -1, -1), (2, 'Juan', 'Pérez', 0, 1, -1, -1, -1),"
             "(3, 'Sofía', 'O''Brien', 0, 0, -1, -1, -1), (4, 'Hernán', 'Díaz', 0, 1, -1, -1, -1),"
             "(5, 'Luz_Marina', '50% Ruiz', 0, 0, -1, -1, -1), (6, 'Lucas', 'Manrique', 0, 1, -1, -1, -1),"
             "(7, 'Diana', '', 0, 0, -1, -1, -1), (8, 'José', 'Soto', 0, 1, -1, -1, -1),"
             "(9, 'Jose', 'Soto', 0, 1, -1, -1, -1)");
        exec("insert into GruposPersonas (IdGrupoPersona, Nombre) values (3, 'Amigos'), (4, 'Trabajo'), "
             "(5, 'Familia')");
        exec(
            "insert into GrupoIdPersona (Id_Persona, Id_GrupoPersona) values (2, 3), (3, 4), (7, 3), (4, 5)");
        // Events by their stored day counts, some written with ",".
        exec("insert into Eventos (IdEvento, Id_LugarGeo, Id_Persona, Is_Natal, Nombre, DateEvento) values "
             "(1, -1, -1, 0, 'a', '-1.25'),"    // 1899-12-29 06:00
             "(2, -1, -1, 0, 'b', '-1,75'),"    // 1899-12-29 18:00
             "(3, -1, -1, 0, 'c', '1.5'),"      // 1899-12-31 12:00
             "(4, -1, -1, 0, 'd', '7458'),"     // 1920-06-01 00:00
             "(5, -1, -1, 0, 'e', '-36522.5')," // 1800-01-01 12:00
             "(6, -1, -1, 0, 'f', '36951'),"    // 2001-03-01 00:00
             "(7, -1, -1, 0, 'g', '36951,5'),"  // 2001-03-01 12:00
             "(8, -1, -1, 0, 'h', '36952')");   // 2001-03-02 00:00
        window = std::make_unique<TFormFilterData>(&host);
    }
    void TearDown() override
    {
        window.reset();
        EditorTest::TearDown();
    }

    // Lists the kind in the window, as the main window does on a kind button.
    void listKind(RecordKind kind)
    {
        DM().DataSetUp.Kind = RecordKindNumber(kind);
        window->ShowPageForKind();
        window->ApplyFilter();
        SaveShot(window.get(), QStringLiteral("filter_%1").arg(RecordKindNumber(kind)));
    }
    // The ids the list of the listed kind holds, in increasing order.
    static std::vector<int> listed()
    {
        std::vector<int> ids;
        for (const TDataItem& item : ItemListOfKind(CurrentKind()))
            ids.push_back(item.Id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    static void check(QListWidget* list, std::initializer_list<int> ids)
    {
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem* item = list->item(row);
            if (std::find(ids.begin(), ids.end(), ItemDataObject(item).Id) != ids.end())
                item->setCheckState(Qt::Checked);
        }
    }

    RecordingHost host;
    std::unique_ptr<TFormFilterData> window;
};

std::vector<int> sorted(const IdList& list)
{
    std::vector<int> ids = list.value_or(std::vector<int>{});
    std::sort(ids.begin(), ids.end());
    return ids;
}

TEST_F(FilterWindowTest, NameAndGroupsJoinedByOrAndByAnd)
{
    listKind(RecordKind::Persons);
    EXPECT_EQ(listed().size(), 9u);

    // The name "an", "or", the groups 3 and 4: the where text holds the
    // name's pattern, OR, and IdPersona among the members of 3 and 4.
    window->EditFilterPersonaName->setText(QStringLiteral("an"));
    window->RBOr->setChecked(true);
    window->CBFilterGrupoPersona->setChecked(true);
    check(window->CLBGruposPersonas, {3, 4});
    const TSearchOptionsPersona& f = DM().SearchOptionsPersona;
    EXPECT_EQ(f.Nombre, QStringLiteral("an"));
    EXPECT_EQ(sorted(f.IdsGrupos), (std::vector<int>{2, 3, 7}));
    EXPECT_EQ(f.Sexo, 2);
    EXPECT_EQ(f.IsMain, 2);
    EXPECT_FALSE(f.IdsConEventos.has_value()); // its switch is off
    EXPECT_EQ(DM().DataSetUp.Conjunction, FilterConjunction::Or);
    const ItemListQuery query = BuildItemListQuery(RecordKind::Persons);
    EXPECT_TRUE(query.Where.contains(QStringLiteral(" OR "))) << query.Where.toStdString();
    // Ana, Juan, Diana by name; Juan, Sofía, Diana by group. Hernán's "án"
    // is not "an".
    EXPECT_EQ(listed(), (std::vector<int>{1, 2, 3, 7}));
    window->RBAnd->setChecked(true);
    EXPECT_EQ(listed(), (std::vector<int>{2, 7}));

    // No group checked: the persons in none of the groups listed...
    window->EditFilterPersonaName->clear();
    window->SBGruposPersonasNone->click();
    EXPECT_EQ(listed(), (std::vector<int>{1, 5, 6, 8, 9}));
    // ...which the search text of the groups narrows.
    window->EditSearchGrupoPersona->setText(QStringLiteral("Amig"));
    emit window->EditSearchGrupoPersona->textEdited(window->EditSearchGrupoPersona->text());
    ASSERT_EQ(window->CLBGruposPersonas->count(), 1);
    window->ApplyFilter();
    EXPECT_EQ(listed(), (std::vector<int>{1, 3, 4, 5, 6, 8, 9}));

    // The switch off: no condition at all.
    window->CBFilterGrupoPersona->setChecked(false);
    EXPECT_FALSE(DM().SearchOptionsPersona.IdsGrupos.has_value());
    EXPECT_EQ(listed().size(), 9u);
}

struct LiteralCase {
    const char* name;
    const char* surname;
    std::vector<int> ids;
};

void PrintTo(const LiteralCase& c, std::ostream* os) { *os << c.name << " / " << c.surname; }

class LiteralTextTest : public FilterWindowTest, public ::testing::WithParamInterface<LiteralCase> {};

// The last case: both texts, always joined by AND ("García" and "Díaz" have
// an accented "í", no "i").
TEST_P(LiteralTextTest, MatchesAsTyped)
{
    const LiteralCase& c = GetParam();
    listKind(RecordKind::Persons);
    window->EditFilterPersonaName->setText(QString::fromUtf8(c.name));
    window->EditFilterPersonaApellido->setText(QString::fromUtf8(c.surname));
    EXPECT_EQ(listed(), c.ids);
}

INSTANTIATE_TEST_SUITE_P(Texts, LiteralTextTest,
                         ::testing::Values(LiteralCase{"", "O'Brien", {3}}, LiteralCase{"", "50%", {5}},
                                           LiteralCase{"", "%", {5}}, LiteralCase{"_", "", {5}},
                                           LiteralCase{"José", "", {8}}, LiteralCase{"jose", "", {9}},
                                           LiteralCase{"án", "", {4}}, LiteralCase{"a", "i", {3, 5, 6}}),
                         [](const auto& info) { return std::to_string(info.index); });

struct DateWindow {
    QDate from, to;
    std::vector<int> ids;
};

void PrintTo(const DateWindow& w, std::ostream* os)
{
    *os << w.from.toString(Qt::ISODate).toStdString() << ".." << w.to.toString(Qt::ISODate).toStdString();
}

class DateWindowTest : public FilterWindowTest, public ::testing::WithParamInterface<DateWindow> {};

TEST_P(DateWindowTest, TakesTheEventsOfItsDays)
{
    const DateWindow& w = GetParam();
    listKind(RecordKind::Events);
    window->PickerDateFrom->setDate(w.from);
    window->PickerDateTo->setDate(w.to);
    window->CBFilterDate->setChecked(true);
    const TSearchOptionsEvento& f = DM().SearchOptionsEvento;
    EXPECT_TRUE(f.ByDate);
    EXPECT_EQ(f.DateTo - f.DateFrom, w.from.daysTo(w.to) + 1);
    EXPECT_EQ(listed(), w.ids);
}

INSTANTIATE_TEST_SUITE_P(Days, DateWindowTest,
                         ::testing::Values(DateWindow{QDate(1899, 12, 29), QDate(1899, 12, 29), {1, 2}},
                                           DateWindow{QDate(1899, 12, 29), QDate(1899, 12, 31), {1, 2, 3}},
                                           DateWindow{QDate(1799, 12, 31), QDate(1800, 1, 1), {5}},
                                           DateWindow{QDate(2001, 3, 1), QDate(2001, 3, 1), {6, 7}},
                                           DateWindow{QDate(1900, 1, 1), QDate(1999, 12, 31), {4}},
                                           DateWindow{QDate(1800, 1, 2), QDate(1920, 6, 1), {1, 2, 3, 4}}),
                         [](const auto& info) { return std::to_string(info.index); });

struct PresetCase {
    DateRangePreset preset;
    int span;
    DateRange shown;
    DateRange expected;
};

void PrintTo(const PresetCase& c, std::ostream* os) { *os << int(c.preset) << " span " << c.span; }

class DatePresetTest : public ::testing::TestWithParam<PresetCase> {};

TEST_P(DatePresetTest, GivesItsWindow)
{
    const PresetCase& c = GetParam();
    EXPECT_EQ(ApplyDateRangePreset(c.preset, c.span, 2024, c.shown), c.expected);
}

const DateRange kShown{QDate(2024, 2, 29), QDate(2028, 2, 29)};

INSTANTIATE_TEST_SUITE_P(
    Presets, DatePresetTest,
    ::testing::Values(
        PresetCase{DateRangePreset::Before, 10, kShown, {QDate(2014, 1, 1), QDate(2024, 12, 31)}},
        PresetCase{DateRangePreset::After, 5, kShown, {QDate(2024, 1, 1), QDate(2029, 12, 31)}},
        PresetCase{DateRangePreset::Back, 1, kShown, {QDate(2027, 2, 28), QDate(2028, 2, 29)}},
        PresetCase{DateRangePreset::Forward, 1, kShown, {QDate(2024, 2, 29), QDate(2025, 2, 28)}},
        PresetCase{DateRangePreset::Forward, 4, kShown, {QDate(2024, 2, 29), QDate(2028, 2, 29)}},
        PresetCase{DateRangePreset::ThisYear, 50, kShown, {QDate(2024, 1, 1), QDate(2024, 12, 31)}},
        PresetCase{DateRangePreset::OneDay, 0, kShown, {QDate(2024, 2, 29), QDate(2024, 2, 29)}}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(FilterWindowTest, TellsTheMainWindowAndKeepsQuietWhileCodeFillsControls)
{
    // At its creation both pickers cover the current year, nothing applied.
    const int year = QDate::currentDate().year();
    EXPECT_EQ(window->ShownDateRange(), (DateRange{QDate(year, 1, 1), QDate(year, 12, 31)}));
    EXPECT_EQ(host.updates, 1);

    listKind(RecordKind::Persons);
    host.updates = 0;
    DM().IsUpdating = true;
    window->EditFilterPersonaName->setText(QStringLiteral("Ana"));
    window->RBIsMain1->setChecked(true);
    DM().IsUpdating = false;
    EXPECT_EQ(host.updates, 0);
    EXPECT_TRUE(DM().SearchOptionsPersona.Nombre.isEmpty());

    // The main window's own choices follow only once it has been activated.
    window->CBFilterSelect->setChecked(true);
    EXPECT_EQ(host.updates, 1);
    EXPECT_EQ(host.names.value(host.names.size() - 1), QStringLiteral("Ana"));
    EXPECT_TRUE(host.personChoices.empty());
    DM().FormMainActivated = true;
    window->CBFilterSelect->setChecked(false);
    ASSERT_EQ(host.personChoices.size(), 1u);
    EXPECT_EQ(host.personChoices[0], std::make_pair(true, false));
    EXPECT_EQ(DM().SearchOptionsPersona.IsMain, 1);

    // A reset clears the page and applies once.
    host.updates = 0;
    window->ResetFilter();
    EXPECT_EQ(host.updates, 1);
    EXPECT_TRUE(DM().SearchOptionsPersona.Nombre.isEmpty());
    EXPECT_EQ(DM().SearchOptionsPersona.IsMain, 2);

    // On the names page a reset clears nothing but still copies the name.
    listKind(RecordKind::PersonGroups);
    DM().IsUpdating = true;
    window->EditFilterName->setText(QStringLiteral("Tra"));
    DM().IsUpdating = false;
    window->ResetFilter();
    EXPECT_EQ(DM().SearchNameText, QStringLiteral("Tra"));
    EXPECT_EQ(listed(), (std::vector<int>{4}));

    // The slot persons' switch of the events page, mirrored with A-D.
    listKind(RecordKind::Events);
    window->CBTipDataB->setChecked(false);
    window->CBEventsA_D->setChecked(true);
    ASSERT_FALSE(host.slotChoices.empty());
    EXPECT_TRUE(host.slotChoices.back().first);
    EXPECT_EQ(host.slotChoices.back().second, (std::array<bool, kPersonSlotCount>{true, false, true, true}));
    EXPECT_TRUE(window->CBTipDataA->isEnabled());

    // Closing tells the main window, which raises its filter button.
    DM().DataSetUp.FilterVisible = true;
    window->close();
    EXPECT_EQ(host.closed, 1);
    EXPECT_FALSE(DM().DataSetUp.FilterVisible);
}

// Reset ("* ") empties the event-group search and lists every group again.
TEST_F(FilterWindowTest, AResetListsEveryEventGroupAgain)
{
    exec("insert into GruposEventos (IdGrupoEvento, Nombre) values (1, 'Viajes'), (2, 'Bodas')");
    listKind(RecordKind::Events);
    ASSERT_EQ(window->CLBGruposEventos->count(), 2);
    QTest::keyClicks(window->EditSearchGrupoEvento, QStringLiteral("Via"));
    ASSERT_EQ(window->CLBGruposEventos->count(), 1);
    window->SBResetFilter->click();
    EXPECT_TRUE(window->EditSearchGrupoEvento->text().isEmpty());
    EXPECT_EQ(window->CLBGruposEventos->count(), 2);
}

} // namespace

// The labels of the name edits take the contacts texts as the window's
// language table gives them: the person's name and surname as they are, the
// event's and the place's with a colon, the names page's as it is.
TEST_F(FilterWindowTest, TheNameLabelsTakeTheirTexts)
{
    const struct {
        QLabel* label;
        QString text;
    } rows[] = {
        {window->LabelPersonaName, GetLangTextContacts(62)},
        {window->LabelPersonaApellido, GetLangTextContacts(63)},
        {window->LabelEventName, GetLangTextContacts(46) + u':'},
        {window->LabelLugarName, GetLangTextContacts(69) + u':'},
        {window->LabelName, GetLangTextContacts(140)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.label->text(), row.text) << row.label->objectName().toStdString();
}
