// The place import from a places file written by hand: three places in two
// countries into a contacts database that has one of the countries (in
// other letters) and one place at the same coordinates; the grid's filters
// and keys; OK refused with nothing checked; a file that is no places
// database; an import that fails half-way writes nothing.

#include "contacts/forms/RLV_GetLugarGeo.h"

#include "contacts/RLV_RecordAccess.h"
#include "contacts/forms/RLV_FileDialogs.h"
#include "platform/CommandGuard.h"

#include "tests/contacts/QtPrinters.h"
#include "tests/contacts/forms/EditorFixture.h"
#include "tests/contacts/forms/InfoBoxDriver.h"
#include "tests/contacts/forms/ModalScript.h"

#include <QTableView>
#include <QtTest/QTest>

#include <stdexcept>

namespace {

// Imports a hand-built places file into a contacts database that already has Perú and Cuzco, and
// checks which places and countries are written. ImportPlacesFromFile opens its windows modally,
// so a test first builds a ModalScript with one handler for each expected window, in order of
// opening, and looks at the database after the call returns. The chooser installed by SetUp
// answers with chosen, which a handler may change while the dialog is open. The dialog's marks
// decide what is imported, and its filters only decide which rows the buttons act on.
class PlaceImportTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The file spells this country 'PERÚ', so a match has to ignore case for the accented
        // letter as well.
        addCountry(1, QString::fromUtf8("Perú"));
        // These are the coordinates of the file's 'Cusco'. Its latitude is stored there as '-13,5'
        // and must be read as -13.5 for the two to meet; the names differ, so they cannot be what
        // pairs them.
        addPlace(1, 1, QStringLiteral("Cuzco"), -5, -13.5, 71.97);
        file = docs.path(QStringLiteral("lugares.lgv"));
        // The ids in the file (countries 10 and 20, places 7 to 9) match none in the contacts
        // database, so a test can see that places get new ids and that their country links are
        // translated.
        BuildPlacesDbFile(file, [](SqliteDb& lgv) {
            lgv.exec(
                QString::fromUtf8("insert into Paises (IdPais, Nombre) values (10, 'PERÚ'), (20, 'Ecuador');"
                                  "insert into LugaresGeo (IdLugarGeo, Id_Pais, Nombre, Is_DST, TZ, Lat, "
                                  "Lon, DescLugarGeo) values "
                                  "(7, 10, 'Cusco', 0, '-5', '-13,5', '71.97', 'la misma'),"
                                  "(8, 20, 'Quito', 1, '-5', '-0.22', '78.5', 'capital^~andina'),"
                                  "(9, 10, 'Arequipa', 0, '-5', '-16.4', '71.53', '');"));
        });
        // The lambda reads chosen at each call, so a new value takes effect at the next Open
        // click.
        previousChooser = SetContactsFileChooser([this](QWidget*, const FileDialogRequest& request) {
            lastRequest = request;
            return chosen;
        });
        chosen = file;
    }
    void TearDown() override
    {
        // The installed chooser refers to this fixture, so the former one goes back before the
        // fixture is torn down.
        SetContactsFileChooser(previousChooser);
        EditorTest::TearDown();
    }

    // "<name>|<country>|<Is_DST>" of every place of the contacts database.
    QStringList places()
    {
        QStringList list;
        // The left join keeps a place whose country is not found, with an empty country name.
        // Ordering by id lists the places in the order they were written. Cuzco's line ends in a
        // bare bar because its Is_DST reads as empty text, while imported places end in 0.
        SqliteQuery q = db().prepare(QStringLiteral("select g.Nombre, p.Nombre, g.Is_DST from LugaresGeo g "
                                                    "left join Paises p on p.IdPais = g.Id_Pais "
                                                    "order by g.IdLugarGeo"));
        while (q.step())
            list << QStringLiteral("%1|%2|%3").arg(q.getText(0), q.getText(1), q.getText(2));
        return list;
    }

    QString file;
    QString chosen;
    FileDialogRequest lastRequest;
    FileChooser previousChooser;
};

TFormImportLugarGeo& ImportDialog(QWidget* window)
{
    auto* dialog = qobject_cast<TFormImportLugarGeo*>(window);
    EXPECT_NE(dialog, nullptr);
    return *dialog;
}

TEST_F(PlaceImportTest, NewPlacesAreImportedAndCountriesMatchedByName)
{
    QString comparison;
    QString count;
    // Three windows open in turn: the import dialog, the comparison for the place that exists
    // already, and the box with the count.
    ModalScript script({
        [](QWidget* window) {
            TFormImportLugarGeo& dialog = ImportDialog(window);
            EXPECT_EQ(dialog.LabelFileName->text(), QStringLiteral("lugares.lgv"));
            // LabelSelect reads checked:total, and LabelFilter below reads shown:total.
            EXPECT_EQ(dialog.LabelSelect->text(), QStringLiteral("0:3"));
            // One entry stands before the file's two countries, which puts Ecuador at index 2.
            EXPECT_EQ(dialog.CBFilterPais->count(), 3);
            // Sorted by name; the country column shows the file's names.
            PlaceImportModel* model = dialog.ImportModel();
            ASSERT_EQ(model->rowCount(), 3);
            EXPECT_EQ(model->index(0, kImportColName).data().toString(), QStringLiteral("Arequipa"));
            EXPECT_EQ(model->index(2, kImportColCountry).data().toString(), QStringLiteral("Ecuador"));
            EXPECT_EQ(model->index(2, kImportColZone).data().toString(), QStringLiteral("-5 h : 00 m"));
            EXPECT_EQ(model->index(2, kImportColDst).data().toString(), QString::fromUtf8("sí"));

            // A name filter, then Space on the grid checks the one shown.
            dialog.FilterName->setText(QStringLiteral("cus"));
            EXPECT_EQ(dialog.LabelFilter->text(), QStringLiteral("1:3"));
            // Model rows count only the places shown, so row 0 is Cusco here although it is row 1
            // in the full list.
            dialog.SGListImport->setCurrentIndex(model->index(0, kImportColName));
            pressKey(*dialog.SGListImport, Qt::Key_Space);
            EXPECT_EQ(dialog.LabelSelect->text(), QStringLiteral("1:3"));
            EXPECT_EQ(model->index(0, kImportColCheck).data(Qt::CheckStateRole).toInt(), Qt::Checked);
            // The country filter, then "T" checks what it shows.
            dialog.SBResetFilter->click();
            dialog.CBFilterPais->setCurrentIndex(2); // Ecuador
            EXPECT_EQ(dialog.LabelFilter->text(), QStringLiteral("1:3"));
            // Only Quito is shown, so only Quito is added. Cusco keeps its mark while hidden, and
            // the filter on checked places then shows 2 of 3.
            dialog.SBSelectAll->click();
            dialog.SBResetFilter->click();
            dialog.CBFilterSelect->setChecked(true);
            EXPECT_EQ(dialog.LabelFilter->text(), QStringLiteral("2:3"));
            // The filter has to go off first, so that the inversion below reaches all three places
            // and not just the two checked ones.
            dialog.CBFilterSelect->setChecked(false);
            // "I" inverts: Arequipa in, the two others out; "T" all.
            dialog.SBSelectInvert->click();
            EXPECT_EQ(dialog.LabelSelect->text(), QStringLiteral("1:3"));
            dialog.SBSelectAll->click();
            EXPECT_EQ(dialog.LabelSelect->text(), QStringLiteral("3:3"));
            SaveShot(&dialog, QStringLiteral("place_import"));
            dialog.SBOk->click();
        },
        AnswerSummaryBox(true, &comparison), // Cusco is Cuzco
        AnswerInfoBox(true, &count),
    });
    EXPECT_TRUE(ImportPlacesFromFile());
    EXPECT_EQ(lastRequest.DefaultSuffix, QStringLiteral("lgv"));
    EXPECT_TRUE(lastRequest.Folder.endsWith(QStringLiteral("Lugares Geograficos LGV/")));
    // Accepting the comparison means that both are the same place, so Cusco is not written.
    EXPECT_TRUE(comparison.contains(QStringLiteral("Cuzco")));
    EXPECT_TRUE(comparison.contains(QStringLiteral("Cusco")));
    // All three places were checked, but the count covers only those written.
    EXPECT_EQ(count, QStringLiteral("2 : ") + GetLangTextContacts(189));
    // Arequipa and Quito are new, in the order shown; Perú is reused in its
    // own letters, Ecuador is made; Quito's daylight-saving flag stays out.
    EXPECT_EQ(places(), (QStringList{QString::fromUtf8("Cuzco|Perú|"), QString::fromUtf8("Arequipa|Perú|0"),
                                     QStringLiteral("Quito|Ecuador|0")}));
    // Matching 'PERÚ' by exact letters would have made a third country.
    EXPECT_EQ(queryInt("select count(*) from Paises"), 2);
    // Cuzco has id 1 and Arequipa was written as 2, so Quito, 8 in the file, is 3 here.
    const TLugarGeo quito = LoadLugarGeo(3);
    EXPECT_EQ(quito.Lat, -0.22);
    EXPECT_EQ(quito.Lon, 78.5);
    EXPECT_EQ(quito.TZ, -5.0);
    // The "^~" inside the description must come through unchanged.
    EXPECT_EQ(quito.DescLugarGeo, QStringLiteral("capital^~andina"));
}

// A click on a row's check box, Enter and "N" (its mark of every shown
// place) change the marks the import takes, also a click on the place just
// marked; a click beside the check column changes nothing.
TEST_F(PlaceImportTest, TheCheckColumnEnterAndNoneChangeTheMarks)
{
    ModalScript script({[](QWidget* window) {
                            TFormImportLugarGeo& dialog = ImportDialog(window);
                            PlaceImportModel* model = dialog.ImportModel();
                            QTableView* grid = dialog.SGListImport;
                            const auto clickCell = [&](int row, int column) {
                                // An item view takes its mouse events on the viewport, and
                                // visualRect gives the cell in viewport coordinates.
                                QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                                                  grid->visualRect(model->index(row, column)).center());
                            };
                            const auto marked = [&](int row) {
                                return model->index(row, kImportColCheck).data(Qt::CheckStateRole).toInt() ==
                                       Qt::Checked;
                            };
                            // Arequipa, Cusco, Quito.
                            clickCell(0, kImportColCheck);
                            EXPECT_TRUE(marked(0));
                            clickCell(1, kImportColName);
                            EXPECT_FALSE(marked(1));
                            EXPECT_EQ(dialog.LabelSelect->text(), QStringLiteral("1:3"));
                            // The row is already the current one, so this click changes no
                            // selection; the mark has to follow the click itself.
                            clickCell(0, kImportColCheck);
                            EXPECT_FALSE(marked(0)) << "a second click on the same box takes the mark off";
                            // Marked once more, so that Arequipa is what the import takes at the
                            // end.
                            clickCell(0, kImportColCheck);

                            grid->setFocus();
                            // The current cell is in the name column, so Enter has to mark the row
                            // from outside the check column.
                            grid->setCurrentIndex(model->index(2, kImportColName));
                            QTest::keyClick(grid, Qt::Key_Return);
                            EXPECT_TRUE(marked(2));
                            EXPECT_TRUE(dialog.isVisible()) << "Enter in the grid marks, it does not close";
                            EXPECT_EQ(dialog.LabelSelect->text(), QStringLiteral("2:3"));

                            // "N" over the places of Ecuador leaves Arequipa marked.
                            dialog.CBFilterPais->setCurrentIndex(2);
                            // The country filter shows only Quito, so the button clears one mark
                            // and the count drops from 2 to 1.
                            dialog.SBSelectNone->click();
                            EXPECT_EQ(dialog.LabelSelect->text(), QStringLiteral("1:3"));
                            dialog.CBAvisarDuplicate->setChecked(false);
                            dialog.SBOk->click();
                        },
                        AnswerInfoBox(true)});
    EXPECT_TRUE(ImportPlacesFromFile());
    EXPECT_EQ(places(),
              (QStringList{QString::fromUtf8("Cuzco|Perú|"), QString::fromUtf8("Arequipa|Perú|0")}));
}

// Cusco matches the stored Cuzco by its coordinates. With CBAvisarDuplicate off it is skipped
// without a comparison, and as nothing is written no count follows, so the script needs just the
// one handler. The command still returns true.
TEST_F(PlaceImportTest, OnlyExistingPlacesImportNothingAndSayNothing)
{
    ModalScript script({[](QWidget* window) {
        TFormImportLugarGeo& dialog = ImportDialog(window);
        dialog.FilterName->setText(QStringLiteral("Cusco"));
        dialog.SBSelectAll->click();
        dialog.CBAvisarDuplicate->setChecked(false);
        dialog.SBOk->click();
    }});
    EXPECT_TRUE(ImportPlacesFromFile());
    EXPECT_EQ(places(), (QStringList{QString::fromUtf8("Cuzco|Perú|")}));
}

// A checked place that is stored already (under another name and country)
// is not written, yet its country of the file comes along.
TEST_F(PlaceImportTest, AnExistingPlaceStillBringsItsCountry)
{
    // This place has Quito's coordinates but belongs to Perú, so only the import can bring in
    // Ecuador.
    addPlace(2, 1, QStringLiteral("San Francisco de Quito"), -5, -0.22, 78.5);
    ModalScript script({[](QWidget* window) {
        TFormImportLugarGeo& dialog = ImportDialog(window);
        // The filter leaves one row, so the button below checks Quito alone.
        dialog.FilterName->setText(QStringLiteral("Quito"));
        dialog.SBSelectAll->click();
        dialog.CBAvisarDuplicate->setChecked(false);
        dialog.SBOk->click();
    }});
    EXPECT_TRUE(ImportPlacesFromFile());
    EXPECT_EQ(places(), (QStringList{QString::fromUtf8("Cuzco|Perú|"),
                                     QString::fromUtf8("San Francisco de Quito|Perú|")}));
    // places() starts from LugaresGeo and cannot show a country without places, so the country is
    // counted directly.
    EXPECT_EQ(queryInt("select count(*) from Paises where Nombre = 'Ecuador'"), 1);
}

TEST_F(PlaceImportTest, OkWithNothingCheckedKeepsTheDialog)
{
    QString message;
    ModalScript script({
        [](QWidget* window) {
            TFormImportLugarGeo& dialog = ImportDialog(window);
            // The refusal box opens inside this click and is answered by the second handler, so
            // the next line runs after the box has closed.
            dialog.SBOk->click();
            EXPECT_TRUE(dialog.isVisible());
            dialog.SBCancel->click();
        },
        AnswerInfoBox(true, &message),
    });
    EXPECT_FALSE(ImportPlacesFromFile());
    EXPECT_EQ(message, refusal(184));
    EXPECT_EQ(places().size(), 1);
}

// A filter reset that fails right after it set its guard is told once, and
// the filters work afterwards.
TEST_F(PlaceImportTest, AFailedFilterResetLeavesTheFiltersWorking)
{
    // The hook throws only the first time a guard is raised, so later uses of a guard pass through
    // it.
    bool fired = false;
    int failures = 0;
    ModalScript script({
        [&](QWidget* window) {
            TFormImportLugarGeo& dialog = ImportDialog(window);
            dialog.FilterName->setText(QStringLiteral("x"));
            // The counter keeps running across commands, so only the difference belongs to this
            // reset.
            const int before = CommandFailureCount();
            FlagScope::setRaisedHookForTests([&](const bool&) {
                if (!fired) {
                    fired = true;
                    throw std::runtime_error("a step that fails");
                }
            });
            dialog.SBResetFilter->click();
            // The hook refers to a local of this test and must be gone before that local is.
            // Removing it here also lets the filter edits below run undisturbed.
            FlagScope::setRaisedHookForTests({});
            failures = CommandFailureCount() - before;
            // If the guard had stayed raised after the exception, this edit would be ignored and
            // the label would not reach 1:3. Clearing the text then has to bring back all three.
            dialog.FilterName->setText(QStringLiteral("cus"));
            EXPECT_EQ(dialog.LabelFilter->text(), QStringLiteral("1:3"));
            dialog.FilterName->clear();
            EXPECT_EQ(dialog.LabelFilter->text(), QStringLiteral("3:3"));
            dialog.SBCancel->click();
        },
    });
    EXPECT_FALSE(ImportPlacesFromFile());
    EXPECT_TRUE(fired) << "the reset set its guard through a scope";
    EXPECT_EQ(failures, 1);
}

// The places checked are not dropped without a word: another file opened
// from the dialog, or Cancel, asks first, and Cancel to the question keeps
// the file and the checks. With nothing checked nothing is asked.
TEST_F(PlaceImportTest, ChecksAreAskedAboutBeforeAnotherFileOrCancelDropsThem)
{
    // The second file holds a single place, so a count of 0:1 shows that it was loaded.
    const QString other = docs.path(QStringLiteral("otros.lgv"));
    BuildPlacesDbFile(other, [](SqliteDb& lgv) {
        lgv.exec(QStringLiteral("insert into Paises (IdPais, Nombre) values (1, 'Chile');"
                                "insert into LugaresGeo (IdLugarGeo, Id_Pais, Nombre, Is_DST, TZ, Lat, Lon, "
                                "DescLugarGeo) values (1, 1, 'Arica', 0, '-4', '-18.48', '70.32', '')"));
    });
    QStringList questions;
    // The four handlers after the dialog's answer the questions in order: Cancel and OK for the
    // first two Open clicks, then Cancel for the Cancel button and OK for Escape. The third Open
    // click has no marks to lose and uses up no handler.
    ModalScript script({
        [&](QWidget* window) {
            TFormImportLugarGeo& dialog = ImportDialog(window);
            dialog.SGListImport->setCurrentIndex(dialog.ImportModel()->index(1, kImportColName));
            pressKey(*dialog.SGListImport, Qt::Key_Space);
            ASSERT_EQ(dialog.LabelSelect->text(), QStringLiteral("1:3"));
            // The chooser returns the other file from now on, so both of the next Open clicks ask
            // for it.
            chosen = other;
            dialog.SBOpen->click(); // kept
            EXPECT_EQ(dialog.LabelFileName->text(), QStringLiteral("lugares.lgv"));
            EXPECT_EQ(dialog.LabelSelect->text(), QStringLiteral("1:3"));
            EXPECT_EQ(dialog.CheckedPositions().size(), 1u);
            dialog.SBOpen->click(); // given up
            EXPECT_EQ(dialog.LabelFileName->text(), QStringLiteral("otros.lgv"));
            EXPECT_EQ(dialog.LabelSelect->text(), QStringLiteral("0:1"));
            chosen = file;
            dialog.SBOpen->click(); // nothing checked: nothing asked
            EXPECT_EQ(dialog.LabelFileName->text(), QStringLiteral("lugares.lgv"));

            dialog.SBSelectAll->click();
            dialog.SBCancel->click(); // kept
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(dialog.LabelSelect->text(), QStringLiteral("3:3"));
            // Escape goes through the same question as the Cancel button, and here the answer lets
            // the dialog close.
            QTest::keyClick(&dialog, Qt::Key_Escape); // given up
            EXPECT_FALSE(dialog.isVisible());
        },
        [&](QWidget* window) {
            questions << InfoBox(window).REHeader->toPlainText();
            InfoBox(window).SBCancel->click();
        },
        [&](QWidget* window) {
            questions << InfoBox(window).REHeader->toPlainText();
            InfoBox(window).SBOk->click();
        },
        [&](QWidget* window) {
            questions << InfoBox(window).REHeader->toPlainText();
            InfoBox(window).SBCancel->click();
        },
        [&](QWidget* window) {
            questions << InfoBox(window).REHeader->toPlainText();
            InfoBox(window).SBOk->click();
        },
    });
    EXPECT_FALSE(ImportPlacesFromFile());
    // Opening another file and leaving the dialog put the same question, four times in all.
    EXPECT_EQ(questions, QStringList(4, refusal(95)));
    EXPECT_EQ(places(), (QStringList{QString::fromUtf8("Cuzco|Perú|")}));
}

TEST_F(PlaceImportTest, AFileThatIsNoPlacesDatabaseIsReported)
{
    // The file is refused before the import dialog appears, so the only handler is for the message
    // box.
    chosen = docs.write(QStringLiteral("texto.lgv"), "no soy una base de datos\n");
    QString message;
    ModalScript script({AnswerInfoBox(true, &message)});
    EXPECT_FALSE(ImportPlacesFromFile());
    // Only the start is compared, because details of the failure may follow the fixed text.
    EXPECT_TRUE(message.startsWith(refusal(196)));
}

TEST_F(PlaceImportTest, AnImportThatFailsWritesNothing)
{
    db().allowTriggersForTests(); // the trigger below makes the step fail
    // Arequipa comes before Quito in the order of writing, so it is already inserted when the
    // trigger aborts. The abort undoes only its own statement, so the earlier rows vanish only if
    // the import runs as one transaction.
    exec("create trigger no_quito before insert on LugaresGeo when new.Nombre = 'Quito' "
         "begin select raise(abort, 'sin Quito'); end");
    QString message;
    ModalScript script({
        [](QWidget* window) {
            TFormImportLugarGeo& dialog = ImportDialog(window);
            dialog.SBSelectAll->click();
            // Without this, Cusco would open a comparison window, and the handler meant for the
            // error box would meet that one instead.
            dialog.CBAvisarDuplicate->setChecked(false);
            dialog.SBOk->click();
        },
        AnswerInfoBox(true, &message),
    });
    EXPECT_FALSE(ImportPlacesFromFile());
    EXPECT_TRUE(message.startsWith(refusal(196)));
    EXPECT_TRUE(message.contains(QStringLiteral("sin Quito")));
    EXPECT_EQ(places(), (QStringList{QString::fromUtf8("Cuzco|Perú|")}));
    // Ecuador must not stay behind either, so only Perú is counted.
    EXPECT_EQ(queryInt("select count(*) from Paises"), 1);
}

} // namespace
