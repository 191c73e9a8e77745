#include "contacts/RLV_ItemEditors.h"

#include "contacts/RLV_Routines.h"
#include "platform/KestruneError.h"

#include <array>
#include <utility>

namespace {

ItemEditors g_editors;

// The kind's editor; refused when the windows side installed none.
template <class Editor>
const Editor& installed(const Editor& editor, RecordKind kind)
{
    if (!editor)
        throw KestruneError(
            QStringLiteral("No editor is installed for record kind %1.").arg(RecordKindNumber(kind)));
    return editor;
}

// Each kind's editing: runs the kind's editor for id and gives the id of the
// row it wrote, or nothing when the editor was cancelled or could not write.
using EditRoutine = std::optional<int> (*)(RecordKind kind, int id, int mode);

std::optional<int> written(std::optional<int> id)
{
    if (!id || *id < 0)
        return std::nullopt;
    return id;
}

std::optional<int> editPerson(RecordKind kind, int id, int mode)
{
    const std::optional<int> personId = written(installed(g_editors.Person, kind)(id, mode));
    if (!personId)
        return std::nullopt;
    // A new person opens again at once, for its events.
    if (mode == kEditNew) {
        SetCurrentItemId(*personId);
        if (const std::optional<int> reopened = editPerson(kind, *personId, kEditCurrent))
            return reopened;
    }
    return personId;
}

std::optional<int> editEvent(RecordKind kind, int id, int mode)
{
    return written(installed(g_editors.Event, kind)(id, mode));
}

std::optional<int> editPlace(RecordKind kind, int id, int mode)
{
    return written(installed(g_editors.Place, kind)(id, mode));
}

std::optional<int> editName(RecordKind kind, int id, int mode)
{
    return written(installed(g_editors.NameOnly, kind)(id, kind, mode));
}

// The editing of each record kind, by kind number.
constexpr std::array<EditRoutine, kRecordKindCount> kEditRoutines = {
    editPerson, // persons
    editEvent,  // events
    editPlace,  // places
    editName,   // countries
    editName,   // person groups
    editName,   // event groups
};

} // namespace

ItemEditors SetItemEditors(ItemEditors editors) { return std::exchange(g_editors, std::move(editors)); }

bool EditCurrentItem(int mode)
{
    if (mode != kEditNew && mode != kEditCurrent)
        throw KestruneError(QStringLiteral("There is no editing mode %1.").arg(mode));
    const RecordKind kind = CurrentKind();
    const int id = GetCurrentItemId();
    const std::optional<int> stored = kEditRoutines[size_t(RecordKindNumber(kind))](kind, id, mode);
    if (!stored)
        return false;
    SetCurrentItemId(*stored);
    return true;
}

int StorePersonEdit(PersonEdit& edit, bool isNew)
{
    SqliteDb& db = DM().ASQDataBase;
    OperationTransaction transaction(db);
    PersonaRow& person = edit.Person;
    if (isNew)
        person.IdPersona = -1;
    const int personId = SavePersona(person);
    bool addressWritten = false;
    if (edit.HomePresent) {
        if (isNew)
            edit.Home.IdLugarHW = -1;
        person.Id_LugarHW_Home = SaveLugarHW(isNew, edit.Home, personId);
        addressWritten = true;
    }
    if (edit.WorkPresent) {
        if (isNew)
            edit.Work.IdLugarHW = -1;
        person.Id_LugarHW_Work = SaveLugarHW(isNew, edit.Work, personId);
        addressWritten = true;
    }
    if (addressWritten)
        SavePersona(person);
    transaction.commit();
    return personId;
}
