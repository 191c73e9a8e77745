/*
 * Copies a small factory tree into a temporary data folder with ProvisionDataFolder, then compares
 * the record it returns with what is on the disk. The cases cover an empty target, a second run
 * over a folder the user has changed, and a source that does not exist. makeFactory builds the
 * source for the first two, so their expected names and contents come from there.
 */
#include "app/Provisioning.h"

#include "platform/IniFile.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// A small factory tree: a folder, a file in it, a settings file.
QString makeFactory(const TempFolder& folder)
{
    // The trailing slash is needed, as the folder names below are appended to the path as plain
    // text.
    const QString root = folder.path(QStringLiteral("factory/"));
    QDir().mkpath(root + QStringLiteral("Kestrune/fendrow/p_asp"));
    // This folder stays empty, so the first test also shows that a folder without files is copied.
    QDir().mkpath(root + QStringLiteral("Narrivo RTF"));
    folder.write(QStringLiteral("factory/Kestrune/fendrow/p_asp/a.asp"), "factory");
    folder.write(QStringLiteral("factory/Kestrune/Kestrune.ini"), "[DataSetUp]\nData=Contactos/c.rlv\n");
    return root;
}

} // namespace

TEST(ProvisioningTest, FirstStartCopiesTheTreeAndAnchorsTheContactsPath)
{
    TempFolder folder;
    const QString factory = makeFactory(folder);
    const QString data = folder.path(QStringLiteral("docs/Fendrow/"));

    const Provisioning done = ProvisionDataFolder(factory, data);

    EXPECT_TRUE(done.FirstStart);
    EXPECT_TRUE(done.Failed.isEmpty()) << done.Failed.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("Narrivo RTF")).isDir());
    EXPECT_EQ(ReadFileBytes(data + QStringLiteral("Kestrune/fendrow/p_asp/a.asp")), "factory");
    // The factory file holds the relative path Contactos/c.rlv; the copy must hold it with the
    // data folder in front.
    const IniFile ini(data + QStringLiteral("Kestrune/Kestrune.ini"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("DataSetUp"), QStringLiteral("Data"), QString()),
              QDir::cleanPath(data + QStringLiteral("Contactos/c.rlv")));
}

TEST(ProvisioningTest, NeverReplacesAndBringsBackNoDeletedSettings)
{
    TempFolder folder;
    const QString factory = makeFactory(folder);
    const QString data = folder.path(QStringLiteral("docs/Fendrow/"));
    ProvisionDataFolder(factory, data);
    // The user changed a file and a failed start removed the settings; the
    // user also lost a folder.
    folder.write(QStringLiteral("docs/Fendrow/Kestrune/fendrow/p_asp/a.asp"), "mine");
    QFile::remove(data + QStringLiteral("Kestrune/Kestrune.ini"));
    QDir(data + QStringLiteral("Narrivo RTF")).removeRecursively();

    const Provisioning again = ProvisionDataFolder(factory, data);

    EXPECT_FALSE(again.FirstStart);
    // The list must match exactly: the lost top-level folder comes back, while the settings file,
    // missing inside a folder that still exists, does not.
    EXPECT_EQ(again.Copied, QStringList{QStringLiteral("Narrivo RTF")});
    EXPECT_EQ(ReadFileBytes(data + QStringLiteral("Kestrune/fendrow/p_asp/a.asp")), "mine");
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("Kestrune/Kestrune.ini")));
}

TEST(ProvisioningTest, WithoutAFactoryTreeNothingHappens)
{
    TempFolder folder;
    const Provisioning done =
        ProvisionDataFolder(folder.path(QStringLiteral("none")), folder.path(QStringLiteral("docs/Fendrow")));
    EXPECT_TRUE(done.Copied.isEmpty());
    // Not even the parent of the data folder may be created.
    EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("docs"))));
}
