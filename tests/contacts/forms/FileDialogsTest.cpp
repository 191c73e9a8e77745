// The file dialogs of the whole-file commands: what each dialog is asked
// for, what the command does with the answer, and Cancel.

#include "contacts/forms/RLV_FileDialogs.h"

#include "contacts/RLV_DatabaseFiles.h"
#include "model/KSTR_DataRdx.h"

#include "tests/contacts/ContactsDbFixture.h"
#include "tests/contacts/QtPrinters.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>

namespace {

// Runs the whole-file commands with the real file dialog replaced by a scripted one. SetUp
// installs a chooser that stores each request in asked and returns answer, so a test sets answer,
// runs a command, then checks the request, the resulting file and the texts in notices.messages.
// An empty answer stands for Cancel. SetUp also puts the open file's path in DataSetUp.Data, the
// current file that the dialogs propose and that a successful Save as or New replaces. The compact
// command opens no file dialog; it asks its question through notices, whose answer field gives the
// reply.
class FileDialogsTest : public ContactsDbTest {
protected:
    void SetUp() override
    {
        ContactsDbTest::SetUp();
        DM().DataSetUp.Data = path;
        // The call returns the chooser it replaces, kept here for TearDown. The lambda holds this,
        // so it must not stay installed longer than the fixture lives.
        previous = SetContactsFileChooser([this](QWidget*, const FileDialogRequest& request) {
            asked.push_back(request);
            return answer;
        });
    }
    void TearDown() override
    {
        SetContactsFileChooser(previous);
        ContactsDbTest::TearDown();
    }

    std::vector<FileDialogRequest> asked;
    QString answer;
    FileChooser previous;
};

TEST(DialogNameFilter, TurnsTheTextsFiltersIntoTheDialogs)
{
    // The label already carries its pattern in parentheses, so the pattern is not added a second
    // time.
    EXPECT_EQ(DialogNameFilter(QStringLiteral("Contactos (*.rlv)|*.rlv")),
              QStringLiteral("Contactos (*.rlv)"));
    // Labels without a pattern get it in parentheses, and the pairs are joined with ";;", the
    // separator Qt expects between filters.
    EXPECT_EQ(DialogNameFilter(QStringLiteral("Contactos|*.rlv|Todos|*.*")),
              QStringLiteral("Contactos (*.rlv);;Todos (*.*)"));
    // Patterns of one filter are split by ";" in the text but by a space in Qt's form.
    EXPECT_EQ(DialogNameFilter(QStringLiteral("Textos|*.txt;*.csv")), QStringLiteral("Textos (*.txt *.csv)"));
    // With no "|" there is no label to split off, and the text passes unchanged.
    EXPECT_EQ(DialogNameFilter(QStringLiteral("*.txt")), QStringLiteral("*.txt"));
}

TEST_F(FileDialogsTest, TheOpenDialogStartsInTheFolderOfTheOpenFile)
{
    // The answer is still empty, so Cancel must give no value rather than an empty path. This call
    // is recorded too, which is why two requests are expected below.
    EXPECT_FALSE(ExecuteOpenContactsDialog(nullptr).has_value());
    answer = docs.path(QStringLiteral("otro.rlv"));
    EXPECT_EQ(ExecuteOpenContactsDialog(nullptr), answer);
    ASSERT_EQ(asked.size(), size_t(2));
    EXPECT_FALSE(asked[0].Save);
    EXPECT_EQ(asked[0].Title, QStringLiteral("Abrir"));
    EXPECT_EQ(asked[0].Folder, QFileInfo(path).absolutePath());
    EXPECT_EQ(asked[0].Filter, QStringLiteral("Contactos (*.rlv)"));
    EXPECT_EQ(asked[0].DefaultSuffix, QStringLiteral("rlv"));
}

TEST_F(FileDialogsTest, SaveAsProposesTheOpenFileAndNewProposesNothing)
{
    // This one row later tells the copy from an empty new file.
    exec("INSERT INTO Personas (IdPersona, Nombre) VALUES (1, 'Ana')");
    EXPECT_FALSE(CreateOrCopyContactsDb(kSaveContactsFileAs, nullptr)); // Cancel
    EXPECT_TRUE(db().isOpen());
    answer = docs.path(QStringLiteral("copia.rlv"));
    EXPECT_TRUE(CreateOrCopyContactsDb(kSaveContactsFileAs, nullptr));
    EXPECT_EQ(DM().DataSetUp.Data, answer);
    answer = docs.path(QStringLiteral("nuevo.rlv"));
    EXPECT_TRUE(CreateOrCopyContactsDb(kNewContactsFile, nullptr));
    EXPECT_EQ(DM().DataSetUp.Data, answer);

    // Index 0 is the cancelled Save as, 1 the one that made copia.rlv and 2 the New command.
    ASSERT_EQ(asked.size(), size_t(3));
    EXPECT_TRUE(asked[1].Save);
    EXPECT_EQ(asked[1].Title, QStringLiteral("Guardar como"));
    // The request was made before the copy became the current file, so it still proposes the first
    // path.
    EXPECT_EQ(asked[1].FileName, path);
    EXPECT_EQ(asked[2].Title, QStringLiteral("Nuevo"));
    EXPECT_TRUE(asked[2].FileName.isEmpty());
    // The folder of the file named then ("copia.rlv" beside the first).
    EXPECT_EQ(asked[2].Folder, QFileInfo(path).absolutePath());

    // New left nuevo.rlv as the current file. Opening the copy shows that it holds the row, and
    // makes it the current file that the failure below must leave in place.
    OpenContactsDbFile(docs.path(QStringLiteral("copia.rlv")));
    EXPECT_EQ(queryInt("SELECT count(*) FROM Personas"), 1);
    EXPECT_TRUE(notices.messages.isEmpty());

    // An error is shown and counts as not done.
    QDir(docs.path()).mkdir(QStringLiteral("carpeta.rlv"));
    // A folder already has this name, so no file can be written there.
    answer = docs.path(QStringLiteral("carpeta.rlv"));
    EXPECT_FALSE(CreateOrCopyContactsDb(kSaveContactsFileAs, nullptr));
    EXPECT_EQ(notices.messages.size(), 1);
    EXPECT_EQ(DM().DataSetUp.Data, docs.path(QStringLiteral("copia.rlv")));
}

TEST_F(FileDialogsTest, ThePlacesExportSaysSoWhenItIsDone)
{
    exec("INSERT INTO LugaresGeo (IdLugarGeo, Id_Pais, Nombre, TZ, Lat, Lon) VALUES (3, -1, 'Lima', '-5', "
         "'0', '0')");
    // The place is listed by hand under the id just inserted, 3, because the test runs no list
    // query.
    DM().ListLugaresGeo.push_back(TDataItem{3, false, -1, 0, QString()});
    // Cancel returns false without a message, while the refusal further down returns false and
    // adds one.
    EXPECT_FALSE(ExportPlacesToLgvFile(nullptr));
    EXPECT_TRUE(notices.messages.isEmpty());
    answer = docs.path(QStringLiteral("lugares.lgv"));
    EXPECT_TRUE(ExportPlacesToLgvFile(nullptr));
    EXPECT_EQ(notices.messages,
              QStringList{QStringLiteral("Lugares Geograficos exportados correctamente !")});
    EXPECT_EQ(asked.back().Filter, QStringLiteral("Lugares (*.lgv)"));
    EXPECT_EQ(asked.back().DefaultSuffix, QStringLiteral("lgv"));
    EXPECT_TRUE(QFileInfo::exists(answer));

    answer = path; // the open contacts file: refused, shown
    EXPECT_FALSE(ExportPlacesToLgvFile(nullptr));
    // The success text from the first export is still in the list, so the refusal makes two.
    EXPECT_EQ(notices.messages.size(), 2);
}

TEST_F(FileDialogsTest, ThePersonsExportStartsInTheDataFolder)
{
    exec("INSERT INTO Personas (IdPersona, Nombre, Apellido, Sexo, Id_EventoNatal) VALUES (1, 'Ana', 'Soto', "
         "0, -1)");
    DM().ListPersonas.push_back(TDataItem{1, false, -1, 0, QString()});
    answer = docs.path(QStringLiteral("personas.txt"));
    EXPECT_TRUE(ExportPersonsBirthText(nullptr));
    // Sexo 0 is written as "f", and with Id_EventoNatal -1 the last two fields stay empty but keep
    // their separators. The line ends in CR LF.
    EXPECT_EQ(ReadFileBytes(answer), QByteArray("Ana;Soto;f;;\r\n"));
    EXPECT_EQ(asked.back().Title, QStringLiteral("Archivos de Texto"));
    EXPECT_EQ(asked.back().Folder, GetDataFolder());
    // This filter has no label, so it reaches the dialog as the bare pattern.
    EXPECT_EQ(asked.back().Filter, QStringLiteral("*.txt"));
    EXPECT_EQ(asked.back().DefaultSuffix, QStringLiteral("txt"));
}

TEST_F(FileDialogsTest, TheCompactCommandRunsWithTheProgressWindow)
{
    exec("INSERT INTO Personas (IdPersona, Nombre) VALUES (5, 'Ana')");
    EXPECT_TRUE(CompactContactsDbFile(nullptr));
    // Only the last message is compared, since the question is recorded before it.
    EXPECT_EQ(notices.messages.back(), QStringLiteral("[contactos.rlv]\r\rCompactado"));
    EXPECT_EQ(queryText("SELECT Nombre FROM Personas WHERE IdPersona = 5"), QStringLiteral("Ana"));
}

// A progress that fails at its first step, as a failure in the middle of a
// copy would.
class FailingProgress : public RecordingProgress {
public:
    // The thrown text is what the compact command is expected to show to the user.
    void step(const QString&) override { throw KestruneError(QStringLiteral("fallo inyectado")); }
};

TEST_F(FileDialogsTest, TheCompactCommandAsksAndReports)
{
    exec("INSERT INTO Personas (IdPersona, Nombre) VALUES (5, 'Ana')");
    const QString ask = QString::fromUtf8("[contactos.rlv]\r\r¿Compactar?");
    notices.answer = false;
    RecordingProgress progress;
    EXPECT_FALSE(CompactContactsDb(progress));
    EXPECT_EQ(notices.messages, QStringList{ask});
    // No caption reached the progress, so the refusal stopped the command before it started any
    // work.
    EXPECT_TRUE(progress.captions.isEmpty());

    notices.answer = true;
    notices.messages.clear();
    EXPECT_TRUE(CompactContactsDb(progress));
    EXPECT_EQ(notices.messages, (QStringList{ask, QStringLiteral("[contactos.rlv]\r\rCompactado")}));

    // A failure is shown, and the file is open again.
    notices.messages.clear();
    // The question still comes first; the error text then takes the place of "Compactado".
    FailingProgress failing;
    EXPECT_FALSE(CompactContactsDb(failing));
    EXPECT_EQ(notices.messages, (QStringList{ask, QStringLiteral("fallo inyectado")}));
    EXPECT_TRUE(db().isOpen());

    db().close();
    notices.messages.clear();
    // Called with false, the check stays silent. The compact command on the same closed database
    // shows the notice, and does so in place of its question.
    EXPECT_FALSE(IsContactsDbOpen(false));
    EXPECT_TRUE(notices.messages.isEmpty());
    EXPECT_FALSE(CompactContactsDb(progress));
    EXPECT_EQ(notices.messages, QStringList{QStringLiteral("No hay base abierta")});
}

TEST_F(FileDialogsTest, TheTemplateListSelectsTheCurrentSet)
{
    for (const char* set : {"fendrow", "mio", "otro"})
        QDir().mkpath(TemplateSetsFolder() + QLatin1String(set));
    QListWidget list;
    DMRdx().TemplateSet = QStringLiteral("mio");
    FillTemplateFolderList(&list);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("fendrow"));
    EXPECT_EQ(list.currentRow(), 1);
    // No folder has this name, so the refill must clear the selection instead of keeping row 1.
    DMRdx().TemplateSet = QStringLiteral("borrado");
    FillTemplateFolderList(&list);
    EXPECT_EQ(list.currentRow(), -1);
}

} // namespace
