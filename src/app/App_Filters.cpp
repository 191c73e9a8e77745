// The record list of the main window and the view filters of the charts.

#include "app/App_Main.h"

#include "app/MainAreas.h"
#include "app/RadioGroup.h"
#include "contacts/RLV_RecordKinds.h"
#include "contacts/RLV_Routines.h"
#include "model/KSTR_DataRdx.h"
#include "model/forms/KSTR_ListHelpers.h"

#include <QAction>
#include <QListWidget>

namespace {

// The filter lists are filled from the chart data, and the flow runs from that data to the check
// boxes, not back. Rows are matched to points and cusps by index alone, so the point list must
// keep the order of Items. The record commands are likewise enabled from the state of the database
// and the current record.
void setEntryEnabled(QListWidgetItem* item, bool enabled)
{
    item->setFlags(enabled ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
}

} // namespace

// Rebuilds the list with one checkable row per point. The names repeat after 72 rows: row 71 takes
// text 174 and row 72 takes text 103 again, while each row still carries the Id of its own point.
void TFormMain::FillItemCheckList(QListWidget* list)
{
    const std::vector<TDataRoot>& items = DMRdx().ParametrosCfgRdx.Items;
    list->clear();
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        // The point names are the astrology texts 103 onwards.
        auto* entry = new QListWidgetItem(GetLangText(103 + i % 72), list);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(items[i].Shown ? Qt::Checked : Qt::Unchecked);
        entry->setData(kDataObjectRole, items[i].Id);
    }
}

void TFormMain::SyncItemFilterLists()
{
    TDM& contacts = DM();
    const TDMRdx& chart = DMRdx();
    Ui::SetupPanel& s = m_setup->ui;
    const bool saved = contacts.ViewsEnabled;
    // Setting check boxes must not set off view updates, and RefreshHostedWindows returns at once
    // while this is false. The earlier value is put back at the end, so a caller that had already
    // switched views off keeps them off.
    contacts.ViewsEnabled = false;
    const int mode = s.RGTipFilterAspView->itemIndex();
    s.RGTipFilterAsp->setEnabled(mode != 1);
    const std::vector<TDataRoot>& items = chart.ParametrosCfgRdx.Items;
    const std::vector<TDataRoot>& cusps = chart.ParametrosCfgRdx.Cusps;
    if (mode == 1)
        s.RGTipFilterAsp->setItemIndex(0);
    for (int i = 0; i < s.RxLBViewItemsFM->count() && i < static_cast<int>(items.size()); ++i) {
        QListWidgetItem* entry = s.RxLBViewItemsFM->item(i);
        // In mode 1 the ticks show the chart's own points. In the other modes they show a narrower
        // view, where a point missing from the chart is greyed and unticked.
        if (mode == 1) {
            setEntryEnabled(entry, true);
            entry->setCheckState(items[i].Shown ? Qt::Checked : Qt::Unchecked);
        } else {
            setEntryEnabled(entry, items[i].Shown);
            // ItemsView may be shorter than Items; a point beyond its end counts as not viewed.
            const bool viewed = i < static_cast<int>(chart.ItemsView.size()) && chart.ItemsView[i].Shown;
            entry->setCheckState(items[i].Shown && viewed ? Qt::Checked : Qt::Unchecked);
        }
    }
    for (int i = 0; i < s.RxLBViewCuspsFM->count(); ++i) {
        const std::vector<TDataRoot>& source = mode == 1 ? cusps : chart.CuspsView;
        const bool shown = i < static_cast<int>(source.size()) && source[i].Shown;
        s.RxLBViewCuspsFM->item(i)->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
    }
    contacts.ViewsEnabled = saved;
}

void TFormMain::UpdateItemActions()
{
    TDM& contacts = DM();
    const int kind = contacts.DataSetUp.Kind;
    // Kinds 0 to 2 have their own page and higher ones share page 3, so kind 5 shows page 3.
    m_data->ui.NBSelectData->setCurrentIndex(kind <= 2 ? kind : 3);
    QString status;
    if (m_data->ui.SGListReg->RefreshItemList(status))
        m_data->ui.Label_TipData->setText(status);
    const bool open = contacts.ASQDataBase.isOpen();
    // The current record is asked for only while the database is open; Id 0 counts as a record, a
    // negative one as none.
    const bool current = open && contacts.ASQDataBase.isOpen() && GetCurrentItemId() >= 0;
    auto enable = [&](const char* name, bool on) {
        if (auto* action = findChild<QAction*>(QLatin1String(name)))
            action->setEnabled(on);
    };
    enable("ActionItemAdd", open);
    enable("ActionItemEdit", current);
    enable("ActionItemDel", current);
    // The row count is reliable here because the list was refreshed above.
    enable("ActionItemDelList", current && m_data->ui.SGListReg->ItemModel()->rowCount() > 0);
}
