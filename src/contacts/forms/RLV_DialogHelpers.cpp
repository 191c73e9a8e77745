/*
 * Fills the contacts dialogs' combo boxes and check lists from database tables, paints their
 * entries, and carries events and places between stored records and edit controls. A fill notes
 * the selected or checked ids, clears the widget, attaches a TDataObject to the new entries and
 * restores the choice from those ids. The delegates later paint from the same item data, including
 * the location text that a fill stores under kPlaceWhereRole. The Show and Read routines work in
 * opposite directions through EventControlValues and PlaceControlValues. Colours, texts and
 * pictures come from DM(), with fallbacks while it does not exist.
 */
#include "contacts/forms/RLV_DialogHelpers.h"

#include "contacts/RLV_ControlValues.h"
#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/RLV_Formatting.h"
#include "contacts/RLV_MemoryStatus.h"
#include "contacts/RLV_RecordAccess.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DstFields.h"
#include "contacts/forms/RLV_Info.h"
#include "model/forms/KSTR_ListHelpers.h"
#include "platform/DayCount.h"
#include "platform/ObjectNames.h"
#include "platform/Paths.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHash>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTextOption>
#include <QTimeEdit>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

namespace {

// Where each place is: "<country> · <first line of its description>", by
// place id (places with neither are left out).
QHash<int, QString> placesWhere(SqliteDb& db)
{
    // The LEFT JOIN keeps places whose country id matches no row of Paises, so that their
    // description alone can still tell them apart.
    QHash<int, QString> where;
    SqliteQuery q =
        db.prepare(QStringLiteral("SELECT g.IdLugarGeo, p.Nombre, g.DescLugarGeo FROM LugaresGeo g "
                                  "LEFT JOIN Paises p ON p.IdPais = g.Id_Pais"));
    while (q.step()) {
        QStringList parts;
        const QString country = q.getText(1).trimmed();
        // The first line ends at the carriage return, so the memo text must be decoded before it
        // is cut.
        const QString description = DecodeMemoText(q.getText(2)).section(QLatin1Char('\r'), 0, 0).trimmed();
        if (!country.isEmpty())
            parts << country;
        if (!description.isEmpty())
            parts << description;
        if (!parts.isEmpty())
            where.insert(q.getInt(0), parts.join(QStringLiteral(" · ")));
    }
    return where;
}

// Julian day number of 1899-12-30, the day count's zero.
constexpr int64_t kJulianDayOfDayZero = 2415019;

// Windows colour values hold blue in the high byte: 0xB7DBFF is red 255, green 219, blue 183.
constexpr int kCoordinatesFree = 0xB7DBFF;   // no stored place has the coordinates
constexpr int kCoordinatesStored = 0xB7FFB7; // a stored place has them

void setBaseColour(QWidget* widget, const QColor& colour)
{
    // setColor without a colour group sets the role for all groups, so a disabled field shows the
    // colour too; the disabled milliseconds field in ShowEventInControls depends on this.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
}

QString memoForEditing(const QString& stored)
{
    // Line ends are CR LF once decoded, while the text edits work with a bare line feed, hence the
    // replacement after decoding.
    QString text = DecodeMemoText(stored);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

// Shows date in a date field, widening its range when the date lies outside.
void showDate(QDateEdit* edit, const QDate& date)
{
    if (!edit)
        return;
    // A date edit keeps its value within its range, so the range has to be widened before setDate;
    // otherwise an early date would not be shown as stored. The range is never narrowed again
    // here.
    if (date < edit->minimumDate())
        edit->setMinimumDate(date);
    if (date > edit->maximumDate())
        edit->setMaximumDate(date);
    edit->setDate(date);
}

void setChecked(QAbstractButton* button, bool checked)
{
    if (button)
        button->setChecked(checked);
}

TDataObject comboObject(const QComboBox* combo, int index)
{
    // An entry that carries no object gives a default-constructed TDataObject instead of an error.
    const QVariant data = combo->itemData(index, kDataObjectRole);
    return data.canConvert<TDataObject>() ? data.value<TDataObject>() : TDataObject();
}

void fillCheckList(QListWidget* checkList, const std::vector<TDataObject>& items,
                   const std::vector<int>& checkedIds)
{
    // Creating entries and setting their check state would otherwise send itemChanged for each
    // row. The caller must collect checkedIds before calling, because clear() discards the old
    // check marks.
    const QSignalBlocker blocker(checkList);
    checkList->clear();
    for (const TDataObject& object : items) {
        auto* item = new QListWidgetItem(object.Text, checkList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Matching is by id, with a linear search for each row.
        const bool checked = std::find(checkedIds.begin(), checkedIds.end(), object.Id) != checkedIds.end();
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        SetItemDataObject(item, object);
    }
}

// The tab width of a list: its "TabWidth" property in pixels, else eight
// average characters.
int tabWidthOf(const QWidget* widget, const QFontMetrics& metrics)
{
    // A missing property converts to 0, so it leads to the same default as a width of 0 or below.
    const int tab = widget ? widget->property("TabWidth").toInt() : 0;
    return tab > 0 ? tab : 8 * metrics.averageCharWidth();
}

} // namespace

// ---------------------------------------------------------------------------
// Colours and texts

QColor ColorApp(int index)
{
    // The range test comes first because both colour tables are indexed without a check of their
    // own.
    if (index < 0 || index >= kColorsAppCount)
        return Qt::white;
    const int colour = DMExists() ? DM().ColorsApp[size_t(index)] : kColorsAppDefaults[size_t(index)];
    return WinColorToQColor(colour);
}

QString ContactsTextOr(int n, const QString& fallback)
{
    // The fallback serves two cases: no data unit exists, or the text exists but is empty.
    // Captions built on this are therefore not left blank.
    if (!DMExists())
        return fallback;
    const QString text = GetLangTextContacts(n);
    return text.isEmpty() ? fallback : text;
}

QString OkCaption() { return ContactsTextOr(8, QStringLiteral("Aceptar")); }

QString CancelCaption() { return ContactsTextOr(9, QStringLiteral("Cancelar")); }

// ---------------------------------------------------------------------------
// Message box

int ShowMessageBox(const QString& text, int kind)
{
    // An open info popup is closed first, before the modal loop of the new box starts.
    CloseInfoPopup();
    TFormInfoRLV box;
    box.SetupInfo(TFormInfoRLV::kLayoutMessage, text, kind);
    box.exec();
    // Results other than OK are folded into Cancel, so callers have just two values to tell apart.
    return box.Result() == TFormInfoRLV::kResultOk ? TFormInfoRLV::kResultOk : TFormInfoRLV::kResultCancel;
}

void MessageBoxNotifier::notify(NoticeKind kind, const QString& text)
{
    // The kinds are mapped by name because the message-box numbers have their own order: error is
    // 2 and warning is 3.
    switch (kind) {
    case NoticeKind::Information: ShowMessageBox(text, kMessageInformation); break;
    case NoticeKind::Warning: ShowMessageBox(text, kMessageWarning); break;
    case NoticeKind::Error: ShowMessageBox(text, kMessageError); break;
    }
}

bool MessageBoxNotifier::confirm(const QString& text)
{
    return ShowMessageBox(text, kMessageAsk) == TFormInfoRLV::kResultOk;
}

// ---------------------------------------------------------------------------
// Filling from tables

void FillComboFromTable(SqliteDb& db, const QString& table, const QString& idColumn, const QString& nameText,
                        QComboBox* combo, bool withAll, int parentId, const QString& parentColumn)
{
    // The selection is read before the combo is cleared. It is also handed to ReadComboItems, so
    // that the selected record is listed even when the filter would leave it out.
    const int selectedId = SelectedComboItemId(combo);
    const TableFilter filter{table, idColumn, nameText, parentColumn, parentId};
    const std::vector<TDataObject> items = ReadComboItems(db, filter, selectedId);

    // Code, not the user, changes the combo: no change signals.
    const QSignalBlocker blocker(combo);
    combo->clear();
    const auto add = [combo](const TDataObject& object) {
        combo->addItem(object.Text);
        combo->setItemData(combo->count() - 1, QVariant::fromValue(object), kDataObjectRole);
    };
    // The "[*]" entry has id -1, the same value that stands for no selection, so a combo with
    // nothing selected lands on it when the selection is restored at the end.
    if (!items.empty() && withAll)
        add(TDataObject{-1, QStringLiteral("[*]")});
    for (const TDataObject& object : items)
        add(object);
    // Only the places table gets location texts and a wider list. The extra query runs on each
    // such fill that gives rows.
    if (table.compare(QLatin1String("LugaresGeo"), Qt::CaseInsensitive) == 0 && !items.empty()) {
        const QHash<int, QString> where = placesWhere(db);
        const QFontMetrics metrics(combo->view()->font());
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i) {
            const QString text = where.value(comboObject(combo, i).Id);
            // The width is the name, a gap of two average characters, then the location, the same
            // layout that ItemDelegate::paint uses. With 7-pixel characters, an 80-pixel name and
            // a 150-pixel location need 80 + 14 + 150 = 244 pixels. Change both places together.
            int width = metrics.horizontalAdvance(combo->itemText(i));
            if (!text.isEmpty()) {
                combo->setItemData(i, text, kPlaceWhereRole);
                combo->setItemData(i, text, Qt::ToolTipRole);
                width += metrics.averageCharWidth() * 2 + metrics.horizontalAdvance(text);
            }
            widest = std::max(widest, width);
        }
        // The list opens wide enough to show where each place is beside its
        // name, however narrow the combo (within the screen).
        const QStyle* style = combo->view()->style();
        // Room is added for the text offset on both sides (2 x 3 pixels), four spare characters,
        // the scroll bar and the frame, so that the longest location is not cut short by them.
        widest += 2 * ComboItemLook(Qt::black).Left + 4 * metrics.averageCharWidth() +
                  style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo->view()) +
                  2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, combo->view());
        if (const QScreen* screen = combo->screen())
            widest = std::min(widest, screen->availableGeometry().width());
        combo->view()->setMinimumWidth(widest);
    }
    // The blocker is still in force here, so restoring the selection sends no change signal
    // either. Slots that depend on the selection have to be called by whoever refills the combo.
    SelectComboItemById(selectedId, combo);
}

void FillCheckListFromTable(SqliteDb& db, const QString& table, const QString& idColumn,
                            const QString& nameText, QListWidget* checkList)
{
    // The checked ids are collected first because they are used twice: to keep those records in
    // the result, and to check them again after the list is cleared.
    const std::vector<int> checked = CheckedItemIds(checkList);
    const TableFilter filter{table, idColumn, nameText, QString(), -1};
    fillCheckList(checkList, ReadCheckListItems(db, filter, checked), checked);
}

void FillCheckListByParent(SqliteDb& db, const QString& table, const QString& idColumn,
                           const QString& parentColumn, QListWidget* checkList, const QComboBox* parentCombo)
{
    // With no parent selected, or a null parentCombo, the parent id is -1 and the parent condition
    // does not restrict the rows.
    const std::vector<int> checked = CheckedItemIds(checkList);
    const TableFilter filter{table, idColumn, QString(), parentColumn, SelectedComboItemId(parentCombo)};
    fillCheckList(checkList, ReadCheckListItems(db, filter, checked), checked);
}

void FillPlaceComboOfCountry(SqliteDb& db, bool dropDown, QWidget* sender, QComboBox* placeCombo,
                             const QLineEdit* searchEdit, const QComboBox* countryCombo)
{
    // A null searchEdit counts as an empty search text, and a null or unselected country combo
    // gives parent id -1, which leaves the country open.
    FillComboFromTable(db, QStringLiteral("LugaresGeo"), QStringLiteral("IdLugarGeo"),
                       searchEdit ? searchEdit->text() : QString(), placeCombo, true,
                       SelectedComboItemId(countryCombo), QStringLiteral("Id_Pais"));
    if (!dropDown)
        return;
    // The row limit has to be set before showPopup, which sizes the list from it.
    placeCombo->setMaxVisibleItems(20);
    if (sender && sender == countryCombo)
        placeCombo->showPopup();
    // The focus is given after the popup has been opened, so that sender ends up with it.
    if (sender)
        sender->setFocus();
}

std::vector<int> CheckedItemIds(const QListWidget* checkList)
{
    std::vector<int> ids;
    for (int row = 0; row < checkList->count(); ++row) {
        const QListWidgetItem* item = checkList->item(row);
        if (item->checkState() == Qt::Checked)
            ids.push_back(ItemDataObject(item).Id);
    }
    return ids;
}

// ---------------------------------------------------------------------------
// Finding entries

int IndexOfItemId(int id, const ItemList& list)
{
    for (size_t i = 0; i < list.size(); ++i) {
        // The first match wins, so if an id occurs twice the later entry is not reached.
        if (list[i].Id == id)
            return int(i);
    }
    return -1;
}

int SelectComboItemById(int id, QComboBox* combo)
{
    // Signals are not blocked here: a changed index is reported to connected slots unless the
    // caller blocks them, as FillComboFromTable does.
    for (int i = 0; i < combo->count(); ++i) {
        if (comboObject(combo, i).Id == id) {
            combo->setCurrentIndex(i);
            return i;
        }
    }
    combo->setCurrentIndex(-1);
    return -1;
}

int SelectedComboItemId(const QComboBox* combo)
{
    // A null combo is accepted and reads as nothing selected, which lets the filling routines take
    // a missing parent combo.
    if (!combo || combo->currentIndex() < 0)
        return -1;
    return comboObject(combo, combo->currentIndex()).Id;
}

void SetItemEventObject(QListWidgetItem* item, const TEventObject& object)
{
    item->setData(kEventObjectRole, QVariant::fromValue(object));
}

int IndexOfListBoxItemId(int id, const QListWidget* listBox)
{
    for (int row = 0; row < listBox->count(); ++row) {
        // Entries without an event object are skipped, so other kinds of rows may stand in the
        // same list.
        const QVariant data = listBox->item(row)->data(kEventObjectRole);
        if (data.canConvert<TEventObject>() && data.value<TEventObject>().Event.IdEvento == id)
            return row;
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Owner drawing

ItemLook ListBoxItemLook(const QColor& textColour) { return ItemLook{textColour, textColour, 4, true}; }

ItemLook ComboItemLook(const QColor& textColour) { return ItemLook{textColour, Qt::red, 3, false}; }

ItemDelegate::ItemDelegate(const ItemLook& look, QObject* parent) : QStyledItemDelegate(parent), m_look(look)
{}

void ItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    // The option is copied because initStyleOption fills in the entry's own text, font and state,
    // and the option passed in is const.
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const bool selected = opt.state & QStyle::State_Selected;
    painter->save();
    // The background is painted over the whole entry, since the base class paint is not called and
    // nothing else erases the old content.
    painter->fillRect(opt.rect, selected ? ColorApp(1) : QColor(Qt::white));
    painter->setFont(opt.font);
    // An entry with a colour of its own (such as a natal event in red) keeps
    // it, also while selected.
    const QVariant own = index.data(Qt::ForegroundRole);
    if (own.canConvert<QBrush>())
        painter->setPen(own.value<QBrush>().color());
    else
        painter->setPen(selected ? m_look.SelectedText : m_look.Text);
    QTextOption text(Qt::AlignLeft | Qt::AlignVCenter);
    text.setWrapMode(QTextOption::NoWrap);
    if (m_look.ExpandTabs)
        text.setTabStopDistance(tabWidthOf(opt.widget, opt.fontMetrics));
    // The offset is taken off both sides, so the text keeps the same margin at the right edge.
    const QRectF area(opt.rect.adjusted(m_look.Left, 0, -m_look.Left, 0));
    painter->drawText(area, opt.text, text);
    // Where a place is, after its name, in grey.
    const QString where = index.data(kPlaceWhereRole).toString();
    if (!where.isEmpty()) {
        // The location starts two average characters after the name and is left out when no more
        // than four characters' width remains. With 7-pixel characters in a 200-pixel area, a
        // 120-pixel name leaves 200 - 134 = 66 pixels, so the location is drawn, elided to 66; a
        // 160-pixel name leaves 26, below the limit of 28, so it is omitted.
        const qreal nameWidth =
            opt.fontMetrics.horizontalAdvance(opt.text) + opt.fontMetrics.averageCharWidth() * 2;
        const QRectF rest = area.adjusted(nameWidth, 0, 0, 0);
        if (rest.width() > opt.fontMetrics.averageCharWidth() * 4) {
            // The selected entry uses a darker grey so that the location stands out from the
            // selection colour.
            painter->setPen(selected ? QColor(Qt::darkGray).darker(130) : QColor(Qt::gray));
            painter->drawText(rest, opt.fontMetrics.elidedText(where, Qt::ElideRight, int(rest.width())),
                              text);
        }
    }
    painter->restore();
}

CheckListItemDelegate::CheckListItemDelegate(const QColor& colour, const QColor& checkedColour,
                                             QObject* parent)
    : QStyledItemDelegate(parent), m_colour(colour), m_checkedColour(checkedColour)
{}

void CheckListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    // The widget's own style is preferred, so that the check box matches the control; the
    // application style serves when the option names no widget.
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const bool checked = opt.checkState == Qt::Checked;

    painter->save();
    painter->fillRect(opt.rect, ColorApp(0));
    int textLeft = opt.rect.left();
    // An entry that is not checkable gets no box, and its text then starts from the entry's left
    // edge.
    if (opt.features & QStyleOptionViewItem::HasCheckIndicator) {
        QStyleOptionViewItem check(opt);
        check.rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget);
        // The focus flag is removed so that the box is not drawn as focused; the focus frame is
        // drawn once, around the whole entry, at the end.
        check.state =
            (check.state & ~QStyle::State_HasFocus) | (checked ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
        // QRect::right() is the last pixel inside the box, so one is added to get the first pixel
        // after it.
        textLeft = check.rect.right() + 1;
    }
    QFont font = opt.font;
    font.setBold(checked);
    painter->setFont(font);
    painter->setPen(checked ? m_checkedColour : m_colour);
    // The width is chosen so that the text ends on the entry's last pixel. For an entry from 0 to
    // 99 with textLeft 16, the text starts at 19 and is 99 - 16 - 2 = 81 pixels wide, ending at
    // 99.
    const QRect textRect(textLeft + 3, opt.rect.top(), opt.rect.right() - textLeft - 2, opt.rect.height());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop, opt.text);
    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Only the part common to all style options is copied, such as the rectangle and state,
        // because the two option types differ beyond it.
        focus.QStyleOption::operator=(opt);
        focus.backgroundColor = ColorApp(0);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}

void PageTabStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    // The cast gives null for options that are not tabs, and these go to the base style at the
    // end.
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (tab && element == CE_TabBarTabShape) {
        // The base style draws first, then the fill covers its interior. The fill stays one pixel
        // inside the left, top and right edges, so the border drawn there remains, but it reaches
        // the bottom edge.
        QProxyStyle::drawControl(element, option, painter, widget);
        painter->fillRect(tab->rect.adjusted(1, 1, -1, 0), ColorApp(0));
        return;
    }
    if (tab && element == CE_TabBarTabLabel) {
        painter->save();
        painter->setPen(Qt::blue);
        // The label is drawn without the base style, so only the text appears. TextShowMnemonic
        // turns an ampersand in the caption into an underlined letter instead of printing it.
        painter->drawText(tab->rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic,
                          tab->text);
        painter->restore();
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void DrawListBoxItems(QListWidget* listBox, const QColor& textColour)
{
    // A list does not take ownership of its delegate, so the list is passed as the parent and
    // deletes it in the end.
    listBox->setItemDelegate(new ItemDelegate(ListBoxItemLook(textColour), listBox));
}

void DrawComboItems(QComboBox* combo, const QColor& textColour)
{
    if (!combo)
        return;
    combo->setItemDelegate(new ItemDelegate(ComboItemLook(textColour), combo));
    // The closed combo shows its entry in the same colour.
    QPalette palette = combo->palette();
    // Both roles are set because styles differ in which one they use for the closed combo: Text
    // like an edit field, ButtonText like a button.
    palette.setColor(QPalette::Text, textColour);
    palette.setColor(QPalette::ButtonText, textColour);
    combo->setPalette(palette);
}

void DrawCheckListItems(QListWidget* checkList, const QColor& colour, const QColor& checkedColour)
{
    checkList->setItemDelegate(new CheckListItemDelegate(colour, checkedColour, checkList));
}

void DrawPageTabs(QTabBar* tabBar)
{
    auto* style = new PageTabStyle;
    // setStyle does not take ownership, so the tab bar is made the style's parent to have it
    // deleted with the bar.
    style->setParent(tabBar);
    tabBar->setStyle(style);
}

namespace {

// A button that shows only its picture and has no hint of its own shows its
// caption (in the current language) as the hint.
class CaptionAsHint : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning false passes the event on, so a button with a hint of its own shows that one
        // in the usual way. The caption is read when the hint is asked for, so a later change of
        // language needs no update here.
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (event->type() != QEvent::ToolTip || !button || !button->toolTip().isEmpty() ||
            button->text().isEmpty())
            return false;
        // The cast is valid because the type was tested above: a ToolTip event is a QHelpEvent.
        // The ampersand that marks the shortcut letter is not wanted in a hint.
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                           QString(button->text()).remove(QLatin1Char('&')), button);
        // True ends the handling, so the button does not process the same event again.
        return true;
    }
};

} // namespace

QIcon ImageListIcon(int index) { return DMExists() ? DM().ImageList.icon(index) : QIcon(); }

void SetButtonGlyph(QAbstractButton* button, int index, bool keepCaption)
{
    if (!button)
        return;
    // The icon is looked up before anything is changed. Without this early return, a push button
    // could lose its caption and have no picture in its place.
    const QIcon icon = ImageListIcon(index);
    if (icon.isNull())
        return;
    // The property marks a button that already has the filter, so setting another picture later
    // does not install a second one.
    if (!button->property("CaptionAsHint").toBool()) {
        button->installEventFilter(new CaptionAsHint(button));
        button->setProperty("CaptionAsHint", true);
    }
    // A push button loses its caption, which becomes its hint.
    if (!keepCaption && !qobject_cast<QToolButton*>(button) && button->toolTip().isEmpty())
        button->setToolTip(QString(button->text()).remove(QLatin1Char('&')));
    button->setIcon(icon);
    button->setIconSize(QSize(PictureList::kSize, PictureList::kSize));
    // A tool button keeps its text and only hides it, so the event filter can still show it as a
    // hint. A push button has no such mode, so its text is cleared, which is why it was copied to
    // the hint beforehand.
    if (auto* tool = qobject_cast<QToolButton*>(button)) {
        tool->setToolButtonStyle(keepCaption ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    } else if (!keepCaption) {
        button->setText(QString());
    }
}

void SetButtonGlyphs(QWidget* parent, std::initializer_list<ButtonGlyph> glyphs)
{
    if (!parent)
        return;
    const ObjectNames names(parent);
    // Pictures set this way replace the caption, since keepCaption is left at its default.
    for (const ButtonGlyph& g : glyphs)
        for (QAbstractButton* button : names.findAll<QAbstractButton*>(QLatin1String(g.Name)))
            SetButtonGlyph(button, g.Index);
}

void SetCanvasFont(QPainter& painter, const QString& name, int size, int style, int colour)
{
    // Starting from the painter's current font keeps the attributes not set here. The style flags
    // are added together: 5 is bold (1) and underlined (4), and the attributes whose flags are
    // missing are switched off.
    QFont font = painter.font();
    font.setFamily(name);
    font.setPointSize(size);
    font.setBold(style & kFontBold);
    font.setItalic(style & kFontItalic);
    font.setUnderline(style & kFontUnderline);
    font.setStrikeOut(style & kFontStrikeOut);
    painter.setFont(font);
    painter.setPen(WinColorToQColor(colour));
}

void FillBackground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // A child widget does not normally paint its window colour, so the palette change alone might
    // not be visible.
    widget->setAutoFillBackground(true);
}

// ---------------------------------------------------------------------------
// Spin edits

void SetSpinEditsColor(QWidget* container, int colour)
{
    if (!container)
        return;
    const QColor qcolour = WinColorToQColor(colour);
    // QAbstractSpinBox is also the base of date and time edits, so those are coloured as well.
    // Fields inside a nested container are left alone.
    for (QAbstractSpinBox* spin :
         container->findChildren<QAbstractSpinBox*>(QString(), Qt::FindDirectChildrenOnly))
        setBaseColour(spin, qcolour);
}

void ColorCoordinateSpins(int state, QWidget* box1, QWidget* box2, QWidget* box3)
{
    // The start value is not used: each state that goes on sets a colour, and the others return
    // before any box is touched.
    int colour = 0;
    if (state == 0)
        colour = kCoordinatesFree;
    else if (state == 1 || state == 2)
        colour = kCoordinatesStored;
    else
        return;
    for (QWidget* box : {box1, box2, box3})
        SetSpinEditsColor(box, colour);
}

bool SpinEditHasText(const QSpinBox* spin)
{
    // isVisibleTo looks at the field and its parents up to the window, so a field in a hidden
    // panel counts as filled even while the window itself is not shown. A null pointer counts as
    // not filled.
    return spin && (!spin->cleanText().isEmpty() || !spin->isVisibleTo(spin->window()));
}

bool AllSpinEditsFilled(std::initializer_list<const QSpinBox*> spins)
{
    // An empty list gives true.
    return std::all_of(spins.begin(), spins.end(), SpinEditHasText);
}

// ---------------------------------------------------------------------------
// Events in edit controls

QDate DayToDate(int64_t day) { return QDate::fromJulianDay(day + kJulianDayOfDayZero); }

// The inverse of DayToDate. For example, 2000-01-01 has Julian day 2451545, which gives day
// 2451545 - 2415019 = 36526.
int64_t DateToDay(const QDate& date) { return date.toJulianDay() - kJulianDayOfDayZero; }

void ShowEventInControls(const TEvento& event, const EventControls& c, int format)
{
    if (c.PlaceCombo)
        SelectComboItemById(event.Id_LugarGeo, c.PlaceCombo);
    if (c.Name)
        c.Name->setText(event.Nombre);
    if (c.Desc && c.Desc->property("Tag").toInt() == 0) {
        c.Desc->setPlainText(memoForEditing(event.DescEvento));
        c.Desc->ensureCursorVisible();
    }

    // Both buttons of a pair are set, because an exclusive group refuses to uncheck its checked
    // button: it is the call with true that moves the choice. Either button may be null.
    setChecked(c.GmtYes, event.Is_GMT);
    setChecked(c.GmtNo, !event.Is_GMT);
    setChecked(c.UtYes, event.Is_UT);
    setChecked(c.UtNo, !event.Is_UT);
    // MsCheck, DstCheck, MsSpin, HourCheck and TimePicker are used without a null test, so the
    // dialog must supply them.
    c.MsCheck->setChecked(event.Is_MS);
    c.DstCheck->setChecked(event.Is_DST);
    const bool msShown = c.MsCheck->isChecked();
    c.MsSpin->setEnabled(msShown);
    setBaseColour(c.MsSpin, msShown ? QApplication::palette().color(QPalette::Base) : ColorApp(6));

    const EventControlValues values = EventToControlValues(event);
    if (values.IsDST)
        ShowDstAmount(c.DstHours, c.DstMinutes, DstAmountMinutes(values.DstHours, values.DstMinutes));
    const QDate date = DayToDate(values.Day);
    showDate(c.DatePicker, date);
    showDate(c.DateEdit, date);
    // The milliseconds field is set before the time picker, which reads its milliseconds back from
    // that field; the two then agree even if the field's range limited the value.
    c.MsSpin->setValue(values.Msec);
    c.TimePicker->setTime(QTime(values.Hour, values.Minute, values.Second, c.MsSpin->value()));

    c.HourCheck->setChecked(values.HourKnown);
    // The panels are only hidden when the hour is unknown; the time picker has still been given
    // the stored time.
    for (QWidget* panel : {c.TimePanel1, c.TimePanel2}) {
        if (panel)
            panel->setVisible(values.HourKnown);
    }
    if (c.DstPanel)
        c.DstPanel->setVisible(c.DstCheck->isChecked());

    QString gmt;
    QString local;
    // With a known hour, the local text holds two forms joined by a comma: the requested format
    // and the last one. With an unknown hour, both texts use format 0, whatever format was
    // requested.
    if (values.HourKnown) {
        gmt = FormatEventDateTime(event, format, true);
        local = FormatEventDateTime(event, format, false) + QStringLiteral(" , ") +
                FormatEventDateTime(event, kLastEventDateTimeFormat, false);
    } else {
        gmt = FormatEventDateTime(event, 0, true);
        local = FormatEventDateTime(event, 0, false);
    }
    if (c.GmtText)
        c.GmtText->setText(gmt);
    if (c.LocalText)
        c.LocalText->setText(local);
}

TEvento ReadEventFromControls(const EventRecordFields& fields, bool hourKnown, bool isGMT, bool isUT,
                              bool isMS, bool isDST, const EventControls& c)
{
    EventControlValues values;
    // The day comes from DatePicker, not from DateEdit, so a dialog with both fields has to keep
    // them in step before calling this.
    values.Day = DateToDay(c.DatePicker->date());
    const QTime time = c.TimePicker->time();
    values.Hour = time.hour();
    values.Minute = time.minute();
    values.Second = time.second();
    // The milliseconds come from their own field; those held by the time picker are ignored.
    values.Msec = c.MsSpin->value();
    values.DstHours = c.DstHours->value();
    values.DstMinutes = c.DstMinutes->value();
    values.HourKnown = hourKnown;
    values.IsGMT = isGMT;
    values.IsUT = isUT;
    values.IsMS = isMS;
    values.IsDST = isDST;
    // The zone is the place's, read from the contacts database; a record read
    // from the controls does not carry the Is_AC flag.
    EventRecordFields read = fields;
    // The database is read on each call, so the zone is the one stored now, even if the caller's
    // fields were filled earlier.
    read.PlaceTZ = LoadLugarGeo(fields.IdLugarGeo).TZ;
    read.IsAC = false;
    const TEvento event = EventFromControlValues(values, read);
    // The value is decoded from the finished event, so the field shows what the event holds, which
    // may differ from what was typed.
    c.MsSpin->setValue(DecodeLinear(DayCountToLinear(event.DateEvento)).msec);
    return event;
}

void SetDateControls(int mode, bool setMs, QDateEdit* dateEdit, QSpinBox* msSpin, QTimeEdit* timePicker,
                     QDateEdit* datePicker)
{
    // This value stays for unlisted modes, and also for mode 2 when there is no date picker. Mode
    // 2 reads the picker here, before any control is changed below.
    QDateTime value(QDate(1899, 12, 30), QTime(0, 0));
    if (mode == 0)
        value = QDateTime::currentDateTime();
    else if (mode == 1)
        value = QDateTime(QDate::currentDate(), QTime(0, 0));
    else if (mode == 2 && datePicker)
        value = QDateTime(datePicker->date(), QTime(0, 0));
    if (setMs && msSpin)
        msSpin->setValue(value.time().msec());
    // Both date fields may be null, since showDate skips them, and their range is widened where
    // the date needs it.
    showDate(dateEdit, value.date());
    showDate(datePicker, value.date());
    if (timePicker)
        timePicker->setTime(value.time());
}

// ---------------------------------------------------------------------------
// Places in edit controls

void ShowPlaceInControls(const TLugarGeo& place, const PlaceControls& c)
{
    const PlaceControlValues values = PlaceToControlValues(place);
    // The fields show degrees, minutes and seconds, and the direction is carried by the button
    // pairs. The spin boxes must exist, whereas a missing button is skipped.
    c.LonDeg->setValue(values.LonDegrees);
    c.LonMin->setValue(values.LonMinutes);
    c.LonSec->setValue(values.LonSeconds);
    setChecked(c.LonW, !values.LonEast);
    setChecked(c.LonE, values.LonEast);
    c.LatDeg->setValue(values.LatDegrees);
    c.LatMin->setValue(values.LatMinutes);
    c.LatSec->setValue(values.LatSeconds);
    setChecked(c.LatN, !values.LatSouth);
    setChecked(c.LatS, values.LatSouth);
    c.ZoneHours->setValue(values.ZoneHours);
    c.ZoneMinutes->setValue(values.ZoneMinutes);
    setChecked(c.ZoneE, !values.ZoneWest);
    setChecked(c.ZoneW, values.ZoneWest);
    if (c.CountryCombo)
        SelectComboItemById(place.Id_Pais, c.CountryCombo);
    if (c.Desc)
        c.Desc->setPlainText(memoForEditing(place.DescLugarGeo));
}

TLugarGeo ReadPlaceFromControls(int idLugarGeo, int idPais, const QString& nombre, const PlaceControls& c,
                                const QString& desc)
{
    PlaceControlValues values;
    values.LonDegrees = c.LonDeg->value();
    values.LonMinutes = c.LonMin->value();
    values.LonSeconds = c.LonSec->value();
    // One button of each pair decides: LonE, LatS and ZoneW. These three must not be null; their
    // partners are not read.
    values.LonEast = c.LonE->isChecked();
    values.LatDegrees = c.LatDeg->value();
    values.LatMinutes = c.LatMin->value();
    values.LatSeconds = c.LatSec->value();
    values.LatSouth = c.LatS->isChecked();
    values.ZoneHours = c.ZoneHours->value();
    values.ZoneMinutes = c.ZoneMinutes->value();
    values.ZoneWest = c.ZoneW->isChecked();
    TLugarGeo place = PlaceFromControlValues(values);
    // The id, country, name and description come from the arguments, not from the controls, so
    // CountryCombo and Desc are not read here. The description is encoded as the counterpart of
    // the decoding in memoForEditing.
    place.IdLugarGeo = idLugarGeo;
    place.Id_Pais = idPais;
    place.Nombre = nombre;
    place.DescLugarGeo = EncodeMemoText(desc);
    return place;
}

// ---------------------------------------------------------------------------
// Other utilities

void ShowMemoryStatus(QPlainTextEdit* memo)
{
    memo->setPlainText(MemoryStatusLines(CurrentMemoryStatus()).join(QLatin1Char('\n')));
}

void RunDllCommand(QWidget* owner, const QString& parameters)
{
    Q_UNUSED(owner);
    Q_UNUSED(parameters);
    // The call returns after the user closes the box, and its result is not needed because there
    // is only OK to choose.
    ShowMessageBox(kSystemSettingsUnavailableText, kMessageInformation);
}
