/*
 * Writes the renumbered lists into a new SQLite contacts database and puts it in the target's
 * place. WriteRlvFile opens a temporary file, creates the tables, lets RlvWriter insert the rows,
 * adds the indexes, commits and closes the database, and only then commits the file. RlvWriter
 * reuses its prepared statements and goes from the simple tables to the persons, whose events,
 * group links and addresses are inserted before their own row. TableProgress reports the rows and
 * turns a cancel into an exception, which leaves by the same path as a failure.
 */
#include "convert/RlvWriter.h"

#include "contacts/RLV_DatabaseFormat.h"
#include "platform/DayCount.h"
#include "platform/FileUtil.h"
#include "platform/Progress.h"
#include "platform/SqliteDb.h"

#include <QDir>

#include <optional>

namespace convert {
namespace {

// Labels of the progress, one per table written.
const QString kLabelGroups = QStringLiteral("grupos de personas");
const QString kLabelCountries = QStringLiteral("paises");
const QString kLabelPlaces = QStringLiteral("Lugares Geograficos");
const QString kLabelPersons = QStringLiteral("Registros de Datos");

constexpr int kGroupNatal = 1;  // GruposEventos key of "Natal"
constexpr int kGroupEvento = 2; // and of "Evento"

// Text columns get an empty text, never NULL, for a missing value.
const QString& NotNull(const QString& text)
{
    // Static because the function returns a reference, which must stay valid after the return. The
    // other branch hands back the caller's own text, so that text has to live until it is bound.
    static const QString empty(QLatin1String(""));
    return text.isNull() ? empty : text;
}

// A failure of one step of a person, already named in its text.
class PersonStepError : public KestruneError {
public:
    using KestruneError::KestruneError;
};

// Steps a progress once per row with "<label>. <i> de <n>"; stops the
// writing when the user asked to.
class TableProgress {
public:
    TableProgress(IProgress& progress, const QString& label, size_t rows)
        : m_scope(progress, int(rows), label), m_progress(progress), m_label(label), m_rows(int(rows))
    {}
    void step()
    {
        // Checked once per row, after the row's inserts. The exception unwinds through
        // WriteRlvFile before the transaction or the file is committed.
        if (m_progress.cancelled())
            throw ConversionCancelled();
        ++m_done;
        m_progress.step(QStringLiteral("%1. %2 de %3").arg(m_label).arg(m_done).arg(m_rows));
    }

private:
    ProgressScope m_scope;
    IProgress& m_progress;
    QString m_label;
    int m_rows;
    int m_done = 0;
};

// The rows of a new contacts database, written through statements prepared
// once. Every table starts empty, and rows of the tables with explicit keys
// come in ascending key order.
class RlvWriter {
public:
    // Preparing an SQLite statement needs its table to exist, so CreateContactsTables must have
    // run before. birthName, progress and db are kept as references and must outlive the writer.
    RlvWriter(SqliteDb& db, const QString& birthName, IProgress& progress)
        : m_birthName(birthName), m_progress(progress),
          m_insertGrupoPersona(db.prepare(QStringLiteral(
              "INSERT OR ABORT INTO GruposPersonas (IdGrupoPersona, Nombre) VALUES (?1, ?2)"))),
          m_insertPais(
              db.prepare(QStringLiteral("INSERT OR ABORT INTO Paises (IdPais, Nombre) VALUES (?1, ?2)"))),
          m_insertLugarGeo(db.prepare(QStringLiteral("INSERT OR ABORT INTO LugaresGeo (IdLugarGeo, Id_Pais, "
                                                     "Nombre, Is_DST, TZ, Lat, Lon, DescLugarGeo) "
                                                     "VALUES (?1, ?2, ?3, 0, ?4, ?5, ?6, ?7)"))),
          m_insertGrupoEvento(
              db.prepare(QStringLiteral("INSERT OR ABORT INTO GruposEventos (Nombre) VALUES (?1)"))),
          // Events as new ones are kept: Is_AC and Is_UT 1, no daylight saving
          // (Is_DST 0, DST the stored number 0).
          m_insertEvento(
              db.prepare(QStringLiteral("INSERT OR ABORT INTO Eventos (Id_LugarGeo, Id_Persona, Is_Natal, "
                                        "Nombre, Is_GMT, Is_AC, Is_UT, "
                                        "Is_MS, Is_Hora, Is_DST, DateEvento, DST, DescEvento) "
                                        "VALUES (?1, ?2, ?3, ?4, ?5, 1, 1, ?6, ?7, 0, ?8, '0', ?9)"))),
          m_insertGrupoIdEvento(db.prepare(QStringLiteral(
              "INSERT OR ABORT INTO GrupoIdEvento (Id_Evento, Id_GrupoEvento) VALUES (?1, ?2)"))),
          m_insertGrupoIdPersona(db.prepare(QStringLiteral(
              "INSERT OR ABORT INTO GrupoIdPersona (Id_Persona, Id_GrupoPersona) VALUES (?1, ?2)"))),
          m_insertLugarHW(db.prepare(QStringLiteral("INSERT OR ABORT INTO LugaresHW (Id_Persona, "
                                                    "Id_LugarGeo, Dir, Tel, Cel, Fax, Web, Mail, ValidMail) "
                                                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"))),
          m_insertPersona(db.prepare(QStringLiteral(
              "INSERT OR ABORT INTO Personas (IdPersona, Nombre, Apellido, IsMain, Id_LugarHW_Home, "
              "Id_LugarHW_Work, Id_EventoNatal, Sexo, Observacion) "
              "VALUES (?1, ?2, ?3, 0, ?4, ?5, ?6, ?7, ?8)"))),
          m_db(db)
    {}

    void writeAll(const RloLists& lists)
    {
        WriteIdNombreTable(lists.PersonGroups, m_insertGrupoPersona, kLabelGroups);
        WriteIdNombreTable(lists.Countries, m_insertPais, kLabelCountries);
        WriteLugaresGeo(lists.Places);
        // Natal has to go in first: the insert gives no key, so the rows are numbered 1 and 2 by
        // their order in the empty table, and kGroupNatal and kGroupEvento rely on those numbers.
        InsertNombreRow(QString::fromLatin1(kGrupoNatal));
        InsertNombreRow(QString::fromLatin1(kGrupoEvento));
        WritePersonas(lists.Persons, lists.PersonGroups);
    }

private:
    // Serves any list whose records have an Id and a Nombre; the statement passed in must take
    // them as ?1 and ?2.
    template <class T>
    void WriteIdNombreTable(const TList<T>& list, SqliteQuery& insert, const QString& label)
    {
        TableProgress progress(m_progress, label, list.size());
        for (const auto& record : list) {
            // An SQLite statement that has run takes no new values until it is reset, so each
            // reuse starts with this call.
            insert.reset();
            insert.bind(1, record->Id).bind(2, NotNull(record->Nombre)).run();
            progress.step();
        }
    }

    void WriteLugaresGeo(const TList<TLugar_Geo>& places)
    {
        TableProgress progress(m_progress, kLabelPlaces, places.size());
        for (const auto& place : places) {
            SqliteQuery& q = m_insertLugarGeo;
            q.reset();
            q.bind(1, place->Id)
                .bind(2, place->Id_Pais)
                .bind(3, NotNull(place->Nombre))
                .bind(4, StoredNumberText(place->TZ))
                .bind(5, StoredNumberText(place->Lat))
                .bind(6, StoredNumberText(place->Lon))
                .bind(7, NotNull(place->DescLugarGeo))
                .run();
            progress.step();
        }
    }

    void InsertNombreRow(const QString& nombre)
    {
        m_insertGrupoEvento.reset();
        m_insertGrupoEvento.bind(1, nombre).run();
    }

    // groups: the person groups, to name a group in a message.
    void WritePersonas(const TList<TPersona>& persons, const TList<TData>& groups)
    {
        TableProgress progress(m_progress, kLabelPersons, persons.size());
        int index = 0;
        for (const auto& person : persons) {
            ++index;
            const QString fullName = person->Nombre + QLatin1Char(' ') + person->Apellido;
            try {
                writePersona(*person, fullName, groups);
            } catch (const PersonStepError&) {
                // Caught ahead of its base class KestruneError, so that a message already naming
                // the person and the step is not wrapped a second time.
                throw;
            } catch (const KestruneError& e) {
                // The three-argument form of arg fills the markers in one pass, so a name that
                // contains %2 is left as it is.
                throw KestruneError(
                    QStringLiteral("Error con %1 : %2\n%3").arg(fullName, QString::number(index), e.text()));
            }
            // Outside the try on purpose: ConversionCancelled is a KestruneError too, and inside
            // it the cancel would be rewrapped as an ordinary error about this person, which the
            // caller could no longer tell from a failure.
            progress.step();
        }
    }

    // Writes the events, group links, birth event and addresses first and the Personas row last,
    // because that row stores the keys the birth event and the addresses get on insertion. The
    // earlier rows can already refer to the person, whose id is fixed by the renumbering.
    void writePersona(const TPersona& person, const QString& fullName, const TList<TData>& groups)
    {
        const int personId = person.Id;
        int eventIndex = 0;
        for (const TEvento& event : person.Events) {
            // Raised before the write and also for events without a date, which WriteEvento skips,
            // so the number in a message is the event's position in the person's list.
            ++eventIndex;
            try {
                WriteEvento(personId, kGroupEvento, event);
            } catch (const KestruneError& e) {
                throw PersonStepError(
                    QStringLiteral("Error con %1 en %2 : %3\n%4")
                        .arg(fullName, event.Nombre, QString::number(eventIndex), e.text()));
            }
        }
        int groupIndex = 0;
        for (const int groupId : person.Groups) {
            ++groupIndex;
            try {
                WriteGrupoIdPersona(personId, groupId);
            } catch (const KestruneError& e) {
                // Ids run 1..n: the group's name when there is one, else its id.
                const QString group = groupId >= 1 && groupId <= int(groups.size())
                                          ? groups[size_t(groupId - 1)]->Nombre
                                          : QString::number(groupId);
                throw PersonStepError(QStringLiteral("Error con %1 en %2 : %3\n%4")
                                          .arg(fullName, group, QString::number(groupIndex), e.text()));
            }
        }

        // The birth event carries what Observacion cannot hold; without one
        // the whole text stays in the person's row.
        const bool hasBirth = person.HasBirthData == 1;
        QString observacion = person.Observacion;
        // -1 is what the Personas row holds when there is no birth event, as for a missing home or
        // work address.
        int birthEventId = -1;
        if (hasBirth) {
            TEvento birth;
            birth.Id_LugarGeo = person.BirthPlace;
            birth.Nombre = m_birthName;
            // This is 1 here, since hasBirth was tested; WriteEvento would otherwise write nothing
            // and return 0 as the event's key.
            birth.HasData = person.HasBirthData;
            birth.Is_Hora = person.Is_Hora;
            birth.Date = person.BirthDate;
            birth.Is_GMT = person.Is_GMT;
            // The tail must be copied before the text is cut. With 9,000 characters the event gets
            // the last 1,000 and the person's row keeps the first 8,000; with 8,000 or fewer the
            // event's description is blank and the cut changes nothing.
            birth.DescEvento = observacion.mid(kObservacionChars);
            observacion.truncate(kObservacionChars);
            birthEventId = WriteEvento(personId, kGroupNatal, birth);
        }
        // Home and work each get their own LugaresHW row, even when the two addresses are equal.
        const int homeId = LugarHasData(person.Home) ? WriteLugarHW(personId, person.Home) : -1;
        const int workId = LugarHasData(person.Work) ? WriteLugarHW(personId, person.Work) : -1;

        SqliteQuery& q = m_insertPersona;
        q.reset();
        q.bind(1, personId)
            .bind(2, NotNull(person.Nombre))
            .bind(3, NotNull(person.Apellido))
            .bind(4, homeId)
            .bind(5, workId)
            .bind(6, birthEventId)
            .bind(7, person.Sexo)
            .bind(8, NotNull(observacion))
            .run();
    }

    // Writes a dated event and its membership in group; 0 (nothing written)
    // for an event without a date.
    int WriteEvento(int personId, int group, const TEvento& event)
    {
        if (event.HasData != 1)
            return 0;
        bool hadMs = false;
        // The stored date loses its milliseconds; Is_MS records only that there were some.
        const double date = DayCountWithoutMs(event.Date, hadMs);
        SqliteQuery& q = m_insertEvento;
        q.reset();
        q.bind(1, event.Id_LugarGeo)
            .bind(2, personId)
            .bind(3, group == kGroupNatal ? 1 : 0)
            .bind(4, NotNull(event.Nombre))
            .bind(5, event.Is_GMT)
            .bind(6, hadMs ? 1 : 0)
            .bind(7, int(event.Is_Hora))
            .bind(8, StoredNumberText(date))
            .bind(9, NotNull(event.DescEvento))
            .run();
        // Read before the membership insert below, which would replace the last row id with its
        // own.
        const int eventId = int(m_db.lastInsertRowId());
        m_insertGrupoIdEvento.reset();
        m_insertGrupoIdEvento.bind(1, eventId).bind(2, group).run();
        return eventId;
    }

    void WriteGrupoIdPersona(int personId, int groupId)
    {
        m_insertGrupoIdPersona.reset();
        m_insertGrupoIdPersona.bind(1, personId).bind(2, groupId).run();
    }

    int WriteLugarHW(int personId, const TLugar& address)
    {
        SqliteQuery& q = m_insertLugarHW;
        q.reset();
        q.bind(1, personId)
            .bind(2, address.Id_LugarGeo)
            .bind(3, NotNull(address.Dir))
            .bind(4, NotNull(address.Tel))
            .bind(5, NotNull(address.Cel))
            .bind(6, NotNull(address.Fax))
            .bind(7, NotNull(address.Web))
            .bind(8, NotNull(address.Mail))
            .bind(9, StoredValidMail(address))
            .run();
        // The key goes back to writePersona, which stores it as the home or work address of the
        // person.
        return int(m_db.lastInsertRowId());
    }

    const QString& m_birthName;
    IProgress& m_progress;
    SqliteQuery m_insertGrupoPersona;
    SqliteQuery m_insertPais;
    SqliteQuery m_insertLugarGeo;
    SqliteQuery m_insertGrupoEvento;
    SqliteQuery m_insertEvento;
    SqliteQuery m_insertGrupoIdEvento;
    SqliteQuery m_insertGrupoIdPersona;
    SqliteQuery m_insertLugarHW;
    SqliteQuery m_insertPersona;
    SqliteDb& m_db;
};

} // namespace

bool LugarHasData(const TLugar& a)
{
    // Of the ValidMail values only 1 counts by itself: an address with nothing but a 3 gets no
    // row.
    return a.Id_LugarGeo != -1 || !a.Dir.isEmpty() || !a.Tel.isEmpty() || !a.Cel.isEmpty() ||
           !a.Fax.isEmpty() || !a.Web.isEmpty() || !a.Mail.isEmpty() || a.ValidMail == 1;
}

int StoredValidMail(const TLugar& address)
{
    // An address written only because its ValidMail is 1 has no mail, so it is stored with 0 here.
    if (address.Mail.isEmpty())
        return 0;
    // For an address with a mail, 0 becomes 3 while 1 stays 1, so a stored 0 goes only with a
    // blank mail.
    return address.ValidMail == 0 ? 3 : address.ValidMail;
}

double DayCountWithoutMs(double dayCount, bool& hadMs)
{
    // Done through calendar fields rather than by rounding the number down, because the fraction
    // of a negative count runs the other way: -1.25 is 06:00 on 1899-12-29.
    CalendarDateTime dt = DecodeDayCount(dayCount);
    hadMs = dt.msec != 0;
    // Without milliseconds the original number is returned untouched, so decoding and encoding
    // cannot alter its last digits.
    if (!hadMs)
        return dayCount;
    dt.msec = 0;
    return EncodeDayCount(dt);
}

QString ElapsedText(int64_t ms)
{
    // Whole seconds only, with the rest dropped: 59,999 ms gives "0 min 59 seg".
    const int64_t s = ms / 1000;
    return QStringLiteral("%1 min %2 seg").arg(s / 60).arg(s % 60);
}

void WriteRlvFile(const RloLists& lists, const QString& target, const QString& birthName, IProgress& progress)
{
    const QString shownTarget = QDir::toNativeSeparators(target);
    // Optional so that it can be created inside the try, where a failure gets its own message, and
    // still live until the commit at the end.
    std::optional<ReplacementFile> temp;
    try {
        temp.emplace(target);
    } catch (const KestruneError& e) {
        throw KestruneError(
            QStringLiteral("No se puede escribir el archivo %1:\n%2").arg(shownTarget, e.text()));
    }
    {
        // The inner block ends the database's life before the temporary file is renamed. When
        // something throws, db is likewise destroyed before temp, so the file is no longer open
        // when temp cleans up. The transaction is declared after db and so goes before it.
        SqliteDb db;
        db.open(temp->path(), SqliteDb::OpenMode::ReadWriteCreate);
        // The new file is told as the file the user chose.
        db.setShownName(target);
        SqliteTransaction transaction(db);
        // The indexes are made once the rows are in: cheaper than keeping
        // them up to date row by row.
        CreateContactsTables(db);
        // The writer is a temporary: its prepared statements are gone at the end of this line,
        // before the commit and the close. SQLite does not fully close a connection that still has
        // statements.
        RlvWriter(db, birthName, progress).writeAll(lists);
        CreateContactsIndexes(db);
        transaction.commit();
        db.close();
    }
    try {
        // The target is replaced only here, after the rows and indexes are committed and the
        // database is closed.
        temp->commit();
    } catch (const KestruneError& e) {
        throw KestruneError(
            QStringLiteral("No se puede escribir el archivo %1:\n%2").arg(shownTarget, e.text()));
    }
}

} // namespace convert
