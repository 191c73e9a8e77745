// A person entered as a user would, through the editors the program
// installs: her birth place taken from the atlas of the factory tree by the
// place import of the event panel (found by typing part of its name, told
// from its namesakes by its country), her birth typed as clock time. The
// stored birth gives the chart that Debian's swetest gives for the atlas's
// coordinates of the place and the universal time worked out by hand.

#include "contacts/RLV_ItemEditors.h"
#include "contacts/RLV_RecordAccess.h"
#include "contacts/forms/RLV_FileDialogs.h"
#include "contacts/forms/RLV_GetLugarGeo.h"
#include "contacts/forms/RLV_ItemEditorDialogs.h"
#include "contacts/forms/RLV_ItemPersona.h"
#include "model/KSTR_AstroCalc.h"
#include "model/KSTR_AstroHouses.h"

#include "tests/contacts/QtPrinters.h"
#include "tests/contacts/forms/EditorFixture.h"
#include "tests/contacts/forms/InfoBoxDriver.h"
#include "tests/contacts/forms/ModalScript.h"

#include <QInputDialog>
#include <QSet>

#include <cmath>

namespace {

constexpr double kArcSecond = 1.0 / 3600.0;

double angleDiff(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180)
        d -= 360;
    else if (d < -180)
        d += 360;
    return d;
}

template <class Dialog>
Dialog& As(QWidget* window)
{
    auto* dialog = qobject_cast<Dialog*>(window);
    EXPECT_NE(dialog, nullptr) << window->metaObject()->className();
    return *dialog;
}

class AtlasPersonTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        InstallItemEditorDialogs(nullptr);
        previousChooser = SetContactsFileChooser([](QWidget*, const FileDialogRequest& request) {
            EXPECT_TRUE(request.Folder.endsWith(QStringLiteral("Lugares Geograficos LGV/")));
            return QStringLiteral(KESTRUNE_ATLAS_FILE);
        });
        DM().DataSetUp.Kind = RecordKindNumber(RecordKind::Persons);
        SetCurrentItemId(-1);
    }
    void TearDown() override
    {
        SetContactsFileChooser(previousChooser);
        SetItemEditors({});
        EditorTest::TearDown();
    }
    FileChooser previousChooser;
};

TEST_F(AtlasPersonTest, ABirthPlaceFromTheAtlasGivesTheChartOfItsCoordinates)
{
    QString imported;
    ModalScript script({
        [](QWidget* window) {
            auto& editor = As<TFormItemPersona>(window);
            editor.DBNombre->setText(QString::fromUtf8("Rosalía"));
            editor.DBApellido->setText(QStringLiteral("de Castro"));
            editor.RBSexo0->setChecked(true);
            editor.SBOk->click();
        },
        // Opened again for her birth: the place from the atlas, then 14
        // January 1975 at 10:30 on the clock.
        [](QWidget* window) {
            auto& editor = As<TFormItemPersona>(window);
            EventEditPanel* panel = editor.PanelEvent;
            panel->SBLGImport->click();
            const int index = panel->CBLugarGeo->findText(QStringLiteral("Santiago de Compostela"));
            ASSERT_GE(index, 0);
            panel->CBLugarGeo->setCurrentIndex(index);
            panel->DateEdit->setDate(QDate(1975, 1, 14));
            panel->PickerTime->setTime(QTime(10, 30, 0));
            editor.SBEventAdd->click();
            editor.SBOk->click();
        },
        // The atlas: the name typed in lower case without its capitals finds
        // it; of the places that answer, the one in Spain is checked.
        [](QWidget* window) {
            auto& dialog = As<TFormImportLugarGeo>(window);
            EXPECT_GT(dialog.File().Places.size(), 170000u);
            PlaceImportModel* model = dialog.ImportModel();
            // Type-ahead: the names that begin with what is typed come first,
            // and the places called Madrid are told apart by their country
            // and region.
            dialog.FilterName->setText(QStringLiteral("madrid"));
            QSet<QString> madrids;
            int firstOther = -1;
            for (int row = 0; row < model->rowCount(); ++row) {
                const QString name = model->index(row, kImportColName).data().toString();
                if (!name.startsWith(QStringLiteral("Madrid"))) {
                    firstOther = firstOther < 0 ? row : firstOther;
                    continue;
                }
                EXPECT_LT(firstOther, 0) << name.toStdString() << " after other names";
                if (name == QStringLiteral("Madrid"))
                    madrids.insert(model->index(row, kImportColCountry).data().toString() + QLatin1Char('|') +
                                   model->index(row, kImportColDesc).data().toString());
            }
            EXPECT_GT(firstOther, 0); // names that hold "madrid" further in follow
            EXPECT_TRUE(madrids.contains(QString::fromUtf8("España|Madrid")));
            EXPECT_TRUE(madrids.contains(QStringLiteral("Colombia|Cundinamarca")));
            EXPECT_GE(madrids.size(), 4);
            SaveShot(&dialog, QStringLiteral("place_import_atlas_madrid"));
            dialog.FilterName->setText(QStringLiteral("santiago de compostela"));
            int spain = -1;
            for (int row = 0; row < model->rowCount(); ++row) {
                EXPECT_TRUE(model->index(row, kImportColName)
                                .data()
                                .toString()
                                .startsWith(QStringLiteral("Santiago de Compostela")));
                if (model->index(row, kImportColCountry).data().toString() == QString::fromUtf8("España"))
                    spain = row;
            }
            ASSERT_GE(spain, 0);
            EXPECT_EQ(model->index(spain, kImportColDesc).data().toString(), QStringLiteral("Galicia"));
            EXPECT_EQ(model->index(spain, kImportColZone).data().toString(), QStringLiteral("+1 h : 00 m"));
            dialog.SGListImport->setCurrentIndex(model->index(spain, kImportColName));
            pressKey(*dialog.SGListImport, Qt::Key_Space);
            SaveShot(&dialog, QStringLiteral("place_import_atlas"));
            dialog.SBOk->click();
        },
        AnswerInfoBox(true, &imported),
        [](QWidget* window) {
            auto& ask = As<QInputDialog>(window);
            ask.setTextValue(QStringLiteral("Nacimiento"));
            ask.accept();
        },
        AnswerInfoBox(true, nullptr), // her natal event: yes
    });
    EXPECT_TRUE(EditCurrentItem(kEditNew));
    EXPECT_EQ(imported, QStringLiteral("1 : ") + GetLangTextContacts(189));

    const PersonaRow person = LoadPersona(GetCurrentItemId());
    EXPECT_EQ(person.Nombre, QString::fromUtf8("Rosalía"));
    ASSERT_GE(person.Id_EventoNatal, 0);
    const TEvento birth = LoadEvento(person.Id_EventoNatal);
    const TLugarGeo place = LoadLugarGeo(birth.Id_LugarGeo);
    EXPECT_EQ(place.Nombre, QStringLiteral("Santiago de Compostela"));
    EXPECT_EQ(place.DescLugarGeo, QStringLiteral("Galicia"));
    EXPECT_EQ(place.Lat, 42.88052);
    EXPECT_EQ(place.Lon, 8.54569);
    EXPECT_EQ(place.TZ, 1.0);
    EXPECT_EQ(birth.TZ, 1.0);
    // 1899-12-30 to 1975-01-14 is 27408 days; 10:30 on the clock.
    EXPECT_NEAR(birth.DateEvento, 27408 + 10.5 / 24, 1e-9);

    // 10:30 in the zone one hour east is 09:30 universal time:
    // $ swetest -edir/usr/share/libswe/ephe -b14.1.1975greg -ut09:30:00 -p0 -fPl
    //   -house-8.54569,42.88052,P -head
    TDataRadix chart;
    chart.Event = birth;
    chart.Place = place;
    ASSERT_TRUE(CalcPlanets(chart, PointOptions{}));
    CalcDivisions(chart);
    CalcOwnCusps(chart);
    EXPECT_NEAR(angleDiff(chart.Points[0].Lon, 293.5881075), 0, kArcSecond);     // the Sun
    EXPECT_NEAR(angleDiff(chart.ARMC, 247.1840262), 0, kArcSecond);              // ARMC
    EXPECT_NEAR(angleDiff(chart.OwnCusps[0].Value, 320.8475070), 0, kArcSecond); // ascendant
    EXPECT_NEAR(angleDiff(chart.OwnCusps[9].Value, 248.8949781), 0, kArcSecond); // midheaven
}

} // namespace
