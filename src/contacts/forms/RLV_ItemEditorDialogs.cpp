/*
 * Builds the four editor functions and hands them to the dispatch. Each call creates a fresh
 * dialog, prepares it, runs it and returns the saved id or nothing.
 */
#include "contacts/forms/RLV_ItemEditorDialogs.h"

#include "contacts/RLV_ItemEditors.h"
#include "contacts/forms/RLV_Info.h"
#include "contacts/forms/RLV_Item.h"
#include "contacts/forms/RLV_ItemEvento.h"
#include "contacts/forms/RLV_ItemLugarGeo.h"
#include "contacts/forms/RLV_ItemPersona.h"

#include <QPointer>

namespace {

// Shows an editor modally: the id it wrote, nothing for Cancel.
template <class Editor, class Setup>
std::optional<int> runEditor(QWidget* parent, Setup setup)
{
    CloseInfoPopup();
    Editor editor(parent);
    // Setup runs before exec, so an exception from it, such as SetupItem's for a wrong kind, ends
    // the call without a window.
    setup(editor);
    if (editor.exec() != QDialog::Accepted)
        return std::nullopt;
    return editor.SavedId();
}

} // namespace

void InstallItemEditorDialogs(QWidget* parent)
{
    // The functions outlive this call. Each holds its own guarded pointer, which turns null when
    // the window is destroyed, and the editor then opens without a parent.
    const QPointer<QWidget> owner(parent);
    ItemEditors editors;
    editors.Person = [owner](int id, int mode) {
        return runEditor<TFormItemPersona>(owner, [&](TFormItemPersona& e) { e.SetupPerson(id, mode); });
    };
    editors.Event = [owner](int id, int mode) {
        return runEditor<TFormItemEvento>(owner, [&](TFormItemEvento& e) { e.SetupEvent(id, mode); });
    };
    editors.Place = [owner](int id, int mode) {
        return runEditor<TFormItemLugarGeo>(owner, [&](TFormItemLugarGeo& e) { e.SetupPlace(id, mode); });
    };
    editors.NameOnly = [owner](int id, RecordKind kind, int mode) {
        return runEditor<TFormItem>(owner, [&](TFormItem& e) { e.SetupItem(id, kind, mode); });
    };
    SetItemEditors(std::move(editors));
}
