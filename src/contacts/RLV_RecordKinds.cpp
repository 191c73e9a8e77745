/*
 * Ties each record kind to its tables, its current id and its list in the contacts data unit. Kind
 * numbers pass a range check before they serve as an index, and table and column names are looked
 * up in the schema and returned in its spelling. The tables of all kinds are resolved together at
 * the first request and then kept. CheckMarkSet stores its marks under the same kind numbers, so
 * changing the numbering affects the tables, the marks and the current ids alike.
 */
#include "contacts/RLV_RecordKinds.h"

#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/RLV_Routines.h"

#include <array>

namespace {

// The pointer leads into the list that ContactsDbTables() yields, so that list must outlive its
// use; null means no name matched.
const TableDef* findTable(const QString& table)
{
    for (const TableDef& def : ContactsDbTables()) {
        if (table.compare(QLatin1String(def.name), Qt::CaseInsensitive) == 0)
            return &def;
    }
    return nullptr;
}

RecordKindTables kindTables(const char* table, const char* id, const char* member = nullptr,
                            const char* memberItem = nullptr, const char* memberGroup = nullptr)
{
    const QString t = SchemaTable(QLatin1String(table));
    RecordKindTables tables{t, SchemaColumn(t, QLatin1String(id)), {}, {}, {}};
    // Without a member table the three link names stay empty. With one, both column names must be
    // given too, or SchemaColumn throws.
    if (member) {
        tables.MemberTable = SchemaTable(QLatin1String(member));
        tables.MemberItemColumn = SchemaColumn(tables.MemberTable, QLatin1String(memberItem));
        tables.MemberGroupColumn = SchemaColumn(tables.MemberTable, QLatin1String(memberGroup));
    }
    return tables;
}

const std::array<RecordKindTables, kRecordKindCount>& allKindTables()
{
    // The entries must follow the numbers of RecordKind, because KindTables indexes by them:
    // Places is 2 and takes the third entry. A name the schema lacks throws at the first call, and
    // the next call tries again.
    static const std::array<RecordKindTables, kRecordKindCount> tables = {
        kindTables("Personas", "IdPersona", "GrupoIdPersona", "Id_Persona", "Id_GrupoPersona"),
        kindTables("Eventos", "IdEvento", "GrupoIdEvento", "Id_Evento", "Id_GrupoEvento"),
        kindTables("LugaresGeo", "IdLugarGeo"),
        kindTables("Paises", "IdPais"),
        kindTables("GruposPersonas", "IdGrupoPersona"),
        kindTables("GruposEventos", "IdGrupoEvento"),
    };
    return tables;
}

// An enum class can hold any int through a cast, so the round trip makes a bad value throw before
// it indexes an array.
int checkedKindIndex(RecordKind kind) { return RecordKindNumber(RecordKindFromInt(RecordKindNumber(kind))); }

} // namespace

RecordKind RecordKindFromInt(int n)
{
    if (n < 0 || n >= kRecordKindCount)
        throw KestruneError(QStringLiteral("There is no record kind %1.").arg(n));
    return static_cast<RecordKind>(n);
}

RecordKind ItemKindFromTag(int tag) { return RecordKindFromInt(tag); }

const RecordKindTables& KindTables(RecordKind kind)
{
    return allKindTables()[size_t(checkedKindIndex(kind))];
}

// The entry returned is that of the members: for PersonGroups, Table is "Personas" and
// MemberGroupColumn is "Id_GrupoPersona".
const RecordKindTables& MemberKindTables(RecordKind groupKind)
{
    switch (groupKind) {
    case RecordKind::PersonGroups: return KindTables(RecordKind::Persons);
    case RecordKind::EventGroups: return KindTables(RecordKind::Events);
    default: break;
    }
    throw KestruneError(QStringLiteral("Record kind %1 has no members.").arg(RecordKindNumber(groupKind)));
}

QString SchemaTable(const QString& table)
{
    if (const TableDef* def = findTable(table))
        return QString::fromLatin1(def->name);
    throw KestruneError(QStringLiteral("The contacts database has no table %1.").arg(table));
}

QString SchemaColumn(const QString& table, const QString& column)
{
    if (const TableDef* def = findTable(table)) {
        for (const ColumnDef& c : def->columns) {
            if (column.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
                return QString::fromLatin1(c.name);
        }
    }
    // An unknown table ends here as well and is reported as a missing column.
    throw KestruneError(QStringLiteral("The contacts database has no column %1.%2.").arg(table, column));
}

bool CheckMarkSet::isChecked(RecordKind kind, int id) const
{
    return m_checked[size_t(checkedKindIndex(kind))].count(id) > 0;
}

void CheckMarkSet::setChecked(RecordKind kind, int id, bool checked)
{
    // Marking a marked id or unmarking an unmarked one changes nothing.
    auto& ids = m_checked[size_t(checkedKindIndex(kind))];
    if (checked)
        ids.insert(id);
    else
        ids.erase(id);
}

int CheckMarkSet::count(RecordKind kind) const
{
    return int(m_checked[size_t(checkedKindIndex(kind))].size());
}

void CheckMarkSet::clear()
{
    for (auto& ids : m_checked)
        ids.clear();
}

RecordKind CurrentKind() { return RecordKindFromInt(DM().DataSetUp.Kind); }

int GetCurrentItemId() { return DM().CurrentIdByKind[size_t(RecordKindNumber(CurrentKind()))]; }

// The id goes to whichever kind is listed now, so a switch of DataSetUp.Kind must come before this
// call.
void SetCurrentItemId(int id) { DM().CurrentIdByKind[size_t(RecordKindNumber(CurrentKind()))] = id; }

ItemList& ItemListOfKind(RecordKind kind)
{
    TDM& dm = DM();
    // A number outside the range throws here and so cannot fall through to the event groups' list
    // below.
    switch (RecordKindFromInt(RecordKindNumber(kind))) {
    case RecordKind::Persons: return dm.ListPersonas;
    case RecordKind::Events: return dm.ListEventos;
    case RecordKind::Places: return dm.ListLugaresGeo;
    case RecordKind::Countries: return dm.ListPaises;
    case RecordKind::PersonGroups: return dm.ListGruposPersonas;
    case RecordKind::EventGroups: break;
    }
    return dm.ListGruposEventos;
}
