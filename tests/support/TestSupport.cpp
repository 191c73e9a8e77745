/*
 * Gives tests disposable folders, a home environment switched for the whole process while its
 * object lives, and direct file and SQLite access; failed expectations mark the test as failed but
 * let it run on.
 */
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

TempFolder::TempFolder() { EXPECT_TRUE(m_dir.isValid()); }

QString TempFolder::path(const QString& name) const
{
    return name.isEmpty() ? m_dir.path() : m_dir.filePath(name);
}

QString TempFolder::write(const QString& name, const QByteArray& bytes) const
{
    const QString p = path(name);
    QFile file(p);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return p;
}

TemporaryHome::TemporaryHome()
{
    // An unset variable and an empty one both read as an empty array, so the flag tells the
    // destructor which to restore.
    for (const char* name : {"HOME", "XDG_DATA_HOME"})
        m_saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    qputenv("HOME", QFile::encodeName(m_folder.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_folder.path() + QStringLiteral("/.local/share")));
}

// Runs before m_folder is destroyed, so the variables stop pointing there before the folder goes.
TemporaryHome::~TemporaryHome()
{
    for (const Saved& saved : m_saved) {
        if (saved.Set)
            qputenv(saved.Name, saved.Value);
        else
            qunsetenv(saved.Name);
    }
}

QString TemporaryHome::trash() const { return m_folder.path() + QStringLiteral("/.local/share/Trash/"); }

QByteArray ReadFileBytes(const QString& path)
{
    QFile file(path);
    // An unopenable file gives the same empty result as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QStringList FilesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    return names;
}

void ExecAsAnotherProgram(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    char* message = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    // After a failed open message is still null and db supplies the text, so both are released
    // only afterwards.
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    sqlite3_close(db);
}
