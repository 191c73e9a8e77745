/*
 * Answers two questions from its arguments alone and gates the persons export on shared state.
 */
#include "tools/forms/ToolHandlers.h"

#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_FileDialogs.h"
#include "model/KSTR_Records.h"

bool DispositorsWindowShown(bool buttonDown, int isAspEclipAsc) { return buttonDown && isAspEclipAsc == 1; }

int DispositorsWindowHeight(const TDataRadix& r1)
{
    // With 7 cross aspects this gives (7 + 5) * 20 = 240.
    return (static_cast<int>(r1.CrossAspects.size()) + 5) * 20;
}

bool ExportListedPersons(QWidget* parent)
{
    if (DM().DataSetUp.Kind != 0)
        return false;
    return ExportPersonsBirthText(parent);
}
