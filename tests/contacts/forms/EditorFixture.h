#pragma once

// A new contacts database with the program's own language texts, for the
// record editors' tests, and small helpers to fill it.

#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/RLV_Routines.h"

#include "tests/contacts/ContactsDbFixture.h"
#include "tests/contacts/forms/ModalScript.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QLineEdit>
#include <QWidget>

class EditorTest : public ContactsDbTest {
protected:
    void SetUp() override
    {
        ContactsDbTest::SetUp();
        // The pictures of SaveShot in another language: KESTRUNE_SHOTS_LANGUAGE=1
        // for English.
        if (qEnvironmentVariableIsSet("KESTRUNE_SHOTS_LANGUAGE"))
            DM().LoadLanguage(qEnvironmentVariableIntValue("KESTRUNE_SHOTS_LANGUAGE"));
    }
    QString catalogueFolder() const override { return QString(); }

    void addCountry(int id, const QString& name)
    {
        db().prepare(QStringLiteral("INSERT INTO Paises (IdPais, Nombre) VALUES (?1, ?2)"))
            .bind(1, id)
            .bind(2, name)
            .run();
    }
    // A place with its zone (hours east), latitude (north) and longitude (west).
    void addPlace(int id, int country, const QString& name, double tz, double lat, double lon)
    {
        db().prepare(QStringLiteral("INSERT INTO LugaresGeo (IdLugarGeo, Id_Pais, Nombre, TZ, Lat, Lon) "
                                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"))
            .bind(1, id)
            .bind(2, country)
            .bind(3, name)
            .bind(4, StoredNumberText(tz))
            .bind(5, StoredNumberText(lat))
            .bind(6, StoredNumberText(lon))
            .run();
    }
    // Perú (country 1) and Lima (place 1): 12.05° S, 77.03° W, zone 5 h west.
    void addLima()
    {
        addCountry(1, QString::fromUtf8("Perú"));
        addPlace(1, 1, QStringLiteral("Lima"), -5, -12.05, 77.03);
    }
    void addPerson(int id, const QString& name)
    {
        db().prepare(QStringLiteral("INSERT INTO Personas (IdPersona, Nombre, Apellido, IsMain, Sexo, "
                                    "Id_EventoNatal, Id_LugarHW_Home, Id_LugarHW_Work) "
                                    "VALUES (?1, ?2, '', 0, 1, -1, -1, -1)"))
            .bind(1, id)
            .bind(2, name)
            .run();
    }

    // An event of the person in Lima (place 1) at the stored day count given
    // (local time, with its hour); a natal one becomes the person's birth.
    void addEvent(int id, int person, bool natal, const QString& name, const QString& dayCount)
    {
        db().prepare(
                QStringLiteral("INSERT INTO Eventos (IdEvento, Id_LugarGeo, Id_Persona, Is_Natal, Nombre, "
                               "Is_GMT, Is_AC, Is_UT, Is_MS, Is_Hora, Is_DST, DateEvento, DST, DescEvento) "
                               "VALUES (?1, 1, ?2, ?3, ?4, 0, 1, 1, 0, 1, 0, ?5, '0', '')"))
            .bind(1, id)
            .bind(2, person)
            .bind(3, natal ? 1 : 0)
            .bind(4, name)
            .bind(5, dayCount)
            .run();
        if (natal)
            db().prepare(QStringLiteral("UPDATE Personas SET Id_EventoNatal = ?1 WHERE IdPersona = ?2"))
                .bind(1, id)
                .bind(2, person)
                .run();
    }

    // Closes any modal window the test did not expect.
    ModalGuard guard;

    // Opens the database again read-only: every write fails from now on.
    void makeReadOnly()
    {
        db().close();
        OpenContactsDb(db(), path, SqliteDb::OpenMode::ReadOnly);
    }
};

// Types text into a spin box's field, as the keyboard would, and leaves the
// field (which is when a typed value counts).
inline void typeInto(QAbstractSpinBox* spin, const QString& text)
{
    QLineEdit* edit = spin->findChild<QLineEdit*>();
    edit->selectAll();
    edit->insert(text);
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(spin, &leave);
}

// "\n" + contacts text n: a refusal as the message box shows it.
inline QString refusal(int n) { return QLatin1Char('\n') + GetLangTextContacts(n); }

// With KESTRUNE_SHOTS set to a folder, saves a picture of the window there
// (name.png), for a person to look at.
inline void SaveShot(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("KESTRUNE_SHOTS");
    if (!folder.isEmpty())
        window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}
