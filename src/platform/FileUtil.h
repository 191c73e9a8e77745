#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QFile;

// Whole-file replacement: write a unique temporary file in the target's
// folder, then rename it over the target. The original is never removed
// first, so a failure at any point leaves it as it was.
//
// A target that is a symbolic link is not replaced by a regular file: the
// file the link names is (links followed to the end, also when that file
// does not exist yet). A new file gets the mode the user's umask gives
// (0644 under the usual 022), a replaced one keeps its mode.
//
// The temporary files are named "<target name>.kst-XXXXXX.tmp" and locked
// while in use; one that no process holds any more (left by a crash, with
// its journal "...tmp-journal") is removed when its folder is next written.

// Writes data to path atomically. Throws KestruneError with the reason.
void WriteFileAtomically(const QString& path, const QByteArray& data);

// Copies source to target atomically. Refuses to copy a file onto itself.
void CopyFileAtomically(const QString& source, const QString& target);

// The new contents of a file, written beside it and put in its place whole.
// The temporary file (path()) is made when the object is; a database may be
// built in it. commit() renames it over the target; without commit() the
// temporary file and its journal are removed when the object goes.
class ReplacementFile {
public:
    // Throws KestruneError when no file can be made in the target's folder.
    explicit ReplacementFile(const QString& target);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // The temporary file.
    const QString& path() const { return m_path; }
    // The file that is replaced: the target with its links followed.
    const QString& target() const { return m_target; }

    // Gives the temporary file the target's mode (when the target exists)
    // and renames it over the target. Throws KestruneError on failure, and
    // the temporary file is then removed when the object goes.
    void commit();

private:
    void discard();

    QString m_target;
    QString m_path;
    int m_lock = -1; // descriptor holding the lock that marks the file as in use
    bool m_committed = false;
};

// The file path finally names: each symbolic link replaced by its target
// (relative targets count from the link's folder), to the end of the chain;
// a path that is no link is returned as it is. Throws KestruneError for a
// chain that loops.
QString ResolveLinkedPath(const QString& path);

// Removes from folder the temporary files of ReplacementFile (and their
// journals) that no process holds and that have not been written for a
// minute. Errors are ignored: the files are only clutter.
void RemoveStaleTempFiles(const QString& folder);

// True when both paths name the same existing file.
bool IsSameFile(const QString& a, const QString& b);

// Opens path for reading into file, only when it is a regular file: a named
// pipe, a device or a folder is refused at once instead of blocking the
// program. Throws KestruneError ("Cannot read <path>: <reason>").
void OpenRegularFile(QFile& file, const QString& path);

// Reads a whole regular file; throws KestruneError when it cannot be read
// (OpenRegularFile).
QByteArray ReadWholeFile(const QString& path);

// Test hook: when set, it runs after the temporary file is complete and before
// it is renamed over the target; a test throws from it to simulate a crash.
void SetBeforeReplaceHookForTests(std::function<void(const QString& temp)> hook);
