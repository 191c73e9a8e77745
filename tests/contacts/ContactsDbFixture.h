#pragma once

// Both data units with a new, empty contacts database open in
// DM().ASQDataBase, the fixture catalogues' Spanish texts loaded (or the
// program's, see catalogueFolder), and the messages of the core recorded.

#include "contacts/RLV_DatabaseFormat.h"
#include "platform/Notifier.h"
#include "platform/Progress.h"

#include "tests/contacts/DataUnits.h"

#include <QStringList>

class ContactsDbTest : public DataUnitsTest {
protected:
    void SetUp() override
    {
        DataUnitsTest::SetUp();
        create(catalogueFolder()).LoadLanguage(0);
        path = docs.path(QStringLiteral("contactos.rlv"));
        CreateContactsDbFile(path);
        OpenContactsDb(db(), path);
        // Nothing here outlives the test: no need to wait for the disk.
        exec("PRAGMA synchronous = OFF");
    }

    // The folder of the catalogues loaded; empty for the program's own.
    virtual QString catalogueFolder() const { return FixtureCatalogueFolder(); }

    SqliteDb& db() { return DM().ASQDataBase; }
    void exec(const char* sql) { db().exec(QString::fromUtf8(sql)); }

    // The first column of the first row of sql as an integer (-99 for NULL,
    // -100 when there is no row).
    int queryInt(const char* sql)
    {
        SqliteQuery q = db().prepare(QString::fromUtf8(sql));
        if (!q.step())
            return -100;
        return q.getInt(0, -99);
    }
    QString queryText(const char* sql)
    {
        SqliteQuery q = db().prepare(QString::fromUtf8(sql));
        return q.step() ? q.getText(0) : QStringLiteral("<no row>");
    }

    QString path;
    RecordingNotifier notices;
    ScopedNotifier scopedNotices{&notices};
};

// A progress that remembers what it was told.
class RecordingProgress : public IProgress {
public:
    void start(int max, const QString& caption) override
    {
        maximum = max;
        captions << caption;
    }
    void step(const QString& text) override { steps << text; }
    void finish() override { finished = true; }

    int maximum = -1;
    QStringList captions;
    QStringList steps;
    bool finished = false;
};
