#include "RLV_RecordKinds.h"

#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/RLV_Routines.h"

#include <array>

namespace {

const TTableDef* findTable(const QString& table)
{
    for (const TTableDef& def : ContactsDbTables()) {
        if (table.compare(QLatin1String(def.name), Qt::CaseInsensitive) == 0)
            return &def;
    }
    return nullptr;
}

TRecordKindTables kindTables(const char* table, const char* id, const char* member = nullptr,
                             const char* memberItem = nullptr, const char* memberGroup = nullptr)
{
    const QString t = SchemaTable(QLatin1String(table));
    TRecordKindTables tables{t, SchemaColumn(t, QLatin1String(id)), {}, {}, {}};
    if (member) {
        tables.MemberTable = SchemaTable(QLatin1String(member));
        tables.MemberItemColumn = SchemaColumn(tables.MemberTable, QLatin1String(memberItem));
        tables.MemberGroupColumn = SchemaColumn(tables.MemberTable, QLatin1String(memberGroup));
    }
    return tables;
}

const std::array<TRecordKindTables, kRecordKindCount>& allKindTables()
{
    static const std::array<TRecordKindTables, kRecordKindCount> tables = {
        kindTables("Personas", "IdPersona", "GrupoIdPersona", "Id_Persona", "Id_GrupoPersona"),
        kindTables("Eventos", "IdEvento", "GrupoIdEvento", "Id_Evento", "Id_GrupoEvento"),
        kindTables("LugaresGeo", "IdLugarGeo"),
        kindTables("Paises", "IdPais"),
        kindTables("GruposPersonas", "IdGrupoPersona"),
        kindTables("GruposEventos", "IdGrupoEvento"),
    };
    return tables;
}

int checkedKindIndex(TRecordKind kind) { return RecordKindNumber(RecordKindFromInt(RecordKindNumber(kind))); }

} // namespace

TRecordKind RecordKindFromInt(int n)
{
    if (n < 0 || n >= kRecordKindCount)
        throw KestruneError(QStringLiteral("There is no record kind %1.").arg(n));
    return static_cast<TRecordKind>(n);
}

TRecordKind ItemKindFromTag(int tag) { return RecordKindFromInt(tag); }

const TRecordKindTables& KindTables(TRecordKind kind)
{
    return allKindTables()[size_t(checkedKindIndex(kind))];
}

const TRecordKindTables& MemberKindTables(TRecordKind groupKind)
{
    switch (groupKind) {
    case TRecordKind::PersonGroups: return KindTables(TRecordKind::Persons);
    case TRecordKind::EventGroups: return KindTables(TRecordKind::Events);
    default: break;
    }
    throw KestruneError(QStringLiteral("Record kind %1 has no members.").arg(RecordKindNumber(groupKind)));
}

QString SchemaTable(const QString& table)
{
    if (const TTableDef* def = findTable(table))
        return QString::fromLatin1(def->name);
    throw KestruneError(QStringLiteral("The contacts database has no table %1.").arg(table));
}

QString SchemaColumn(const QString& table, const QString& column)
{
    if (const TTableDef* def = findTable(table)) {
        for (const TColumnDef& c : def->columns) {
            if (column.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
                return QString::fromLatin1(c.name);
        }
    }
    throw KestruneError(QStringLiteral("The contacts database has no column %1.%2.").arg(table, column));
}

bool TCheckMarks::IsChecked(TRecordKind kind, int id) const
{
    return m_checked[size_t(checkedKindIndex(kind))].count(id) > 0;
}

void TCheckMarks::SetChecked(TRecordKind kind, int id, bool checked)
{
    auto& ids = m_checked[size_t(checkedKindIndex(kind))];
    if (checked)
        ids.insert(id);
    else
        ids.erase(id);
}

int TCheckMarks::Count(TRecordKind kind) const
{
    return int(m_checked[size_t(checkedKindIndex(kind))].size());
}

void TCheckMarks::Clear()
{
    for (auto& ids : m_checked)
        ids.clear();
}

TRecordKind CurrentKind() { return RecordKindFromInt(DM().DataSetUp.Kind); }

int GetCurrentItemId() { return DM().CurrentIdByKind[size_t(RecordKindNumber(CurrentKind()))]; }

void SetCurrentItemId(int id) { DM().CurrentIdByKind[size_t(RecordKindNumber(CurrentKind()))] = id; }

TItemList& ItemListOfKind(TRecordKind kind)
{
    TDM& dm = DM();
    switch (RecordKindFromInt(RecordKindNumber(kind))) {
    case TRecordKind::Persons: return dm.ListPersonas;
    case TRecordKind::Events: return dm.ListEventos;
    case TRecordKind::Places: return dm.ListLugaresGeo;
    case TRecordKind::Countries: return dm.ListPaises;
    case TRecordKind::PersonGroups: return dm.ListGruposPersonas;
    case TRecordKind::EventGroups: break;
    }
    return dm.ListGruposEventos;
}
