#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

// Where the program and the user's files are, and how outside names and
// programs are let in.

// The folder of the running executable, with a trailing "/". It holds "dll/",
// "SwissEphem" and the factory data.
QString ProgramFolder();

// The user's documents folder, with a trailing "/".
QString DocumentsFolder();
// Tests point the documents folder at a temporary one; an empty text undoes it.
void SetDocumentsFolderOverride(const QString& folder);

// A name typed by a user (a template set, a file) as a path inside folder:
// refused when it is empty, contains "/" or "\" or a control character (a
// line break, a tab, a null), is "." or "..", or would resolve outside
// folder. RequireChildPath throws KestruneError with the reason;
// CheckedChildPath gives nullopt.
QString RequireChildPath(const QString& folder, const QString& name);
std::optional<QString> CheckedChildPath(const QString& folder, const QString& name);

// The name a user typed for a new file or folder of folder (the caller adds
// any extension): refused as RequireChildPath refuses it, and when it begins
// with "." (a hidden file or folder, which no list shows). The message that
// tells the user so, "\"<name>\" no es un nombre de archivo válido." and the
// reason; empty when the name can be used.
QString NewFileNameRefusal(const QString& folder, const QString& name);
// The same message for a name the caller refuses for a reason of its own.
QString InvalidFileNameText(const QString& name, const QString& reason = QString());

// A file installed in the program folder, named by its path relative to it
// ("help/index.html"): refused (nullopt) when the name is empty or absolute,
// holds a ":" (a scheme, a drive), a backslash or a ".." part, or leads
// (through links too) outside the program folder, and when no regular file
// is there. The file's absolute path otherwise.
std::optional<QString> ProgramFolderFile(const QString& relative);

// Opens a document or web page with the desktop's handler. Web addresses must
// be http or https; anything else with a scheme is refused. A local path is
// opened as a file. KestruneError with the reason when it cannot be opened.
void ShellOpen(const QString& target);

// Starts a program with an argument list, never through a shell, without
// waiting. KestruneError with the reason when it cannot be started (a
// missing program too).
void StartProgram(const QString& program, const QStringList& args);

// Colours as the program stores them: 0x00BBGGRR.
QColor WinColorToQColor(int color);
int QColorToWinColor(const QColor& color);

// Adds a font file to the application's fonts; returns its id, or -1 when the
// file is missing or not a font. The family names it brings are in families.
int AddFontFile(const QString& path, QStringList* families = nullptr);
void RemoveFontFile(int id);
