#include "RLV_ItemLists.h"

#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/RLV_Routines.h"
#include "platform/DayCount.h"
#include "platform/Numbers.h"
#include "platform/SqliteDb.h"


#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

namespace {

// ---------------------------------------------------------------------------
// SQL text

// One id list as one bound value: a JSON array of the ids ("[3,4]").
QString jsonIdArray(const std::vector<int>& ids)
{
    std::string text;
    text.reserve(ids.size() * 7 + 2);
    text += '[';
    char buffer[16];
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0)
            text += ',';
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, ids[i]);
        text.append(buffer, end);
    }
    text += ']';
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// "<column> IN (SELECT value FROM json_each(?n))": the ids of one bound list.
QString inIdList(const QString& column, int param, bool negated = false)
{
    return QStringLiteral("%1 %2IN (SELECT value FROM json_each(?%3))")
        .arg(column, negated ? QStringLiteral("NOT ") : QString())
        .arg(param);
}

QString likeCondition(const QString& column, int param)
{
    return QStringLiteral("%1 LIKE ?%2 ESCAPE '\\'").arg(column).arg(param);
}

// The conditions of a WHERE clause, joined by the conjunction; the values
// they bind are numbered in the order they are added.
class WhereBuilder {
public:
    WhereBuilder(TConjunction conjunction, std::vector<TSqlValue>& params)
        : m_join(conjunction == TConjunction::Or ? QStringLiteral(" OR ") : QStringLiteral(" AND ")),
          m_params(params)
    {
    }

    // The number of the parameter that takes value.
    int bind(TSqlValue value)
    {
        m_params.push_back(std::move(value));
        return int(m_params.size());
    }

    void add(const QString& condition)
    {
        if (!m_where.isEmpty())
            m_where += m_join;
        m_where += condition;
    }

    void addContains(const QString& column, const QString& text)
    {
        if (!text.isEmpty())
            add(likeCondition(column, bind(ContainsPattern(text))));
    }

    void addIdList(const QString& column, const TIdList& list)
    {
        if (list)
            add(inIdList(column, bind(jsonIdArray(*list))));
    }

    QString text() const { return m_where.isEmpty() ? QString() : QStringLiteral("WHERE ") + m_where; }

private:
    QString m_join;
    QString m_where;
    std::vector<TSqlValue>& m_params;
};

void bindValues(SqliteQuery& q, const std::vector<TSqlValue>& params)
{
    for (size_t i = 0; i < params.size(); ++i) {
        const int index = int(i) + 1;
        if (const auto* number = std::get_if<int64_t>(&params[i]))
            q.bind(index, *number);
        else
            q.bind(index, std::get<QString>(params[i]));
    }
}

// The first column of every row of sql.
std::vector<int> queryIds(const QString& sql, const std::vector<TSqlValue>& params = {})
{
    SqliteQuery q = DM().ASQDataBase.prepare(sql);
    bindValues(q, params);
    std::vector<int> ids;
    while (q.step())
        ids.push_back(q.getInt(0));
    return ids;
}

const QString& addressColumn(TAddressKind address)
{
    static const QString home = SchemaColumn(QStringLiteral("Personas"), QStringLiteral("Id_LugarHW_Home"));
    static const QString work = SchemaColumn(QStringLiteral("Personas"), QStringLiteral("Id_LugarHW_Work"));
    return address == TAddressKind::Home ? home : work;
}

// The persons whose address (column) row matches condition (on LugaresHW,
// binding ?1): "IdPersona [NOT] IN (the persons whose address matches)".
QString personsByAddressSql(TAddressKind address, const QString& condition, bool negated)
{
    return QStringLiteral("SELECT IdPersona FROM Personas WHERE IdPersona %1IN "
                          "(SELECT Personas.IdPersona FROM Personas INNER JOIN LugaresHW "
                          "ON Personas.%2 = LugaresHW.IdLugarHW WHERE %3)")
        .arg(negated ? QStringLiteral("NOT ") : QString(), addressColumn(address), condition);
}

// ---------------------------------------------------------------------------
// Entries

// The columns a kind's list reads: the id and the name first; events then
// their stored day, person and natal flag; persons their surname.
QString listColumns(TRecordKind kind)
{
    const TRecordKindTables& tables = KindTables(kind);
    switch (kind) {
    case TRecordKind::Persons: return QStringLiteral("IdPersona, Nombre, Apellido");
    case TRecordKind::Events:
        return QStringLiteral("IdEvento, Nombre, %1(DateEvento), Id_Persona, Is_Natal")
            .arg(QLatin1String(kStoredDaySqlFunction));
    default: break;
    }
    return tables.IdColumn + QStringLiteral(", Nombre");
}

// Four decimal digits (or width digits), zero-padded, after text.
void appendDigits(QByteArray& text, int64_t value, int width)
{
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    for (int pad = width - int(end - buffer); pad > 0; --pad)
        text += '0';
    text.append(buffer, end - buffer);
}

// "yyyy-mm-dd" of a day number after text.
void appendDateText(QByteArray& text, int64_t day)
{
    int year = 0, month = 0, dayOfMonth = 0;
    CivilFromDays(day, year, month, dayOfMonth);
    if (year < 0)
        text += '-';
    appendDigits(text, year < 0 ? -int64_t(year) : year, 4);
    text += '-';
    appendDigits(text, month, 2);
    text += '-';
    appendDigits(text, dayOfMonth, 2);
}

// The entry of a row of the kind's list (its columns as listColumns reads
// them), its text built in text (UTF-8) first.
TDataItem makeItem(TRecordKind kind, const SqliteQuery& row, QByteArray& text)
{
    TDataItem item;
    item.Id = row.getInt(0);
    text.clear();
    switch (kind) {
    case TRecordKind::Persons:
        text += row.getUtf8(1);
        text += ' ';
        text += row.getUtf8(2);
        break;
    case TRecordKind::Events:
        // A date that is no number (NULL, empty, garbage) shows as day 0,
        // as record access reads it.
        appendDateText(text, row.getInt64(2, 0));
        text += " : ";
        text += row.getUtf8(1);
        item.Id_Persona = row.getInt(3, -1);
        item.Is_Natal = row.getInt(4, 0);
        break;
    default:
        text += row.getUtf8(1);
        break;
    }
    item.Text = QString::fromUtf8(text);
    return item;
}

int tableRowCount(TRecordKind kind)
{
    auto q = DM().ASQDataBase.prepare(QStringLiteral("SELECT count(*) FROM %1").arg(KindTables(kind).Table));
    return q.step() ? q.getInt(0) : 0;
}

// ---------------------------------------------------------------------------
// Sorting by upper-cased text

// One character upper-cased (the one-to-one mapping of Unicode; letters
// whose capital is two letters, such as "ß", stay as they are).
inline char16_t upperChar(char16_t c)
{
    if (c < 0x80)
        return c >= u'a' && c <= u'z' ? char16_t(c - 0x20) : c;
    return QChar::toUpper(c);
}

constexpr uint32_t kPackedChars = 8;

// An entry's place in the sort: its upper-cased text in a buffer shared by
// all entries, the first eight characters also packed into two integers
// (the first in the highest bits), which decide most comparisons at once.
struct SortKey {
    uint64_t head;              // characters 0-3
    uint64_t tail;              // characters 4-7
    uint32_t offset;            // where the text starts in the buffer
    uint32_t length;            // its length
    uint32_t index;             // position in the list
};

} // namespace

// ---------------------------------------------------------------------------
// Id lists

QString IdListText(const TIdList& list)
{
    if (!list)
        return QString();
    if (list->empty())
        return QStringLiteral("(-10)");
    QStringList ids;
    for (const int id : *list)
        ids << QString::number(id);
    return QLatin1Char('(') + ids.join(QLatin1Char(',')) + QLatin1Char(')');
}

// ---------------------------------------------------------------------------
// Queries

QString TItemListQuery::Sql() const
{
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(Columns, Table);
    if (!Where.isEmpty())
        sql += QLatin1Char(' ') + Where;
    return sql;
}

QString ContainsPattern(const QString& text)
{
    QString pattern;
    pattern.reserve(text.size() + 4);
    pattern += QLatin1Char('%');
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    pattern += QLatin1Char('%');
    return pattern;
}

TItemListQuery BuildItemListQuery(TRecordKind kind)
{
    const TDM& dm = DM();
    TItemListQuery query;
    const TRecordKindTables& tables = KindTables(kind);
    query.Table = tables.Table;
    query.Columns = listColumns(kind);
    WhereBuilder where(dm.DataSetUp.Conjunction, query.Params);

    switch (kind) {
    case TRecordKind::Persons: {
        const TSearchOptionsPersona& f = dm.SearchOptionsPersona;
        const QString nombre = QStringLiteral("Nombre");
        const QString apellido = QStringLiteral("Apellido");
        if (!f.Nombre.isEmpty() && !f.Apellido.isEmpty()) {
            const int n = where.bind(ContainsPattern(f.Nombre));
            const int a = where.bind(ContainsPattern(f.Apellido));
            where.add(QStringLiteral("(%1 AND %2)").arg(likeCondition(nombre, n), likeCondition(apellido, a)));
        } else {
            where.addContains(nombre, f.Nombre);
            where.addContains(apellido, f.Apellido);
        }
        if (f.IsMain < 2)
            where.add(QStringLiteral("IsMain = ?%1").arg(where.bind(int64_t(f.IsMain))));
        if (f.Sexo < 2)
            where.add(QStringLiteral("Sexo = ?%1").arg(where.bind(int64_t(f.Sexo))));
        for (const TIdList* list : {&f.IdsSlots, &f.IdsConEventos, &f.IdsGrupos, &f.IdsLugarHome,
                                    &f.IdsLugarWork, &f.IdsMailHome, &f.IdsMailWork})
            where.addIdList(tables.IdColumn, *list);
        break;
    }
    case TRecordKind::Events: {
        const TSearchOptionsEvento& f = dm.SearchOptionsEvento;
        where.addContains(QStringLiteral("Nombre"), f.Nombre);
        for (const TIdList* list : {&f.IdsSlots, &f.IdsSlotPersonas, &f.IdsNatal, &f.IdsGrupos, &f.IdsLugares})
            where.addIdList(tables.IdColumn, *list);
        if (f.PersonLink == 1)
            where.add(QStringLiteral("Id_Persona <> -1"));
        else if (f.PersonLink == 2)
            where.add(QStringLiteral("Id_Persona = -1"));
        if (f.ByDate) {
            // One evaluation of the stored day per row; both bounds whole days.
            const int from = where.bind(int64_t(f.DateFrom));
            const int last = where.bind(int64_t(f.DateTo) - 1);
            where.add(QStringLiteral("%1(DateEvento) BETWEEN ?%2 AND ?%3")
                          .arg(QLatin1String(kStoredDaySqlFunction))
                          .arg(from)
                          .arg(last));
        }
        break;
    }
    case TRecordKind::Places:
        where.addContains(QStringLiteral("Nombre"), dm.SearchLugarGeo.Nombre);
        where.addIdList(tables.IdColumn, dm.SearchLugarGeo.IdsPaises);
        break;
    case TRecordKind::Countries:
    case TRecordKind::PersonGroups:
    case TRecordKind::EventGroups:
        where.addContains(QStringLiteral("Nombre"), dm.SearchNameText);
        break;
    }
    query.Where = where.text();
    return query;
}

// ---------------------------------------------------------------------------
// Filling a list

QString ItemKindLabel(TRecordKind kind)
{
    static constexpr std::array<int, kRecordKindCount> texts{25, 60, 26, 27, 28, 29};
    return GetLangTextContacts(texts[size_t(RecordKindNumber(RecordKindFromInt(RecordKindNumber(kind))))]);
}

QString ItemListStatus(const QString& label, int listed, int tableRows)
{
    if (tableRows <= 0)
        return QStringLiteral("0:0");
    return QStringLiteral("%1 [%2:%3] %4 %")
        .arg(label)
        .arg(listed)
        .arg(tableRows)
        .arg(FloatToFixed(listed * 100.0 / tableRows, 2));
}

bool ItemSortAscending(TRecordKind kind, int nameSort)
{
    return kind == TRecordKind::Events ? nameSort != 0 : nameSort == 0;
}

void SortItemsByText(TItemList& list, bool ascending)
{
    size_t total = 0;
    for (const TDataItem& item : list)
        total += size_t(item.Text.size());
    std::vector<char16_t> chars(total);
    std::vector<SortKey> keys;
    keys.reserve(list.size());
    uint32_t offset = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const QString& text = list[i].Text;
        const auto* source = reinterpret_cast<const char16_t*>(text.constData());
        const uint32_t length = uint32_t(text.size());
        char16_t* upper = chars.data() + offset;
        for (uint32_t c = 0; c < length; ++c)
            upper[c] = upperChar(source[c]);
        SortKey key{0, 0, offset, length, uint32_t(i)};
        for (uint32_t c = 0; c < std::min(length, kPackedChars); ++c)
            (c < 4 ? key.head : key.tail) |= uint64_t(upper[c]) << (16 * (3 - c % 4));
        keys.push_back(key);
        offset += length;
    }
    // -1, 0 or 1 by the texts; equal texts keep their order either way.
    auto compare = [&](const SortKey& x, const SortKey& y) {
        if (x.head != y.head)
            return x.head < y.head ? -1 : 1;
        if (x.tail != y.tail)
            return x.tail < y.tail ? -1 : 1;
        const char16_t* a = chars.data() + x.offset;
        const char16_t* b = chars.data() + y.offset;
        const uint32_t n = std::min(x.length, y.length);
        uint32_t i = kPackedChars;
        // Names often share long beginnings: skip equal characters four at
        // a time.
        for (uint64_t wa, wb; i + 4 <= n; i += 4) {
            std::memcpy(&wa, a + i, sizeof wa);
            std::memcpy(&wb, b + i, sizeof wb);
            if (wa != wb)
                break;
        }
        for (; i < n; ++i) {
            if (a[i] != b[i])
                return a[i] < b[i] ? -1 : 1;
        }
        return x.length < y.length ? -1 : (x.length > y.length ? 1 : 0);
    };
    std::sort(keys.begin(), keys.end(), [&](const SortKey& x, const SortKey& y) {
        const int c = compare(x, y);
        if (c == 0)
            return x.index < y.index;
        return ascending ? c < 0 : c > 0;
    });
    TItemList sorted;
    sorted.reserve(list.size());
    for (const SortKey& key : keys)
        sorted.push_back(std::move(list[key.index]));
    list = std::move(sorted);
}

TItemListing FillItemList(TRecordKind kind)
{
    TDM& dm = DM();
    const TItemListQuery query = BuildItemListQuery(kind);
    ++dm.UsageCounters[2];

    TItemList items;
    {
        SqliteQuery q = dm.ASQDataBase.prepare(query.Sql());
        bindValues(q, query.Params);
        const bool checkedOnly = dm.DataSetUp.CheckedOnly;
        const bool anyMarks = dm.CheckMarks.Count(kind) > 0;
        QByteArray text;
        text.reserve(256);
        while (q.step()) {
            const int id = q.getInt(0);
            const bool checked = anyMarks && dm.CheckMarks.IsChecked(kind, id);
            if (checkedOnly && !checked)
                continue;
            items.push_back(makeItem(kind, q, text));
            items.back().Checked = checked;
        }
    }
    SortItemsByText(items, ItemSortAscending(kind, dm.DataSetUp.NameSort));
    const int rows = tableRowCount(kind);

    TItemList& list = ItemListOfKind(kind);
    list = std::move(items);
    int& current = dm.CurrentIdByKind[size_t(RecordKindNumber(kind))];
    if (list.empty())
        current = -1;
    else if (current == -1)
        current = list.front().Id;

    TItemListing listing;
    listing.Listed = int(list.size());
    listing.TableRows = rows;
    listing.Status = ItemListStatus(ItemKindLabel(kind), listing.Listed, rows);
    return listing;
}

QString ItemDateText(int64_t day)
{
    QByteArray text;
    appendDateText(text, day);
    return QString::fromLatin1(text);
}

// ---------------------------------------------------------------------------
// Check marks

void SetItemChecked(TRecordKind kind, TDataItem& item, bool checked)
{
    item.Checked = checked;
    DM().CheckMarks.SetChecked(kind, item.Id, checked);
}

void SetCheckedAll(int mode)
{
    if (mode < 0 || mode > 2)
        return;
    const TRecordKind kind = CurrentKind();
    for (TDataItem& item : ItemListOfKind(kind))
        SetItemChecked(kind, item, mode == 0 || (mode == 2 && !item.Checked));
}

bool ToggleItemCheck(int id)
{
    const TRecordKind kind = CurrentKind();
    for (TDataItem& item : ItemListOfKind(kind)) {
        if (item.Id == id) {
            SetItemChecked(kind, item, !item.Checked);
            return item.Checked;
        }
    }
    return false;
}

void ResetItemListsForNewFile()
{
    TDM& dm = DM();
    for (int k = 0; k < kRecordKindCount; ++k)
        ItemListOfKind(RecordKindFromInt(k)).clear();
    dm.CheckMarks.Clear();
    dm.CurrentIdByKind.fill(-1);
}

void BindItemTable(int)
{
    ++DM().UsageCounters[1];
}

QString ItemSlotMarks(TRecordKind kind, const TDataItem& item)
{
    const TDM& dm = DM();
    auto personSlot = [&](int personId) -> int {
        for (int i = 0; i < kPersonSlotCount; ++i) {
            if (dm.PersonSlotIds[size_t(i)] == personId)
                return i;
        }
        return -1;
    };
    const auto letter = [](int slot) { return QChar(QLatin1Char(char('A' + slot))); };
    if (kind == TRecordKind::Persons) {
        const int slot = personSlot(item.Id);
        return slot < 0 ? QString() : QStringLiteral("[%1]").arg(letter(slot));
    }
    if (kind != TRecordKind::Events || item.Id_Persona < 0)
        return QString();
    const int slot = personSlot(item.Id_Persona);
    int eventSlot = -1;
    for (int i = 0; i < kEventSlotCount; ++i) {
        if (dm.EventSlotIds[size_t(i)] == item.Id) {
            eventSlot = i;
            break;
        }
    }
    if (eventSlot >= 0 && slot >= 0)
        return QStringLiteral("%1,%2").arg(eventSlot + 1).arg(letter(slot));
    if (eventSlot >= 0)
        return QString::number(eventSlot + 1);
    return slot >= 0 ? QString(letter(slot)) : QString();
}

int CompareEventObjectsByDate(const TEventObject& a, const TEventObject& b)
{
    // Stored values before 1899-12-30 are not ordered as time: compare the
    // linear values.
    const double x = DayCountToLinear(a.Event.DateEvento);
    const double y = DayCountToLinear(b.Event.DateEvento);
    const int ascending = x < y ? -1 : (x > y ? 1 : 0);
    return DM().DataSetUp.DateSort != 0 ? ascending : -ascending;
}

// ---------------------------------------------------------------------------
// Id-list builders

TIdList IdsByGroupMembership(bool on, const TCheckListIds& groups, TRecordKind memberKind)
{
    if (!on || groups.Listed.empty())
        return std::nullopt;
    const TRecordKindTables& t = KindTables(memberKind);
    if (t.MemberTable.isEmpty())
        throw KestruneError(QStringLiteral("Record kind %1 has no groups.").arg(RecordKindNumber(memberKind)));
    const bool none = groups.Checked.empty();
    // Checked groups give their members; no check gives the records in none
    // of the listed groups (link rows without a member count for none).
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 %3IN (SELECT %4 FROM %5 WHERE %6 AND %4 IS NOT NULL)")
                            .arg(t.IdColumn, t.Table, none ? QStringLiteral("NOT ") : QString(),
                                 t.MemberItemColumn, t.MemberTable, inIdList(t.MemberGroupColumn, 1));
    return queryIds(sql, {jsonIdArray(none ? groups.Listed : groups.Checked)});
}

TIdList IdsByAddressPlace(bool on, const TCheckListIds& places, TAddressKind address)
{
    if (!on || places.Listed.empty())
        return std::nullopt;
    const bool none = places.Checked.empty();
    QString sql = personsByAddressSql(address, inIdList(QStringLiteral("LugaresHW.Id_LugarGeo"), 1), none);
    if (none)
        sql += QStringLiteral(" OR %1 = -1").arg(addressColumn(address));
    return queryIds(sql, {jsonIdArray(none ? places.Listed : places.Checked)});
}

TIdList EventIdsByPlace(bool on, const TCheckListIds& places)
{
    if (!on)
        return std::nullopt;
    if (places.Checked.empty())
        return queryIds(QStringLiteral("SELECT IdEvento FROM Eventos WHERE Id_LugarGeo = -1"));
    return queryIds(QStringLiteral("SELECT IdEvento FROM Eventos WHERE ") + inIdList(QStringLiteral("Id_LugarGeo"), 1),
                    {jsonIdArray(places.Checked)});
}

TIdList PersonIdsByValidMail(bool on, int choice, TAddressKind address)
{
    if (!on)
        return std::nullopt;
    const std::vector<int> validity = choice > 3 ? std::vector<int>{1, 2, 3} : std::vector<int>{choice};
    return queryIds(personsByAddressSql(address, inIdList(QStringLiteral("LugaresHW.ValidMail"), 1), false),
                    {jsonIdArray(validity)});
}

TIdList PersonIdsWithEvents(bool on, bool with)
{
    if (!on)
        return std::nullopt;
    // Events without a person (-1, NULL) make no one a person with events.
    return queryIds(QStringLiteral("SELECT IdPersona FROM Personas WHERE IdPersona %1IN "
                                   "(SELECT Id_Persona FROM Eventos WHERE Id_Persona IS NOT NULL)")
                        .arg(with ? QString() : QStringLiteral("NOT ")));
}

TIdList PlaceIdsByCountry(bool on, const TCheckListIds& countries)
{
    if (!on || countries.Listed.empty())
        return std::nullopt;
    const bool none = countries.Checked.empty();
    return queryIds(QStringLiteral("SELECT IdLugarGeo FROM LugaresGeo WHERE ") + inIdList(QStringLiteral("Id_Pais"), 1, none),
                    {jsonIdArray(none ? countries.Listed : countries.Checked)});
}

TIdList EventIdsOfSlotPersons(bool on, const std::array<bool, kPersonSlotCount>& personSlots, bool eventsWanted)
{
    if (!on)
        return std::nullopt;
    std::vector<int> persons;
    for (int i = 0; i < kPersonSlotCount; ++i) {
        if (personSlots[size_t(i)])
            persons.push_back(DM().PersonSlotIds[size_t(i)]);
    }
    if (!eventsWanted || persons.empty())
        return persons;
    return queryIds(QStringLiteral("SELECT IdEvento FROM Eventos INNER JOIN Personas "
                                   "ON Eventos.Id_Persona = Personas.IdPersona WHERE ")
                        + inIdList(QStringLiteral("IdPersona"), 1),
                    {jsonIdArray(persons)});
}

TIdList EventSlotIdList(bool on)
{
    if (!on)
        return std::nullopt;
    const auto& eventSlots = DM().EventSlotIds;
    return std::vector<int>(eventSlots.begin(), eventSlots.end());
}

TIdList EventIdsNatal(int choice)
{
    if (choice != 1 && choice != 2)
        return std::nullopt;
    return queryIds(QStringLiteral("SELECT IdEvento FROM Eventos WHERE IdEvento %1IN "
                                   "(SELECT Id_EventoNatal FROM Personas WHERE Id_EventoNatal > -1)")
                        .arg(choice == 2 ? QStringLiteral("NOT ") : QString()));
}
