// The dispositors window's rule and the persons export command.
#include "tools/forms/ToolHandlers.h"

#include "contacts/forms/RLV_FileDialogs.h"
#include "model/KSTR_Records.h"
#include "tests/tools/ToolsDataUnits.h"

#include <gtest/gtest.h>

namespace {

TEST(ToolHandlers, DispositorsWindow)
{
    EXPECT_TRUE(DispositorsWindowShown(true, 1));
    EXPECT_FALSE(DispositorsWindowShown(true, 0));
    EXPECT_FALSE(DispositorsWindowShown(false, 1));
    TDataRadix r1;
    EXPECT_EQ(DispositorsWindowHeight(r1), 100);
    r1.CrossAspects.resize(7);
    EXPECT_EQ(DispositorsWindowHeight(r1), 240);
}

class PersonsExportTest : public ToolsDataUnitsTest {};

// Only a list of persons is exported: the save dialog is asked for then
// alone.
TEST_F(PersonsExportTest, OnlyWhilePersonsAreListed)
{
    int asked = 0;
    const FileChooser previous = SetContactsFileChooser([&](QWidget*, const FileDialogRequest&) {
        ++asked;
        return QString();
    });
    contacts->DataSetUp.Kind = 1;
    EXPECT_FALSE(ExportListedPersons(nullptr));
    EXPECT_EQ(asked, 0);
    contacts->DataSetUp.Kind = 0;
    EXPECT_FALSE(ExportListedPersons(nullptr)); // cancelled
    EXPECT_EQ(asked, 1);
    SetContactsFileChooser(previous);
}

} // namespace
