#include "contacts/RLV_ItemLists.h"

#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/RLV_Routines.h"
#include "platform/DayCount.h"
#include "platform/Numbers.h"
#include "platform/SqliteDb.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <string>
#include <utility>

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
    WhereBuilder(FilterConjunction conjunction, std::vector<SqlValue>& params)
        : m_join(conjunction == FilterConjunction::Or ? QStringLiteral(" OR ") : QStringLiteral(" AND ")),
          m_params(params)
    {}

    // The number of the parameter that takes value.
    int bind(SqlValue value)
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

    void addIdList(const QString& column, const IdList& list)
    {
        if (list)
            add(inIdList(column, bind(jsonIdArray(*list))));
    }

    QString text() const { return m_where.isEmpty() ? QString() : QStringLiteral("WHERE ") + m_where; }

private:
    QString m_join;
    QString m_where;
    std::vector<SqlValue>& m_params;
};

void bindValues(SqliteQuery& q, const std::vector<SqlValue>& params)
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
std::vector<int> queryIds(const QString& sql, const std::vector<SqlValue>& params = {})
{
    SqliteQuery q = DM().ASQDataBase.prepare(sql);
    bindValues(q, params);
    std::vector<int> ids;
    while (q.step())
        ids.push_back(q.getInt(0));
    return ids;
}

const QString& addressColumn(AddressKind address)
{
    static const QString home = SchemaColumn(QStringLiteral("Personas"), QStringLiteral("Id_LugarHW_Home"));
    static const QString work = SchemaColumn(QStringLiteral("Personas"), QStringLiteral("Id_LugarHW_Work"));
    return address == AddressKind::Home ? home : work;
}

// The persons whose address (column) row matches condition (on LugaresHW,
// binding ?1): "IdPersona [NOT] IN (the persons whose address matches)".
QString personsByAddressSql(AddressKind address, const QString& condition, bool negated)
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
QString listColumns(RecordKind kind)
{
    const RecordKindTables& tables = KindTables(kind);
    switch (kind) {
    case RecordKind::Persons: return QStringLiteral("IdPersona, Nombre, Apellido");
    case RecordKind::Events:
        return QStringLiteral("IdEvento, Nombre, %1(DateEvento), Id_Persona, Is_Natal")
            .arg(QLatin1String(kStoredDaySqlFunction));
    default: break;
    }
    return tables.IdColumn + QStringLiteral(", Nombre");
}

// width decimal digits (more when the value needs them), zero-padded,
// after text.
void appendDigits(std::string& text, int64_t value, int width)
{
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    for (int pad = width - int(end - buffer); pad > 0; --pad)
        text += '0';
    text.append(buffer, end);
}

// "yyyy-mm-dd" of a day number after text; a day outside the supported
// dates (a damaged or hand-made value) shows as day 0, as one that is no
// number does.
void appendDateText(std::string& text, int64_t day)
{
    int year = 0, month = 0, dayOfMonth = 0;
    CivilFromDays(IsSupportedLinear(double(day)) ? day : 0, year, month, dayOfMonth);
    if (year < 0)
        text += '-';
    appendDigits(text, year < 0 ? -int64_t(year) : year, 4);
    text += '-';
    appendDigits(text, month, 2);
    text += '-';
    appendDigits(text, dayOfMonth, 2);
}

void appendUtf8(std::string& text, QByteArrayView utf8) { text.append(utf8.data(), size_t(utf8.size())); }

// The entry of a row of the kind's list (its columns as listColumns reads
// them), its text built in text (UTF-8) first.
TDataItem makeItem(RecordKind kind, const SqliteQuery& row, std::string& text)
{
    TDataItem item;
    item.Id = row.getInt(0);
    text.clear();
    switch (kind) {
    case RecordKind::Persons:
        appendUtf8(text, row.getUtf8(1));
        text += ' ';
        appendUtf8(text, row.getUtf8(2));
        break;
    case RecordKind::Events:
        // A date that is no number (NULL, empty, garbage) shows as day 0,
        // as record access reads it.
        appendDateText(text, row.getInt64(2, 0));
        text += " : ";
        appendUtf8(text, row.getUtf8(1));
        item.Id_Persona = row.getInt(3, -1);
        item.Is_Natal = row.getInt(4, 0);
        break;
    default: appendUtf8(text, row.getUtf8(1)); break;
    }
    item.Text = QString::fromUtf8(text.data(), qsizetype(text.size()));
    return item;
}

int tableRowCount(RecordKind kind)
{
    auto q = DM().ASQDataBase.prepare(QStringLiteral("SELECT count(*) FROM %1").arg(KindTables(kind).Table));
    return q.step() ? q.getInt(0) : 0;
}

bool rowExists(RecordKind kind, int id)
{
    const RecordKindTables& tables = KindTables(kind);
    auto q = DM().ASQDataBase.prepare(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?1").arg(tables.Table, tables.IdColumn));
    q.bind(1, id);
    return q.step();
}

// ---------------------------------------------------------------------------
// Sorting by upper-cased text

// Characters upper-cased one by one (the one-to-one mapping of Unicode:
// letters whose capital is two letters, such as "ß", stay as they are).
// ASCII letters are handled in one pass; the rare other characters after it,
// Latin-1 ones from a table.
void upperCopy(const char16_t* source, char16_t* upper, uint32_t length)
{
    char16_t all = 0;
    for (uint32_t i = 0; i < length; ++i) {
        const char16_t c = source[i];
        all |= c;
        upper[i] = char16_t(c - (char16_t(c - u'a') < 26 ? 0x20 : 0));
    }
    if (all < 0x80)
        return;
    static const std::array<char16_t, 256> latin1 = [] {
        std::array<char16_t, 256> table{};
        for (char16_t c = 0; c < 256; ++c)
            table[c] = char16_t(QChar::toUpper(c));
        return table;
    }();
    for (uint32_t i = 0; i < length; ++i) {
        const char16_t c = source[i];
        if (c >= 0x80)
            upper[i] = c < 0x100 ? latin1[c] : char16_t(QChar::toUpper(c));
    }
}

constexpr uint32_t kPackedChars = 8;

// An entry's place in the sort: its upper-cased text in a buffer shared by
// all entries, and eight of its characters (from the depth being sorted)
// packed into two integers, the first in the highest bits, a missing
// character as 0 (see packChars).
struct SortKey {
    uint64_t head;   // characters depth + 0-3
    uint64_t tail;   // characters depth + 4-7
    uint32_t offset; // where the text starts in the buffer
    uint32_t length; // its length
    uint32_t index;  // position in the list
};

// Packs the characters depth .. depth + 7 of the key's text; for a
// descending sort their complement, so that every sort below runs
// ascending (a text that ends sorts first ascending, last descending).
void packChars(SortKey& key, const char16_t* chars, uint32_t depth, bool ascending)
{
    key.head = 0;
    key.tail = 0;
    const char16_t* text = chars + key.offset;
    const uint32_t end = std::min(key.length, depth + kPackedChars);
    for (uint32_t c = depth; c < end; ++c)
        (c - depth < 4 ? key.head : key.tail) |= uint64_t(text[c]) << (16 * (3 - (c - depth) % 4));
    if (!ascending) {
        key.head = ~key.head;
        key.tail = ~key.tail;
    }
}

bool samePacked(const SortKey& x, const SortKey& y) { return x.head == y.head && x.tail == y.tail; }

// From this many keys on, a range is sorted by its bytes (least significant
// first, each pass stable) instead of by comparisons.
constexpr std::ptrdiff_t kRadixSortFrom = 256;

// The byte of a key's packed characters at position 0 (lowest of tail) to
// 15 (highest of head).
inline unsigned packedByte(const SortKey& key, unsigned position)
{
    return unsigned((position < 8 ? key.tail >> (8 * position) : key.head >> (8 * (position - 8))) & 0xff);
}

// Sorts a range that is in list order by its packed characters, one stable
// pass per byte that is not the same in every key.
void radixSortPacked(std::vector<SortKey>::iterator first, std::vector<SortKey>::iterator last)
{
    const size_t n = size_t(last - first);
    std::vector<std::array<uint32_t, 256>> counts(16);
    for (auto k = first; k != last; ++k) {
        for (unsigned position = 0; position < 16; ++position)
            ++counts[position][packedByte(*k, position)];
    }
    std::vector<SortKey> buffer(n);
    SortKey* from = &*first;
    SortKey* to = buffer.data();
    for (unsigned position = 0; position < 16; ++position) {
        std::array<uint32_t, 256>& count = counts[position];
        if (count[packedByte(*from, position)] == n)
            continue; // one value throughout: the pass would change nothing
        uint32_t start = 0;
        for (uint32_t& c : count)
            start += std::exchange(c, start);
        for (size_t i = 0; i < n; ++i)
            to[count[packedByte(from[i], position)]++] = from[i];
        std::swap(from, to);
    }
    if (from != &*first)
        std::copy(from, from + n, first);
}

// Sorts keys by their packed characters, keeping the order of equal ones
// (the keys of a range are in list order when it is sorted).
void sortByPacked(std::vector<SortKey>::iterator first, std::vector<SortKey>::iterator last)
{
    if (last - first >= kRadixSortFrom) {
        radixSortPacked(first, last);
        return;
    }
    std::sort(first, last, [](const SortKey& x, const SortKey& y) {
        if (x.head != y.head)
            return x.head < y.head;
        if (x.tail != y.tail)
            return x.tail < y.tail;
        return x.index < y.index;
    });
}

// Sorts keys by their texts eight characters at a time: by the packed
// characters alone (integers, no text read), then each run of equal ones by
// the next eight, until the texts end. Equal texts keep their order.
void sortByChunks(std::vector<SortKey>::iterator first, std::vector<SortKey>::iterator last,
                  const char16_t* chars, uint32_t depth, bool ascending)
{
    sortByPacked(first, last);
    const uint32_t next = depth + kPackedChars;
    for (auto run = first; run != last;) {
        auto end = run + 1;
        bool longer = run->length > next;
        while (end != last && samePacked(*end, *run)) {
            longer = longer || end->length > next;
            ++end;
        }
        if (end - run > 1 && longer) {
            for (auto k = run; k != end; ++k)
                packChars(*k, chars, next, ascending);
            sortByChunks(run, end, chars, next, ascending);
        }
        run = end;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Id lists

QString IdListText(const IdList& list)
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

QString ItemListQuery::sql() const
{
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(Columns, Table);
    if (!Where.isEmpty())
        sql += QLatin1Char(' ') + Where;
    return sql;
}

ItemListQuery BuildItemListQuery(RecordKind kind)
{
    const TDM& dm = DM();
    ItemListQuery query;
    const RecordKindTables& tables = KindTables(kind);
    query.Table = tables.Table;
    query.Columns = listColumns(kind);
    WhereBuilder where(dm.DataSetUp.Conjunction, query.Params);

    switch (kind) {
    case RecordKind::Persons: {
        const TSearchOptionsPersona& f = dm.SearchOptionsPersona;
        const QString nombre = QStringLiteral("Nombre");
        const QString apellido = QStringLiteral("Apellido");
        if (!f.Nombre.isEmpty() && !f.Apellido.isEmpty()) {
            const int n = where.bind(ContainsPattern(f.Nombre));
            const int a = where.bind(ContainsPattern(f.Apellido));
            where.add(
                QStringLiteral("(%1 AND %2)").arg(likeCondition(nombre, n), likeCondition(apellido, a)));
        } else {
            where.addContains(nombre, f.Nombre);
            where.addContains(apellido, f.Apellido);
        }
        if (f.IsMain < 2)
            where.add(QStringLiteral("IsMain = ?%1").arg(where.bind(int64_t(f.IsMain))));
        if (f.Sexo < 2)
            where.add(QStringLiteral("Sexo = ?%1").arg(where.bind(int64_t(f.Sexo))));
        for (const IdList* list : {&f.IdsSlots, &f.IdsConEventos, &f.IdsGrupos, &f.IdsLugarHome,
                                   &f.IdsLugarWork, &f.IdsMailHome, &f.IdsMailWork})
            where.addIdList(tables.IdColumn, *list);
        break;
    }
    case RecordKind::Events: {
        const TSearchOptionsEvento& f = dm.SearchOptionsEvento;
        where.addContains(QStringLiteral("Nombre"), f.Nombre);
        for (const IdList* list : {&f.IdsSlots, &f.IdsSlotPersonas, &f.IdsNatal, &f.IdsGrupos, &f.IdsLugares})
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
    case RecordKind::Places:
        where.addContains(QStringLiteral("Nombre"), dm.SearchLugarGeo.Nombre);
        where.addIdList(tables.IdColumn, dm.SearchLugarGeo.IdsPaises);
        break;
    case RecordKind::Countries:
    case RecordKind::PersonGroups:
    case RecordKind::EventGroups: where.addContains(QStringLiteral("Nombre"), dm.SearchNameText); break;
    }
    query.Where = where.text();
    return query;
}

// ---------------------------------------------------------------------------
// Filling a list

QString ItemKindLabel(RecordKind kind)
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

bool ItemSortAscending(RecordKind kind, int nameSort)
{
    return kind == RecordKind::Events ? nameSort != 0 : nameSort == 0;
}

void SortItemsByText(ItemList& list, bool ascending)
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
        const uint32_t length = uint32_t(text.size());
        upperCopy(reinterpret_cast<const char16_t*>(text.constData()), chars.data() + offset, length);
        SortKey key{0, 0, offset, length, uint32_t(i)};
        packChars(key, chars.data(), 0, ascending);
        keys.push_back(key);
        offset += length;
    }
    sortByChunks(keys.begin(), keys.end(), chars.data(), 0, ascending);
    ItemList sorted;
    sorted.reserve(list.size());
    for (const SortKey& key : keys)
        sorted.push_back(std::move(list[key.index]));
    list = std::move(sorted);
}

ItemListing FillItemList(RecordKind kind, int alsoListedId)
{
    TDM& dm = DM();
    const ItemListQuery query = BuildItemListQuery(kind);
    ++dm.UsageCounters[2];

    // The table's rows bound the list: one allocation for its entries.
    const int rows = tableRowCount(kind);
    ItemList items;
    items.reserve(size_t(std::max(rows, 0)));
    {
        SqliteQuery q = dm.ASQDataBase.prepare(query.sql());
        bindValues(q, query.Params);
        const bool checkedOnly = dm.DataSetUp.CheckedOnly;
        const bool anyMarks = dm.CheckMarks.count(kind) > 0;
        std::string text;
        text.reserve(256);
        bool alsoListed = alsoListedId < 0;
        while (q.step()) {
            const int id = q.getInt(0);
            const bool checked = anyMarks && dm.CheckMarks.isChecked(kind, id);
            if (checkedOnly && !checked && id != alsoListedId)
                continue;
            items.push_back(makeItem(kind, q, text));
            items.back().Checked = checked;
            alsoListed = alsoListed || id == alsoListedId;
        }
        if (!alsoListed) {
            SqliteQuery one =
                dm.ASQDataBase.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1")
                                           .arg(query.Columns, query.Table, KindTables(kind).IdColumn));
            one.bind(1, alsoListedId);
            if (one.step()) {
                items.push_back(makeItem(kind, one, text));
                items.back().Checked = anyMarks && dm.CheckMarks.isChecked(kind, alsoListedId);
            }
        }
    }
    SortItemsByText(items, ItemSortAscending(kind, dm.DataSetUp.NameSort));

    ItemList& list = ItemListOfKind(kind);
    list = std::move(items);
    int& current = dm.CurrentIdByKind[size_t(RecordKindNumber(kind))];
    const auto listed = [&list](int id) {
        return std::any_of(list.begin(), list.end(), [id](const TDataItem& item) { return item.Id == id; });
    };
    if (list.empty())
        current = -1;
    else if (current == -1 || (!listed(current) && !rowExists(kind, current)))
        current = list.front().Id;

    ItemListing listing;
    listing.Listed = int(list.size());
    listing.TableRows = rows;
    listing.Status = ItemListStatus(ItemKindLabel(kind), listing.Listed, rows);
    return listing;
}

QString ItemDateText(int64_t day)
{
    std::string text;
    appendDateText(text, day);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// ---------------------------------------------------------------------------
// Check marks

void SetItemChecked(RecordKind kind, TDataItem& item, bool checked)
{
    item.Checked = checked;
    DM().CheckMarks.setChecked(kind, item.Id, checked);
}

void SetCheckedAll(int mode)
{
    if (mode < 0 || mode > 2)
        return;
    const RecordKind kind = CurrentKind();
    for (TDataItem& item : ItemListOfKind(kind))
        SetItemChecked(kind, item, mode == 0 || (mode == 2 && !item.Checked));
}

bool ToggleItemCheck(int id)
{
    const RecordKind kind = CurrentKind();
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
    dm.CheckMarks.clear();
    dm.CurrentIdByKind.fill(-1);
}

void BindItemTable(int) { ++DM().UsageCounters[1]; }

QString ItemSlotMarks(RecordKind kind, const TDataItem& item)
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
    if (kind == RecordKind::Persons) {
        const int slot = personSlot(item.Id);
        return slot < 0 ? QString() : QStringLiteral("[%1]").arg(letter(slot));
    }
    if (kind != RecordKind::Events || item.Id_Persona < 0)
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

IdList IdsByGroupMembership(bool on, const CheckListIds& groups, RecordKind memberKind)
{
    if (!on || groups.Listed.empty())
        return std::nullopt;
    const RecordKindTables& t = KindTables(memberKind);
    if (t.MemberTable.isEmpty())
        throw KestruneError(
            QStringLiteral("Record kind %1 has no groups.").arg(RecordKindNumber(memberKind)));
    const bool none = groups.Checked.empty();
    // Checked groups give their members; no check gives the records in none
    // of the listed groups (link rows without a member count for none).
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %1 %3IN (SELECT %4 FROM %5 WHERE %6 AND %4 IS NOT NULL)")
            .arg(t.IdColumn, t.Table, none ? QStringLiteral("NOT ") : QString(), t.MemberItemColumn,
                 t.MemberTable, inIdList(t.MemberGroupColumn, 1));
    return queryIds(sql, {jsonIdArray(none ? groups.Listed : groups.Checked)});
}

IdList IdsByAddressPlace(bool on, const CheckListIds& places, AddressKind address)
{
    if (!on || places.Listed.empty())
        return std::nullopt;
    const bool none = places.Checked.empty();
    QString sql = personsByAddressSql(address, inIdList(QStringLiteral("LugaresHW.Id_LugarGeo"), 1), none);
    if (none)
        sql += QStringLiteral(" OR %1 = -1").arg(addressColumn(address));
    return queryIds(sql, {jsonIdArray(none ? places.Listed : places.Checked)});
}

IdList EventIdsByPlace(bool on, const CheckListIds& places)
{
    if (!on)
        return std::nullopt;
    if (places.Checked.empty())
        return queryIds(QStringLiteral("SELECT IdEvento FROM Eventos WHERE Id_LugarGeo = -1"));
    return queryIds(QStringLiteral("SELECT IdEvento FROM Eventos WHERE ") +
                        inIdList(QStringLiteral("Id_LugarGeo"), 1),
                    {jsonIdArray(places.Checked)});
}

IdList PersonIdsByValidMail(bool on, int choice, AddressKind address)
{
    if (!on)
        return std::nullopt;
    const std::vector<int> validity = choice > 3 ? std::vector<int>{1, 2, 3} : std::vector<int>{choice};
    return queryIds(personsByAddressSql(address, inIdList(QStringLiteral("LugaresHW.ValidMail"), 1), false),
                    {jsonIdArray(validity)});
}

IdList PersonIdsWithEvents(bool on, bool with)
{
    if (!on)
        return std::nullopt;
    // Events without a person (-1, NULL) make no one a person with events.
    return queryIds(QStringLiteral("SELECT IdPersona FROM Personas WHERE IdPersona %1IN "
                                   "(SELECT Id_Persona FROM Eventos WHERE Id_Persona IS NOT NULL)")
                        .arg(with ? QString() : QStringLiteral("NOT ")));
}

IdList PlaceIdsByCountry(bool on, const CheckListIds& countries)
{
    if (!on || countries.Listed.empty())
        return std::nullopt;
    const bool none = countries.Checked.empty();
    return queryIds(QStringLiteral("SELECT IdLugarGeo FROM LugaresGeo WHERE ") +
                        inIdList(QStringLiteral("Id_Pais"), 1, none),
                    {jsonIdArray(none ? countries.Listed : countries.Checked)});
}

IdList EventIdsOfSlotPersons(bool on, const std::array<bool, kPersonSlotCount>& personSlots,
                             bool eventsWanted)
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
                                   "ON Eventos.Id_Persona = Personas.IdPersona WHERE ") +
                        inIdList(QStringLiteral("IdPersona"), 1),
                    {jsonIdArray(persons)});
}

IdList EventSlotIdList(bool on)
{
    if (!on)
        return std::nullopt;
    const auto& eventSlots = DM().EventSlotIds;
    return std::vector<int>(eventSlots.begin(), eventSlots.end());
}

IdList EventIdsNatal(int choice)
{
    if (choice != 1 && choice != 2)
        return std::nullopt;
    return queryIds(QStringLiteral("SELECT IdEvento FROM Eventos WHERE IdEvento %1IN "
                                   "(SELECT Id_EventoNatal FROM Personas WHERE Id_EventoNatal > -1)")
                        .arg(choice == 2 ? QStringLiteral("NOT ") : QString()));
}
