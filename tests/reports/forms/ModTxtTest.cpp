// The report-text editor driven through its controls: a new database with
// one item of each kind, saved and read back; a condition that does not
// compile is saved with a warning; deleting the open file leaves no file
// open, and a delete or an open that fails leaves the editor showing what is
// really open.
#include "reports/forms/KSTR_ModTxt.h"

#include "contacts/RLV_Routines.h"
#include "contacts/forms/KSTR_Aviso.h"
#include "drawing/RtfReader.h"
#include "model/KSTR_DataRdx.h"
#include "model/forms/KSTR_ListHelpers.h"
#include "platform/KestruneError.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"
#include "platform/SqliteDb.h"
#include "reports/Report_Routines.h"
#include "reports/forms/ModTxtPicture.h"
#include "reports/forms/ReportDialogs.h"

#include "tests/support/TestSupport.h"
#include "tools/forms/ClickListWidget.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// What the editor asked: messages shown, texts asked for, files chosen.
struct Answers {
    QStringList messages;
    QList<int> kinds;  // the message box kind of each message
    QStringList texts; // answers to the text questions, in order
    QString file;      // the answer of the file dialogs
    int messageAnswer = 1;
};

class ModTxtTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDocumentsFolderOverride(docs.path());
        unit.emplace();
        QDir().mkpath(GetDataFolder() + "Narrivo BDT");
        SetReportDialogHooksForTests({[this](const QString& text, int kind) {
                                          answers.messages << text;
                                          answers.kinds << kind;
                                          return answers.messageAnswer;
                                      },
                                      [this](const QString&, const QString&) {
                                          return answers.texts.isEmpty() ? QString()
                                                                         : answers.texts.takeFirst();
                                      },
                                      [this](const FileDialogRequest&) { return answers.file; }});
        editor = std::make_unique<TFormModTxt>();
    }
    void TearDown() override
    {
        editor.reset();
        SetReportDialogHooksForTests({});
        unit.reset();
        SetDocumentsFolderOverride(QString());
    }
    QString bdt(const QString& name) { return GetDataFolder() + "Narrivo BDT/" + name; }
    void add(int page, const QString& id)
    {
        editor->tables().PCTables->setCurrentIndex(page);
        answers.texts << id;
        editor->ActionDataAdd->trigger();
    }
    // Every column of every item row, for comparing files.
    static QStringList dump(ReportTextStore& store)
    {
        QStringList out;
        for (const QString& table : kBdtItemTables)
            for (const BdtRow& row : store.rows(table))
                for (const QString& column : ReportTextDb::columnNames(table))
                    out << table + "." + column + "=" + store.value(table, row.Id, column).toString();
        return out;
    }

    TempFolder docs;
    std::optional<TDMRdx> unit;
    Answers answers;
    std::unique_ptr<TFormModTxt> editor;
};

TEST_F(ModTxtTest, NewFileStartsEmptyWithOnlyAddEnabled)
{
    answers.file = bdt("nuevo.bdt");
    editor->SBFileNewClick();
    EXPECT_TRUE(editor->store().isOpen());
    EXPECT_EQ(editor->files().LabelFileNameBDT->text(), "nuevo.bdt");
    for (int page = 0; page < 4; ++page) {
        EXPECT_EQ(editor->tables().Lists[page]->count(), 0);
        EXPECT_EQ(editor->tables().CountLabels[page]->text(), "0:0");
    }
    EXPECT_TRUE(editor->ActionDataAdd->isEnabled());
    EXPECT_FALSE(editor->ActionDataSave->isEnabled());
    EXPECT_FALSE(editor->ActionDataDel->isEnabled());
    EXPECT_FALSE(editor->ActionDataEsc->isEnabled());
    // The file list shows the new file.
    ASSERT_EQ(editor->files().LBFilesBDT->count(), 1);
    EXPECT_EQ(editor->files().LBFilesBDT->item(0)->text(), "nuevo");
}

TEST_F(ModTxtTest, OneItemOfEachKindSavedAndReadBackIdentical)
{
    answers.file = bdt("prueba.bdt");
    editor->SBFileNewClick();

    add(0, "Rueda");
    editor->picture().DBERadixIdentificador->setText("f01.Placidus:c0:r0:p1:s400:a2");
    EXPECT_TRUE(editor->ActionDataSave->isEnabled());
    EXPECT_FALSE(editor->tables().LBImagenes->isEnabled()); // locked while changed
    editor->ActionDataSave->trigger();
    EXPECT_TRUE(editor->tables().LBImagenes->isEnabled());

    add(1, "saludo");
    editor->tables().DBMemoConstantes->setPlainText("Hola, esto es una constante.");
    editor->ActionDataSave->trigger();

    add(2, "negrita");
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCursor(editor->tables().REVariableReporte->document()).insertText("Texto en negrita", bold);
    editor->tables().SBVariableRTF->click();
    editor->tables().REVariableDescripcion->setPlainText("Para el autor");
    editor->ActionDataSave->trigger();

    add(3, "Sol en Aries");
    // The pad types the condition in its colours.
    for (const char* caption : {"Sol", "=", "Ari"})
        for (QToolButton* b : editor->TWVariables->findChildren<QToolButton*>())
            if (b->text() == caption && b->objectName().startsWith("SBPad")) {
                b->click();
                break;
            }
    EXPECT_EQ(editor->tables().RECondCondicion->toPlainText(), " Sol = Ari ");
    editor->tables().DBREDescripcion->setPlainText("El Sol en Aries.");
    editor->ActionDataSave->trigger();
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join("\n").toStdString();

    const QStringList before = dump(editor->store());
    EXPECT_EQ(editor->store().imagenesIds(), QStringList({"Rueda"}));
    EXPECT_EQ(editor->store().LookupValue("Imagenes", "Parametro", "Identificador", "Rueda"),
              "f01.Placidus:c0:r0:p1:s400:a2");
    EXPECT_EQ(editor->store().LookupValue("Constantes", "Descripcion", "Identificador", "saludo"),
              "Hola, esto es una constante.");
    EXPECT_EQ(editor->store().LookupValue("Variables", "IsRTF", "Identificador", "negrita"), "1");
    EXPECT_EQ(RtfPlainText(editor->store().LookupValue("Variables", "Reporte", "Identificador", "negrita")),
              "Texto en negrita");
    EXPECT_EQ(RtfPlainText(
                  editor->store().LookupValue("Condiciones", "Condicion", "Identificador", "Sol en Aries")),
              " Sol = Ari ");

    // A second editor opens the file from the list and shows the same rows.
    TFormModTxt other;
    ASSERT_EQ(other.files().LBFilesBDT->count(), 1);
    other.files().LBFilesBDT->setCurrentRow(0);
    other.LBFilesBDTDblClick();
    ASSERT_TRUE(other.store().isOpen());
    EXPECT_EQ(dump(other.store()), before);
    other.tables().PCTables->setCurrentIndex(3);
    EXPECT_EQ(other.tables().LBCondiciones->currentItem()->text(), "Sol en Aries");
    EXPECT_EQ(other.tables().RECondCondicion->toPlainText(), " Sol = Ari ");
    EXPECT_EQ(other.tables().DBREDescripcion->toPlainText(), "El Sol en Aries.");
    // The pad's colours come back with the condition.
    QTextCursor c(other.tables().RECondCondicion->document());
    c.setPosition(2);
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(Qt::magenta));
    other.tables().PCTables->setCurrentIndex(2);
    EXPECT_TRUE(other.tables().SBVariableRTF->isChecked());
    c = QTextCursor(other.tables().REVariableReporte->document());
    c.setPosition(2);
    EXPECT_GE(c.charFormat().fontWeight(), QFont::DemiBold);
}

TEST_F(ModTxtTest, ConditionThatDoesNotCompileIsSavedWithTheParsersMessageAsAWarning)
{
    answers.file = bdt("prueba.bdt");
    editor->SBFileNewClick();
    add(3, "mala");
    editor->tables().RECondCondicion->setPlainText("Sol = = Ari");
    editor->ActionDataSave->trigger();
    ASSERT_EQ(answers.messages.size(), 1);
    // The parser's own text, as the composition would mark it.
    QString parserMessage;
    try {
        ConditionParser().parser().AddExpression(TranslateCondition("Sol = = Ari"));
    } catch (const KestruneError& e) {
        parserMessage = e.text();
    }
    EXPECT_FALSE(parserMessage.isEmpty());
    EXPECT_EQ(answers.messages[0], parserMessage);
    EXPECT_EQ(answers.kinds.value(0), 3) << "a warning, not a refusal";
    EXPECT_FALSE(editor->editing()) << "the unfinished condition is kept";
    EXPECT_EQ(RtfPlainText(editor->store().LookupValue("Condiciones", "Condicion", "Identificador", "mala"))
                  .trimmed(),
              QStringLiteral("Sol = = Ari"));
}

TEST_F(ModTxtTest, DeletingTheOpenFileLeavesNoFileAndAnotherKeepsItOpen)
{
    answers.file = bdt("otro.bdt");
    editor->SBFileNewClick();
    answers.file = bdt("abierto.bdt");
    editor->SBFileNewClick();
    add(1, "c1");
    ASSERT_EQ(editor->files().LBFilesBDT->count(), 2); // "abierto", "otro"

    editor->files().LBFilesBDT->setCurrentRow(1);
    editor->SBFileDeleteClick();
    EXPECT_EQ(answers.messages.last(), "Confirme que desea eliminar el archivo BDT\r\"otro\"");
    EXPECT_TRUE(editor->store().isOpen());
    EXPECT_EQ(editor->tables().LBConstantes->count(), 1);
    EXPECT_EQ(editor->files().LBFilesBDT->count(), 1);

    editor->files().LBFilesBDT->setCurrentRow(0);
    editor->SBFileDeleteClick();
    EXPECT_FALSE(editor->store().isOpen());
    EXPECT_EQ(editor->CurrentBdtFile(), "< >");
    EXPECT_EQ(editor->files().LabelFileNameBDT->text(), "< >");
    for (int page = 0; page < 4; ++page) {
        EXPECT_EQ(editor->tables().Lists[page]->count(), 0);
        EXPECT_EQ(editor->tables().CountLabels[page]->text(), "0:0");
    }
    EXPECT_FALSE(editor->tables().IdentifierEdits[1]->isEnabled());
    EXPECT_FALSE(editor->ActionDataAdd->isEnabled());
    EXPECT_EQ(editor->files().LBFilesBDT->count(), 0);
}

// A file that cannot be deleted for the life of the test: its folder
// read-only (which stops an ordinary user) and the file immutable (which
// stops the superuser). holds() tells whether it works here, tried on a
// probe file of the same folder.
class UndeletableFile {
public:
    explicit UndeletableFile(const QString& path)
        : m_path(path), m_folder(QFileInfo(path).absolutePath()), m_probe(m_folder + "/sonda")
    {
        QFile probe(m_probe);
        probe.open(QIODevice::WriteOnly);
        probe.close();
        for (const QString& f : {m_path, m_probe})
            QProcess::execute("chattr", {"+i", f});
        m_permissions = QFile::permissions(m_folder);
        QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        m_holds = !QFile::remove(m_probe);
    }
    ~UndeletableFile()
    {
        QFile::setPermissions(m_folder, m_permissions);
        for (const QString& f : {m_path, m_probe})
            QProcess::execute("chattr", {"-i", f});
        QFile::remove(m_probe);
    }
    bool holds() const { return m_holds; }

private:
    QString m_path, m_folder, m_probe;
    QFileDevice::Permissions m_permissions;
    bool m_holds = false;
};

// The open file cannot be deleted: the editor keeps showing a file only
// while one is open, with its rows, and names none otherwise.
TEST_F(ModTxtTest, AFailedDeleteOfTheOpenFileShowsWhatIsOpen)
{
    answers.file = bdt("abierto.bdt");
    editor->SBFileNewClick();
    add(1, "c1");
    editor->show();
    ASSERT_EQ(editor->files().LBFilesBDT->count(), 1);
    editor->files().LBFilesBDT->setCurrentRow(0);
    {
        const UndeletableFile lock(bdt("abierto.bdt"));
        if (!lock.holds())
            GTEST_SKIP() << "no way to keep a file from being deleted here (chattr)";
        QTest::mouseClick(editor->files().SBFileDelete, Qt::LeftButton);
    }
    EXPECT_TRUE(QFile::exists(bdt("abierto.bdt")));
    ASSERT_EQ(answers.messages.size(), 2) << answers.messages.join("\n").toStdString();
    EXPECT_TRUE(answers.messages[1].contains("abierto.bdt")) << answers.messages[1].toStdString();
    const bool open = editor->store().isOpen();
    EXPECT_EQ(editor->files().LabelFileNameBDT->text(), open ? "abierto.bdt" : "< >");
    EXPECT_EQ(editor->tables().LBConstantes->count(), open ? 1 : 0);
    EXPECT_EQ(editor->ActionDataAdd->isEnabled(), open);
    if (open) {
        EXPECT_EQ(editor->store().constantesIds(), QStringList({"c1"}));
    }
}

// A new file that cannot be written leaves the editor showing what is open:
// the file open before when the new one was to go elsewhere, none when it
// was to replace the open file (which is closed first).
TEST_F(ModTxtTest, ANewFileThatCannotBeWrittenShowsWhatIsOpen)
{
    answers.file = bdt("abierto.bdt");
    editor->SBFileNewClick();
    add(1, "c1");
    answers.file = GetDataFolder() + "no existe/nuevo.bdt";
    QTest::mouseClick(editor->files().SBFileNew, Qt::LeftButton);
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_TRUE(editor->store().isOpen());
    EXPECT_EQ(editor->CurrentBdtFile(), bdt("abierto.bdt"));
    EXPECT_EQ(editor->files().LabelFileNameBDT->text(), "abierto.bdt");
    EXPECT_EQ(editor->tables().LBConstantes->count(), 1);
    EXPECT_TRUE(editor->ActionDataAdd->isEnabled());
    EXPECT_TRUE(editor->tables().FilterEdits[1]->isEnabled());
    // Still edited as before.
    add(1, "c2");
    EXPECT_EQ(editor->store().constantesIds(), QStringList({"c1", "c2"}));

    answers.file = bdt("abierto.bdt");
    {
        const UndeletableFile lock(bdt("abierto.bdt"));
        if (!lock.holds())
            GTEST_SKIP() << "no way to keep a file from being replaced here (chattr)";
        QTest::mouseClick(editor->files().SBFileNew, Qt::LeftButton);
    }
    ASSERT_EQ(answers.messages.size(), 2);
    const bool open = editor->store().isOpen();
    EXPECT_EQ(editor->files().LabelFileNameBDT->text(), open ? "abierto.bdt" : "< >");
    EXPECT_EQ(editor->tables().LBConstantes->count(), open ? 2 : 0);
    EXPECT_EQ(editor->ActionDataAdd->isEnabled(), open);
}

// The report window fails while the editor fills its lists: the busy
// notice comes down, and no file is open in the editor.
TEST_F(ModTxtTest, AnOpenThatFailsWhileFillingTakesTheBusyNoticeDown)
{
    struct FailingLink : IReportWindowLink {
        void reportTextsChanged(const QString& name) override
        {
            if (name != "< >")
                throw KestruneError(QStringLiteral("sin ventana"));
        }
        void insertIntoReport(const QString&) override {}
        void replaceReportParagraphs(const QStringList&) override {}
        void reloadReport() override {}
        void runReport() override {}
        void showAbout() override {}
        void showReportWindow() override {}
        void editorClosed() override {}
    } link;
    answers.file = bdt("prueba.bdt");
    editor->SBFileNewClick();
    add(1, "c1");
    editor->show();
    editor->setReportWindow(&link);
    RecordingNotifier notices;
    const ScopedNotifier scoped(&notices);
    editor->files().LBFilesBDT->setCurrentRow(0);
    emit editor->files().LBFilesBDT->itemActivated(editor->files().LBFilesBDT->item(0));
    editor->setReportWindow(nullptr);
    EXPECT_EQ(notices.messages, QStringList({"sin ventana"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const TFormAvisoAction* notice : editor->findChildren<TFormAvisoAction*>())
        EXPECT_FALSE(notice->isVisible());
    EXPECT_FALSE(editor->store().isOpen());
    EXPECT_EQ(editor->files().LabelFileNameBDT->text(), "< >");
    EXPECT_EQ(editor->tables().LBConstantes->count(), 0);
    EXPECT_FALSE(editor->ActionDataAdd->isEnabled());
}

// The editor's keys work from its text fields too, which would otherwise
// take them for themselves: Ctrl+A the about box, Ctrl+Ins a new row,
// Ctrl+Del the row's deletion.
TEST_F(ModTxtTest, ActionKeysWorkFromTheTextFields)
{
    struct AboutLink : IReportWindowLink {
        void reportTextsChanged(const QString&) override {}
        void insertIntoReport(const QString&) override {}
        void replaceReportParagraphs(const QStringList&) override {}
        void reloadReport() override {}
        void runReport() override {}
        void showAbout() override { ++about; }
        void showReportWindow() override {}
        void editorClosed() override {}
        int about = 0;
    } link;
    answers.file = bdt("prueba.bdt");
    editor->SBFileNewClick();
    editor->setReportWindow(&link);
    editor->show();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    editor->tables().PCTables->setCurrentIndex(1);
    QLineEdit* filter = editor->tables().FilterEdits[1];
    filter->setFocus();
    QTest::keyClick(filter, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(link.about, 1);
    answers.texts << "nuevo";
    QTest::keyClick(filter, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(editor->store().constantesIds(), QStringList({"nuevo"}));
    filter->setFocus();
    QTest::keyClick(filter, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(answers.messages.value(0),
              "Confirme que desea eliminar el parametro\r\"nuevo\"\rdel grupo CONSTANTES.");
    EXPECT_TRUE(editor->store().constantesIds().isEmpty());
    // The condition pad's field too.
    editor->tables().PCTables->setCurrentIndex(3);
    editor->tables().RECondCondicion->setFocus();
    QTest::keyClick(editor->tables().RECondCondicion, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(link.about, 2);
    editor->setReportWindow(nullptr);
}

// The file buttons' hints are the contacts texts 4, 5, 243, 244 and 249 of
// the language chosen.
TEST_F(ModTxtTest, FileButtonHintsAreTheirContactsTexts)
{
    TDM contacts;
    for (int n : {4, 5, 6, 243, 244, 249})
        contacts.LangTextsRLV[size_t(n)] = QStringLiteral("texto %1").arg(n);
    editor->applyLanguageTexts();
    EXPECT_EQ(editor->files().SBFileOpen->toolTip(), "texto 4");
    EXPECT_EQ(editor->files().SBFileNew->toolTip(), "texto 5");
    EXPECT_EQ(editor->files().SBFileSaveAs->toolTip(), "texto 243");
    EXPECT_EQ(editor->files().SBFileDelete->toolTip(), "texto 244");
    EXPECT_EQ(editor->files().SBExpandForm->toolTip(), "texto 249");
}

// The editor is made in the application colour.
TEST_F(ModTxtTest, TheEditorIsMadeInTheApplicationColour)
{
    TDM contacts;
    contacts.ColorsApp[0] = 0x1E140A; // blue 30, green 20, red 10
    const TFormModTxt made;
    EXPECT_EQ(made.palette().color(QPalette::Window), QColor(10, 20, 30));
    EXPECT_TRUE(made.autoFillBackground());
}

// The window starts narrow at a twentieth of the screen from its left; the
// two ">>" widen it to show the items and their details, and folding the
// items away makes it narrow again, 70 % of the screen high.
TEST_F(ModTxtTest, TheExpandButtonsSetTheWindowsSize)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(editor->x(), int(screen.width() * 0.05));
    EXPECT_EQ(editor->width(), 275);
    editor->show();
    QToolButton* items = editor->files().SBExpandForm;
    QToolButton* details = editor->tables().SBExpandForm2;
    QTest::mouseClick(items, Qt::LeftButton);
    EXPECT_EQ(editor->width(), 515);
    EXPECT_TRUE(editor->tables().panel()->isVisible());
    EXPECT_FALSE(editor->tables().NBData->isVisible());
    QTest::mouseClick(details, Qt::LeftButton);
    EXPECT_GE(editor->width(), int(QGuiApplication::primaryScreen()->availableGeometry().width() * 0.8));
    EXPECT_TRUE(editor->tables().NBData->isVisible());
    editor->resize(editor->width(), 300);
    QTest::mouseClick(items, Qt::LeftButton);
    EXPECT_EQ(editor->width(), 275);
    EXPECT_EQ(editor->height(), int(screen.height() * 0.7));
    EXPECT_FALSE(editor->tables().panel()->isVisible());
}

TEST_F(ModTxtTest, DeleteAsksAndTakesTheRowItNames)
{
    answers.file = bdt("prueba.bdt");
    editor->SBFileNewClick();
    add(1, "uno");
    add(1, "uno"); // a namesake: each row is its own entry
    add(1, "dos");
    ASSERT_EQ(editor->tables().LBConstantes->count(), 3);
    editor->tables().LBConstantes->setCurrentRow(2); // the second "uno" (sorted: dos, uno, uno)
    answers.messageAnswer = 3;
    editor->ActionDataDel->trigger();
    EXPECT_EQ(answers.messages.last(),
              "Confirme que desea eliminar el parametro\r\"uno\"\rdel grupo CONSTANTES.");
    EXPECT_EQ(editor->tables().LBConstantes->count(), 3); // Cancel keeps it
    answers.messageAnswer = 1;
    editor->ActionDataDel->trigger();
    EXPECT_EQ(editor->store().constantesIds(), QStringList({"uno", "dos"}));
    EXPECT_EQ(editor->tables().LBConstantes->currentRow(), 1); // the entry before it
}

TEST_F(ModTxtTest, FiltersMatchAnywhereWithoutRegardToCase)
{
    answers.file = bdt("prueba.bdt");
    editor->SBFileNewClick();
    for (const char* id : {"Sol en Aries", "Luna en Tauro", "ASC en aries"})
        add(3, id);
    editor->tables().FilterEdits[3]->setText("ARIES");
    QStringList shown;
    for (int i = 0; i < editor->tables().LBCondiciones->count(); ++i)
        shown << editor->tables().LBCondiciones->item(i)->text();
    EXPECT_EQ(shown, QStringList({"ASC en aries", "Sol en Aries"}));
    EXPECT_EQ(editor->tables().CountLabels[3]->text(), "0:2");
}

TEST_F(ModTxtTest, GeneratorWritesOneTransactionOfCompilingConditions)
{
    // Without a file the generator only says so.
    editor->GenerateIntoBdt();
    EXPECT_EQ(answers.messages.last(), "Debe abrir o crear un archivo BDT");

    answers.file = bdt("prueba.bdt");
    editor->SBFileNewClick();
    editor->CBUpdateRVF->setChecked(false);
    editor->PointChecks[3]->setChecked(true);  // Venus
    editor->SignChecks[0]->setChecked(true);   // Aries
    editor->HouseChecks[10]->setChecked(true); // house 11
    editor->SBGenS->setChecked(true);
    editor->SBGenPS->setChecked(true);
    editor->SBGenCS->setChecked(true);
    EXPECT_EQ(editor->LabelInfo->text(), "3 condiciones");
    editor->GenerateIntoBdt();
    EXPECT_EQ(answers.messages.last(), "3 variables y 2 condiciones\rgenerados en prueba.bdt");
    EXPECT_EQ(editor->tables().LBVariables->count(), 3);
    EXPECT_EQ(editor->tables().LBCondiciones->count(), 2);
    for (const QString& id : editor->store().condicionesIds()) {
        const QString condition =
            RtfPlainText(editor->store().LookupValue("Condiciones", "Condicion", "Identificador", id));
        EXPECT_NO_THROW(ConditionParser().parser().AddExpression(TranslateCondition(condition)))
            << condition.toStdString();
    }
}

} // namespace

namespace {

// The factory template set, copied into the data folder and made the set in
// use.
void useFactoryTemplateSet(TDMRdx& unit)
{
    const QString set = QStringLiteral("Kestrune/fendrow/");
    for (const char* folder : {"p_asv", "p_rdx", "p_asp"}) {
        const QString from = QStringLiteral(KESTRUNE_FACTORY_DIR "/") + set + folder + "/";
        const QString to = GetDataFolder() + set + folder + "/";
        QDir().mkpath(to);
        for (const QString& file : QDir(from).entryList(QDir::Files))
            QFile::copy(from + file, to + file);
    }
    unit.AppOpcionesCurrent.DataFolder = GetDataFolder();
    unit.TemplateSet = QStringLiteral("fendrow");
    unit.PathAsv = set + "p_asv/";
    unit.PathRdx = set + "p_rdx/";
    unit.PathAsp = set + "p_asp/";
}

// A click on an entry of a list, where the user sees it.
void clickEntry(QListWidget* list, QListWidgetItem* item)
{
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

bool pictureStatusValid(const TFormModTxt& editor)
{
    return editor.picture().PanelStatusTableRadixIdentificador->property("valid").toBool();
}

} // namespace

// The picture page's three lists act on every click, the entry already
// chosen included. The astro-template file chosen when the editor was made
// is not loaded until a click on it loads it (its chart setups and astro
// templates listed); a picture row without a reference takes the choices
// shown by a click on the chosen chart setup or template; and a click on the
// chosen file loads it again, its chart setup and template to be chosen
// anew.
TEST_F(ModTxtTest, APictureChoiceListActsOnAClickOnItsChosenEntry)
{
    useFactoryTemplateSet(*unit);
    editor = std::make_unique<TFormModTxt>();
    ModTxtPicture& p = editor->picture();
    ASSERT_GT(p.LBTemplateConf->count(), 0);
    ASSERT_NE(p.LBTemplateConf->currentItem(), nullptr) << "a file is chosen";
    EXPECT_EQ(p.LBTemplateRdx->count(), 0) << "and not yet loaded";

    answers.file = bdt("prueba.bdt");
    editor->SBFileNewClick();
    add(0, "Rueda");
    const QString none = p.parameter();
    editor->show();
    for (QToolButton* expand : {editor->files().SBExpandForm, editor->tables().SBExpandForm2})
        QTest::mouseClick(expand, Qt::LeftButton); // the items and their detail page shown
    ASSERT_TRUE(p.LBTemplateConf->isVisible());
    ASSERT_FALSE(pictureStatusValid(*editor)) << "a new row has no reference";

    clickEntry(p.LBTemplateConf, p.LBTemplateConf->currentItem());
    ASSERT_GT(p.LBTemplateRdx->count(), 0) << "the file's chart setups";
    ASSERT_GT(p.LBTemplateEsq->count(), 0) << "the file's astro templates";
    clickEntry(p.LBTemplateRdx, p.LBTemplateRdx->item(0));
    clickEntry(p.LBTemplateEsq, p.LBTemplateEsq->item(0));
    ASSERT_TRUE(pictureStatusValid(*editor));
    const QString reference = p.parameter();
    ASSERT_TRUE(reference.startsWith(QLatin1Char('f'))) << reference.toStdString();

    for (QListWidget* list :
         {static_cast<QListWidget*>(p.LBTemplateRdx), static_cast<QListWidget*>(p.LBTemplateEsq)}) {
        SCOPED_TRACE(list->objectName().toStdString());
        // Cancelled: the row shows it has no reference; the choices stay.
        editor->ActionDataEsc->trigger();
        ASSERT_FALSE(pictureStatusValid(*editor));
        ASSERT_EQ(p.parameter(), none);
        ASSERT_NE(list->currentItem(), nullptr);
        clickEntry(list, list->currentItem());
        EXPECT_TRUE(pictureStatusValid(*editor));
        EXPECT_EQ(p.parameter(), reference);
        EXPECT_TRUE(editor->ActionDataSave->isEnabled()) << "the row is changed";
    }

    clickEntry(p.LBTemplateConf, p.LBTemplateConf->currentItem());
    EXPECT_GT(p.LBTemplateRdx->count(), 0);
    EXPECT_EQ(p.LBTemplateRdx->currentItem(), nullptr) << "loaded again, nothing chosen yet";
    EXPECT_FALSE(pictureStatusValid(*editor));
}

// An astro-template file of the picture page that cannot be read, or that is
// gone since the list was filled, says so and lists no chart setups or
// astro templates: those of the file read before are not offered under its
// name, and no reference joining the two can be composed.
TEST_F(ModTxtTest, APictureTemplateFileThatDoesNotLoadListsNoChoices)
{
    useFactoryTemplateSet(*unit);
    const QString folder = GetDataFolder() + unit->PathAsv;
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "gone since the list was filled" : "not readable");
        editor = std::make_unique<TFormModTxt>();
        ModTxtPicture& p = editor->picture();
        answers.messages.clear();
        answers.file = bdt("prueba.bdt");
        editor->SBFileNewClick();
        add(0, "Rueda");
        editor->show();
        for (QToolButton* expand : {editor->files().SBExpandForm, editor->tables().SBExpandForm2})
            QTest::mouseClick(expand, Qt::LeftButton);
        ASSERT_GE(p.LBTemplateConf->count(), 2);
        clickEntry(p.LBTemplateConf, p.LBTemplateConf->item(0));
        ASSERT_GT(p.LBTemplateEsq->count(), 0) << "the first file read";

        QListWidgetItem* other = p.LBTemplateConf->item(1);
        const QString path = folder + ItemDataObject(other).Text;
        const QString kept = path + ".guardado";
        ASSERT_TRUE(QFile::copy(path, kept));
        if (gone) {
            ASSERT_TRUE(QFile::remove(path));
        } else {
            SqliteDb db;
            db.open(path, SqliteDb::OpenMode::ReadWrite);
            db.exec("UPDATE AstroGrupo SET Version = '9.99'");
        }
        clickEntry(p.LBTemplateConf, other);
        ASSERT_EQ(answers.messages.size(), 1);
        EXPECT_TRUE(answers.messages[0].contains(QFileInfo(path).fileName()))
            << answers.messages[0].toStdString();
        EXPECT_EQ(p.LBTemplateRdx->count(), 0);
        EXPECT_EQ(p.LBTemplateEsq->count(), 0);
        EXPECT_FALSE(pictureStatusValid(*editor));
        EXPECT_EQ(p.parameter(), "NA");
        QFile::remove(path);
        ASSERT_TRUE(QFile::rename(kept, path));
    }
}

// The small list of the condition page, from which placeholders are put
// into the condition's text, keeps the entry chosen in it when the row is
// saved (which lists its entries again): the next placeholder is taken from
// where the user was.
TEST_F(ModTxtTest, TheConditionPagesItemListKeepsItsChoiceThroughASave)
{
    ModTxtTables& t = editor->tables();
    answers.file = bdt("prueba.bdt");
    editor->SBFileNewClick();
    for (const char* id : {"v1", "v2", "v3"})
        add(2, id);
    add(3, "q1");
    editor->show();
    for (QToolButton* expand : {editor->files().SBExpandForm, editor->tables().SBExpandForm2})
        QTest::mouseClick(expand, Qt::LeftButton);
    QListWidget* local = t.LBItemsLocal;
    ASSERT_EQ(local->count(), 3);
    QListWidgetItem* v2 = local->item(1);
    clickEntry(local, v2);
    QTest::mouseDClick(local->viewport(), Qt::LeftButton, {}, local->visualItemRect(v2).center());
    ASSERT_EQ(t.DBREDescripcion->toPlainText(), "[[v:v2]]");
    QTest::mouseClick(t.SBCondicionesSave, Qt::LeftButton);
    ASSERT_FALSE(editor->editing());
    ASSERT_EQ(local->count(), 3);
    ASSERT_NE(local->currentItem(), nullptr);
    EXPECT_EQ(local->currentItem()->text(), "v2");
}

namespace {

// What the user does to a list while its filter edit holds "al", which the
// text added or saved does not contain.
enum class ItemCommand { Add, Save, Delete };

struct FilteredListCase {
    int page;
    ItemCommand command;
};

void PrintTo(const FilteredListCase& c, std::ostream* out)
{
    static const char* const commands[] = {"add", "save", "delete"};
    *out << "page " << c.page << ", " << commands[int(c.command)];
}

std::string FilteredListCaseName(const ::testing::TestParamInfo<FilteredListCase>& info)
{
    static const char* const pages[] = {"Imagenes", "Constantes", "Variables", "Condiciones"};
    static const char* const commands[] = {"Add", "Save", "Delete"};
    return std::string(pages[info.param.page]) + commands[int(info.param.command)];
}

class ModTxtFilteredListTest : public ModTxtTest, public ::testing::WithParamInterface<FilteredListCase> {
protected:
    // The entries listed, in order, joined by "|".
    std::string entries() const
    {
        QStringList out;
        for (int i = 0; i < list()->count(); ++i)
            out << list()->item(i)->text();
        return out.join('|').toStdString();
    }
    std::string ids() const
    {
        return editor->store().ids(kBdtItemTables[GetParam().page]).join('|').toStdString();
    }
    QListWidget* list() const { return editor->tables().Lists[GetParam().page]; }
    void click(QToolButton* button)
    {
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void addByButton(const QString& id)
    {
        answers.texts << id;
        click(editor->tables().SBCondicionesAdd);
    }
    void clickEntry(const QString& text)
    {
        const auto found = list()->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        list()->scrollToItem(found[0]);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(found[0]).center());
    }
    // The entry chosen, the count under the list and the row the detail shows.
    void expectChosen(const QString& text, const QString& count)
    {
        ModTxtTables& t = editor->tables();
        const int page = GetParam().page;
        ASSERT_NE(list()->currentItem(), nullptr);
        EXPECT_EQ(list()->currentItem()->text(), text);
        EXPECT_EQ(t.CountLabels[page]->text(), count);
        EXPECT_EQ(t.IdentifierEdits[page]->text(), text) << "the detail shows the row chosen";
        EXPECT_EQ(editor->store()
                      .value(kBdtItemTables[page], list()->currentItem()->data(kBdtRowIdRole).toLongLong(),
                             "Identificador")
                      .toString(),
                  text);
        EXPECT_TRUE(editor->ActionDataDel->isEnabled());
        EXPECT_FALSE(editor->editing());
    }
};

// The text added or saved is in the list and chosen whatever the filter
// holds: the list keeps what it showed, takes the new text in its sorted
// place, and the count and the detail follow. A deletion leaves the others
// as they stand and chooses the entry before it.
TEST_P(ModTxtFilteredListTest, TheEntryAddedOrSavedIsListedAndChosenWhateverTheFilter)
{
    const int page = GetParam().page;
    ModTxtTables& t = editor->tables();
    answers.file = bdt("prueba.bdt");
    editor->SBFileNewClick();
    editor->show();
    QTest::mouseClick(editor->files().SBExpandForm, Qt::LeftButton);
    ASSERT_TRUE(t.PCTables->isVisible());
    QTest::mouseClick(t.PCTables->tabBar(), Qt::LeftButton, {}, t.PCTables->tabBar()->tabRect(page).center());
    ASSERT_EQ(t.PCTables->currentIndex(), page);
    addByButton("Alfa");
    addByButton("Alma");
    addByButton("Beta");
    QTest::mouseClick(t.FilterEdits[page], Qt::LeftButton);
    QTest::keyClicks(t.FilterEdits[page], "al");
    ASSERT_EQ(entries(), "Alfa|Alma");

    switch (GetParam().command) {
    case ItemCommand::Add:
        addByButton("Aire");
        EXPECT_EQ(entries(), "Aire|Alfa|Alma");
        expectChosen("Aire", "1:3");
        EXPECT_EQ(ids(), "Alfa|Alma|Beta|Aire");
        break;
    case ItemCommand::Save:
        clickEntry("Alma");
        t.IdentifierEdits[page]->selectAll();
        QTest::keyClicks(t.IdentifierEdits[page], "Agua");
        click(t.SBCondicionesSave);
        EXPECT_EQ(entries(), "Agua|Alfa");
        expectChosen("Agua", "1:2");
        EXPECT_EQ(ids(), "Alfa|Agua|Beta");
        break;
    case ItemCommand::Delete:
        addByButton("Aire");
        clickEntry("Alfa");
        click(t.SBCondicionesDel);
        EXPECT_EQ(entries(), "Aire|Alma");
        expectChosen("Aire", "1:2");
        click(t.SBCondicionesDel); // the first: the new first is chosen
        EXPECT_EQ(entries(), "Alma");
        expectChosen("Alma", "1:1");
        click(t.SBCondicionesDel); // the last: none is left to choose
        EXPECT_EQ(entries(), "");
        EXPECT_EQ(t.CountLabels[page]->text(), "0:0");
        EXPECT_EQ(t.IdentifierEdits[page]->text(), "");
        EXPECT_FALSE(editor->ActionDataDel->isEnabled());
        EXPECT_EQ(ids(), "Beta");
        break;
    }
    EXPECT_EQ(t.FilterEdits[page]->text(), "al") << "the filter stays as typed";
}

INSTANTIATE_TEST_SUITE_P(
    PagesAndCommands, ModTxtFilteredListTest,
    ::testing::Values(FilteredListCase{0, ItemCommand::Add}, FilteredListCase{0, ItemCommand::Save},
                      FilteredListCase{0, ItemCommand::Delete}, FilteredListCase{1, ItemCommand::Add},
                      FilteredListCase{1, ItemCommand::Save}, FilteredListCase{1, ItemCommand::Delete},
                      FilteredListCase{2, ItemCommand::Add}, FilteredListCase{2, ItemCommand::Save},
                      FilteredListCase{2, ItemCommand::Delete}, FilteredListCase{3, ItemCommand::Add},
                      FilteredListCase{3, ItemCommand::Save}, FilteredListCase{3, ItemCommand::Delete}),
    FilteredListCaseName);

} // namespace

// The generator writes its rows after the variable or condition being
// changed is saved, as a row inserted into its table would save it: the
// text typed is in the file, and the entries chosen in both lists stay
// chosen.
TEST_F(ModTxtTest, TheGeneratorSavesTheRowBeingChangedFirst)
{
    ModTxtTables& t = editor->tables();
    answers.file = bdt("prueba.bdt");
    editor->SBFileNewClick();
    editor->CBUpdateRVF->setChecked(false);
    add(3, "Sol en Aries");
    add(2, "mio");
    editor->show();
    for (QToolButton* expand : {editor->files().SBExpandForm, editor->tables().SBExpandForm2})
        QTest::mouseClick(expand, Qt::LeftButton);
    QTextEdit* description = t.REVariableDescripcion;
    QTest::keyClicks(description, "Primera");
    QTest::mouseClick(t.SBCondicionesSave, Qt::LeftButton);
    description->selectAll();
    QTest::keyClicks(description, "Segunda");
    ASSERT_TRUE(editor->ActionDataSave->isEnabled());

    // The generator's window: Sun in Aries, a variable for the sign and a
    // condition for the point in it.
    QTest::mouseClick(t.SBViewSetupVariables, Qt::LeftButton);
    editor->PCVariables->setCurrentIndex(1);
    ASSERT_TRUE(editor->SBGenBDT->isVisible());
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             editor->SignChecks[0], editor->PointChecks[0], editor->SBGenS, editor->SBGenPS})
        QTest::mouseClick(b, Qt::LeftButton);
    ASSERT_EQ(editor->LabelInfo->text(), "2 condiciones");
    QTest::mouseClick(editor->SBGenBDT, Qt::LeftButton);

    EXPECT_EQ(answers.messages.value(0), "3 variables y 2 condiciones\rgenerados en prueba.bdt");
    EXPECT_FALSE(editor->editing());
    EXPECT_FALSE(editor->ActionDataSave->isEnabled());
    EXPECT_EQ(RtfPlainText(editor->store().LookupValue("Variables", "Descripcion", "Identificador", "mio"))
                  .trimmed(),
              "Segunda");
    EXPECT_EQ(description->toPlainText(), "Segunda");
    ASSERT_NE(t.LBVariables->currentItem(), nullptr);
    EXPECT_EQ(t.LBVariables->currentItem()->text(), "mio");
    EXPECT_EQ(t.CountLabels[2]->text(), "3:3");
    EXPECT_EQ(t.IdentifierEdits[2]->text(), "mio");
    ASSERT_NE(t.LBCondiciones->currentItem(), nullptr);
    EXPECT_EQ(t.LBCondiciones->currentItem()->text(), "Sol en Aries");
    EXPECT_EQ(t.CountLabels[3]->text(), "2:2");
    EXPECT_TRUE(editor->ActionDataDel->isEnabled());
}

// A constant being changed is no row of the generator's tables: it stays
// changed, to be saved or cancelled by the user.
TEST_F(ModTxtTest, TheGeneratorLeavesAConstantBeingChangedAsItIs)
{
    ModTxtTables& t = editor->tables();
    answers.file = bdt("prueba.bdt");
    editor->SBFileNewClick();
    editor->CBUpdateRVF->setChecked(false);
    add(1, "c1");
    QTest::keyClicks(t.DBMemoConstantes, "abc");
    editor->SignChecks[0]->setChecked(true);
    editor->SBGenS->setChecked(true);
    editor->SBGenBDT->click();
    EXPECT_TRUE(editor->editing());
    EXPECT_TRUE(editor->ActionDataSave->isEnabled());
    EXPECT_FALSE(t.LBConstantes->isEnabled()) << "its list stays locked";
    editor->ActionDataSave->trigger();
    EXPECT_EQ(editor->store().LookupValue("Constantes", "Descripcion", "Identificador", "c1"), "abc");
}

// The condition pad, shown with its button on another page than the
// conditions', types nothing: the condition field is not shown there, and
// what was typed into it would be lost at the next showing of a condition,
// the row of the page shown marked as changed meanwhile. On the conditions'
// page it types into the condition chosen.
TEST_F(ModTxtTest, TheConditionPadTypesOnlyIntoAConditionShown)
{
    ModTxtTables& t = editor->tables();
    answers.file = bdt("prueba.bdt");
    editor->SBFileNewClick();
    add(3, "q1");
    add(1, "c1");
    editor->show();
    for (QToolButton* expand : {editor->files().SBExpandForm, editor->tables().SBExpandForm2})
        QTest::mouseClick(expand, Qt::LeftButton);
    QTest::mouseClick(t.SBViewSetupVariables, Qt::LeftButton);
    ASSERT_TRUE(editor->TWVariables->isVisible());
    QToolButton* sol = nullptr;
    for (QToolButton* b : editor->TWVariables->findChildren<QToolButton*>())
        if (b->text() == "Sol" && b->objectName().startsWith("SBPad"))
            sol = b;
    ASSERT_NE(sol, nullptr);

    QTest::mouseClick(sol, Qt::LeftButton);
    EXPECT_FALSE(editor->editing()) << "the constant shown is not changed";
    EXPECT_FALSE(editor->ActionDataSave->isEnabled());
    EXPECT_EQ(t.RECondCondicion->toPlainText(), "");

    QTabBar* tabs = t.PCTables->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
    ASSERT_TRUE(t.RECondCondicion->isVisible());
    QTest::mouseClick(sol, Qt::LeftButton);
    EXPECT_EQ(t.RECondCondicion->toPlainText(), " Sol ");
    EXPECT_TRUE(editor->editing());
    QTest::mouseClick(t.SBCondicionesSave, Qt::LeftButton);
    EXPECT_EQ(RtfPlainText(editor->store().LookupValue("Condiciones", "Condicion", "Identificador", "q1")),
              " Sol ");
}

// Saving a row writes its rich texts only when they were changed: a
// variable the generator wrote (its texts plain) and then renamed keeps its
// texts as they were, and is not turned into RTF of another font; a text
// typed is written.
TEST_F(ModTxtTest, SavingARowWritesOnlyTheRichTextsChanged)
{
    ModTxtTables& t = editor->tables();
    answers.file = bdt("prueba.bdt");
    editor->SBFileNewClick();
    editor->CBUpdateRVF->setChecked(false);
    editor->SignChecks[0]->setChecked(true);
    editor->SBGenS->setChecked(true);
    editor->GenerateIntoBdt();
    ASSERT_EQ(editor->store().variablesIds().size(), 1);
    const QString id = editor->store().variablesIds()[0];
    auto stored = [&](const QString& name, const char* column) {
        return editor->store().LookupValue("Variables", column, "Identificador", name);
    };
    ASSERT_EQ(stored(id, "Reporte"), "Texto de Salida para ->" + id);

    editor->show();
    for (QToolButton* expand : {editor->files().SBExpandForm, editor->tables().SBExpandForm2})
        QTest::mouseClick(expand, Qt::LeftButton);
    QTabBar* tabs = t.PCTables->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    QListWidget* list = t.LBVariables;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QLineEdit* name = t.IdentifierEdits[2];
    name->selectAll();
    QTest::keyClicks(name, "Aries");
    QTest::mouseClick(t.SBCondicionesSave, Qt::LeftButton);
    ASSERT_EQ(editor->store().variablesIds(), QStringList({"Aries"}));
    EXPECT_EQ(stored("Aries", "Reporte"), "Texto de Salida para ->" + id);
    EXPECT_EQ(stored("Aries", "Descripcion"), "DESCRIPCION " + id);
    EXPECT_EQ(stored("Aries", "IsRTF"), "1");

    t.REVariableReporte->moveCursor(QTextCursor::End);
    QTest::keyClicks(t.REVariableReporte, " y mas");
    QTest::mouseClick(t.SBCondicionesSave, Qt::LeftButton);
    EXPECT_EQ(RtfPlainText(stored("Aries", "Reporte")).trimmed(), "Texto de Salida para ->" + id + " y mas");
    EXPECT_EQ(stored("Aries", "Descripcion"), "DESCRIPCION " + id);
}

// An identifier is at most 100 characters, as its edit takes: one longer,
// answered to Add, is stored as its first 100, so that saving the row later
// for another change does not shorten it without a word.
TEST_F(ModTxtTest, AnIdentifierAddedIsAtMostAHundredCharacters)
{
    ModTxtTables& t = editor->tables();
    answers.file = bdt("prueba.bdt");
    editor->SBFileNewClick();
    const QString longName = QString(60, 'a') + QString(60, 'b');
    add(1, longName);
    const QString stored = longName.left(100);
    const QStringList added = editor->store().constantesIds();
    EXPECT_EQ(added, QStringList({stored}));
    ASSERT_NE(t.LBConstantes->currentItem(), nullptr);
    EXPECT_EQ(t.LBConstantes->currentItem()->text(), stored);
    editor->show();
    for (QToolButton* expand : {editor->files().SBExpandForm, editor->tables().SBExpandForm2})
        QTest::mouseClick(expand, Qt::LeftButton);
    QTest::keyClicks(t.DBMemoConstantes, "texto");
    QTest::mouseClick(t.SBCondicionesSave, Qt::LeftButton);
    EXPECT_EQ(editor->store().constantesIds(), added) << "saved for its text, the name stays";
    EXPECT_EQ(editor->store().LookupValue("Constantes", "Descripcion", "Identificador", stored), "texto");
}

// What reaches the report window from the generator and from "Par. -> RVF":
// with "Actualizar" checked every choice rebuilds the skeleton at once (a
// point unchecked takes its entries away), "N" unchecks a whole group, and
// "Par. -> RVF" inserts the page's placeholders, each on its own line while
// "SL" is checked.
TEST_F(ModTxtTest, TheGeneratorAndParToRvfWriteIntoTheReportWindow)
{
    struct Link : IReportWindowLink {
        void reportTextsChanged(const QString&) override {}
        void insertIntoReport(const QString& text) override { inserted << text; }
        void replaceReportParagraphs(const QStringList& paragraphs) override { skeletons << paragraphs; }
        void reloadReport() override {}
        void runReport() override {}
        void showAbout() override {}
        void showReportWindow() override {}
        void editorClosed() override {}
        QStringList inserted;
        QList<QStringList> skeletons;
    } link;
    editor->setReportWindow(&link);
    const auto unlink = qScopeGuard([this] { editor->setReportWindow(nullptr); });
    answers.file = bdt("prueba.bdt");
    editor->SBFileNewClick();
    editor->show();
    QTest::mouseClick(editor->files().SBExpandForm, Qt::LeftButton);
    QTest::mouseClick(editor->tables().SBViewSetupVariables, Qt::LeftButton);
    editor->PCVariables->setCurrentIndex(1);
    ASSERT_TRUE(editor->TWListCondiciones->isVisible());
    ASSERT_TRUE(editor->CBUpdateRVF->isChecked());

    const QString aries = "01.01.01.00." + GetLangText(91);
    const QString solEnAries = "01.01.01.01." + GetLangText(103) + " en " + GetLangText(91);
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             editor->SignChecks[0], editor->SBGenS, editor->PointChecks[0], editor->SBGenPS})
        QTest::mouseClick(b, Qt::LeftButton);
    ASSERT_EQ(link.skeletons.size(), 4) << "one skeleton for each choice";
    EXPECT_EQ(link.skeletons.last(),
              QStringList({"", "[[v:" + aries + "]]", "[[q:" + solEnAries + "]]", "", ""}));
    QTest::mouseClick(editor->PointChecks[0], Qt::LeftButton);
    EXPECT_EQ(link.skeletons.last(), QStringList({"", "[[v:" + aries + "]]", "", ""}));
    QTest::mouseClick(editor->findChild<QToolButton*>("SBGenNone0"), Qt::LeftButton);
    EXPECT_FALSE(editor->SignChecks[0]->isChecked());
    EXPECT_EQ(link.skeletons.last(), QStringList({"", ""}));
    EXPECT_EQ(editor->LabelInfo->text(), "0 condiciones");

    add(1, "uno");
    add(1, "dos");
    QTest::mouseClick(editor->tables().SBRVF, Qt::LeftButton);
    EXPECT_EQ(link.inserted, QStringList({"[[c:dos]]\r", "[[c:uno]]\r"}));
    link.inserted.clear();
    QTest::mouseClick(editor->tables().CBParToRVFSL, Qt::LeftButton);
    QTest::mouseClick(editor->tables().SBRVF, Qt::LeftButton);
    EXPECT_EQ(link.inserted, QStringList({"[[c:dos]]", "[[c:uno]]"}));
}

namespace {

// A command that would give up the row being changed, run from the window.
enum class LeavingCommand {
    Page,
    FilterTyped,
    FilterKey,
    FoldItems,
    FoldDetails,
    New,
    Open,
    SaveAs,
    ListOpen
};

std::string LeavingCommandName(const ::testing::TestParamInfo<LeavingCommand>& info)
{
    static const char* const names[] = {"Page", "FilterTyped", "FilterKey", "FoldItems", "FoldDetails",
                                        "New",  "Open",        "SaveAs",    "ListOpen"};
    return names[int(info.param)];
}

class ModTxtLeavingEditTest : public ModTxtTest, public ::testing::WithParamInterface<LeavingCommand> {
protected:
    void run()
    {
        ModTxtTables& t = editor->tables();
        ModTxtFiles& f = editor->files();
        switch (GetParam()) {
        case LeavingCommand::Page:
            QTest::mouseClick(t.PCTables->tabBar(), Qt::LeftButton, {},
                              t.PCTables->tabBar()->tabRect(2).center());
            break;
        case LeavingCommand::FilterTyped: QTest::keyClicks(t.FilterEdits[1], "c"); break;
        case LeavingCommand::FilterKey: QTest::keyClick(t.DBMemoConstantes, Qt::Key_F3); break;
        case LeavingCommand::FoldItems: QTest::mouseClick(f.SBExpandForm, Qt::LeftButton); break;
        case LeavingCommand::FoldDetails: QTest::mouseClick(t.SBExpandForm2, Qt::LeftButton); break;
        case LeavingCommand::New:
            answers.file = bdt("nuevo.bdt");
            QTest::mouseClick(f.SBFileNew, Qt::LeftButton);
            break;
        case LeavingCommand::Open:
            answers.file = bdt("otro.bdt");
            QTest::mouseClick(f.SBFileOpen, Qt::LeftButton);
            break;
        case LeavingCommand::SaveAs:
            answers.file = bdt("copia.bdt");
            QTest::mouseClick(f.SBFileSaveAs, Qt::LeftButton);
            break;
        case LeavingCommand::ListOpen:
            f.LBFilesBDT->setCurrentItem(f.LBFilesBDT->findItems("otro", Qt::MatchExactly).value(0));
            QTest::keyClick(f.LBFilesBDT, Qt::Key_Return);
            break;
        }
    }
};

// The constant "c1" saved as "uno" has " dos" typed after it; a command
// that would drop that change asks first. Cancel keeps the change and the
// window as they were; OK gives the change up and the command runs.
TEST_P(ModTxtLeavingEditTest, ACommandThatWouldDropTheChangeAsksFirst)
{
    ModTxtTables& t = editor->tables();
    ModTxtFiles& f = editor->files();
    answers.file = bdt("otro.bdt");
    editor->SBFileNewClick();
    answers.file = bdt("prueba.bdt");
    editor->SBFileNewClick();
    add(1, "c1");
    editor->show();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    for (QToolButton* expand : {f.SBExpandForm, t.SBExpandForm2})
        QTest::mouseClick(expand, Qt::LeftButton);
    QTest::keyClicks(t.DBMemoConstantes, "uno");
    QTest::mouseClick(t.SBCondicionesSave, Qt::LeftButton);
    t.DBMemoConstantes->setFocus();
    t.DBMemoConstantes->moveCursor(QTextCursor::End);
    QTest::keyClicks(t.DBMemoConstantes, " dos");
    ASSERT_TRUE(editor->editing());

    answers.messageAnswer = 3;
    run();
    EXPECT_EQ(answers.messages, QStringList({"\r¿Descartar los cambios escritos?"}));
    EXPECT_EQ(answers.kinds.value(0), 0);
    EXPECT_TRUE(editor->editing());
    EXPECT_TRUE(editor->ActionDataSave->isEnabled());
    EXPECT_EQ(t.DBMemoConstantes->toPlainText(), "uno dos");
    EXPECT_EQ(t.PCTables->currentIndex(), 1);
    EXPECT_EQ(t.NBData->currentIndex(), 1);
    EXPECT_EQ(t.FilterEdits[1]->text(), "");
    EXPECT_TRUE(f.SBExpandForm->isChecked());
    EXPECT_TRUE(t.SBExpandForm2->isChecked());
    EXPECT_TRUE(t.NBData->isVisible());
    EXPECT_EQ(editor->CurrentBdtFile(), bdt("prueba.bdt"));
    EXPECT_FALSE(QFile::exists(bdt("nuevo.bdt")));
    EXPECT_FALSE(QFile::exists(bdt("copia.bdt")));
    EXPECT_EQ(editor->store().LookupValue("Constantes", "Descripcion", "Identificador", "c1"), "uno");

    answers.messageAnswer = 1;
    run();
    EXPECT_EQ(answers.messages.size(), 2);
    EXPECT_FALSE(editor->editing());
    switch (GetParam()) {
    case LeavingCommand::Page: EXPECT_EQ(t.PCTables->currentIndex(), 2); break;
    case LeavingCommand::FilterTyped:
        EXPECT_EQ(t.FilterEdits[1]->text(), "c");
        EXPECT_EQ(t.LBConstantes->count(), 1);
        EXPECT_EQ(editor->store().LookupValue("Constantes", "Descripcion", "Identificador", "c1"), "uno");
        break;
    case LeavingCommand::FilterKey:
        EXPECT_TRUE(t.FilterEdits[1]->hasFocus());
        EXPECT_EQ(t.DBMemoConstantes->toPlainText(), "uno");
        break;
    case LeavingCommand::FoldItems: EXPECT_FALSE(t.panel()->isVisible()); break;
    case LeavingCommand::FoldDetails:
        EXPECT_FALSE(t.NBData->isVisible());
        EXPECT_EQ(t.DBMemoConstantes->toPlainText(), "uno");
        break;
    case LeavingCommand::New: EXPECT_EQ(editor->CurrentBdtFile(), bdt("nuevo.bdt")); break;
    case LeavingCommand::Open:
    case LeavingCommand::ListOpen: EXPECT_EQ(editor->CurrentBdtFile(), bdt("otro.bdt")); break;
    case LeavingCommand::SaveAs:
        EXPECT_EQ(editor->CurrentBdtFile(), bdt("copia.bdt"));
        EXPECT_EQ(editor->store().LookupValue("Constantes", "Descripcion", "Identificador", "c1"), "uno");
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, ModTxtLeavingEditTest,
                         ::testing::Values(LeavingCommand::Page, LeavingCommand::FilterTyped,
                                           LeavingCommand::FilterKey, LeavingCommand::FoldItems,
                                           LeavingCommand::FoldDetails, LeavingCommand::New,
                                           LeavingCommand::Open, LeavingCommand::SaveAs,
                                           LeavingCommand::ListOpen),
                         LeavingCommandName);

} // namespace
