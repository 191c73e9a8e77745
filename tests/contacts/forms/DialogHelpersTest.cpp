// The dialog helpers on real widgets: combos and check lists filled from the
// fixture database, events and places moved through their controls, the
// owner-drawn looks and the spin-edit colours.

#include "contacts/forms/RLV_DialogHelpers.h"

#include "contacts/RLV_Formatting.h"
#include "model/forms/KSTR_ListHelpers.h"
#include "platform/DayCount.h"
#include "platform/Paths.h"

#include "tests/contacts/DataUnits.h"
#include "tests/contacts/FixtureDb.h"
#include "tests/contacts/QtPrinters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTimeEdit>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// Each test gets its own small contacts database, and the helpers below flatten a combo or list
// into strings, so that one comparison checks the entries, their order and their checks together.
class DialogHelpersTest : public DataUnitsTest {
protected:
    void SetUp() override
    {
        // The base class is set up first, since the language and the database file are prepared on
        // top of it.
        DataUnitsTest::SetUp();
        create().LoadLanguage(0);
        MakeFixtureContactsDb(db, docs.path(QStringLiteral("dialogos.rlv")));
    }
    void TearDown() override
    {
        // The connection is closed before the base class tears down, so no handle on the database
        // file outlives this fixture.
        db.close();
        DataUnitsTest::TearDown();
    }

    // Entries come in row order, so comparing with a QStringList also checks how the combo was
    // sorted.
    static QStringList entries(const QComboBox& combo)
    {
        QStringList list;
        for (int i = 0; i < combo.count(); ++i)
            list << combo.itemText(i);
        return list;
    }

    // "<id> <name>" of the entries, "+" in front of the checked ones.
    static QStringList entries(const QListWidget& list)
    {
        QStringList texts;
        for (int row = 0; row < list.count(); ++row) {
            const QListWidgetItem* item = list.item(row);
            // The item's text is put in last, so a percent sign in a name cannot be taken for a
            // later placeholder. Id 5, checked, gives "+5 San José"; unchecked it gives "5 San
            // José".
            texts << QStringLiteral("%1%2 %3")
                         .arg(item->checkState() == Qt::Checked ? QStringLiteral("+") : QString())
                         .arg(ItemDataObject(item).Id)
                         .arg(item->text());
        }
        return texts;
    }

    // The final true asks for the "[*]" entry in front of the places. The country combos below
    // pass false and start with nothing selected.
    void fillPlaces(QComboBox& combo, const QString& text)
    {
        FillComboFromTable(db, QStringLiteral("LugaresGeo"), QStringLiteral("IdLugarGeo"), text, &combo,
                           true);
    }

    SqliteDb db;
};

// ---------------------------------------------------------------------------
// Filling from tables

TEST_F(DialogHelpersTest, PlaceComboFilteredByNameKeepsTheSelectedPlace)
{
    QComboBox combo;
    int changes = 0;
    QObject::connect(&combo, &QComboBox::currentIndexChanged, [&changes] { ++changes; });
    fillPlaces(combo, QString());
    // The eight places of the fixture and "[*]", which carries the id -1.
    EXPECT_EQ(combo.count(), 9);
    EXPECT_EQ(combo.currentText(), QStringLiteral("[*]"));
    EXPECT_EQ(SelectedComboItemId(&combo), -1);

    ASSERT_EQ(SelectComboItemById(1, &combo), 2); // Lima, after "[*]" and cusco
    // Counting starts again here. Three refills and one selection follow, and only the selection
    // may raise the counter.
    changes = 0;
    fillPlaces(combo, QStringLiteral("ma"));
    // The text is looked for anywhere in the name: "ma" is at the end of Lima and, in another
    // case, at the start of Managua.
    EXPECT_EQ(entries(combo), (QStringList{"[*]", "Lima", "Managua"}));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Lima"));
    EXPECT_EQ(SelectedComboItemId(&combo), 1);

    // A selected place that does not match stays listed and selected.
    fillPlaces(combo, QString());
    SelectComboItemById(3, &combo);
    fillPlaces(combo, QStringLiteral("ma"));
    EXPECT_EQ(entries(combo), (QStringList{"[*]", "Lima", "Managua", "Quito"}));
    EXPECT_EQ(SelectedComboItemId(&combo), 3);
    // Code refilled the combo: no change was signalled.
    EXPECT_EQ(changes, 1); // the one SelectComboItemById above
}

// Two places of one name: each entry says where it is (country, and the
// first line of the description, the atlas's region), and draws it after
// the name in grey.
TEST_F(DialogHelpersTest, PlaceEntriesOfOneNameAreToldApartByCountryAndRegion)
{
    // In stored texts "^~" stands for a line break, so only "California" is the first line here
    // and the county must not show up in the entry.
    db.exec(QStringLiteral("update LugaresGeo set DescLugarGeo = 'California^~condado de Santa Clara' "
                           "where IdLugarGeo = 5"));
    QComboBox combo;
    DrawComboItems(&combo, Qt::darkBlue);
    fillPlaces(combo, QStringLiteral("san jos"));
    ASSERT_EQ(entries(combo),
              (QStringList{"[*]", QString::fromUtf8("San José"), QString::fromUtf8("San José")}));
    QStringList where;
    // The sort makes the check independent of which namesake comes first. The empty text belongs
    // to "[*]", which is no place and says nowhere.
    for (int i = 0; i < combo.count(); ++i)
        where << combo.itemData(i, kPlaceWhereRole).toString();
    where.sort();
    EXPECT_EQ(where, (QStringList{QString(), QStringLiteral("Costa Rica"),
                                  QString::fromUtf8("Estados Unidos · California")}));
    EXPECT_EQ(combo.itemData(1, Qt::ToolTipRole), combo.itemData(1, kPlaceWhereRole));

    // Paints one row into an image by calling the combo's delegate directly, so the popup never
    // has to open. The option is filled by hand because no view does it here.
    const auto paintEntry = [&combo](int row) {
        QImage image(320, 24, QImage::Format_RGB32);
        image.fill(Qt::black);
        QStyleOptionViewItem option;
        option.initFrom(combo.view());
        option.rect = image.rect();
        option.state = QStyle::State_Enabled;
        option.widget = combo.view();
        QFont font = combo.font();
        // Smoothed glyph edges would be blends of text and background; without antialiasing the
        // pixels keep the exact text colour that greyColumns compares with.
        font.setStyleStrategy(QFont::NoAntialias);
        option.font = font;
        // initFrom took the metrics of the view's own font, so they are replaced to match the font
        // set above.
        option.fontMetrics = QFontMetrics(font);
        QPainter painter(&image);
        combo.itemDelegate()->paint(&painter, option, combo.model()->index(row, 0));
        return image;
    };
    // Measures how wide the grey text is: a column counts once, at its first grey pixel, however
    // many more it has.
    const auto greyColumns = [](const QImage& image) {
        int columns = 0;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                if (image.pixelColor(x, y) == QColor(Qt::gray)) {
                    ++columns;
                    break;
                }
            }
        }
        return columns;
    };
    EXPECT_EQ(greyColumns(paintEntry(0)), 0); // "[*]"
    const int first = greyColumns(paintEntry(1));
    const int second = greyColumns(paintEntry(2));
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    // Different widths show that each namesake draws its own text and not merely something grey.
    EXPECT_NE(first, second); // "Costa Rica" and "Estados Unidos · California"
}

TEST_F(DialogHelpersTest, AComboFilledFromAnEmptyTableStaysEmpty)
{
    QComboBox combo;
    // An entry from before the fill must go, even when the table gives nothing to replace it.
    combo.addItem(QStringLiteral("viejo"));
    FillComboFromTable(db, QStringLiteral("GruposPersonas"), QStringLiteral("IdGrupoPersona"), QString(),
                       &combo, true);
    // Although the last argument asks for "[*]", it is not added when the table has no rows, so
    // looking for its id -1 finds nothing either.
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(SelectComboItemById(-1, &combo), -1);
}

TEST_F(DialogHelpersTest, PlaceComboOfTheSelectedCountry)
{
    QComboBox countries;
    FillComboFromTable(db, QStringLiteral("Paises"), QStringLiteral("IdPais"), QString(), &countries, false);
    EXPECT_EQ(countries.currentIndex(), -1);
    SelectComboItemById(1, &countries); // Perú
    QLineEdit search;
    QComboBox places;
    FillPlaceComboOfCountry(db, true, &search, &places, &search, &countries);
    // An empty search text does not restrict the list: both places of Perú are there, after "[*]"
    // and sorted without regard to case.
    EXPECT_EQ(entries(places), (QStringList{"[*]", "cusco", "Lima"}));
    // Qt's own default is 10, so the value shows that the helper set it.
    EXPECT_EQ(places.maxVisibleItems(), 20);
    search.setText(QStringLiteral("LI"));
    FillPlaceComboOfCountry(db, false, nullptr, &places, &search, &countries);
    // Country and text both apply, and "LI" matches Lima in spite of the case.
    EXPECT_EQ(entries(places), (QStringList{"[*]", "Lima"}));
}

TEST_F(DialogHelpersTest, CheckListKeepsACheckedNamesakeByItsId)
{
    QListWidget list;
    const auto fill = [&](const char* text) {
        FillCheckListFromTable(db, QStringLiteral("LugaresGeo"), QStringLiteral("IdLugarGeo"),
                               QString::fromUtf8(text), &list);
    };
    fill("");
    ASSERT_EQ(list.count(), 8);
    // Two entries read "San José", so the check can only be followed through the id. The assertion
    // after it makes sure this row is the intended one.
    list.item(4)->setCheckState(Qt::Checked); // San José, United States (id 5)
    ASSERT_EQ(ItemDataObject(list.item(4)).Id, 5);

    fill("Lima");
    // A checked entry survives a filter it does not match; otherwise a search would silently drop
    // what the user had already chosen.
    EXPECT_EQ(entries(list), (QStringList{"1 Lima", "+5 San José"}));
    // Both namesakes listed: the check stays with the one that had it.
    fill("San");
    EXPECT_EQ(entries(list), (QStringList{"4 San José", "+5 San José"}));
    EXPECT_EQ(CheckedItemIds(&list), (std::vector<int>{5}));

    // By the country selected in a combo.
    QComboBox countries;
    FillComboFromTable(db, QStringLiteral("Paises"), QStringLiteral("IdPais"), QString(), &countries, false);
    SelectComboItemById(1, &countries);
    FillCheckListByParent(db, QStringLiteral("LugaresGeo"), QStringLiteral("IdLugarGeo"),
                          QStringLiteral("Id_Pais"), &list, &countries);
    // Places 1 and 7 belong to country 1. Place 5 is of another country and is listed only because
    // it is checked. Lima precedes cusco here, the reverse of the country's place combo.
    EXPECT_EQ(entries(list), (QStringList{"1 Lima", "7 cusco", "+5 San José"}));
}

TEST_F(DialogHelpersTest, EntriesAreFoundByTheirIds)
{
    ItemList items;
    items.push_back(TDataItem{4, false, -1, 0, QStringLiteral("a")});
    items.push_back(TDataItem{9, false, -1, 0, QStringLiteral("b")});
    // The result is the position in the list, not the id: the item with id 9 is second, so 1. An
    // id that is absent, or an empty list, gives -1.
    EXPECT_EQ(IndexOfItemId(9, items), 1);
    EXPECT_EQ(IndexOfItemId(5, items), -1);
    EXPECT_EQ(IndexOfItemId(4, ItemList{}), -1);

    QListWidget events;
    for (const int id : {30, 31}) {
        TEventObject object;
        object.Event.IdEvento = id;
        // Created with the list as its parent, the item is added to it and owned by it. The id
        // searched for below is that of the event object attached here.
        SetItemEventObject(new QListWidgetItem(QStringLiteral("evento"), &events), object);
    }
    EXPECT_EQ(IndexOfListBoxItemId(31, &events), 1);
    EXPECT_EQ(IndexOfListBoxItemId(32, &events), -1);

    QComboBox combo;
    fillPlaces(combo, QString());
    SelectComboItemById(2, &combo);
    EXPECT_EQ(SelectComboItemById(99, &combo), -1);
    // An unknown id also clears the selection: place 2, selected just before, does not stay
    // current.
    EXPECT_EQ(combo.currentIndex(), -1);
}

// ---------------------------------------------------------------------------
// Events and places in controls

// The controls of an event, as an editor lays them out.
struct EventForm {
    // The root must stay the first member. Members are destroyed in reverse order, so the controls
    // go first and leave their parent; a root destroyed earlier would try to delete children that
    // are not on the heap.
    QWidget root;
    // Radio buttons exclude each other among the children of one parent. Each yes/no pair
    // therefore has its own group widget, or checking one pair would uncheck the other.
    QWidget utGroup{&root};
    QWidget gmtGroup{&root};
    QLineEdit name{&root};
    QPlainTextEdit desc{&root};
    QWidget dstPanel{&root};
    QWidget timePanel1{&root};
    QWidget timePanel2{&root};
    QLabel local{&root};
    QLabel gmt{&root};
    QSpinBox dstMinutes{&root};
    QSpinBox dstHours{&root};
    QSpinBox ms{&root};
    QCheckBox dstCheck{&root};
    QCheckBox msCheck{&root};
    QCheckBox hourCheck{&root};
    QDateEdit dateEdit{&root};
    QTimeEdit time{&root};
    QDateEdit datePicker{&root};
    QRadioButton utNo{&utGroup};
    QRadioButton utYes{&utGroup};
    QRadioButton gmtNo{&gmtGroup};
    QRadioButton gmtYes{&gmtGroup};
    QComboBox place{&root};

    EventForm()
    {
        // A spin box starts with the range 0 to 99 and clamps what it is given: 250 ms would
        // become 99 and a negative daylight saving 0.
        dstMinutes.setRange(-59, 59);
        dstHours.setRange(-12, 12);
        ms.setRange(0, 999);
    }

    // The list is positional and many neighbours have the same type, so two swapped pointers would
    // still compile. Its order must follow the fields of EventControls.
    EventControls controls()
    {
        return {&name,       &desc,       &dstPanel, &timePanel1, &timePanel2, &local,     &gmt,
                &dstMinutes, &dstHours,   &ms,       &dstCheck,   &msCheck,    &hourCheck, &dateEdit,
                &time,       &datePicker, &utNo,     &utYes,      &gmtNo,      &gmtYes,    &place};
    }

    // Reads the event as an editor would, passing the state of the boxes beside the controls
    // themselves. The five flags are all bool, so their order matters as well.
    TEvento read(const EventRecordFields& fields)
    {
        return ReadEventFromControls(fields, hourCheck.isChecked(), gmtYes.isChecked(), utYes.isChecked(),
                                     msCheck.isChecked(), dstCheck.isChecked(), controls());
    }
};

TEST_F(DialogHelpersTest, EventGoesThroughItsControlsAndBack)
{
    EventForm form;
    fillPlaces(form.place, QString());

    // 2000-01-01 15:00 stored with one hour of daylight saving, at Managua.
    TEvento event;
    event.IdEvento = 30;
    event.Id_LugarGeo = 2;
    event.Nombre = QStringLiteral("Nacimiento");
    event.DescEvento = QStringLiteral("primera^~segunda");
    // Days are counted from 1899-12-30, which makes 2000-01-01 day 36526; the time is the
    // fraction, here 15/24 = 0.625.
    event.DateEvento = 36526 + 15.0 / 24;
    event.TZ = -6;
    event.Is_DST = true;
    // Daylight saving is a fraction of a day too, so one hour is 1/24.
    event.DST = 1.0 / 24;
    ShowEventInControls(event, form.controls(), 8);

    EXPECT_EQ(form.place.currentText(), QStringLiteral("Managua"));
    EXPECT_EQ(form.name.text(), QStringLiteral("Nacimiento"));
    EXPECT_EQ(form.desc.toPlainText(), QStringLiteral("primera\nsegunda"));
    EXPECT_EQ(form.datePicker.date(), QDate(2000, 1, 1));
    EXPECT_EQ(form.dateEdit.date(), QDate(2000, 1, 1));
    // The clock shows the time without daylight saving: 15:00 stored less 1:00 gives 14:00.
    // Reading adds the hour back.
    EXPECT_EQ(form.time.time(), QTime(14, 0));
    EXPECT_EQ(form.dstHours.value(), 1);
    EXPECT_EQ(form.dstMinutes.value(), 0);
    EXPECT_TRUE(form.dstCheck.isChecked());
    EXPECT_TRUE(form.gmtNo.isChecked());
    EXPECT_TRUE(form.utYes.isChecked());
    EXPECT_FALSE(form.ms.isEnabled());
    EXPECT_EQ(form.ms.palette().color(QPalette::Base), ColorApp(6));
    EXPECT_TRUE(form.hourCheck.isChecked());
    // The root is never shown, so isVisible would be false for every panel. isVisibleTo tells
    // whether the panel would appear along with the root.
    EXPECT_TRUE(form.timePanel1.isVisibleTo(&form.root));
    EXPECT_TRUE(form.dstPanel.isVisibleTo(&form.root));
    EXPECT_EQ(form.gmt.text(), FormatEventDateTime(event, 8, true));
    EXPECT_EQ(form.local.text(), FormatEventDateTime(event, 8, false) + QStringLiteral(" , ") +
                                     FormatEventDateTime(event, 17, false));

    // The zone comes from the place's row, whatever the caller holds, and
    // the record read carries no Is_AC flag.
    db.exec(QStringLiteral("update LugaresGeo set TZ = '-6' where IdLugarGeo = 2"));
    // ReadEventFromControls is given no database, so the shared connection of DM() is opened on
    // the fixture's file, where the place's row has just been updated.
    OpenContactsDb(DM().ASQDataBase, db.fileName());
    EventRecordFields fields;
    fields.IdEvento = 30;
    fields.IdLugarGeo = SelectedComboItemId(&form.place);
    // A zone that contradicts the row on purpose: the result must be -6 from the database and not
    // this 3.
    fields.PlaceTZ = 3;
    fields.IsAC = true;
    fields.Nombre = form.name.text();
    fields.Desc = form.desc.toPlainText();
    const TEvento read = form.read(fields);
    // The value is taken apart into date, clock and daylight saving and added up again, so
    // rounding is allowed for: 1e-9 of a day is under a tenth of a millisecond.
    EXPECT_NEAR(read.DateEvento, event.DateEvento, 1e-9);
    EXPECT_DOUBLE_EQ(read.DST, event.DST);
    EXPECT_EQ(read.Id_LugarGeo, 2);
    EXPECT_EQ(read.TZ, -6.0);
    EXPECT_FALSE(read.Is_AC);
    EXPECT_EQ(read.DescEvento, event.DescEvento);
    // Without a place the zone is 0, even though PlaceTZ still holds 3. The id is put back
    // afterwards for the readings that follow.
    fields.IdLugarGeo = -1;
    EXPECT_EQ(form.read(fields).TZ, 0.0);
    fields.IdLugarGeo = 2;

    // The hour unchecked: noon of the day, whatever the clock shows.
    form.hourCheck.setChecked(false);
    form.time.setTime(QTime(17, 45, 12));
    const TEvento noon = form.read(fields);
    // Neither the 17:45:12 on the clock nor the hour of daylight saving left in the controls is
    // added. Half a day is exact in binary, so plain equality holds.
    EXPECT_EQ(noon.DateEvento, 36526.5);
    EXPECT_TRUE(noon.HourUnknown);
    ShowEventInControls(noon, form.controls(), 8);
    EXPECT_FALSE(form.timePanel1.isVisibleTo(&form.root));
    EXPECT_FALSE(form.timePanel2.isVisibleTo(&form.root));
    // With the hour unknown both labels use format 0, although the caller asked for 8, and the
    // second part of the local label is left out.
    EXPECT_EQ(form.gmt.text(), FormatEventDateTime(noon, 0, true));
    EXPECT_EQ(form.local.text(), FormatEventDateTime(noon, 0, false));
}

TEST_F(DialogHelpersTest, MillisecondsAreShownAndReadOnlyWithTheirBox)
{
    EventForm form;
    TEvento event;
    // A date before 1899-12-30, so the day number is negative; the milliseconds have to survive
    // that as well.
    event.DateEvento = EncodeDayCount({1850, 6, 1, 10, 20, 30, 250});
    event.Is_MS = true;
    ShowEventInControls(event, form.controls(), 7);
    EXPECT_EQ(form.datePicker.date(), QDate(1850, 6, 1));
    EXPECT_TRUE(form.ms.isEnabled());
    EXPECT_EQ(form.ms.value(), 250);
    // The 250 ms are in the clock and in their own field. The reading below gives the stored value
    // back, so they are counted only once.
    EXPECT_EQ(form.time.time(), QTime(10, 20, 30, 250));
    EXPECT_NEAR(form.read({}).DateEvento, event.DateEvento, 1e-9);

    form.msCheck.setChecked(false);
    const TEvento read = form.read({});
    // With the box unchecked 10:20:30.250 is read as 10:20:30.000. Comparing the decoded fields
    // shows that only the milliseconds are gone.
    EXPECT_EQ(DecodeDayCount(read.DateEvento), (CalendarDateTime{1850, 6, 1, 10, 20, 30, 0}));
    EXPECT_EQ(form.ms.value(), 0); // the field shows what was stored
}

TEST_F(DialogHelpersTest, DateControlsArePresetByMode)
{
    QDateEdit dateEdit;
    QDateEdit datePicker;
    QTimeEdit time;
    QSpinBox ms;
    ms.setRange(0, 999);
    datePicker.setDate(QDate(1995, 7, 4));
    // In this call the picker is the source: its date is copied to the date edit and the clock
    // goes to midnight.
    SetDateControls(2, true, &dateEdit, &ms, &time, &datePicker);
    EXPECT_EQ(dateEdit.date(), QDate(1995, 7, 4));
    EXPECT_EQ(time.time(), QTime(0, 0));
    // Here the picker itself is changed, from 1995 to today.
    SetDateControls(1, false, &dateEdit, &ms, &time, &datePicker);
    EXPECT_EQ(datePicker.date(), QDate::currentDate());
    SetDateControls(9, true, &dateEdit, &ms, &time, &datePicker);
    // Mode 9 sets the picker to day 0 of the count, which DateToDay confirms below.
    EXPECT_EQ(datePicker.date(), QDate(1899, 12, 30));
    EXPECT_EQ(ms.value(), 0);
    EXPECT_EQ(DateToDay(datePicker.date()), 0);
    // The conversion also works backwards from day 0: 1850-06-01 lies 18109 days before
    // 1899-12-30.
    EXPECT_EQ(DayToDate(-18109), QDate(1850, 6, 1));
}

// The controls of a place.
struct PlaceForm {
    // As in EventForm, the root comes first so that it is destroyed last. Each box is the direct
    // parent of its spin edits, which is what ColorCoordinateSpins goes by, and keeps its pair of
    // direction buttons apart from the others.
    QWidget root;
    QWidget lonBox{&root};
    QWidget latBox{&root};
    QWidget zoneBox{&root};
    QPlainTextEdit desc{&root};
    QSpinBox lonDeg{&lonBox}, lonMin{&lonBox}, lonSec{&lonBox};
    QRadioButton lonE{&lonBox}, lonW{&lonBox};
    QSpinBox latDeg{&latBox}, latMin{&latBox}, latSec{&latBox};
    QRadioButton latS{&latBox}, latN{&latBox};
    QSpinBox zoneHours{&zoneBox}, zoneMinutes{&zoneBox};
    QToolButton zoneE{&zoneBox}, zoneW{&zoneBox};
    QComboBox country{&root};

    PlaceForm()
    {
        // Degrees of longitude need more than the default maximum of 99. No range goes below zero,
        // since the direction buttons carry the sign.
        lonDeg.setRange(0, 180);
        latDeg.setRange(0, 90);
        for (QSpinBox* spin : {&lonMin, &lonSec, &latMin, &latSec, &zoneMinutes})
            spin->setRange(0, 59);
        zoneHours.setRange(0, 14);
        for (QToolButton* button : {&zoneE, &zoneW}) {
            button->setCheckable(true);
            // Unlike radio buttons, tool buttons do not exclude each other until told to.
            button->setAutoExclusive(true);
        }
    }

    PlaceControls controls()
    {
        return {&desc,   &lonDeg, &lonMin, &lonSec,    &lonE,        &lonW,  &latDeg, &latMin,
                &latSec, &latS,   &latN,   &zoneHours, &zoneMinutes, &zoneE, &zoneW,  &country};
    }
};

TEST_F(DialogHelpersTest, PlaceGoesThroughItsControlsAndBack)
{
    PlaceForm form;
    // The countries must be listed before the place is shown, because showing it selects its
    // country by id.
    FillComboFromTable(db, QStringLiteral("Paises"), QStringLiteral("IdPais"), QString(), &form.country,
                       false);
    TLugarGeo place;
    // Longitude counts positive to the west, so -2.5 is 2° 30' 0" east. Latitude counts positive
    // to the north. The zone has the opposite sense to longitude: -5 is five hours west.
    place.Lon = -2.5;
    place.Lat = 40.5;
    place.TZ = -5;
    place.Id_Pais = 3;
    place.DescLugarGeo = QStringLiteral("río^~puerto");
    ShowPlaceInControls(place, form.controls());

    EXPECT_EQ(form.lonDeg.value(), 2);
    EXPECT_EQ(form.lonMin.value(), 30);
    EXPECT_EQ(form.lonSec.value(), 0);
    EXPECT_TRUE(form.lonE.isChecked());
    EXPECT_FALSE(form.lonW.isChecked());
    EXPECT_TRUE(form.latN.isChecked());
    EXPECT_EQ(form.zoneHours.value(), 5);
    EXPECT_EQ(form.zoneMinutes.value(), 0);
    EXPECT_TRUE(form.zoneW.isChecked());
    EXPECT_FALSE(form.zoneE.isChecked());
    EXPECT_EQ(form.country.currentText(), QStringLiteral("Costa Rica"));
    EXPECT_EQ(form.desc.toPlainText(), QStringLiteral("río\npuerto"));

    // Id, country, name and description are handed over by the caller; coordinates and zone come
    // from the controls, with their signs rebuilt from the direction buttons.
    const TLugarGeo read =
        ReadPlaceFromControls(12, 3, QStringLiteral("Toledo"), form.controls(), form.desc.toPlainText());
    EXPECT_DOUBLE_EQ(read.Lon, -2.5);
    EXPECT_DOUBLE_EQ(read.Lat, 40.5);
    EXPECT_DOUBLE_EQ(read.TZ, -5);
    EXPECT_EQ(read.IdLugarGeo, 12);
    EXPECT_EQ(read.Id_Pais, 3);
    EXPECT_EQ(read.Nombre, QStringLiteral("Toledo"));
    // The line break of the memo is turned back into "^~", so the text is stored as it was.
    EXPECT_EQ(read.DescLugarGeo, place.DescLugarGeo);
    EXPECT_TRUE(read.NombrePais.isEmpty());

    // Coordinate check colours: state 0 orange-ish, 1 and 2 green, others nothing.
    ColorCoordinateSpins(0, &form.lonBox, &form.latBox, &form.zoneBox);
    // The colour numbers are in Windows order, blue-green-red: 0xB7DBFF is red FF, green DB, blue
    // B7, an orange tone.
    EXPECT_EQ(form.zoneHours.palette().color(QPalette::Base), WinColorToQColor(0xB7DBFF));
    ColorCoordinateSpins(2, &form.lonBox, &form.latBox, &form.zoneBox);
    EXPECT_EQ(form.lonSec.palette().color(QPalette::Base), WinColorToQColor(0xB7FFB7));
    ColorCoordinateSpins(7, &form.lonBox, &form.latBox, &form.zoneBox);
    // The green comes from the call with state 2; an unknown state leaves the colours as they are
    // and does not reset them.
    EXPECT_EQ(form.latDeg.palette().color(QPalette::Base), WinColorToQColor(0xB7FFB7));
    // Only spin edits directly inside the box.
    EXPECT_NE(form.desc.palette().color(QPalette::Base), WinColorToQColor(0xB7FFB7));

    EXPECT_TRUE(AllSpinEditsFilled({&form.lonDeg, &form.lonMin, &form.latSec}));
    // A field never shown has no text yet; its value counts.
    QSpinBox neverShown;
    ASSERT_TRUE(neverShown.cleanText().isEmpty());
    EXPECT_TRUE(SpinEditHasText(&neverShown));
    // A field the user emptied does not.
    form.root.show();
    // Clearing the inner line edit leaves the field without text, as deleting the digits by hand
    // would. One such field is enough to make AllSpinEditsFilled false.
    form.lonMin.findChild<QLineEdit*>()->clear();
    EXPECT_FALSE(SpinEditHasText(&form.lonMin));
    EXPECT_FALSE(AllSpinEditsFilled({&form.lonDeg, &form.lonMin, &form.latSec}));
}

// ---------------------------------------------------------------------------
// Owner drawing

struct LookCase {
    const char* name;
    // A factory, so that each test builds a delegate of its own from the shared parameter.
    std::function<QStyledItemDelegate*(QObject*)> delegate;
    bool selected;
    bool checked;
    QColor background;
    QColor text;
};

// googletest finds this overload by the type of its argument and prints the case's name; otherwise
// it would print the bytes of the struct.
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class OwnerDrawTest : public DialogHelpersTest, public ::testing::WithParamInterface<LookCase> {
protected:
    // Looks for an exact match in any pixel, which works only for text drawn without antialiasing.
    static bool hasColour(const QImage& image, const QColor& colour)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == colour)
                    return true;
        return false;
    }
};

TEST_P(OwnerDrawTest, PaintsTheBackgroundAndTextColours)
{
    const LookCase& c = GetParam();
    QListWidget list;
    auto* item = new QListWidgetItem(QStringLiteral("\tMMMM WWWW"), &list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(c.checked ? Qt::Checked : Qt::Unchecked);
    // The delegate gets no parent, so the unique_ptr is its only owner.
    std::unique_ptr<QStyledItemDelegate> delegate(c.delegate(nullptr));

    QImage image(200, 24, QImage::Format_RGB32);
    // No case expects a black background, so a corner the delegate left unpainted fails the checks
    // on the two opposite corners.
    image.fill(Qt::black);
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.rect = image.rect();
    option.state = QStyle::State_Enabled | (c.selected ? QStyle::State_Selected : QStyle::State_None);
    option.widget = &list;
    QFont font = list.font();
    font.setStyleStrategy(QFont::NoAntialias);
    option.font = font;
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&image);
        delegate->paint(&painter, option, list.model()->index(0, 0));
    }
    EXPECT_EQ(image.pixelColor(0, 0), c.background);
    EXPECT_EQ(image.pixelColor(199, 23), c.background);
    EXPECT_TRUE(hasColour(image, c.text));
}

// A selected list entry keeps the given text colour, while a selected combo entry turns red
// whatever colour was given. In check lists the check picks the text colour, first for unchecked
// and second for checked, and a selected row keeps the same background. The last lambda makes each
// name part of the test's name, so names must be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Looks, OwnerDrawTest,
    ::testing::Values(
        LookCase{"ListSelected", [](QObject* p) { return new ItemDelegate(ListBoxItemLook(Qt::blue), p); },
                 true, false, WinColorToQColor(0x6FFFFF), Qt::blue},
        LookCase{"ListPlain", [](QObject* p) { return new ItemDelegate(ListBoxItemLook(Qt::blue), p); },
                 false, false, Qt::white, Qt::blue},
        LookCase{"ComboSelected", [](QObject* p) { return new ItemDelegate(ComboItemLook(Qt::blue), p); },
                 true, false, WinColorToQColor(0x6FFFFF), Qt::red},
        LookCase{"ComboPlain", [](QObject* p) { return new ItemDelegate(ComboItemLook(Qt::darkGreen), p); },
                 false, false, Qt::white, Qt::darkGreen},
        LookCase{"CheckListChecked",
                 [](QObject* p) { return new CheckListItemDelegate(Qt::black, Qt::blue, p); }, true, true,
                 WinColorToQColor(0xF7FAFB), Qt::blue},
        LookCase{"CheckListUnchecked",
                 [](QObject* p) { return new CheckListItemDelegate(Qt::darkGray, Qt::blue, p); }, false,
                 false, WinColorToQColor(0xF7FAFB), Qt::darkGray}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogHelpersTest, PageTabsHaveTheApplicationColourAndBlueCaptions)
{
    QTabBar tabs;
    tabs.addTab(QStringLiteral("MMMM Datos"));
    tabs.addTab(QStringLiteral("WWWW Eventos"));
    DrawPageTabs(&tabs);
    // No layout sizes this bar, so it takes its preferred size; grab then paints it without a
    // window on the screen.
    tabs.resize(tabs.sizeHint());
    QFont font = tabs.font();
    font.setStyleStrategy(QFont::NoAntialias);
    tabs.setFont(font);
    const QImage image = tabs.grab().toImage();
    const QRect first = tabs.tabRect(0);
    // The point sampled is just above the lower edge of the tab, under the caption, so it shows
    // the background.
    EXPECT_EQ(image.pixelColor(first.center().x(), first.bottom() - 1), ColorApp(0));
    bool blue = false;
    // Both loops stop at the first hit. The variable is overwritten for every pixel, so going on
    // would lose the result.
    for (int y = first.top(); y <= first.bottom() && !blue; ++y)
        for (int x = first.left(); x <= first.right() && !blue; ++x)
            blue = image.pixelColor(x, y) == QColor(Qt::blue);
    EXPECT_TRUE(blue);
}

TEST_F(DialogHelpersTest, CanvasFontAndMemoryMemo)
{
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    // The colour is again in Windows order, so 0x0000FF is red. Italic is not among the flags and
    // must stay off.
    SetCanvasFont(painter, QStringLiteral("Arial"), 14, kFontBold | kFontUnderline, 0x0000FF);
    EXPECT_EQ(painter.font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(painter.font().pointSize(), 14);
    EXPECT_TRUE(painter.font().bold());
    EXPECT_FALSE(painter.font().italic());
    EXPECT_TRUE(painter.font().underline());
    EXPECT_EQ(painter.pen().color(), QColor(Qt::red));
    painter.end();

    QPlainTextEdit memo;
    memo.setPlainText(QStringLiteral("antes"));
    ShowMemoryStatus(&memo);
    const QStringList lines = memo.toPlainText().split(QLatin1Char('\n'));
    // An assertion and not an expectation, because the next line indexes into the list.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(" Total Physical Memory in bytes")));
}

} // namespace
