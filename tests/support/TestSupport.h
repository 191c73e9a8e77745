#pragma once

#include "platform/KestruneError.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

// Helpers shared by the test programs.

// A temporary folder removed at the end of the test.
class TempFolder {
public:
    TempFolder();
    QString path(const QString& name = QString()) const;
    // Writes bytes into a file of the folder and returns its path.
    QString write(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir m_dir;
};

QByteArray ReadFileBytes(const QString& path);

// A home folder of the test's own (HOME and XDG_DATA_HOME point into a
// temporary folder while it lives): what goes to the desktop's trash lands
// in trash(), never in the real user's trash.
class TemporaryHome {
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;
    // The home trash, with a trailing "/": "files/" holds what was moved
    // there, "info/" the record of each.
    QString trash() const;

private:
    struct Saved {
        const char* Name;
        bool Set;
        QByteArray Value;
    };
    TempFolder m_folder;
    std::vector<Saved> m_saved;
};

// Runs sql on the database file path through a connection with the
// library's defaults, not the program's guarded ones: a file changed as
// another program (or a damaging tool) could change it. Fails the test on
// an error.
void ExecAsAnotherProgram(const QString& path, const QString& sql);
// Names of the files in a folder, sorted.
QStringList FilesIn(const QString& folder);

// The text of the KestruneError that work throws; the test fails (and the
// text is empty) when work throws none.
template <class Work>
QString ErrorTextOf(Work work)
{
    try {
        work();
    } catch (const KestruneError& e) {
        return e.text();
    }
    ADD_FAILURE() << "no KestruneError was thrown";
    return QString();
}
