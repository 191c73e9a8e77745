// The place editor driven through its controls: coordinates across the
// 180th meridian and at the extremes stored as typed, the live check for
// another place with the same coordinates, the refusals of OK, and a
// country added from the editor->

#include "contacts/forms/RLV_ItemLugarGeo.h"

#include "contacts/RLV_ItemEditors.h"
#include "contacts/RLV_RecordAccess.h"
#include "contacts/forms/RLV_Item.h"

#include "tests/contacts/QtPrinters.h"
#include "tests/contacts/forms/EditorFixture.h"
#include "tests/contacts/forms/ModalScript.h"

#include <functional>
#include <memory>

namespace {

// Each test starts from a database with two countries and one place, Lima, plus a fresh
// TFormItemLugarGeo. The tests type into its controls, read the parsed result through Place() and
// DuplicateState(), then click OK and load the row again to see what was really stored. Lima
// serves as the place to collide with, and with it the count starts at 1. The parameterized
// fixtures below derive from this one.
class PlaceEditorTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        addCountry(1, QString::fromUtf8("Perú"));
        addCountry(2, QStringLiteral("Fiyi"));
        // West longitudes and north latitudes are positive here, so Lima, 12° 3' S 77° 2' W, is
        // lat -12.05 and lon about 77.033, while its zone is -5.
        addPlace(1, 1, QStringLiteral("Lima"), -5, -(12 + 3 / 60.0), 77 + 2 / 60.0);
        editor = std::make_unique<TFormItemLugarGeo>();
    }
    void TearDown() override
    {
        // The editor is destroyed before the base fixture takes down what it works on.
        editor.reset();
        EditorTest::TearDown();
    }

    // Opens the editor on the place id (-1: a new place), shown but not modal.
    void open(int id)
    {
        editor->SetupPlace(id, id < 0 ? kEditNew : kEditCurrent);
        editor->show();
    }

    int placeCount() { return queryInt("select count(*) from LugaresGeo"); }

    std::unique_ptr<TFormItemLugarGeo> editor;
};

// Degrees, minutes and seconds as a decimal value.
double dms(int d, int m, int s) { return d + m / 60.0 + s / 3600.0; }

TEST_F(PlaceEditorTest, CoordinatesAcrossThe180thMeridianAreStoredAsTyped)
{
    // An eastern longitude is negative: 179° 59' 30" E goes in as about -179.9917, and the editor
    // must split it into 179, 59 and 30 with E checked.
    addPlace(2, 2, QStringLiteral("Taveuni"), 12, -dms(16, 50, 0), -dms(179, 59, 30));
    open(2);
    EXPECT_EQ(editor->SELonG->value(), 179);
    EXPECT_EQ(editor->SELonM->value(), 59);
    EXPECT_EQ(editor->SELonS->value(), 30);
    EXPECT_TRUE(editor->RBLonE->isChecked());

    // One minute further east is the same distance west of Greenwich's
    // antimeridian: 179° 59' 30" W.
    editor->RBLonW->click();
    // Only the sign follows the button: the three fields stay as they are and Lon turns from about
    // -179.9917 to +179.9917.
    EXPECT_NEAR(editor->Place().Lon, dms(179, 59, 30), 1e-12);
    // 180°: no minutes or seconds beyond it.
    typeInto(editor->SELonG, QStringLiteral("180"));
    EXPECT_EQ(editor->SELonM->maximum(), 0);
    EXPECT_EQ(editor->SELonS->value(), 0);
    // With minutes and seconds forced to 0 the value is exactly 180, which a double holds without
    // rounding, so no tolerance is needed here or after loading.
    EXPECT_EQ(editor->Place().Lon, 180.0);
    editor->SBOk->click();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(editor->SavedId(), 2);
    EXPECT_EQ(LoadLugarGeo(2).Lon, 180.0);
    // Still Lima and Taveuni: OK updated the row and did not insert another.
    EXPECT_EQ(placeCount(), 2);

    // Back east of it, below 180° again: the minutes are free once more.
    TFormItemLugarGeo again;
    again.SetupPlace(2, kEditCurrent);
    EXPECT_EQ(again.SELonG->value(), 180);
    EXPECT_TRUE(again.RBLonW->isChecked());
    again.RBLonE->click();
    // The degrees have to be typed before the minutes, because at 180 the minutes field accepts
    // nothing above 0.
    typeInto(again.SELonG, QStringLiteral("179"));
    typeInto(again.SELonM, QStringLiteral("58"));
    // The seconds were left at 0 by the 180° step, so 179° 58' E gives about -179.9667.
    EXPECT_NEAR(again.Place().Lon, -dms(179, 58, 0), 1e-12);
    again.SBOk->click();
    EXPECT_NEAR(LoadLugarGeo(2).Lon, -dms(179, 58, 0), 1e-12);
}

// One place for the round trip: zone in hours, latitude positive to the north and longitude
// positive to the west. The name is stored as the place's name and also labels the case in test
// output.
struct ExtremePlace {
    const char* name;
    double tz, lat, lon;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// ExtremePlace; without it a failure would print the raw bytes of the struct.
void PrintTo(const ExtremePlace& p, std::ostream* os) { *os << p.name; }

class ExtremePlaceTest : public PlaceEditorTest, public ::testing::WithParamInterface<ExtremePlace> {};

// Places at the ends of the ranges open and are stored again unchanged (none
// is cut to a smaller degree or zone).
TEST_P(ExtremePlaceTest, IsStoredAgainUnchanged)
{
    const ExtremePlace& p = GetParam();
    addPlace(2, 2, QString::fromUtf8(p.name), p.tz, p.lat, p.lon);
    open(2);
    editor->SBOk->click();
    EXPECT_FALSE(editor->isVisible());
    const TLugarGeo stored = LoadLugarGeo(2);
    // The values pass through whole degrees, minutes and seconds, so the last bits may differ;
    // 1e-12 is still far below one second of arc, about 0.00028 degrees.
    EXPECT_NEAR(stored.TZ, p.tz, 1e-12);
    EXPECT_NEAR(stored.Lat, p.lat, 1e-12);
    EXPECT_NEAR(stored.Lon, p.lon, 1e-12);
}

// Both 180 and -180 are listed, so an editor that folded one into the other would fail. The cases
// are named by index, 0 to 5, because GoogleTest does not allow the spaces of these names in a
// test name.
INSTANTIATE_TEST_SUITE_P(Ranges, ExtremePlaceTest,
                         ::testing::Values(ExtremePlace{"antimeridiano", 12, 0, 180},
                                           ExtremePlace{"antimeridiano este", -12, 0, -180},
                                           ExtremePlace{"polo sur", 0, -90, 0},
                                           ExtremePlace{"Kiritimati", 14, dms(1, 52, 0), dms(157, 24, 0)},
                                           ExtremePlace{"Nukualofa", 13, -dms(21, 8, 0), dms(175, 12, 0)},
                                           ExtremePlace{"Isla Baker", -12, dms(0, 11, 40), dms(176, 28, 38)}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(PlaceEditorTest, TheCoordinatesOfAnotherPlaceAreShownWhileTyped)
{
    open(-1);
    // Reads the palette anew at each call, so the same lambda shows the colour before and after
    // the state changes.
    const auto spinColour = [this] { return editor->SELatS->palette().color(QPalette::Base); };
    EXPECT_EQ(editor->DuplicateState(), kPlaceCoordinatesFree);

    // Lima's coordinates and zone, typed.
    typeInto(editor->SELonG, QStringLiteral("77"));
    typeInto(editor->SELonM, QStringLiteral("2"));
    editor->RBLatS->click();
    typeInto(editor->SELatG, QStringLiteral("12"));
    typeInto(editor->SELatM, QStringLiteral("3"));
    typeInto(editor->SETzHr, QStringLiteral("5"));
    // The new place was already set to west and to a negative zone: 77° 2' and 5 hours match
    // Lima's 77.033 and -5 without touching those buttons.
    EXPECT_EQ(editor->DuplicateState(), kPlaceCoordinatesTaken);
    EXPECT_EQ(editor->DuplicateId(), 1);
    EXPECT_EQ(spinColour(), QColor(0xB7, 0xFF, 0xB7));
    EXPECT_TRUE(editor->RELugarGeo->toPlainText().contains(QStringLiteral("Lima")));

    // A field left empty stops the reading until it holds a number again.
    editor->SELatS->findChild<QLineEdit*>()->clear();
    typeInto(editor->SETzMin, QStringLiteral("30"));
    // The 30 minutes are in their field but not yet read, since the latitude seconds are empty;
    // the last complete reading, -5, stands.
    EXPECT_EQ(editor->Place().TZ, -5.0);
    typeInto(editor->SELatS, QStringLiteral("0"));
    // With every field a number again the waiting minutes count too: -(5 + 30/60) = -5.5. The zone
    // is part of the comparison, so Lima no longer matches although the coordinates are the same.
    EXPECT_EQ(editor->Place().TZ, -5.5);
    EXPECT_EQ(editor->DuplicateState(), kPlaceCoordinatesFree);
    EXPECT_EQ(editor->DuplicateId(), -1);
    EXPECT_EQ(spinColour(), QColor(0xFF, 0xDB, 0xB7));
    SaveShot(editor.get(), QStringLiteral("place_editor"));
}

// One way to make OK refuse: type spoils the filled form, text is the number of the expected
// message and focus the object name of the control that must be left with the focus.
struct Refusal {
    const char* name;
    std::function<void(TFormItemLugarGeo&)> type;
    int text;
    const char* focus;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class PlaceRefusalTest : public PlaceEditorTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PlaceRefusalTest, KeepsTheDialogOpenAndWritesNothing)
{
    const Refusal& r = GetParam();
    open(-1);
    // Name, country and longitude are filled in first, so that each case spoils only its own part
    // and meets its own message.
    editor->DBNameLugarGeo->setText(QStringLiteral("Callao"));
    SelectComboItemById(1, editor->CBPais);
    typeInto(editor->SELonG, QStringLiteral("77"));
    typeInto(editor->SELonM, QStringLiteral("9"));
    r.type(*editor);

    QString message;
    // The answer has to be in place before the click, because click() returns only once the modal
    // box is closed.
    ModalScript script({AnswerInfoBox(true, &message)});
    editor->SBOk->click();
    EXPECT_EQ(message, refusal(r.text));
    EXPECT_TRUE(editor->isVisible());
    // focusWidget() asks the dialog for its own focus child, which works even when the window is
    // not the active one.
    EXPECT_EQ(editor->focusWidget()->objectName(), QString::fromUtf8(r.focus));
    EXPECT_EQ(placeCount(), 1);
}

// The names become part of the test names here, so they must be unique and free of spaces. "LIMA"
// against the stored "Lima" shows that letter case does not make a name different, and two blanks
// count as an empty name.
INSTANTIATE_TEST_SUITE_P(
    Checks, PlaceRefusalTest,
    ::testing::Values(
        Refusal{"EmptyName", [](TFormItemLugarGeo& e) { e.DBNameLugarGeo->setText(QStringLiteral("  ")); },
                94, "DBNameLugarGeo"},
        Refusal{"NoCountry", [](TFormItemLugarGeo& e) { e.CBPais->setCurrentIndex(-1); }, 88, "CBPais"},
        Refusal{"NameOfAnotherPlaceInOtherLetters",
                [](TFormItemLugarGeo& e) { e.DBNameLugarGeo->setText(QStringLiteral("LIMA")); }, 89,
                "DBNameLugarGeo"},
        Refusal{"CoordinatesOfAnotherPlace",
                [](TFormItemLugarGeo& e) {
                    // The test has typed 77° 9' already; changing the minutes to 2 reaches Lima's
                    // longitude. The name stays "Callao", so the name check cannot be what
                    // refuses.
                    typeInto(e.SELonM, QStringLiteral("2"));
                    e.RBLatS->click();
                    typeInto(e.SELatG, QStringLiteral("12"));
                    typeInto(e.SELatM, QStringLiteral("3"));
                    typeInto(e.SETzHr, QStringLiteral("5"));
                },
                90, "SELonG"}),
    [](const auto& info) { return std::string(info.param.name); });

// Saving Lima under its own name and coordinates must not count as a duplicate of itself.
TEST_F(PlaceEditorTest, APlaceMayKeepItsOwnNameAndGetANewCountry)
{
    open(1);
    ModalScript script({[](QWidget* window) {
        auto* country = qobject_cast<TFormItem*>(window);
        // A failed ASSERT leaves only this lambda, not the test; it keeps a null pointer from
        // being used if another window opens.
        ASSERT_NE(country, nullptr);
        country->DBEditName->setText(QStringLiteral("Chile"));
        country->SBOk->click();
    }});
    editor->SBAddPais->click();
    EXPECT_EQ(editor->CBPais->currentText(), QStringLiteral("Chile"));
    // Countries 1 and 2 come from SetUp, so the added one gets id 3, and it is chosen in the
    // editor before the place itself is saved.
    EXPECT_EQ(editor->Place().Id_Pais, 3);
    editor->SBOk->click();
    EXPECT_FALSE(editor->isVisible());
    const TLugarGeo stored = LoadLugarGeo(1);
    EXPECT_EQ(stored.Nombre, QStringLiteral("Lima"));
    EXPECT_EQ(stored.NombrePais, QStringLiteral("Chile"));
}

} // namespace
