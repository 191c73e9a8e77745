#pragma once

#include "model/KSTR_Records.h"

#include <QString>

#include <vector>

// The contacts text file and the texts of the contact lists.
//
// A contacts file holds one contact a line, ten fields each followed by
// ";": Desc, DateEntry, DateExact, DateExit, LonTarget, Aspecto, LonHit,
// LonEntry, LonExact, LonExit. Dates are stored day counts (days since
// 1899-12-30 with the time of day as fraction), angles degrees; numbers
// have ten decimals and are written with "." and read with "." or ",".
// Lines end in CR LF; the text is UTF-8 (a file that is not valid UTF-8 is
// read as Windows-1252). Reading accepts LF alone too.
//
// Reading a line: the pieces are the texts before each ";" and, after the
// last ";", one more piece that is always empty (text after the last ";" is
// dropped). Piece 0 is Desc, pieces 1-9 the numbers in the order above;
// pieces after the tenth are ignored. A line without ";" is a contact with
// an empty Desc and every number 0; an empty line adds nothing but counts
// in the line numbers (a contact's Index is its 0-based line number); a
// line with a ";" but fewer than nine numbers behind its description meets
// an empty piece where a number is due, which fails the file.

// What a contacts file gave.
struct ContactsFileRead {
    std::vector<TContactoObject> Contacts; // the contacts read, in file order (before a bad line, if any)
    int BadLine = -1;                      // 0-based number of the line that could not be read, -1 none
    bool Unreadable = false;               // the file itself could not be read (no line was read)
    QString Error; // "Archivo %s  no soporta el formato requerido." when the file or a line could not be read
};

// Reads the contacts file at path. Never throws.
ContactsFileRead ReadContactsFile(const QString& path);

// The file's text for contacts, in their order. A ";" inside a description
// becomes "," so that the line reads back whole.
QByteArray ContactsFileText(const std::vector<TContactoObject>& contacts);

// Writes contacts into the file at path, replacing it atomically. Throws
// KestruneError when it cannot be written.
void WriteContactsFile(const QString& path, const std::vector<TContactoObject>& contacts);

// How far the separation of lon from target (folded to 0-180) lies from the
// aspect, degrees 0-180.
double ContactOrb(double aspect, double lon, double target);

// The span from entry to exit (stored day counts): when it is at least a
// day, "<Y> años <M> meses <D> días" with the calendar difference of the two
// dates, a line break and "<n> días " with n the days the contact touches
// before the day of its exit (max(0, Trunc(exit - 1) - Trunc(entry) + 1));
// then always the part of a day as 'hh"h" nn"m" ss"s"'. Empty when a moment
// is missing (0, a contact whose measuring was stopped) or exit lies before
// entry.
QString FormatDuration(double entry, double exit);
