// The contacts file of the main window and its person and event slots.

#include "app/App_Main.h"

#include "app/MainAreas.h"
#include "contacts/RLV_DatabaseFiles.h"
#include "contacts/RLV_ItemLists.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "model/KSTR_DataRdx.h"
#include "platform/KestruneError.h"

#include <QAbstractButton>
#include <QFileInfo>

void TFormMain::OpenDataFileAndSlots()
{
    TDM& contacts = DM();
    TDataSetUp& setUp = contacts.DataSetUp;
    contacts.CurrentIdByKind.fill(-1);
    ResetItemListsForNewFile();

    const QString path = setUp.Data;
    if (QFileInfo(path).isFile()) {
        try {
            OpenContactsDbFile(path);
            contacts.PersonSlotIds.fill(-1);
            contacts.PersonSlotEvent = {0, 1, 2, 3};
            Ui::PlacePanel& p = m_place->ui;
            FillComboFromTable(contacts.ASQDataBase, QStringLiteral("Paises"), QStringLiteral("IdPais"),
                               QString(), p.CBPaisFM, true);
            FillComboFromTable(contacts.ASQDataBase, QStringLiteral("LugaresGeo"),
                               QStringLiteral("IdLugarGeo"), QString(), p.CBLugarGeoFM, true, -1,
                               QStringLiteral("Id_Pais"));
        } catch (const KestruneError& e) {
            // A file that cannot be opened leaves the program without a
            // database; the user is told why.
            MainMessageBox(QStringLiteral("\r") + GetLangTextContacts(196) + QStringLiteral("\n\n") +
                               e.text(),
                           kMessageWarning);
        }
    } else if (!path.isEmpty() && contacts.FormMainActivated) {
        const QFileInfo info(path);
        MainMessageBox(
            QStringLiteral("No es posible abrir el archivo de datos:%1[%2]%3Este archivo no se encuentra en "
                           "el directorio:%4[%5]")
                .arg(QStringLiteral("\n\n"), info.fileName(), QStringLiteral("\n\n\n"),
                     QStringLiteral("\n\n"), info.absolutePath()),
            kMessageWarning);
        setUp.Data.clear();
    }

    DMRdx().RecreateSlotsAndCharts();
    contacts.EventSlotIds.fill(-1);
    EnableDataControls();
    const int slot = std::clamp(setUp.EventSlot, 1, kEventSlotCount) - 1;
    UpdateEventButtons(DMRdx().EventSlots[slot]->Event);
}

void TFormMain::EnableDataControls()
{
    const bool open = DM().ASQDataBase.isOpen();
    for (QAbstractButton* b : m_data->ui.PanelControlTipData->findChildren<QAbstractButton*>())
        b->setEnabled(open);
    m_data->ui.SBFileSaveAs->setEnabled(open);
    m_data->ui.SBFileCompact->setEnabled(open);
    m_place->ui.PanelLugarGeo->setEnabled(open);
    m_slots->ui.CBTipDataNatal->setEnabled(open);
    m_slots->ui.CBTipDataEvent->setEnabled(open);
}

void TFormMain::UpdateEventButtons(const TEvento& event)
{
    const bool open = DM().ASQDataBase.isOpen();
    Ui::SlotsPanel& s = m_slots->ui;
    s.SBEventAddFM->setEnabled(open);
    s.SBEventFree->setEnabled(open);
    s.SBEventFreeAll->setEnabled(open);
    s.SBEventSaveFM->setEnabled(event.IdEvento >= 0 && event.Modified);
    s.SBEventUndoFM->setEnabled(s.SBEventSaveFM->isEnabled());
}
