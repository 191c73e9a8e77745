/*
 * Exercises the helpers that fill lists and combo boxes from files and those that select an entry
 * by text or by attached id. The fixture gives each test a fresh documents folder with sample
 * files, and the helpers take folders relative to its "Fendrow" folder. Filling replaces the old
 * entries, while a selection that finds nothing leaves the current entry as it was.
 */
#include "model/forms/KSTR_ListHelpers.h"

#include "model/KSTR_DataRdx.h"
#include "platform/Paths.h"
#include "tests/model/forms/WidgetEntries.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QListWidget>

#include <optional>

namespace {

// A chart data unit whose data folder holds a few files.
class ListHelpersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDocumentsFolderOverride(docs.path());
        QDir(docs.path()).mkpath(QStringLiteral("Fendrow/Narrivo BDT"));
        QDir(docs.path()).mkpath(QStringLiteral("Fendrow/Kestrune/fendrow/p_pmat"));
        // The names mix upper and lower case, include a foreign extension and have one extra dot,
        // so that matching, sorting and shortening can each go wrong visibly.
        for (const char* name :
             {"Narrivo BDT/natal.bdt", "Narrivo BDT/Amor.BDT", "Narrivo BDT/informe natal.bdt",
              "Narrivo BDT/notas.txt", "Kestrune/fendrow/p_pmat/Moderna.pmt",
              "Kestrune/fendrow/p_pmat/clasica.pmt", "Kestrune/fendrow/p_pmat/v1.2.pmt"})
            docs.write(QStringLiteral("Fendrow/") + QString::fromLatin1(name), "x");
        unit.emplace();
    }
    void TearDown() override
    {
        // Same order as in the set-up, reversed: the unit must not outlive the folder it was built
        // on.
        unit.reset();
        SetDocumentsFolderOverride(QString());
    }

    TempFolder docs;
    std::optional<TDMRdx> unit;
};

TEST_F(ListHelpersTest, FillListWithFilesListsMatchingNamesSorted)
{
    QListWidget list;
    list.addItem(QStringLiteral("old"));
    FillListWithFiles(&list, QStringLiteral("Narrivo BDT/"), QString(), QStringLiteral("bdt"));
    // "Amor.BDT" is found although the extension was given in lower case, and the old entry is
    // gone.
    EXPECT_EQ(Entries(list), QStringList({"Amor", "informe natal", "natal"}));

    // The filter matches anywhere in the name and ignores case, so "NAT" also finds "informe
    // natal".
    FillListWithFiles(&list, QStringLiteral("Narrivo BDT/"), QStringLiteral("NAT"), QStringLiteral("bdt"));
    EXPECT_EQ(Entries(list), QStringList({"informe natal", "natal"}));

    // A missing folder counts as one without files: the list is emptied and nothing is thrown.
    FillListWithFiles(&list, QStringLiteral("Missing/"), QString(), QStringLiteral("bdt"));
    EXPECT_EQ(list.count(), 0);
}

TEST_F(ListHelpersTest, FillComboWithFilesTakesAWholeMask)
{
    QComboBox combo;
    FillComboWithFiles(&combo, QStringLiteral("Kestrune/fendrow/p_pmat/"), QStringLiteral("*.pmt"));
    // Sorting ignores case, and only the last extension is cut off, so "v1.2.pmt" keeps its inner
    // dot.
    EXPECT_EQ(Entries(combo), QStringList({"clasica", "Moderna", "v1.2"}));
}

TEST_F(ListHelpersTest, SelectComboItemByTextIsCaseSensitive)
{
    QComboBox combo;
    combo.addItems({"Clasica", "Moderna", "Moderna"});
    combo.setCurrentIndex(0);
    SelectComboItemByText(&combo, QStringLiteral("moderna"));
    EXPECT_EQ(combo.currentIndex(), 0);
    SelectComboItemByText(&combo, QStringLiteral("Moderna"));
    EXPECT_EQ(combo.currentIndex(), 1);
    SelectComboItemByText(&combo, QStringLiteral("Otra"));
    EXPECT_EQ(combo.currentIndex(), 1);
}

TEST_F(ListHelpersTest, SelectListItemByKeyFindsTheFirstAttachedId)
{
    QListWidget list;
    list.addItem(QStringLiteral("no object"));
    // The rows become 0 without an object, then 1 to 3 with ids 5, 7 and 7, so key 7 must stop at
    // row 2.
    for (int id : {5, 7, 7}) {
        auto* item = new QListWidgetItem(QStringLiteral("entry %1").arg(id), &list);
        SetItemDataObject(item, TDataObject{id, QStringLiteral("file%1.rdx").arg(id)});
    }
    list.setCurrentRow(0);
    SelectListItemByKey(7, &list);
    EXPECT_EQ(list.currentRow(), 2);
    EXPECT_EQ(ItemDataObject(list.item(2)).Text, QStringLiteral("file7.rdx"));
    SelectListItemByKey(9, &list);
    EXPECT_EQ(list.currentRow(), 2);
    // An entry without an object reads as none.
    EXPECT_EQ(ItemDataObject(list.item(0)).Id, -1);
    // Row 0 reads as id -1, but searching for -1 must not select it.
    SelectListItemByKey(-1, &list);
    EXPECT_EQ(list.currentRow(), 2);
}

} // namespace
