#pragma once

// What the main window's tests share: a temporary documents folder (the data
// folder is its "Fendrow/"), recording start-up dialogs and notifier, and the
// program folder of the build (the test programs run from it: "dll/",
// "SwissEphem" and the factory tree).

#include "app/App_StartUp.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"

#include "TestSupport.h"

#include <QStringList>

#include <gtest/gtest.h>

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
