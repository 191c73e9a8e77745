#include "RloFixture.h"

#include "platform/Numbers.h"
#include "platform/TextCodec.h"

#include <QFile>

#include <stdexcept>

namespace rlofixture {

QByteArray Text(const QString& text)
{
    return EncodeCp1252(text);
}

QByteArray Num(int value)
{
    return QByteArray::number(value);
}

QByteArray Num(double value)
{
    return FloatToText(value).toLatin1();
}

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
    if (!closeLast && out.endsWith(kFieldSep))
        out.chop(1);
    out += "\r\n";
    return out;
}

QList<QByteArray> Address::SubFields() const
{
    return {Num(idLugarGeo), Text(dir), Text(tel), Text(cel), Text(fax), Text(web), Num(validMail), Text(mail)};
}

QList<QByteArray> Event::Parts() const
{
    return {Text(nombre), Num(idLugarGeo), Num(hasData), Num(isHora), Num(date), Num(isGmt)};
}

QList<QByteArray> Person::Fields() const
{
    QList<QByteArray> groupIds;
    for (int g : groups)
        groupIds << Num(g);
    QList<QByteArray> eventFields;
    for (const Event& e : events)
        eventFields << e.SubField();
    return {Num(id),        Text(nombre),    Text(apellido),        Num(birthPlace),
            Num(hasBirthData), Num(isHora),  Num(birthDate),        Num(isGmt),
            Num(sexo),      home.Field(),    work.Field(),          Joined(kSubSep, groupIds),
            Joined(kSubSep, eventFields),    Text(observacion)};
}

QList<QByteArray> Place::Fields() const
{
    return {Num(id), Text(nombre), Num(idPais), Num(spare), Num(tz), Num(lat), Num(lon), Text(desc)};
}

QByteArray NamedLine(char kind, int id, const QString& nombre)
{
    return Line(kind, {Num(id), Text(nombre)});
}

void WriteGeneratedFile(const QString& path, int persons, int eventsPerPerson)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    // Ids ascend with gaps, as in a file whose records were partly deleted,
    // so that renumbering moves every reference.
    constexpr int kCountries = 40, kPlaces = 2000, kGroups = 20;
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
        file.write(p.Line());
    }
    for (int i = 0; i < persons; ++i) {
        Person p;
        p.id = 2 * i + 1;
        p.nombre = QStringLiteral("Nombre%1").arg(i);
        p.apellido = QStringLiteral("Núñez %1").arg(i % 997);
        p.birthPlace = placeId(i % kPlaces);
        p.birthDate = 10000 + (i % 40000) + (i % 1440) / 1440.0;
        p.sexo = i % 2;
        p.home = {placeId((i + 1) % kPlaces), QStringLiteral("Calle %1").arg(i), QStringLiteral("555-%1").arg(i), {}, {}, {}, 1,
                  QStringLiteral("p%1@example.org").arg(i)};
        p.work.idLugarGeo = placeId((i + 7) % kPlaces);
        p.work.dir = QStringLiteral("Avenida %1").arg(i % 300);
        p.groups = {groupId(i % kGroups), groupId((i + 3) % kGroups)};
        for (int e = 0; e < eventsPerPerson; ++e) {
            Event ev;
            ev.nombre = QStringLiteral("Evento %1").arg(e);
            ev.idLugarGeo = placeId((i + e) % kPlaces);
            ev.date = p.birthDate + 3650.25 * (e + 1);
            p.events << ev;
        }
        p.observacion = QStringLiteral("Observación de la persona %1, con unas palabras más.").arg(i);
        file.write(p.Line());
    }
    if (!file.flush())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace rlofixture
