#pragma once

// The person editor: a person's names, sex, main-contact choice, groups and
// notes, its home and work addresses, and its events, which are edited in
// place (EventEditPanel) and written as the user works: add, save, undo,
// delete, mark as the natal event, release.
//
// A new person shows only its names, sex and main-contact choice; once OK
// has written it, the caller opens it again to enter its events.
//
// OK refuses an empty name; offers to save a shown event that was changed;
// then writes the person with its addresses in one transaction. A failed
// write is shown and the dialog stays open with everything typed. Cancel
// (and Escape) asks before typed changes are thrown away. The natal link is
// kept the same in the person row and in the events' flags at once, so
// Cancel never leaves them apart.

#include "contacts/RLV_ItemEditors.h"
#include "model/KSTR_Records.h"

#include "ui_RLV_ItemPersona.h"

#include <QDialog>

#include <vector>

class TFormItemPersona : public QDialog, public Ui::FormItemPersona {
    Q_OBJECT

public:
    explicit TFormItemPersona(QWidget* parent = nullptr);

    // Prepares the dialog: mode 0 (kEditNew) a new person, mode 1
    // (kEditCurrent) the person id with its addresses and events. Reads DM().
    void SetupPerson(int id, int mode);

    // Lists the person's events (those whose name contains the filter text),
    // sorted by date in the set-up's DateSort direction, the natal event in
    // red, and chooses the event chosen before again, or chooseId when it is
    // 0 or more (an event just added). The event chosen is listed whatever
    // the filter holds, so that an event added, saved under another name or
    // redrawn stays chosen and shown. withNotice shows the wait cursor while
    // they load.
    void LoadPersonEvents(bool withNotice, int chooseId = -1);

    // The id of the person OK wrote; -1 before.
    int SavedId() const { return m_savedId; }
    int NatalEventId() const { return m_natalEventId; }
    // What OK writes (the person row, the addresses and whether each is to
    // be written), as the controls hold it now.
    PersonEdit CurrentEdit() const;

public slots:
    void accept() override;
    void reject() override;

    void SBEventAddClick();
    void SBEventSaveClick();
    void SBEventUndoClick();
    void SBEventDelClick();
    void SBEventNatalClick();
    void SBEventFreeClick();
    // SBAsc (Tag 0: latest first) and SBDesc (Tag 1: earliest first).
    void SBAscClick();
    void SBGruposPersonaClick();
    void SBGruposEventoClick();
    // An event of the list chosen (every click, the entry already chosen
    // too, and the keyboard): a changed event shown is offered for saving,
    // then the chosen one is shown as stored.
    void LBEventosClick();

private:
    // LoadPersonEvents; with chosenAlwaysListed clear the filter decides for
    // the event chosen as for the others (the filter was typed).
    void fillEventList(bool withNotice, int chooseId, bool chosenAlwaysListed);
    void filterEdited();
    // What offerToSaveShownEvent did.
    enum class OfferResult { NothingSaved, Saved, KeepShown };
    // Offers to save the shown event when it was changed and differs from
    // its stored version; a new event typed and not added is given up only
    // when the user agrees. KeepShown: the event stays shown as it is (not
    // given up, or its save failed and was shown).
    OfferResult offerToSaveShownEvent();
    // A new event (not added) that the user typed into.
    bool typedNewEvent() const;
    const TEvento* listedEvent(int row) const;
    // Chooses the list's row (-1: none) as code, while Loading is set.
    void chooseEventRow(int row);
    void showSelectedEvent();
    void updateActions();
    void updateCountLabel();
    void updateEventGroupsText();
    void showAddress();
    void addressEdited();
    // The address's country or search changed: its place list follows.
    void refillAddressPlaces();
    // Fills the address's place list by its country and search text; the
    // place chosen stays chosen while it is listed.
    void fillAddressPlaces();
    TLugarHW& chosenAddress();
    bool& chosenAddressPresent();

    int m_mode = kEditNew;
    int m_personId = -1;
    int m_natalEventId = -1;
    int m_savedId = -1;
    int m_totalEvents = 0;
    int m_selectedIndex = -1;
    bool m_loading = false;
    bool m_dirty = false;
    PersonaRow m_person;
    TLugarHW m_home;
    TLugarHW m_work;
    bool m_homePresent = false;
    bool m_workPresent = false;
    std::vector<TEventObject> m_events;
    QString m_listedFilter; // the name filter the list was last filled with
};
