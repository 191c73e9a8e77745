#pragma once

// What the main window's tests share: a temporary documents folder (the data
// folder is its "Fendrow/"), recording start-up dialogs and notifier, and the
// program folder of the build (the test programs run from it: "dll/",
// "SwissEphem" and the factory tree).

#include "app/App_Main.h"
#include "app/App_StartUp.h"
#include "app/Controllers.h"
#include "app/ProgramBlock.h"
#include "contacts/RLV_RecordAccess.h"
#include "contacts/RLV_Routines.h"
#include "model/KSTR_DataRdx.h"
#include "platform/DayCount.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"

#include "tests/app/PanelControls.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QListWidget>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

// Runs work on the modal window as soon as one is shown (the next turns of
// the event loop), without waiting on a clock.
inline void WhenModal(std::function<void(QWidget*)> work)
{
    QTimer::singleShot(0, qApp, [work = std::move(work)]() mutable {
        if (QWidget* modal = QApplication::activeModalWidget())
            work(modal);
        else
            WhenModal(std::move(work));
    });
}

// A click on an entry of a list, where the user sees it.
inline void ClickListItem(QListWidget* list, QListWidgetItem* item)
{
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

class RecordingDialogs : public IStartupDialogs {
public:
    void showError(const QString& text) override { errors << text; }
    void showWarning(const QString& text) override { warnings << text; }
    void showSplash(bool atStartUp) override { splashes << atStartUp; }
    QStringList errors;
    QStringList warnings;
    QList<bool> splashes;
};

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override { SetDocumentsFolderOverride(m_documents.path()); }
    void TearDown() override
    {
        SetStartupStepHookForTests({});
        SetDocumentsFolderOverride(QString());
    }
    QString dataFolder() const { return m_documents.path() + QStringLiteral("/Fendrow/"); }
    QString iniPath() const { return dataFolder() + QStringLiteral("Kestrune/Kestrune.ini"); }

    TempFolder m_documents;
    RecordingDialogs dialogs;
    RecordingNotifier notifier;
};

// Answers of the main window's questions.
class ScriptedMainDialogs : public IMainDialogs {
public:
    int compareEvents(const TEvento&, const TEvento& edited) override
    {
        compared << edited.IdEvento;
        return compareAnswer;
    }
    int compareChangedEvents(const std::vector<std::pair<TEvento, TEvento>>& changes) override
    {
        QList<int> ids;
        for (const auto& [stored, edited] : changes)
            ids << edited.IdEvento;
        comparedTogether << ids;
        return compareAnswer;
    }
    int choosePerson(QWidget*) override { return chosenPerson; }
    std::optional<QString> askText(QWidget*, const QString&, const QString&) override { return typedText; }
    int showItemInfo(int flags) override
    {
        itemInfoFlags << flags;
        return itemInfoAnswers.isEmpty() ? 3 : itemInfoAnswers.takeFirst();
    }
    QList<int> itemInfoFlags;           // the flags of each summary shown
    QList<int> itemInfoAnswers;         // the answers, in turn (3 when none is left)
    QList<int> compared;                // the event of each comparison asked
    QList<QList<int>> comparedTogether; // the events of each question about several slots
    int compareAnswer = 1;              // 1 saves
    int chosenPerson = -1;
    std::optional<QString> typedText;
};

// The program started on the factory tree (its empty contacts database open)
// and activated.
class ProgramTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        start();
    }
    // Starts the program (again, over the one running) on the data folder,
    // as the user does, with the scripted questions.
    void start()
    {
        block.reset();
        block = std::make_unique<ProgramBlock>(dialogs, &notifier);
        const StartupOutcome outcome = block->start();
        ASSERT_TRUE(outcome.ok()) << outcome.Error.toStdString() << outcome.Detail.toStdString();
        main().setDialogs(&questions);
        main().FormActivate();
        ASSERT_TRUE(DM().ASQDataBase.isOpen());
    }
    // Each case of a table runs on a program of its own: the first on the
    // one SetUp started, every later one on a program started again.
    void startEachCase()
    {
        if (m_casesStarted++ > 0)
            start();
    }
    void TearDown() override
    {
        block.reset();
        DataFolderTest::TearDown();
    }
    TFormMain& main() { return *block->mainWindow(); }

    // A place, a person and the person's natal event (local time, zone +1).
    int addPersonBornAt(const CalendarDateTime& local, const QString& name = QStringLiteral("Ana"))
    {
        TLugarGeo place;
        place.Nombre = QStringLiteral("Madrid");
        place.TZ = 1;
        place.Lat = 40.4167;
        place.Lon = 3.7033;
        SaveLugarGeo(place);
        PersonaRow person;
        person.Nombre = name;
        person.Apellido = QStringLiteral("Soto");
        const int personId = SavePersona(person);
        TEvento birth = NewEvento(personId);
        birth.Nombre = QStringLiteral("Nacimiento");
        birth.Id_LugarGeo = place.IdLugarGeo;
        birth.TZ = place.TZ;
        birth.DateEvento = EncodeDayCount(local);
        birth.Is_Natal = true;
        const int eventId = SaveEvento(birth);
        person.Id_EventoNatal = eventId;
        SavePersona(person);
        return personId;
    }

    std::unique_ptr<ProgramBlock> block;
    ScriptedMainDialogs questions;

private:
    int m_casesStarted = 0;
};
