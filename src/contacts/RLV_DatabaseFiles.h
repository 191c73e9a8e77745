#pragma once

// Whole-file operations of the contacts side: opening a contacts database,
// making a new one, saving the open one under another name, compacting it,
// exporting the listed places to a places database (".lgv") and the listed
// persons' birth data as text, and the copy, removal and listing of the
// template sets. The file dialogs that choose the files are
// contacts/forms/RLV_FileDialogs.h; everything here runs headless.
//
// Every file is written whole into a unique temporary file beside its
// target and renamed over it only after success, so a failure leaves the
// target as it was and no temporary file behind. No operation writes onto
// the open contacts database except compaction, which replaces it only with
// its complete copy.
//
// Failures propagate as KestruneError; the commands that ask and tell are
// contacts/forms/RLV_FileDialogs.h. The routines that read or change the
// contacts data unit say so.

#include <QString>
#include <QStringList>

class IProgress;

// ---------------------------------------------------------------------------
// The open contacts database (reads and changes DM())

// Opens path as the contacts database for reading and writing in place of
// the open one, and makes it the set-up's "Data". Records of another file
// keep nothing of the file before: the record lists, check marks and
// current records start empty (ResetItemListsForNewFile). When path cannot
// be opened (FormatError for a file that is no contacts database) the error
// propagates and the database open before stays open.
void OpenContactsDbFile(const QString& path);

// Creation modes of CreateOrCopyContactsFile.
inline constexpr int kNewContactsFile = 0;
inline constexpr int kSaveContactsFileAs = 1;

// Mode kNewContactsFile writes a new, empty contacts database to target;
// kSaveContactsFileAs writes a copy of the open one (KestruneError with the
// contacts text 172 when none is open). On success the open database is
// closed and target becomes the set-up's "Data", for the caller to open
// (OpenContactsDbFile). Saving as onto the open file itself changes
// nothing (the open file stays open and "Data" stays). A failure changes
// nothing either and propagates; an open file that fails the full integrity
// check (FormatError) is not copied.
void CreateOrCopyContactsFile(int mode, const QString& target);

// ---------------------------------------------------------------------------
// Compaction

// Rewrites the contacts database at path without the space of deleted rows:
// a compacted copy of the whole file (the library's VACUUM INTO), with every
// table, column, row, index, trigger and view of it, the format's and the
// file's own, keys included; the copy then goes back into path, in place,
// under the write lock taken before the rows were read. Keys and links stay
// as they were, and the Version row is the template's. No connection of
// this program may be open on path meanwhile; another program's write
// meanwhile is refused as the file in use.
//
// progress runs over the rows of all tables but Database, captioned "<text
// 178>: <file name>", one step per row; its text says "<text 178> <file
// name>  (<percent>%)" whenever the share of copied rows reaches another
// whole percent, up to 100. A failure (a file that is no contacts database,
// fails the full integrity check or the format's rules, holds something the
// library cannot copy (contacts text 411), a file in use, a database error,
// a progress that throws) leaves path untouched, no temporary file behind,
// and propagates.
void CompactDatabaseFile(const QString& path, IProgress& progress);

// Compacts the open contacts database (reads and changes DM()): closes it,
// compacts it (CompactDatabaseFile) and opens it again, keeping the check
// marks and current records (keys do not change). A failure propagates
// after the file, untouched, has been opened again. KestruneError with the
// contacts text 172 when no database is open.
void CompactOpenContactsDb(IProgress& progress);

// ---------------------------------------------------------------------------
// Exports (read DM())

// The message of a places export that succeeded.
inline const QString kPlacesExportedText = QStringLiteral("Lugares Geograficos exportados correctamente !");

// What an export wrote, and what it could not write whole: one text per
// record whose stored values cannot be used (RecordValueError), naming the
// file and the record. A place is then left out, a person written without
// the date of birth.
struct ExportOutcome {
    int Written = 0;      // places or lines written
    QStringList Problems; // the records left out or written in part
};

// Writes a new places database to target with the places of the places list
// (ListLugaresGeo), in list order: each place read from the contacts
// database (LoadLugarGeo) becomes a LugaresGeo row with a key of its own
// (1, 2, ...), its country id, name, Is_DST 0, zone, latitude and longitude
// as number texts, Aux1 and Aux2 NULL and its description in stored form;
// each country id they use, once, a Paises row with that id and the name
// the contacts database gives it (empty when it has none). A place without
// a country (-1) gets no Paises row; a place whose row is gone is left out.
// The open contacts database itself is refused as target (KestruneError).
// A place whose values cannot be used is left out and named in Problems.
ExportOutcome ExportPlacesToLgv(const QString& target);

// The lines of the persons export, one per person of the persons list
// (ListPersonas), in list order: "<first name>;<surname>;<m or f>;<time>;"
// where the sex is "m" for Sexo 1 and "f" otherwise, and the time the
// universal time of the person's natal event as "yyyy-mm-dd hh:mm:ss" (the
// stored time when Is_GMT is set, the stored time less the zone otherwise;
// an event whose hour is unknown counts from 12:00). A person without a
// natal event has an empty time ("Ana;Soto;f;;"). A ";" in a name becomes
// ",", a line break a blank, so that every person stays one line of five
// fields. A person whose row is gone is left out; one whose natal event
// cannot be read (RecordValueError) gets an empty time and is named in
// Problems.
struct BirthLines {
    QStringList Lines;
    QStringList Problems;
};
BirthLines PersonsBirthLines();

// Writes PersonsBirthLines to target as UTF-8 text, each line ended by CR LF.
// The open contacts database itself is refused as target (KestruneError).
ExportOutcome WritePersonsBirthText(const QString& target);

// ---------------------------------------------------------------------------
// Template sets

// The factory template set: it can be copied, never overwritten or deleted.
inline const QString kFactoryTemplateSet = QStringLiteral("fendrow");

// The folder of the template sets: the data folder + "Kestrune/".
QString TemplateSetsFolder();

// The names of the subfolders of folder (no files, no hidden folders), sorted
// by name; empty when the folder does not exist.
QStringList ListSubfolders(const QString& folder);

// Copies the template set fromName, with its subfolders, into a new set
// toName of the sets folder. Both names are checked (not empty, no "/" or
// "\", not "." or "..", inside the sets folder), and toName may not be the
// factory set (in any letter case). When a set toName exists already, the
// copy takes the first free name "<toName> (2)", "<toName> (3)", ... with
// renameOnCollision, and is refused without it: an existing set is never
// overwritten. The copy appears whole or not at all. Returns the name of the
// new set; KestruneError with the reason on failure.
QString ShellCopyFiles(const QString& fromName, const QString& toName, bool renameOnCollision);

// Moves the template set name out of the sets folder into the desktop's
// trash (the freedesktop.org trash: the user's home trash, or the trash of
// the set's own drive), with the record of where it was and when, from
// which the file manager restores it. The name is checked as above; the
// factory set and a set that does not exist are refused. Where no trash can
// take it, KestruneError says so and the set stays where it is: nothing of
// a set is ever removed outright. Returns where the set went.
QString ShellDeleteFiles(const QString& name);
