#pragma once

// A small contacts database for the summaries, with the program's Spanish
// texts and the Spanish month and weekday names:
// - countries Perú (places Lima and Cusco), Chile (Santiago), Bolivia (none);
// - Lima: zone -5, latitude 12.05 S, longitude 77.05 W, a two-line
//   description; two events and one address are there;
// - Ana Soto (person 1): woman, home address at Lima with telephone, street
//   and a valid mail, no work address, natal event 1, two-line notes,
//   member of the person group "Amigos"; her events are 1 and 2;
// - Luis Paz (person 2): no group, one event (4, at Santiago);
// - event 1 "Nacimiento": Ana's birth at Lima, 2001-03-01 15:00 local time
//   (day count 36951.625 = 36951 + 15/24), so 20:00 universal time;
// - event 2 "Boda": Ana's, at Lima, hour unknown;
// - event 3 "Viaje": no person, no place, hour unknown, 2001-03-01, a
//   two-line description, in the event group "Viajes";
// - event 4 "Grado": Luis's, at Santiago.
// 2001-03-01 was a Thursday (1 January 2001 was a Monday; + 31 + 28 days).

#include "contacts/RLV_Routines.h"
#include "contacts/RLV_Summaries.h"

#include "tests/contacts/ContactsDbFixture.h"
#include "tests/contacts/QtPrinters.h"

#include <QLocale>

#include <ostream>

inline void PrintTo(const InfoLine& line, std::ostream* os)
{
    *os << "{\"" << line.Label.toStdString() << "\", \"" << line.Value.toStdString() << "\", 0x" << std::hex
        << line.Color << std::dec << '}';
}

class SummaryDbTest : public ContactsDbTest {
protected:
    QString catalogueFolder() const override { return QString(); }

    void SetUp() override
    {
        ContactsDbTest::SetUp();
        // The expected lines take their words from the same texts: they
        // must be there, or an empty label would match an empty label.
        ASSERT_EQ(GetLangTextContacts(49), QStringLiteral("Lugar"));
        previousLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        exec("INSERT INTO Paises (IdPais, Nombre) VALUES (1, 'Perú'), (2, 'Chile'), (3, 'Bolivia')");
        exec("INSERT INTO LugaresGeo (IdLugarGeo, Id_Pais, Nombre, TZ, Lat, Lon, DescLugarGeo) VALUES "
             "(1, 1, 'Lima', '-5', '-12.05', '77.05', 'Capital^~del Perú'), "
             "(2, 2, 'Santiago', '-4', '-33.45', '70.6667', ''), "
             "(3, 1, 'Cusco', '-5', '-13.5', '71.9667', '')");
        exec("INSERT INTO LugaresHW (IdLugarHW, Id_Persona, Id_LugarGeo, Dir, Tel, Cel, Fax, Web, Mail, "
             "ValidMail) VALUES (1, 1, 1, 'Av. Sol 1', '555-1234', '', '', '', 'ana@example.org', 1)");
        exec("INSERT INTO Personas (IdPersona, Nombre, Apellido, IsMain, Id_LugarHW_Home, Id_LugarHW_Work, "
             "Id_EventoNatal, Sexo, Observacion) VALUES "
             "(1, 'Ana', 'Soto', 0, 1, -1, 1, 0, 'Prefiere^~la tarde'), "
             "(2, 'Luis', 'Paz', 0, -1, -1, -1, 1, '')");
        exec(
            "INSERT INTO Eventos (IdEvento, Id_LugarGeo, Id_Persona, Is_Natal, Nombre, Is_GMT, Is_AC, Is_UT, "
            "Is_MS, Is_Hora, Is_DST, DateEvento, DST, DescEvento) VALUES "
            "(1, 1, 1, 1, 'Nacimiento', 0, 1, 1, 0, 1, 0, '36951.625', '0', ''), "
            "(2, 1, 1, 0, 'Boda', 0, 1, 1, 0, 0, 0, '40000.5', '0', ''), "
            "(3, -1, -1, 0, 'Viaje', 0, 1, 1, 0, 0, 0, '36951.5', '0', 'Corto^~y feliz'), "
            "(4, 2, 2, 0, 'Grado', 0, 1, 1, 0, 1, 0, '38000.5', '0', '')");
        exec("INSERT INTO GruposPersonas (IdGrupoPersona, Nombre) VALUES (1, 'Amigos'), (2, 'Vacío')");
        exec("INSERT INTO GrupoIdPersona (Id_Persona, Id_GrupoPersona) VALUES (1, 1)");
        exec("INSERT INTO GruposEventos (IdGrupoEvento, Nombre) VALUES (1, 'Viajes')");
        exec("INSERT INTO GrupoIdEvento (Id_Evento, Id_GrupoEvento) VALUES (3, 1)");
    }

    void TearDown() override
    {
        QLocale::setDefault(previousLocale);
        ContactsDbTest::TearDown();
    }

    QLocale previousLocale;

    // Makes id the current record of kind, the kind listed.
    void makeCurrent(RecordKind kind, int id)
    {
        DM().DataSetUp.Kind = RecordKindNumber(kind);
        DM().CurrentIdByKind[size_t(RecordKindNumber(kind))] = id;
    }

    // Contacts text n, and as a label.
    static QString langText(int n) { return GetLangTextContacts(n); }
    static QString langLabel(int n) { return GetLangTextContacts(n) + QLatin1Char(':'); }
    static InfoLine line(const QString& label, const QString& value, int color)
    {
        return InfoLine{label, value, color};
    }
    static InfoLine value(const QString& text, int color) { return InfoLine{QString(), text, color}; }
    static InfoLine empty() { return InfoLine{QString(), QString(), kInfoWindowText}; }
    static InfoLine blank() { return InfoLine{QStringLiteral(" "), QStringLiteral(" "), kInfoWindowText}; }
};
