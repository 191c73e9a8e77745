/*
 * Starts the whole program on a data folder and checks the state it reaches, what it tells the
 * user and what becomes of the settings file. A test usually starts a ProgramBlock once to
 * provision the folder, destroys it, edits the settings file, then starts another block on the
 * same folder. The block returns a StartupOutcome, while the dialogs and the notifier record
 * messages in place of showing them. Failures are injected through global hooks, so the order of
 * setting a hook, starting and clearing it matters. The model is reached through DM() and DMRdx().
 */
#include "app/App_Main.h"
#include "app/App_Settings.h"
#include "app/MainAreas.h"
#include "app/ProgramBlock.h"

#include "contacts/RLV_Routines.h"
#include "model/KSTR_DataRdx.h"
#include "platform/CommandGuard.h"
#include "platform/IniFile.h"
#include "platform/KestruneError.h"
#include "tests/app/AppFixture.h"
#include "tests/tools/forms/MessageBoxAnswerer.h"
#include "tools/forms/FixedPointPanel.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>

namespace {

using StartupTest = DataFolderTest;

// Throws in the step labelled label.
void failIn(const QString& label)
{
    // The hook stays installed after this function returns, so the label is captured by value. A
    // later call replaces the hook, and an empty function switches it off.
    SetStartupStepHookForTests([label](const QString& step) {
        if (step == label)
            throw KestruneError(QStringLiteral("injected in ") + step);
    });
}

} // namespace

TEST_F(StartupTest, FirstStartReachesTheReadyStateWithTheFactoryTree)
{
    ProgramBlock block(dialogs, &notifier);
    const StartupOutcome outcome = block.start();
    ASSERT_TRUE(outcome.ok()) << outcome.Error.toStdString() << " " << outcome.Detail.toStdString();
    EXPECT_TRUE(block.provisioning().FirstStart);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    // One entry, with the value true: the splash was shown once, in its start-up form, and not as
    // the user opens it.
    EXPECT_EQ(dialogs.splashes, QList<bool>{true});

    // The factory settings named the factory contacts database.
    EXPECT_TRUE(DM().ASQDataBase.isOpen());
    EXPECT_EQ(DM().DataSetUp.Data, QDir::cleanPath(dataFolder() + QStringLiteral("Contactos/Contactos.rlv")));
    const TDMRdx& chart = DMRdx();
    EXPECT_EQ(chart.TemplateSet, QStringLiteral("fendrow"));
    EXPECT_TRUE(
        chart.AppOpcionesCurrent.AstroTemplate.endsWith(QStringLiteral("fendrow/p_asv/01.Placidus.asv")));
    EXPECT_FALSE(chart.ParametrosCfgRdx.Templates.empty());
    EXPECT_GE(chart.ParametrosCfgRdx.NoTable, 1);
    EXPECT_EQ(chart.AppOpcionesCurrent.AspFile, QStringLiteral("Kestrune"));
    EXPECT_EQ(chart.InfoAspectos.size(), static_cast<size_t>(kAspectDefinitionCount));
    // With no points file of the user's, the list holds just the twelve defaults. The points file
    // test below counts on that number when it expects 3 + 12 = 15.
    EXPECT_EQ(chart.PuntosFijos.size(), static_cast<size_t>(12));
    EXPECT_EQ(chart.EventSlots.size(), static_cast<size_t>(kEventSlotCount));
    EXPECT_EQ(chart.RadixSlots.size(), static_cast<size_t>(kRadixCount));
    EXPECT_FALSE(DM().IsUpdating);
    EXPECT_FALSE(DM().AspFileLoading);
    EXPECT_TRUE(DM().GraphsPending);

    TFormMain& main = *block.mainWindow();
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Kestrune - v.9.00.135  [Contactos.rlv]"));
    EXPECT_EQ(controls(main.setupPanel()).LBTemplateAstroFM->count(), 8);
    EXPECT_GT(controls(main.setupPanel()).LBAstroTempFM->count(), 0);
    EXPECT_EQ(controls(main.setupPanel()).CBAspFile->currentText(), QStringLiteral("Kestrune"));
    EXPECT_EQ(controls(main.setupPanel()).RxLBViewItemsFM->count(), kPointCount);
    EXPECT_EQ(controls(main.dignityPanel()).CBPtoMatFile->currentText(), QStringLiteral("Moderna"));
    // A finished start is not yet a ready window: the flag is raised by the first FormActivate,
    // which the test calls by hand.
    EXPECT_FALSE(DM().FormMainReady);

    main.FormActivate();
    EXPECT_TRUE(DM().FormMainActivated);
    EXPECT_TRUE(DM().FormMainReady);
    // Switching back to the program does nothing more.
    const auto counters = DM().UsageCounters;
    main.FormActivate();
    EXPECT_EQ(DM().UsageCounters, counters);
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.messages.join(QStringLiteral("|")).toStdString();
}

TEST_F(StartupTest, AFailedStepNamesItselfAndRemovesTheSettings)
{
    // Each round fails one step and expects the same ending: the error names the label, one
    // warning asks to run the program again, no splash appears and the settings file is gone. The
    // block lives in an inner scope, so it is destroyed before the next round builds its own.
    for (const char* label : {"2", "8:06", "8:11 por 5", "9.05"}) {
        SCOPED_TRACE(label);
        // The expected lists are compared whole, so what the previous round recorded must be
        // dropped first.
        dialogs = RecordingDialogs();
        failIn(QString::fromLatin1(label));
        {
            ProgramBlock block(dialogs, &notifier);
            const StartupOutcome outcome = block.start();
            EXPECT_EQ(outcome.Status, StartupStatus::StepFailed);
            EXPECT_EQ(outcome.Label, QString::fromLatin1(label));
        }
        EXPECT_EQ(dialogs.errors,
                  QStringList{QStringLiteral("NO SE CARGO CORRECTAMENTE EL PROCESO INICIAL ") +
                              QLatin1String(label)});
        EXPECT_EQ(dialogs.warnings,
                  QStringList{QStringLiteral("ESTE ERROR YA SE CORRIGIO. EN ESTE MOMENTO SE "
                                             "CERRARA EL PROGRAMA POR FAVOR VUELVA A EJECUTARLO")});
        EXPECT_TRUE(dialogs.splashes.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(iniPath()));
        // A settings file for the next round.
        IniFile ini(iniPath());
        // This gives the next round a file that has to disappear, so the check that it is gone has
        // something to prove. The last round writes one too, which is why it is removed after the
        // loop.
        ini.WriteString(QStringLiteral("DataSetUp"), QStringLiteral("Data"), QStringLiteral("x"));
        ini.UpdateFile();
    }
    // The next start, without the hook, works with the defaults.
    SetStartupStepHookForTests({});
    QFile::remove(iniPath());
    ProgramBlock block(dialogs, &notifier);
    EXPECT_TRUE(block.start().ok());
    // Losing the settings file alone does not bring the factory settings back: on the very first
    // start the contacts database was open, here the folder already exists and no database is
    // opened.
    EXPECT_FALSE(DM().ASQDataBase.isOpen()) << "no settings: the data folder, not a database";
}

TEST_F(StartupTest, AFailureOutsideTheStepsKeepsTheSettings)
{
    { // the first start provisions the settings file
        ProgramBlock block(dialogs, &notifier);
        ASSERT_TRUE(block.start().ok());
    }
    ASSERT_TRUE(QFileInfo(iniPath()).isFile());
    // The provisioning start has already been recorded, so a fresh recorder keeps its entries out
    // of the comparisons below.
    dialogs = RecordingDialogs();
    // A throw under this label counts as a failure outside the guarded steps. It is reported as
    // "1", with no warning, and the settings file stays, whereas a failed step removes it.
    failIn(kUnguardedStepLabel);
    ProgramBlock block(dialogs, &notifier);
    const StartupOutcome outcome = block.start();
    EXPECT_EQ(outcome.Status, StartupStatus::UnguardedFailure);
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("NO SE CARGO CORRECTAMENTE EL PROCESO INICIAL 1")});
    EXPECT_TRUE(dialogs.warnings.isEmpty());
    EXPECT_TRUE(QFileInfo(iniPath()).isFile());
}

// What fails while the windows made with the main window are made, or while
// they and the main window take the language's texts, fails the start as
// "1": told, and the settings file stays.
TEST_F(StartupTest, AFailureInTheWindowsMadeAfterTheMainWindowIsAFailedStartOne)
{
    { // the first start provisions the settings file
        ProgramBlock block(dialogs, &notifier);
        ASSERT_TRUE(block.start().ok());
    }
    ASSERT_TRUE(QFileInfo(iniPath()).isFile());
    // Once the main window's own start-up is over (the splash shown), the
    // next pass that holds the views fails.
    struct Dialogs : RecordingDialogs {
        // The base class still records the splash; arming comes after it, so passes made earlier
        // in the start go through untouched.
        void showSplash(bool atStartUp) override
        {
            RecordingDialogs::showSplash(atStartUp);
            armed = true;
        }
        bool armed = false;
    } recording;
    bool failed = false;
    // The hook receives the flag itself by reference, so comparing addresses singles out
    // ViewsEnabled among the flags that scopes change. The test on its value picks a pass that
    // holds it at false. Setting failed before the throw makes this happen once, so later passes,
    // such as those made while the block is torn down, are not disturbed.
    FlagScope::setRaisedHookForTests([&](const bool& raised) {
        if (recording.armed && !failed && &raised == &DM().ViewsEnabled && !raised) {
            failed = true;
            throw KestruneError(QStringLiteral("injected"));
        }
    });
    // Declared outside the inner scope, because it is examined after the block has been destroyed.
    StartupOutcome outcome;
    {
        ProgramBlock block(recording, &notifier);
        outcome = block.start();
    }
    // The hook refers to local variables of this test, so it has to be removed before they go out
    // of scope.
    FlagScope::setRaisedHookForTests({});
    // Shows that the injected failure really took place; without it, a failure from another cause
    // could satisfy the status check.
    EXPECT_TRUE(failed);
    EXPECT_EQ(outcome.Status, StartupStatus::UnguardedFailure);
    EXPECT_EQ(outcome.Label, QStringLiteral("1"));
    EXPECT_EQ(outcome.Detail, QStringLiteral("injected"));
    EXPECT_EQ(recording.errors,
              QStringList{QStringLiteral("NO SE CARGO CORRECTAMENTE EL PROCESO INICIAL 1")});
    EXPECT_TRUE(recording.warnings.isEmpty());
    EXPECT_TRUE(QFileInfo(iniPath()).isFile());
}

TEST_F(StartupTest, AMissingChartSetupFolderIsAConfigurationError)
{
    { // provision, then point the settings at a set without chart setups
        ProgramBlock block(dialogs, &notifier);
        ASSERT_TRUE(block.start().ok());
    }
    // The folders are made but left empty, and p_rdx is not made at all. The start then ends as
    // ConfigMissing, with its own error text, and the settings file that named this set is
    // removed, which lets the following start fall back to the factory set.
    for (const char* sub : {"p_asv", "p_asp", "p_pmat"})
        QDir().mkpath(dataFolder() + QStringLiteral("Kestrune/propio/") + QLatin1String(sub));
    IniFile ini(iniPath());
    ini.WriteString(QStringLiteral("AppOpcionesCurrent"), QStringLiteral("Template"),
                    QStringLiteral("propio"));
    ini.UpdateFile();
    dialogs = RecordingDialogs();
    {
        ProgramBlock block(dialogs, &notifier);
        EXPECT_EQ(block.start().Status, StartupStatus::ConfigMissing);
    }
    EXPECT_EQ(dialogs.errors,
              QStringList{QStringLiteral("ERROR APLICACION. NO EXISTEN ARCHIVOS DE CONFIGURACION")});
    EXPECT_EQ(dialogs.warnings.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(iniPath()));
    // The next start uses the factory set.
    ProgramBlock block(dialogs, &notifier);
    EXPECT_TRUE(block.start().ok());
    EXPECT_EQ(DMRdx().TemplateSet, QStringLiteral("fendrow"));
}

// The settings' astro-template file is the set's: one of another set (a
// set copied, then the program closed) is taken by its name from the set in
// use, else the set's "01.Placidus.asv"; the other set's file is left alone.
TEST_F(StartupTest, TheAstroTemplateFileIsTheSetsOwn)
{
    { // provision
        ProgramBlock block(dialogs, &notifier);
        ASSERT_TRUE(block.start().ok());
    }
    const QString sets = dataFolder() + QStringLiteral("Kestrune/");
    ASSERT_TRUE(QDir().mkpath(sets + QStringLiteral("mio")));
    // All four folders are copied, p_rdx included, since a set lacking its chart setups would not
    // start, as the test above shows.
    for (const char* sub : {"p_asv", "p_asp", "p_pmat", "p_rdx"}) {
        const QString from = sets + QStringLiteral("fendrow/") + QLatin1String(sub);
        const QString to = sets + QStringLiteral("mio/") + QLatin1String(sub);
        ASSERT_TRUE(QDir().mkpath(to));
        for (const QString& file : QDir(from).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(from + QLatin1Char('/') + file, to + QLatin1Char('/') + file));
    }
    const QString koch = sets + QStringLiteral("fendrow/p_asv/02.Koch.asv");
    const QByteArray kochBytes = ReadFileBytes(koch);
    // The order of the cases matters: the second deletes the file from the copied set and nothing
    // puts it back, so the case that needs it must run first.
    const struct {
        const char* what;
        bool copyHasIt;
        const char* expected;
    } cases[] = {{"the set has the file", true, "02.Koch.asv"}, {"it has not", false, "01.Placidus.asv"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.copyHasIt) {
            ASSERT_TRUE(QFile::remove(sets + QStringLiteral("mio/p_asv/02.Koch.asv")));
        }
        IniFile ini(iniPath());
        ini.WriteString(QStringLiteral("AppOpcionesCurrent"), QStringLiteral("Template"),
                        QStringLiteral("mio"));
        // The path is written again in every round, because closing the program saves the
        // corrected one. In the first round fendrow/p_asv/02.Koch.asv becomes
        // mio/p_asv/02.Koch.asv; in the second, with that file deleted, it becomes
        // mio/p_asv/01.Placidus.asv.
        ini.WriteString(QStringLiteral("AppOpcionesCurrent"), QStringLiteral("AstroTemplate"), koch);
        ini.UpdateFile();
        {
            ProgramBlock block(dialogs, &notifier);
            ASSERT_TRUE(block.start().ok());
            EXPECT_EQ(DMRdx().TemplateSet, QStringLiteral("mio"));
            EXPECT_EQ(DMRdx().AppOpcionesCurrent.AstroTemplate,
                      sets + QStringLiteral("mio/p_asv/") + QLatin1String(c.expected));
            EXPECT_TRUE(DMRdx().AppOpcionesCurrent.RdxFile.startsWith(sets + QStringLiteral("mio/p_rdx/")));
            block.mainWindow()->close();
        }
        // Opened after the program was closed and its block destroyed, so it reads what closing
        // wrote and not the values put in above.
        const IniFile saved(iniPath());
        EXPECT_EQ(saved.ReadString(QStringLiteral("AppOpcionesCurrent"), QStringLiteral("AstroTemplate"), {}),
                  sets + QStringLiteral("mio/p_asv/") + QLatin1String(c.expected));
    }
    EXPECT_EQ(ReadFileBytes(koch), kochBytes);
}

TEST_F(StartupTest, CloseSavesTheSettingsAndHidesTheToolWindows)
{
    {
        ProgramBlock block(dialogs, &notifier);
        ASSERT_TRUE(block.start().ok());
        TFormMain& main = *block.mainWindow();
        main.FormActivate();
        main.toolWindow(QStringLiteral("TWAspectario"))->show();
        main.toolWindow(QStringLiteral("TWInfo01"))->show();
        main.toolWindow(QStringLiteral("TWLugarGeo"))->hide();
        // Every item is marked as shown, so a false value found in the file afterwards can only
        // come from the saving itself.
        for (TDataRoot& item : DMRdx().ParametrosCfgRdx.Items)
            item.Shown = true;
        DMRdx().AppOpcionesCurrent.ColorMode = 3;
        main.close();
    }
    const IniFile ini(iniPath());
    // ColorMode is stored under the key ColorView. The default of -1 tells a missing key from a
    // saved value.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("AppOpcionesCurrent"), QStringLiteral("ColorView"), -1), 3);
    // Items 21 to 32 are the twelve user points, saved as not shown even though they were shown at
    // closing. The default is true, so a key that was never written fails the check as well.
    // Items20, with the opposite default, shows that the item just before them keeps its state.
    for (int n = 21; n <= 32; ++n)
        EXPECT_FALSE(
            ini.ReadBool(QStringLiteral("AppOpcionesCurrent"), QStringLiteral("Items%1").arg(n), true))
            << n;
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("AppOpcionesCurrent"), QStringLiteral("Items20"), false));

    ProgramBlock block(dialogs, &notifier);
    ASSERT_TRUE(block.start().ok());
    TFormMain& main = *block.mainWindow();
    // The first two were visible when the program closed and still come back hidden, so their
    // visibility is not carried over to the next start. TWData, which the test never touched, is
    // not hidden.
    EXPECT_TRUE(main.toolWindow(QStringLiteral("TWAspectario"))->isHidden());
    EXPECT_TRUE(main.toolWindow(QStringLiteral("TWInfo01"))->isHidden());
    EXPECT_TRUE(main.toolWindow(QStringLiteral("TWLugarGeo"))->isHidden());
    EXPECT_FALSE(main.toolWindow(QStringLiteral("TWData"))->isHidden());
    EXPECT_FALSE(DMRdx().AppOpcionesCurrent.ViewAll) << "one of the four panels is hidden";
    EXPECT_EQ(DMRdx().AppOpcionesCurrent.ColorMode, 3);
}

TEST_F(StartupTest, AContactsFileThatIsGoneStartsWithoutADatabaseAndSilently)
{
    {
        ProgramBlock block(dialogs, &notifier);
        ASSERT_TRUE(block.start().ok());
    }
    IniFile ini(iniPath());
    ini.WriteString(QStringLiteral("DataSetUp"), QStringLiteral("Data"),
                    dataFolder() + QStringLiteral("gone.rlv"));
    ini.UpdateFile();
    ProgramBlock block(dialogs, &notifier);
    ASSERT_TRUE(block.start().ok());
    EXPECT_FALSE(DM().ASQDataBase.isOpen());
    // With no database open the list stays empty, and the start still counts as successful.
    EXPECT_EQ(controls(block.mainWindow()->placePanel()).CBPaisFM->count(), 0);
    EXPECT_TRUE(notifier.messages.isEmpty());
    // Activation is checked apart from the start, since a message about the lost file could also
    // appear at that point.
    block.mainWindow()->FormActivate();
    EXPECT_TRUE(notifier.messages.isEmpty());
}

namespace {

// A points file written by hand: "position:glyph:name:kind:expression:lon".
void writePointsFile(const QString& path, const QStringList& names)
{
    // Opening a file for writing does not create its folder, so the folder is made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Positions count from 1 and longitudes grow by ten degrees from 0.5. For i = 1 and the name
    // Beta the line is "2:A:Beta:0::10.5", with the expression field left empty.
    for (int i = 0; i < names.size(); ++i)
        file.write(QStringLiteral("%1:A:%2:0::%3.5\n").arg(i + 1).arg(names[i]).arg(i * 10).toUtf8());
}

QStringList pointItemTexts(TFormMain& main)
{
    QStringList texts;
    // Rows 21 to 32 hold the user points, under the same numbers as the Items keys of the settings
    // file. The list needs at least 33 rows, because item() returns null for a row beyond the end
    // and the result is used unchecked.
    const QListWidget* items = controls(main.setupPanel()).RxLBViewItemsFM;
    for (int i = 21; i <= 32; ++i)
        texts << items->item(i)->text();
    return texts;
}

} // namespace

// The set-up's points file is loaded at start through the user points'
// editor: its name shows there, the glyph box follows the option and the
// twelve user points of the point list take the points' names. A file that
// is not a points file is reported and the defaults complete the list.
TEST_F(StartupTest, TheUserPointsFileIsLoadedThroughItsEditor)
{
    { // provision
        ProgramBlock block(dialogs, &notifier);
        ASSERT_TRUE(block.start().ok());
    }
    // Thirteen names, one more than the twelve rows: Nu is loaded into PuntosFijos but has no row
    // in the list.
    const QStringList names = {QStringLiteral("Alfa"),  QStringLiteral("Beta"),    QStringLiteral("Gamma"),
                               QStringLiteral("Delta"), QStringLiteral("Epsilon"), QStringLiteral("Zeta"),
                               QStringLiteral("Eta"),   QStringLiteral("Theta"),   QStringLiteral("Iota"),
                               QStringLiteral("Kappa"), QStringLiteral("Lambda"),  QStringLiteral("Mu"),
                               QStringLiteral("Nu")};
    const QString own = dataFolder() + QStringLiteral("Puntos/propios.txt");
    writePointsFile(own, names);
    {
        IniFile ini(iniPath());
        ini.WriteString(QStringLiteral("DataSetUp"), QStringLiteral("DataPuntosFijos"), own);
        ini.WriteBool(QStringLiteral("AppOpcionesCurrent"), QStringLiteral("DrawGlifoPuntoFijo"), false);
        ini.UpdateFile();
    }
    // It stays alive over both starts and gathers their messages. The first start must therefore
    // leave it empty, or the exact comparison after the second would fail.
    MessageBoxAnswerer answerer;
    {
        ProgramBlock block(dialogs, &notifier);
        ASSERT_TRUE(block.start().ok());
        TFormMain& main = *block.mainWindow();
        const FixedPointPanel* editor = main.areas().hosted->fixedPointPanel();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->LabelFilePoints->text(), QStringLiteral("propios.txt"));
        EXPECT_FALSE(editor->CBViewGlifoPuntos->isChecked());
        // All thirteen points come from the file and no default is added, since the twelve places
        // are already filled.
        ASSERT_EQ(DMRdx().PuntosFijos.size(), 13u);
        // The list shows the first three letters of a name, so Alfa becomes Alf, while Eta and Mu
        // are short enough to stay whole.
        EXPECT_EQ(pointItemTexts(main),
                  (QStringList{QStringLiteral("Alf"), QStringLiteral("Bet"), QStringLiteral("Gam"),
                               QStringLiteral("Del"), QStringLiteral("Eps"), QStringLiteral("Zet"),
                               QStringLiteral("Eta"), QStringLiteral("The"), QStringLiteral("Iot"),
                               QStringLiteral("Kap"), QStringLiteral("Lam"), QStringLiteral("Mu")}));
        EXPECT_EQ(DM().DataSetUp.DataPuntosFijos, own);
        EXPECT_TRUE(answerer.Messages.isEmpty()) << answerer.Messages.join(QLatin1Char('|')).toStdString();
    }

    // Three points only: told, then the twelve defaults follow them.
    const QString shortFile = dataFolder() + QStringLiteral("Puntos/corto.txt");
    writePointsFile(shortFile, names.mid(0, 3));
    {
        IniFile ini(iniPath());
        ini.WriteString(QStringLiteral("DataSetUp"), QStringLiteral("DataPuntosFijos"), shortFile);
        // The option is now the opposite of the first start's, so the glyph box is seen to follow
        // it both ways.
        ini.WriteBool(QStringLiteral("AppOpcionesCurrent"), QStringLiteral("DrawGlifoPuntoFijo"), true);
        ini.UpdateFile();
    }
    ProgramBlock block(dialogs, &notifier);
    ASSERT_TRUE(block.start().ok());
    TFormMain& main = *block.mainWindow();
    EXPECT_EQ(answerer.Messages,
              QStringList{QStringLiteral("Archivo corto.txt  no soporta el formato requerido.")});
    // The three points that were read are kept and the twelve defaults are appended, which gives
    // 15. Index 2 is the last of the file's own points and index 3 the first default, Fi1.
    ASSERT_EQ(DMRdx().PuntosFijos.size(), 15u);
    EXPECT_EQ(DMRdx().PuntosFijos[2].Name, QStringLiteral("Gamma"));
    EXPECT_EQ(DMRdx().PuntosFijos[3].Name, QStringLiteral("Fi1"));
    const QStringList items = pointItemTexts(main);
    // The rows take the first twelve of the 15 points, so the file's three come first and the
    // defaults fill the remaining nine.
    EXPECT_EQ(items.mid(0, 4), (QStringList{QStringLiteral("Alf"), QStringLiteral("Bet"),
                                            QStringLiteral("Gam"), QStringLiteral("Fi1")}));
    const FixedPointPanel* editor = main.areas().hosted->fixedPointPanel();
    // The rejected file's name is not shown, although its points remain in the list.
    EXPECT_EQ(editor->LabelFilePoints->text(), QStringLiteral("<>"));
    EXPECT_TRUE(editor->CBViewGlifoPuntos->isChecked());
}
