#pragma once

// The record editors of the contacts side installed into the editor dispatch
// (SetItemEditors, contacts/RLV_ItemEditors.h), so that EditCurrentItem
// opens them: persons TFormItemPersona, events TFormItemEvento, places
// TFormItemLugarGeo, countries and groups TFormItem. Each closes an open
// info popup first and is shown modally over parent; each writes its record
// itself when the user confirms.

class QWidget;

// The program calls it once its main window (parent) exists.
void InstallItemEditorDialogs(QWidget* parent);
