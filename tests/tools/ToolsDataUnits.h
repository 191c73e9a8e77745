#pragma once

// The two data units (chart side first, then contacts side) over a
// temporary documents folder, with the program's Spanish texts loaded from
// the catalogues the build puts into the program folder.

#include "contacts/RLV_Routines.h"
#include "model/KSTR_DataRdx.h"
#include "platform/Paths.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

class ToolsDataUnitsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDocumentsFolderOverride(docs.path());
        chart.emplace();
        contacts.emplace();
        contacts->LoadLanguage(0);
    }
    void TearDown() override
    {
        contacts.reset();
        chart.reset();
        SetDocumentsFolderOverride(QString());
    }

    TempFolder docs;
    std::optional<TDMRdx> chart;
    std::optional<TDM> contacts;
};
