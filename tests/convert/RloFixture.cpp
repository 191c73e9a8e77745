/*
 * Turns plain records into the bytes of a contact file from the inside out: values become byte
 * strings, Joined wraps a list of them in a separator, and Line puts the kind letter in front and
 * the line end behind. Each record lists its pieces in file order, so their positions are part of
 * the format. On top of this stand a small hand-made file and a generator of large ones, both
 * writing groups, countries, places and persons in that order. Nothing is escaped, so a text that
 * holds a separator byte cuts its own field.
 */
#include "tests/convert/RloFixture.h"

#include "platform/Numbers.h"
#include "platform/TextCodec.h"

#include <QFile>

#include <stdexcept>

namespace rlofixture {

QByteArray Text(const QString& text) { return EncodeCp1252(text); }

QByteArray Num(int value) { return QByteArray::number(value); }

QByteArray Num(double value) { return FloatToText(value).toLatin1(); }

// Items 3 and 5 with 0xDF give DF 3 DF 5 DF. An empty list gives no bytes, not even one separator,
// so a person without groups has an empty field there.
QByteArray Joined(char sep, const QList<QByteArray>& items)
{
    if (items.isEmpty())
        return {};
    QByteArray out(1, sep);
    for (const QByteArray& item : items) {
        out += item;
        out += sep;
    }
    return out;
}

QByteArray Line(char kind, const QList<QByteArray>& fields, bool closeLast)
{
    QByteArray out(1, kind);
    out += Joined(kFieldSep, fields);
    // Takes off one byte only, the separator that closes the last field. With no fields there is
    // none, and the kind letter must stay.
    if (!closeLast && out.endsWith(kFieldSep))
        out.chop(1);
    out += "\r\n";
    return out;
}

QList<QByteArray> Address::subFields() const
{
    return {Num(idLugarGeo), Text(dir), Text(tel),      Text(cel),
            Text(fax),       Text(web), Num(validMail), Text(mail)};
}

QList<QByteArray> Event::parts() const
{
    return {Text(nombre), Num(idLugarGeo), Num(hasData), Num(isHora), Num(date), Num(isGmt)};
}

// The 14 fields of a person, counted from 0. Tests replace a field by its index (11 is the groups,
// 12 the events), so a change of order here moves what they damage. Events nest two lists: parts
// within an event, events within the field.
QList<QByteArray> Person::fields() const
{
    QList<QByteArray> groupIds;
    for (int g : groups)
        groupIds << Num(g);
    QList<QByteArray> eventFields;
    for (const Event& e : events)
        eventFields << e.subField();
    return {Num(id),
            Text(nombre),
            Text(apellido),
            Num(birthPlace),
            Num(hasBirthData),
            Num(isHora),
            Num(birthDate),
            Num(isGmt),
            Num(sexo),
            home.field(),
            work.field(),
            Joined(kSubSep, groupIds),
            Joined(kSubSep, eventFields),
            Text(observacion)};
}

QList<QByteArray> Place::fields() const
{
    return {Num(id), Text(nombre), Num(idPais), Num(spare), Num(tz), Num(lat), Num(lon), Text(desc)};
}

QByteArray NamedLine(char kind, int id, const QString& nombre) { return Line(kind, {Num(id), Text(nombre)}); }

QByteArray SmallFile()
{
    QByteArray out = NamedLine('G', 30, QStringLiteral("Amigos")) +
                     NamedLine('G', 10, QStringLiteral("Familia")) +
                     NamedLine('G', 20, QStringLiteral("Trabajo")) +
                     NamedLine('P', 9, QStringLiteral("Chile")) + NamedLine('P', 3, QStringLiteral("España"));
    const QList<Place> places{
        {23, QStringLiteral("Santiago"), 9, 0, -4, -33.45, 70.6667, QStringLiteral("Región Metropolitana")},
        {4, QStringLiteral("Madrid"), 3, 0, 1, 40.4167, 3.7, {}},
        {15, QStringLiteral("Sevilla"), 3, 0, 1, 37.3833, 5.9833, QStringLiteral("Andalucía")},
        {8, QStringLiteral("Valparaíso"), 9, 0, -4, -33.0472, 71.6127, {}},
        {16, QStringLiteral("Barcelona"), 3, 0, 1, 41.3833, -2.1833, QStringLiteral("Cataluña")},
    };
    for (const Place& place : places)
        out += place.line();
    // Persons take their places by index: j = 4 is born in placeIds[4] = 23 and, being even, lives
    // in placeIds[0] = 4.
    const int placeIds[] = {4, 8, 15, 16, 23}; // ascending
    // Person j has the id 100 + j; the file lists them from j = 9 down to 0.
    for (int j = 9; j >= 0; --j) {
        Person p;
        p.id = 100 + j;
        p.nombre = QStringLiteral("Persona %1").arg(j);
        p.apellido = QStringLiteral("Apellido %1").arg(j);
        p.birthPlace = placeIds[j % 5];
        p.birthDate = 30000 + j + 0.5;
        p.sexo = j % 2;
        // Gives 10, 20 or 30, the ids of the three groups above; j = 4 gives 20.
        p.groups = {10 * (j % 3 + 1)};
        if (j == 0)
            p.groups << 30;
        if (j % 2 == 0) {
            p.home.idLugarGeo = placeIds[(j + 1) % 5];
            p.home.dir = QStringLiteral("Calle %1").arg(j);
            p.home.mail = QStringLiteral("p%1@example.org").arg(j);
        }
        if (j == 5)
            p.work.dir = QStringLiteral("Oficina 5");
        if (j == 0)
            p.observacion = QStringLiteral("Nota^~segunda línea");
        if (j == 1) {
            // 1990-01-01 and 2001-01-01 (32874 and 36892 days since 1899-12-30).
            p.events << Event{QStringLiteral("Viaje"), 23, 1, 0, 32874, 0}
                     << Event{QStringLiteral("Boda"), 15, 1, 1, 36892, 1};
        }
        // hasData is 0, yet a day count is still written, so a reader has to go by the flag and
        // not by the number.
        if (j == 2)
            p.events << Event{QStringLiteral("Mudanza"), 4, 0, 1, 36000, 0};
        out += p.line();
    }
    return out;
}

void WriteGeneratedFile(const QString& path, int persons, int eventsPerPerson)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    // Ids ascend with gaps, as in a file whose records were partly deleted,
    // so that renumbering moves every reference.
    constexpr int kCountries = 40, kPlaces = 2000, kGroups = 20;
    // Records and the references to them use the same three functions, so each reference finds its
    // record. Countries get 3, 5, ... 81, places 5, 8, ... 6002 and groups 10 to 29.
    const auto countryId = [](int i) { return 2 * i + 3; };
    const auto placeId = [](int i) { return 3 * i + 5; };
    const auto groupId = [](int i) { return i + 10; };
    for (int i = 0; i < kGroups; ++i)
        file.write(NamedLine('G', groupId(i), QStringLiteral("Grupo %1").arg(i)));
    for (int i = 0; i < kCountries; ++i)
        file.write(NamedLine('P', countryId(i), QStringLiteral("País %1").arg(i)));
    for (int i = 0; i < kPlaces; ++i) {
        Place p;
        p.id = placeId(i);
        p.nombre = QStringLiteral("Lugar %1").arg(i);
        p.idPais = countryId(i % kCountries);
        p.tz = (i % 25) - 12;
        p.lat = -60 + (i % 1200) * 0.1;
        p.lon = -170 + (i % 3400) * 0.1;
        p.desc = QStringLiteral("Provincia %1").arg(i % 50);
        file.write(p.line());
    }
    for (int i = 0; i < persons; ++i) {
        Person p;
        p.id = 2 * i + 1;
        p.nombre = QStringLiteral("Nombre%1").arg(i);
        p.apellido = QStringLiteral("Núñez %1").arg(i % 997);
        p.birthPlace = placeId(i % kPlaces);
        // A whole day from 10000 to 49999 plus a minute of the day: i = 1441 gives 11441 + 1/1440.
        p.birthDate = 10000 + (i % 40000) + (i % 1440) / 1440.0;
        p.sexo = i % 2;
        p.home = {placeId((i + 1) % kPlaces),
                  QStringLiteral("Calle %1").arg(i),
                  QStringLiteral("555-%1").arg(i),
                  {},
                  {},
                  {},
                  1,
                  QStringLiteral("p%1@example.org").arg(i)};
        p.work.idLugarGeo = placeId((i + 7) % kPlaces);
        p.work.dir = QStringLiteral("Avenida %1").arg(i % 300);
        // The two groups differ because the shift of 3 is less than kGroups: i = 18 gives 28 and
        // 11.
        p.groups = {groupId(i % kGroups), groupId((i + 3) % kGroups)};
        for (int e = 0; e < eventsPerPerson; ++e) {
            Event ev;
            ev.nombre = QStringLiteral("Evento %1").arg(e);
            ev.idLugarGeo = placeId((i + e) % kPlaces);
            // Dates rise with e, so a person's events stand oldest first in the file.
            ev.date = p.birthDate + 3650.25 * (e + 1);
            p.events << ev;
        }
        p.observacion = QStringLiteral("Observación de la persona %1, con unas palabras más.").arg(i);
        file.write(p.line());
    }
    // Writes are buffered, so a full disk may show only here.
    if (!file.flush())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace rlofixture
