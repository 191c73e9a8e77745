#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Whole-file replacement: write a unique temporary file in the target's
// folder, then rename it over the target. The original is never removed
// first, so a failure at any point leaves it as it was.

// Writes data to path atomically. Throws KestruneError with the reason.
void WriteFileAtomically(const QString& path, const QByteArray& data);

// Copies source to target atomically. Refuses to copy a file onto itself.
void CopyFileAtomically(const QString& source, const QString& target);

// A fresh, unused file name in the folder of path ("<name>.XXXXXX.tmp");
// the file is created empty so that no one else can take the name.
QString CreateTempFileBeside(const QString& path);

// Renames temp over target (atomic on one file system). Throws on failure.
void ReplaceFileWith(const QString& temp, const QString& target);

// True when both paths name the same existing file.
bool IsSameFile(const QString& a, const QString& b);

// Reads a whole file; throws KestruneError when it cannot be read.
QByteArray ReadWholeFile(const QString& path);

// Test hook: when set, it runs after the temporary file is complete and before
// it is renamed over the target; a test throws from it to simulate a crash.
void SetBeforeReplaceHookForTests(std::function<void(const QString& temp)> hook);
