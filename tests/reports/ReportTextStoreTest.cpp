// The open report-text database: whole-file commands that never lose or
// damage a file, identifier lists that follow every change, and rows edited
// by their key (so that one of two rows with the same name can be edited).
#include "reports/ReportTextStore.h"

#include "tests/support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class ReportTextStoreTest : public ::testing::Test {
protected:
    QString path(const QString& name) { return dir.path(name); }
    TempFolder dir;
    ReportTextStore store;
};

TEST_F(ReportTextStoreTest, ListsFollowInsertsUpdatesAndDeletes)
{
    store.createFile(path("a.bdt"));
    EXPECT_EQ(store.currentFile(), path("a.bdt"));
    for (const QString& table : kBdtItemTables)
        EXPECT_TRUE(store.ids(table).isEmpty());
    const qint64 first =
        store.insertRow("Constantes", {{"Identificador", "uno"}, {"Descripcion", "primero"}});
    const qint64 second =
        store.insertRow("Constantes", {{"Identificador", "uno"}, {"Descripcion", "segundo"}});
    store.insertRow("Constantes", {{"Identificador", QVariant()}, {"Descripcion", "sin nombre"}});
    store.insertRow("Variables", {{"Identificador", "v"}, {"IsRTF", 1}});
    EXPECT_EQ(store.constantesIds(), QStringList({"uno", "uno"})); // the row without a name is left out
    EXPECT_EQ(store.variablesIds(), QStringList({"v"}));
    EXPECT_EQ(store.value("Variables", store.rows("Variables")[0].Id, "IsRTF").toString(), "1");

    // The second of two namesakes is edited by its key; lookups keep the first.
    store.updateRow("Constantes", second, {{"Identificador", "dos"}});
    EXPECT_EQ(store.constantesIds(), QStringList({"uno", "dos"}));
    EXPECT_EQ(store.LookupValue("Constantes", "Descripcion", "Identificador", "uno"), "primero");
    store.deleteRow("Constantes", first);
    EXPECT_EQ(store.constantesIds(), QStringList({"dos"}));
    EXPECT_EQ(store.rowCount("Constantes"), 2);

    // Many rows in one transaction.
    store.insertRows({{"Variables", {{"Identificador", "x"}}}, {"Condiciones", {{"Identificador", "y"}}}});
    EXPECT_EQ(store.variablesIds(), QStringList({"v", "x"}));
    EXPECT_EQ(store.condicionesIds(), QStringList({"y"}));
    // Table and column names come only from the fixed lists.
    EXPECT_THROW(store.insertRow("Constantes; DROP TABLE Variables", {}), KestruneError);
    EXPECT_THROW(store.updateRow("Constantes", second, {{"Descripcion = 'x' --", "y"}}), KestruneError);
}

TEST_F(ReportTextStoreTest, SaveAsOntoItselfChangesNothingAndACopyOpens)
{
    store.createFile(path("a.bdt"));
    store.insertRow("Constantes", {{"Identificador", "c"}, {"Descripcion", "texto"}});
    store.saveAs(path("a.bdt"));
    EXPECT_TRUE(store.isOpen());
    EXPECT_EQ(store.constantesIds(), QStringList({"c"}));

    store.saveAs(path("b.bdt"));
    EXPECT_EQ(store.currentFile(), path("b.bdt"));
    EXPECT_EQ(store.LookupValue("Constantes", "Descripcion", "Identificador", "c"), "texto");
    store.insertRow("Constantes", {{"Identificador", "solo en b"}});
    ReportTextStore other;
    other.open(path("a.bdt"));
    EXPECT_EQ(other.constantesIds(), QStringList({"c"}));
    EXPECT_EQ(FilesIn(dir.path()), QStringList({"a.bdt", "b.bdt"})); // no temporary file left
}

TEST_F(ReportTextStoreTest, NewFileOverTheOpenFileStartsEmpty)
{
    store.createFile(path("a.bdt"));
    store.insertRow("Imagenes", {{"Identificador", "g"}});
    store.createFile(path("a.bdt"));
    EXPECT_TRUE(store.isOpen());
    EXPECT_TRUE(store.imagenesIds().isEmpty());
}

TEST_F(ReportTextStoreTest, DeletingTheOpenFileClosesItAndAnotherFileKeepsItOpen)
{
    store.createFile(path("a.bdt"));
    ReportTextDb::createFile(path("b.bdt"));
    store.insertRow("Constantes", {{"Identificador", "c"}});
    EXPECT_FALSE(store.deleteFile(path("b.bdt")));
    EXPECT_TRUE(store.isOpen());
    EXPECT_EQ(store.constantesIds(), QStringList({"c"}));
    EXPECT_FALSE(QFile::exists(path("b.bdt")));

    // The same file named through another path counts as the open file.
    EXPECT_TRUE(store.deleteFile(dir.path() + "/./a.bdt"));
    EXPECT_FALSE(store.isOpen());
    EXPECT_EQ(store.currentFile(), "< >");
    EXPECT_TRUE(store.constantesIds().isEmpty());
    EXPECT_FALSE(QFile::exists(path("a.bdt")));
}

TEST_F(ReportTextStoreTest, AFileThatIsNoReportDatabaseLeavesNoFileOpen)
{
    store.createFile(path("a.bdt"));
    store.insertRow("Constantes", {{"Identificador", "c"}});
    const QString old = dir.write("viejo.bdt", QByteArray("** This file contains an SQLite 2.1 database **"));
    EXPECT_THROW(store.open(old), FormatError);
    EXPECT_FALSE(store.isOpen());
    EXPECT_EQ(store.currentFile(), old);
    EXPECT_TRUE(store.constantesIds().isEmpty());
    EXPECT_EQ(store.LookupValue("Constantes", "Descripcion", "Identificador", "c"), QString());
    EXPECT_EQ(ReadFileBytes(old), QByteArray("** This file contains an SQLite 2.1 database **"));
    EXPECT_THROW(store.open(path("no existe.bdt")), FormatError);
    EXPECT_FALSE(QFile::exists(path("no existe.bdt")));
}

} // namespace
