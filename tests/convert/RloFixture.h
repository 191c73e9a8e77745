#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Builds the bytes of an older contact file (".rlo") from plain values, as
// the older program wrote them: Windows-1252 text, each field closed by the
// byte 0xE2, the sub-fields of a field by 0xDF and the parts of an event by
// 0xEA (each list opened by its separator too), lines ending in CR LF.
// Numbers are written with "." as decimal separator.
//
// Tests take the fields of a record, change one (a letter in an integer
// field, a missing closing separator) and build the line from them.
namespace rlofixture {

inline constexpr char kFieldSep = '\xE2';
inline constexpr char kSubSep = '\xDF';
inline constexpr char kPartSep = '\xEA';

// Text in Windows-1252 ("â" becomes the byte 0xE2).
QByteArray Text(const QString& text);
QByteArray Num(int value);
QByteArray Num(double value);

// sep, item, sep, item, ..., sep; nothing for no items.
QByteArray Joined(char sep, const QList<QByteArray>& items);

// kind, 0xE2, field 0, 0xE2, field 1, ..., 0xE2, CR LF. closeLast false
// leaves out the 0xE2 after the last field.
QByteArray Line(char kind, const QList<QByteArray>& fields, bool closeLast = true);

struct Address {
    int idLugarGeo = -1;
    QString dir, tel, cel, fax, web;
    int validMail = 0;
    QString mail;
    QList<QByteArray> subFields() const;
    QByteArray field() const { return Joined(kSubSep, subFields()); }
};

struct Event {
    QString nombre;
    int idLugarGeo = -1;
    int hasData = 1;
    int isHora = 1;
    double date = 0; // day count since 1899-12-30
    int isGmt = 0;
    QList<QByteArray> parts() const;
    QByteArray subField() const { return Joined(kPartSep, parts()); }
};

struct Person {
    int id = -1;
    QString nombre, apellido;
    int birthPlace = -1;
    int hasBirthData = 1;
    int isHora = 1;
    double birthDate = 0;
    int isGmt = 0;
    int sexo = -1;
    Address home, work;
    QList<int> groups;
    QList<Event> events;
    QString observacion;
    QList<QByteArray> fields() const;
    QByteArray line() const { return rlofixture::Line('I', fields()); }
};

struct Place {
    int id = -1;
    QString nombre;
    int idPais = -1;
    int spare = 0;
    double tz = 0, lat = 0, lon = 0;
    QString desc;
    QList<QByteArray> fields() const;
    QByteArray line() const { return rlofixture::Line('L', fields()); }
};

// A line of a record that has only an id and a name ('P', 'G', 'E').
QByteArray NamedLine(char kind, int id, const QString& nombre);

// A small file: 3 person groups, 2 countries, 5 places and 10 persons with
// ids out of order and with gaps, birth data for every person, events
// (one without a date), home and work addresses and group memberships.
// The writer's test lists every row the conversion gives for it.
QByteArray SmallFile();

// Writes a generated file of persons persons, each with eventsPerPerson
// events, a birth date, both addresses, two groups and a note, over 40
// countries, 2,000 places and 20 person groups, all ids in file order from
// 1. Written line by line, so that writing takes little memory.
void WriteGeneratedFile(const QString& path, int persons, int eventsPerPerson);

} // namespace rlofixture
