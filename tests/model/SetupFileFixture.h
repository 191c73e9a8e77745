#pragma once

// A chart data unit over a temporary documents folder, with the template
// set "fendrow" and its chart-setup, astro-template and aspect folders, for
// the tests of those files. Also a few helpers that look into an SQLite file
// directly, without the code under test.

#include "model/KSTR_DataRdx.h"
#include "platform/Paths.h"
#include "platform/Progress.h"
#include "platform/SqliteDb.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>

#include <optional>

class SetupFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDocumentsFolderOverride(docs.path());
        m_unit.emplace();
        TDMRdx& u = *m_unit;
        u.TemplateSet = QStringLiteral("fendrow");
        u.PathRdx = QStringLiteral("Kestrune/fendrow/p_rdx/");
        u.PathAsv = QStringLiteral("Kestrune/fendrow/p_asv/");
        u.PathAsp = QStringLiteral("Kestrune/fendrow/p_asp/");
        for (const QString& folder : {u.PathRdx, u.PathAsv, u.PathAsp})
            QDir().mkpath(dataFolder() + folder);
    }
    void TearDown() override
    {
        m_unit.reset();
        SetDocumentsFolderOverride(QString());
    }

    TDMRdx& d() { return *m_unit; }
    QString dataFolder() const { return docs.path() + QStringLiteral("/Fendrow/"); }
    QString rdxPath(const QString& name) { return dataFolder() + d().PathRdx + name; }
    QString asvPath(const QString& name) { return dataFolder() + d().PathAsv + name; }
    QString aspPath(const QString& name) { return dataFolder() + d().PathAsp + name; }

    TempFolder docs;

private:
    std::optional<TDMRdx> m_unit;
};

// Writes bytes as the whole content of path.
inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Runs statements on a file with its own connection (creating the file).
inline void ExecOn(const QString& path, const QString& sql)
{
    SqliteDb db;
    db.open(path, SqliteDb::OpenMode::ReadWriteCreate);
    db.exec(sql);
}

// The first column of every row of a query, as texts ("<NULL>" for NULL).
inline QStringList QueryColumn(const QString& path, const QString& sql)
{
    SqliteDb db;
    db.open(path, SqliteDb::OpenMode::ReadOnly);
    auto q = db.prepare(sql);
    QStringList values;
    while (q.step())
        values << (q.isNull(0) ? QStringLiteral("<NULL>") : q.getText(0));
    return values;
}

// A progress that remembers its steps' texts.
class RecordingProgress : public IProgress {
public:
    void start(int max, const QString&) override { maximum = max; }
    void step(const QString& text) override { texts << text; }
    void finish() override { finished = true; }
    int maximum = 0;
    QStringList texts;
    bool finished = false;
};
