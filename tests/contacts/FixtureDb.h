/*
 * Builds a small, known contacts database at the given path for tests. The file has to be created
 * before it is opened, and both tables are then filled through bound parameters inside one
 * transaction. The caller's connection stays open on the new file afterwards.
 */
#pragma once

// A small contacts database made from the template: six countries and eight
// places, two of them namesakes ("San José" in Costa Rica and in the United
// States).

#include "contacts/RLV_DatabaseFormat.h"
#include "platform/SqliteDb.h"

#include <QString>

#include <tuple>
#include <utility>
#include <vector>

inline void MakeFixtureContactsDb(SqliteDb& db, const QString& path)
{
    CreateContactsDbFile(path);
    OpenContactsDb(db, path);
    // The fourteen inserts below run inside this transaction and take effect together at commit().
    SqliteTransaction transaction(db);
    const std::vector<std::pair<int, QString>> countries{
        {1, QStringLiteral("Perú")},       {2, QStringLiteral("Nicaragua")},
        {3, QStringLiteral("Costa Rica")}, {4, QStringLiteral("Estados Unidos")},
        {5, QStringLiteral("Ecuador")},    {6, QStringLiteral("Chile")}};
    for (const auto& [id, name] : countries)
        db.prepare(QStringLiteral("insert into Paises (IdPais, Nombre) values (?, ?)"))
            .bind(1, id)
            .bind(2, name)
            .run();
    // The second number is an IdPais from the list above, so place 4 is the San José of country 3.
    // The apostrophe, the lower-case initial and the percent sign exercise SQL quoting,
    // case-sensitive ordering and LIKE patterns.
    const std::vector<std::tuple<int, int, QString>> places{
        {1, 1, QStringLiteral("Lima")},     {2, 2, QStringLiteral("Managua")},
        {3, 5, QStringLiteral("Quito")},    {4, 3, QStringLiteral("San José")},
        {5, 4, QStringLiteral("San José")}, {6, 6, QStringLiteral("O'Higgins")},
        {7, 1, QStringLiteral("cusco")},    {8, 4, QStringLiteral("Plaza 50% Norte")}};
    for (const auto& [id, country, name] : places)
        db.prepare(QStringLiteral("insert into LugaresGeo (IdLugarGeo, Id_Pais, Nombre) values (?, ?, ?)"))
            .bind(1, id)
            .bind(2, country)
            .bind(3, name)
            .run();
    transaction.commit();
}
