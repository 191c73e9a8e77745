#include "tests/convert/RloFixture.h"

#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/forms/Comun_Aviso.h"
#include "convert/forms/FormConvert.h"
#include "platform/SqliteDb.h"

#include "tests/support/TestSupport.h"
#include "tests/support/TypingProbe.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

namespace fx = rlofixture;

namespace {

// What the conversion asked and showed, and the answers it gets.
struct Script {
    QString source;                                                    // the open dialog's answer
    bool goOn = true;                                                  // the summary's answer
    QString target;                                                    // the save dialog's answer
    QStringList descriptions{QString(), QStringLiteral("Nacimiento")}; // the input box's answers, in turn
    std::function<void()> duringDescription;                           // runs inside the input box

    QStringList openFolders;
    QString summary;
    QStringList proposedNames;
    int descriptionCalls = 0;
    QStringList informations;
    QStringList notices;
};

// A window whose dialogs answer from the script; notices are recorded and closed.
class ScriptedWindow {
public:
    explicit ScriptedWindow(Script& script) : m_script(script)
    {
        TFormConvert::Dialogs d;
        d.OpenRlo = [&s = m_script](QWidget*, const QString& folder) {
            s.openFolders << folder;
            return s.source;
        };
        d.ConfirmSummary = [&s = m_script](QWidget*, const QString& summary) {
            s.summary = summary;
            return s.goOn;
        };
        d.SaveRlv = [&s = m_script](QWidget*, const QString& proposed) {
            s.proposedNames << proposed;
            return s.target;
        };
        d.Description = [&s = m_script](QWidget*) {
            if (s.duringDescription)
                s.duringDescription();
            const int i = s.descriptionCalls++;
            // Like the input box, Cancel gives an empty text; answers run out as Cancel.
            return i < s.descriptions.size() ? s.descriptions[i] : QString();
        };
        d.Information = [&s = m_script](QWidget*, const QString& text) { s.informations << text; };
        form.setDialogs(d);
        SetShowAvisoHookForTests([&s = m_script](TFormAviso& aviso) {
            s.notices << aviso.LabelAviso->text();
            aviso.SBClose->click();
        });
        form.show();
    }
    ~ScriptedWindow() { SetShowAvisoHookForTests(nullptr); }

    TFormConvert form;

private:
    Script& m_script;
};

// A script that converts the small file of folder into "nuevo.rlv" beside it.
Script ConvertingSmallFile(const TempFolder& folder)
{
    Script s;
    s.source = folder.write(QStringLiteral("contactos.rlo"), fx::SmallFile());
    s.target = folder.path(QStringLiteral("nuevo.rlv"));
    return s;
}

// The window is back at its button, with nothing in progress.
void ExpectIdle(const TFormConvert& form)
{
    EXPECT_FALSE(form.busy());
    EXPECT_TRUE(form.SBFileOpen->isVisible());
    EXPECT_TRUE(form.SBFileOpen->isEnabled());
    EXPECT_FALSE(form.StaticText->isVisible());
    EXPECT_FALSE(form.ProgressBar->isVisible());
}

TEST(FormConvert, HasTheControlsOfTheWindow)
{
    TFormConvert form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Convertir RLO -> RLV version 2.02"));
    EXPECT_EQ(form.size(), QSize(449, 108));
    EXPECT_EQ(form.SBFileOpen->text(), QStringLiteral("Convertir Archivo \"RLO\" en Archivo \"RLV\""));
    EXPECT_EQ(form.SBFileOpen->toolTip(), QStringLiteral("Abrir archivo de datos"));
    for (const char* name : {"Image1", "SBFileOpen", "StaticText", "ProgressBar"})
        EXPECT_NE(form.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    EXPECT_TRUE(form.StaticText->isHidden());
    EXPECT_TRUE(form.ProgressBar->isHidden());
}

TEST(FormConvert, ConvertsAFile)
{
    TempFolder folder;
    Script s = ConvertingSmallFile(folder);
    ScriptedWindow w(s);
    w.form.SBFileOpenClick();

    EXPECT_EQ(s.openFolders, QStringList{QString()});
    EXPECT_TRUE(s.summary.contains(QStringLiteral("3 grupos de personas, 2 países, 5 lugares, 10 personas")))
        << s.summary.toStdString();
    EXPECT_EQ(s.proposedNames, QStringList{QStringLiteral("contactos.rlv")});
    // Cancelled (empty) once, then answered.
    EXPECT_EQ(s.descriptionCalls, 2);
    ASSERT_EQ(s.informations.size(), 1);
    EXPECT_TRUE(
        QRegularExpression(
            QStringLiteral("^contactos\\.rlo -> nuevo\\.rlv\n\nConversión exitosa en \\d+ min \\d+ seg$"))
            .match(s.informations[0])
            .hasMatch())
        << s.informations[0].toStdString();
    EXPECT_TRUE(s.notices.isEmpty());
    EXPECT_TRUE(w.form.converted());
    EXPECT_EQ(w.form.windowTitle(), QStringLiteral("Convertir RLO -> RLV"));
    // The last status shown.
    EXPECT_EQ(w.form.StaticText->text(),
              QStringLiteral("\nConvirtiendo:\ncontactos.rlo -> nuevo.rlv\n\nRegistros de Datos. 10 de 10"));
    ExpectIdle(w.form);

    // The source is read in place: nothing beside it but the new file.
    EXPECT_EQ(FilesIn(folder.path()),
              (QStringList{QStringLiteral("contactos.rlo"), QStringLiteral("nuevo.rlv")}));
    EXPECT_EQ(ReadFileBytes(s.source), fx::SmallFile());
    SqliteDb db;
    OpenContactsDb(db, s.target, SqliteDb::OpenMode::ReadOnly);
    SqliteQuery q = db.prepare(
        QStringLiteral("SELECT count(*) FROM Eventos WHERE Nombre = 'Nacimiento' AND Is_Natal = 1"));
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.getInt(0), 10);

    // The next click starts in the folder of the last file.
    s.source.clear();
    w.form.SBFileOpenClick();
    EXPECT_EQ(s.openFolders.last(), QFileInfo(folder.path()).absoluteFilePath());
    EXPECT_FALSE(w.form.converted());
}

TEST(FormConvert, TheSummaryShowsTheProblemsAndCancelWritesNothing)
{
    TempFolder folder;
    Script s;
    // Line 2 holds a name with the byte 0xE2 ("Câmara" in Windows-1252).
    s.source = folder.write(QStringLiteral("contactos.rlo"),
                            fx::NamedLine('P', 1, QStringLiteral("España")) +
                                fx::Line('L', {"2", fx::Text(QStringLiteral("Câmara de Lobos")), "1", "0",
                                               "0", "32.65", "16.97", ""}));
    s.goOn = false;
    s.target = folder.path(QStringLiteral("nuevo.rlv"));
    ScriptedWindow w(s);
    w.form.SBFileOpenClick();

    EXPECT_TRUE(s.summary.contains(QStringLiteral("Línea 2 (L)"))) << s.summary.toStdString();
    EXPECT_TRUE(s.proposedNames.isEmpty());
    EXPECT_EQ(s.descriptionCalls, 0);
    EXPECT_TRUE(s.informations.isEmpty());
    EXPECT_FALSE(w.form.converted());
    ExpectIdle(w.form);
    EXPECT_EQ(FilesIn(folder.path()), QStringList{QStringLiteral("contactos.rlo")});
}

struct FailureCase {
    const char* label;
    // Sets the script's source and target inside folder.
    std::function<void(Script&, const TempFolder&)> arrange;
    const char* reason; // part of the notice after "Archivo RLO no válido"
};

const FailureCase kFailureCases[] = {
    {"the source is a folder",
     [](Script& s, const TempFolder& f) {
         s.source = f.path(QStringLiteral("carpeta.rlo"));
         QDir().mkpath(s.source);
         s.target = f.path(QStringLiteral("nuevo.rlv"));
     },
     "es una carpeta"},
    {"the target's folder does not exist",
     [](Script& s, const TempFolder& f) {
         s.source = f.write(QStringLiteral("contactos.rlo"), fx::SmallFile());
         s.target = f.path(QStringLiteral("falta/nuevo.rlv"));
     },
     "No se puede escribir el archivo"},
    // Renaming over a folder fails only after every row is written.
    {"the target is a folder",
     [](Script& s, const TempFolder& f) {
         s.source = f.write(QStringLiteral("contactos.rlo"), fx::SmallFile());
         s.target = f.path(QStringLiteral("nuevo.rlv"));
         QDir().mkpath(s.target);
     },
     "No se puede escribir el archivo"},
    {"the target is the source",
     [](Script& s, const TempFolder& f) {
         s.source = f.write(QStringLiteral("contactos.rlo"), fx::SmallFile());
         s.target = s.source;
     },
     "no puede ser el mismo archivo RLO"},
};

class FormConvertFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FormConvertFailure, ShowsTheReasonAndReturnsToTheButton)
{
    const FailureCase& c = GetParam();
    TempFolder folder;
    Script s;
    c.arrange(s, folder);
    const QStringList before = FilesIn(folder.path());
    const QByteArray sourceBytes = ReadFileBytes(s.source);
    ScriptedWindow w(s);
    w.form.SBFileOpenClick();

    ASSERT_EQ(s.notices.size(), 1) << c.label;
    EXPECT_TRUE(s.notices[0].startsWith(QStringLiteral("Archivo RLO no válido\n\n")))
        << s.notices[0].toStdString();
    EXPECT_TRUE(s.notices[0].contains(QString::fromUtf8(c.reason))) << s.notices[0].toStdString();
    EXPECT_TRUE(s.informations.isEmpty()) << c.label;
    EXPECT_FALSE(w.form.converted()) << c.label;
    ExpectIdle(w.form);
    // No file was added, and the source is as it was.
    EXPECT_EQ(FilesIn(folder.path()), before) << c.label;
    EXPECT_EQ(ReadFileBytes(s.source), sourceBytes) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Table, FormConvertFailure, ::testing::ValuesIn(kFailureCases));

TEST(FormConvert, ClosingTheWindowStopsTheConversion)
{
    TempFolder folder;
    Script s = ConvertingSmallFile(folder);
    ScriptedWindow w(s);
    // The user closes the window once the writing has started: the close
    // arrives through the events the conversion lets run.
    s.duringDescription = [&w] { QTimer::singleShot(0, &w.form, [&w] { w.form.close(); }); };
    w.form.SBFileOpenClick();

    EXPECT_EQ(s.descriptionCalls, 2); // the writing started
    EXPECT_FALSE(w.form.isVisible());
    EXPECT_FALSE(w.form.converted());
    EXPECT_TRUE(s.informations.isEmpty());
    EXPECT_TRUE(s.notices.isEmpty());
    EXPECT_EQ(FilesIn(folder.path()), QStringList{QStringLiteral("contactos.rlo")});
}

TEST(FormConvert, WhileIdleTheWindowCloses)
{
    TFormConvert form;
    form.show();
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
}

} // namespace

// Every field of the converter's windows (the window, the summary of the
// reading, the description asked for a birth) keeps what is typed at its
// start, the caret after it.
TEST(FormConvert, EveryFieldKeepsWhatIsTyped)
{
    TempFolder folder;
    Script s = ConvertingSmallFile(folder);
    TFormConvert form;
    TFormConvert::Dialogs d = TFormConvert::standardDialogs();
    d.OpenRlo = [&s](QWidget*, const QString&) { return s.source; };
    d.SaveRlv = [&s](QWidget*, const QString&) { return s.target; };
    d.Information = [&s](QWidget*, const QString& text) { s.informations << text; };
    form.setDialogs(d);
    form.show();

    TypingProbe probe(std::map<QString, QString>{
        {QStringLiteral("MemoResumen"), QStringLiteral("read-only: the summary of the reading")}});
    probe.typeIntoFields(&form);
    QStringList windows;
    QPointer<QWidget> seen;
    QTimer answerer;
    answerer.setInterval(0);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == seen)
            return;
        seen = modal;
        // The typing and the answer run outside the timer.
        QTimer::singleShot(0, modal, [&, modal] {
            windows << modal->metaObject()->className();
            probe.typeIntoFields(modal);
            if (auto* input = qobject_cast<QInputDialog*>(modal))
                input->setTextValue(QStringLiteral("Nacimiento"));
            static_cast<QDialog*>(modal)->accept();
        });
    });
    answerer.start();
    form.SBFileOpenClick();
    answerer.stop();

    EXPECT_TRUE(windows.contains(QStringLiteral("QInputDialog"))) << windows.join(u' ').toStdString();
    EXPECT_TRUE(windows.contains(QStringLiteral("QDialog"))) << windows.join(u' ').toStdString();
    EXPECT_FALSE(probe.typed().empty());
    EXPECT_TRUE(probe.faults().isEmpty()) << probe.faults().join(u'\n').toStdString();
    EXPECT_TRUE(probe.untested().isEmpty()) << probe.untested().join(u'\n').toStdString();
    EXPECT_EQ(s.informations.size(), 1);
}
