#pragma once

// The two data units (chart side, contacts side) over a temporary documents
// folder, as the program creates them: the chart data unit first.

#include "contacts/RLV_Routines.h"
#include "model/KSTR_DataRdx.h"
#include "platform/Paths.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

// The small catalogues of tests/contacts/fixtures/lang/.
inline QString FixtureCatalogueFolder() { return QStringLiteral(KESTRUNE_TEST_DATA_DIR "/lang/"); }

class DataUnitsTest : public ::testing::Test {
protected:
    void SetUp() override { SetDocumentsFolderOverride(docs.path()); }
    void TearDown() override
    {
        contacts.reset();
        chart.reset();
        SetDocumentsFolderOverride(QString());
    }
    // Creates both units; catalogueFolder as TDM takes it (empty: the
    // program folder's "dll/").
    TDM& create(const QString& catalogueFolder = QString())
    {
        chart.emplace();
        contacts.emplace(catalogueFolder);
        return *contacts;
    }

    TempFolder docs;
    std::optional<TDMRdx> chart;
    std::optional<TDM> contacts;
};
