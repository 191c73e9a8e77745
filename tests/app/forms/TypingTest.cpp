// What the user types stays where it is typed: every editable field of the
// main window, its tool windows and the windows it opens (set-up dialogs,
// record editors, the filter window, the report window and its text
// editor) gets a text, the caret at its start and two characters typed; the
// field must show them there with the caret after them, whatever its change
// handler and the refresh that handler starts do.

#include "tests/app/AppFixture.h"
#include "tests/support/TypingProbe.h"
#include "tests/tools/forms/MessageBoxAnswerer.h"

#include "app/Controllers.h"
#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/RLV_RecordKinds.h"
#include "contacts/forms/RLV_FileDialogs.h"
#include "contacts/forms/RLV_FilterData.h"
#include "contacts/forms/RLV_GetLugarGeo.h"
#include "contacts/forms/RLV_Item.h"
#include "contacts/forms/RLV_ItemEvento.h"
#include "contacts/forms/RLV_ItemLugarGeo.h"
#include "contacts/forms/RLV_ItemPersona.h"
#include "model/KSTR_FixedPoints.h"
#include "platform/SqliteDb.h"
#include "reports/forms/KSTR_ModTxt.h"
#include "reports/forms/ModTxtFiles.h"
#include "reports/forms/ModTxtTables.h"
#include "reports/forms/PreviewFrm.h"
#include "reports/forms/Report_Main.h"
#include "tools/forms/ContactsPanel.h"
#include "tools/forms/FixedPointPanel.h"
#include "tools/forms/FormViewContacts.h"
#include "tools/forms/KSTR_AstroAspectos.h"
#include "tools/forms/KSTR_AstroSetUp.h"
#include "tools/forms/KSTR_AstroTemplate.h"
#include "tools/forms/KSTR_PrintSetUp.h"
#include "tools/forms/TFormTransitGraphics.h"

#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

// Fields that take a typed value once it is complete (Enter, leaving the
// field) are typed into like the others: two keys start nothing there. The
// value taken is then shown again in the field's own format, as meant: the
// elapsed years (six decimals), the dates, times, milliseconds, coordinates,
// zones and daylight saving of the date panel and the event editor, and the
// user point's degrees, minutes and seconds.

// The fields not typed into, each with its reason.
std::map<QString, QString> fieldsLeftOut()
{
    std::map<QString, QString> out = {
        {QStringLiteral("CEDeltaTimeFM"), QStringLiteral("read-only: the event's delta T, computed")},
        {QStringLiteral("CEDeltaTime"), QStringLiteral("read-only: the event's delta T, computed")},
        {QStringLiteral("REGruposPersona"), QStringLiteral("read-only: the person's groups")},
        {QStringLiteral("REGruposEvento"), QStringLiteral("read-only: the event's groups")},
        {QStringLiteral("RELugarGeo"), QStringLiteral("read-only: the places at the same coordinates")},
        {QStringLiteral("ENameFile"), QStringLiteral("read-only: the chart-setup file's name")},
        {QStringLiteral("MDescAstroTemplate"),
         QStringLiteral("read-only: the chosen template's description")},
        {QStringLiteral("MemoMemory"), QStringLiteral("read-only: the memory status")},
        {QStringLiteral("MemoQuery"), QStringLiteral("read-only: the condition generator's query")},
    };
    // The weights of the points the chart set-up does not show are disabled;
    // RxP01-RxP10 share their handler and are typed into.
    for (int tag = 11; tag <= 33; ++tag)
        out[QStringLiteral("RxP%1").arg(tag)] = QStringLiteral("disabled: its point is not shown");
    return out;
}

class TypingTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        main().show();
        main().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main()));
    }

    QAction* action(const char* name) { return main().findChild<QAction*>(QLatin1String(name)); }
    template <class Widget = QAbstractButton>
    static Widget* child(QObject* parent, const char* name)
    {
        auto* w = parent->findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // A tab of a tab widget clicked where the user clicks it.
    static void clickTab(QTabWidget* tabs, int index)
    {
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

    // Opens a modal window with open and types into its fields (the
    // milliseconds of an event shown first), then closes it.
    template <class Window>
    void typeIntoModal(TypingProbe& probe, const std::function<void()>& open)
    {
        // (The typing and the closing run outside the answerer, which
        // answers what they ask: closing an editor asks to drop the edits.)
        MessageBoxAnswerer answerer;
        bool typed = false;
        QPointer<QWidget> started;
        answerer.OtherDialog = [&](QWidget* modal) {
            if (modal == started)
                return;
            started = modal;
            auto* window = qobject_cast<Window*>(modal);
            QTimer::singleShot(0, modal, [&, modal, window] {
                if (window) {
                    if (auto* ms = window->template findChild<QCheckBox*>(QStringLiteral("CBViewMS")))
                        ms->click();
                    probe.typeIntoFields(window);
                    typed = true;
                }
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
            });
        };
        open();
        EXPECT_TRUE(typed) << Window::staticMetaObject.className();
    }

    // A places file of one country and one place, chosen for the import.
    QString placesFile()
    {
        const QString path = m_documents.path(QStringLiteral("lugares.lgv"));
        BuildPlacesDbFile(path, [](SqliteDb& lgv) {
            lgv.exec(
                QStringLiteral("insert into Paises (IdPais, Nombre) values (1, 'Chile');"
                               "insert into LugaresGeo (IdLugarGeo, Id_Pais, Nombre, Is_DST, TZ, Lat, Lon, "
                               "DescLugarGeo) values (1, 1, 'Arica', 0, '-4', '-18.47', '70.31', '');"));
        });
        return path;
    }
};

TEST_F(TypingTest, EveryFieldOfEveryWindowKeepsWhatIsTyped)
{
    addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    main().areas().records->UpdateItemActions();
    TypingProbe probe(fieldsLeftOut());

    // The main window with every tool window shown. The first user point is
    // an expression (its expression recomputes the charts as it is typed);
    // the milliseconds are shown.
    for (QDockWidget* dock : main().findChildren<QDockWidget*>())
        dock->show();
    FixedPointPanel* points = main().areas().hosted->fixedPointPanel();
    points->RBTipoFijoEcua->click();
    ASSERT_EQ(DMRdx().PuntosFijos[0].Kind, kFixedPointExpression);
    child<QCheckBox>(&main(), "CBViewMSFM")->click();
    ASSERT_TRUE(child<QSpinBox>(&main(), "SEMilisecFM")->isEnabled());
    // The contacts window's calendar view too.
    main().contactsPanel()->SBViewGraphCalendar->click();
    ASSERT_NE(main().contactsPanel()->findChild<TFormViewContacts*>(), nullptr);
    probe.typeIntoFields(&main());

    // The user points' editor on a reserve point.
    clickTab(points->PCListPuntosFijos, 1);
    points->SBPuntoFijoRestoAdd->click();
    ASSERT_GT(points->LBPuntoFijoResto->count(), 0);
    ClickListItem(points->LBPuntoFijoResto, points->LBPuntoFijoResto->item(0));
    probe.typeIntoFields(points, true);

    // The filter window and the data panel's name filter for every record kind.
    action("ActionControlViewFilter")->trigger();
    ASSERT_TRUE(main().filterWindow()->isVisible());
    const char* kinds[] = {"SBSelectTipData01", "SBSelectTipData02", "SBSelectTipData03",
                           "SBSelectTipData04", "SBSelectTipData05", "SBSelectTipData06"};
    for (int kind = 0; kind < kRecordKindCount; ++kind) {
        child(main().dataPanel(), kinds[kind])->click();
        ASSERT_EQ(DM().DataSetUp.Kind, kind);
        probe.typeIntoFields(main().filterWindow(), true);
        probe.typeIntoFields(child<QLineEdit>(main().dataPanel(), "EditFilterName"), true);
    }
    child(main().dataPanel(), kinds[0])->click();

    // The chart set-up, with its astro-template dialog; then unlocked, with a
    // position, a size and a font parameter chosen.
    action("ActionControlSetUpKSTR")->trigger();
    TFormKSTRSetUp* setUp = main().setUpWindow();
    ASSERT_NE(setUp, nullptr);
    probe.typeIntoFields(setUp);
    typeIntoModal<TFormAstroTemplate>(probe, [&] { child(setUp, "SBTempAstroNew")->click(); });
    child(setUp, "SBItemsCTFree")->click();
    for (const char* group : {"GBPosiciones", "GBWidthLines", "GBTipFont"}) {
        auto* radio = child<QWidget>(setUp, group)->findChild<QRadioButton*>();
        ASSERT_NE(radio, nullptr) << group;
        radio->click();
    }
    probe.typeIntoFields(child<QWidget>(setUp, "PanelElements"), true);
    action("ActionViewSetupAspects")->trigger();
    probe.typeIntoFields(main().aspectSetupWindow());
    action("ActionViewGraphsTransitos")->trigger();
    probe.typeIntoFields(main().transitWindow());

    // The report window and its text editor with the installed texts open.
    action("ActionViewModReportes")->trigger();
    TFormReporte* report = main().reportWindow();
    ASSERT_TRUE(report->isVisible());
    report->SBViewFormBDT->click();
    TFormModTxt* editor = main().reportEditor();
    ASSERT_TRUE(editor->isVisible());
    QListWidget* files = editor->files().LBFilesBDT;
    ASSERT_GT(files->count(), 0);
    ClickListItem(files, files->item(0));
    QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(0)).center());
    ASSERT_TRUE(editor->tables().FilterEdits[0]->isEnabled());
    probe.typeIntoFields(report);
    typeIntoModal<TfrmPreview>(probe, [&] { report->ActionPrintPreview->trigger(); });
    {
        // A filter typed into or another page while a row is being changed
        // asks to drop the change, and the generator's choices rebuild the
        // report, which asks to drop what was typed into it: given up, the
        // typing goes on.
        MessageBoxAnswerer answerer;
        for (int page = 0; page < 4; ++page) {
            clickTab(editor->tables().PCTables, page);
            probe.typeIntoFields(editor, true);
        }
        EXPECT_EQ(answerer.Messages.filter(QStringLiteral("El documento tiene cambios sin guardar.")).size(),
                  1)
            << answerer.Messages.join(QLatin1Char('\n')).toStdString();
    }
    action("ActionViewModReportes")->trigger();

    // The modal windows: the record editors, the place import and the print
    // set-up (the astro-template dialog was typed into from the set-up).
    child(main().dataPanel(), kinds[0])->click();
    typeIntoModal<TFormItemPersona>(probe, [&] { action("ActionItemAdd")->trigger(); });
    child(main().dataPanel(), kinds[1])->click();
    typeIntoModal<TFormItemEvento>(probe, [&] { action("ActionItemAdd")->trigger(); });
    child(main().dataPanel(), kinds[2])->click();
    typeIntoModal<TFormItemLugarGeo>(probe, [&] { action("ActionItemAdd")->trigger(); });
    for (const char* kind : {kinds[3], kinds[4], kinds[5]}) {
        child(main().dataPanel(), kind)->click();
        typeIntoModal<TFormItem>(probe, [&] { action("ActionItemAdd")->trigger(); });
    }
    child(main().dataPanel(), kinds[0])->click();
    const QString places = placesFile();
    const FileChooser previous =
        SetContactsFileChooser([&](QWidget*, const FileDialogRequest&) { return places; });
    typeIntoModal<TFormImportLugarGeo>(probe, [&] { child(main().placePanel(), "SBLGImportFM")->click(); });
    SetContactsFileChooser(previous);
    typeIntoModal<TFormSetUpPrint>(probe, [&] { action("ActionControlPrint")->trigger(); });

    EXPECT_TRUE(probe.faults().isEmpty()) << probe.faults().join(u'\n').toStdString();
    EXPECT_TRUE(probe.untested().isEmpty()) << "fields neither typed into nor left out:\n"
                                            << probe.untested().join(u'\n').toStdString();
    // The fields of the faults that were found stay among those typed into.
    for (const char* name : {"NamePtoFijo", "EditPtoEcua", "EditFilterName", "RxMCGra", "RxMCMin", "RxMCSeg",
                             "EditFilterImagenes", "EditFilterConstantes", "EditFilterVariables",
                             "EditFilterCondiciones", "MNameAstroTemplate"})
        EXPECT_TRUE(probe.typed().count(QLatin1String(name))) << name;
}

} // namespace
