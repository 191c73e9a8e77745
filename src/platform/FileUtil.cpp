/*
 * Replaces files whole and reads regular files, reporting failures as KestruneError. A write goes
 * from WriteFileAtomically to a ReplacementFile, which follows the target's links, clears old
 * leftovers from the folder and creates a locked temporary file there. The data is written and
 * flushed, then commit() copies the target's mode and renames the file into place. If anything
 * throws before the rename, the destructor removes the temporary file. The flock on each temporary
 * file links the two halves: the writer holds it, and the cleanup takes a file only when it can
 * get that lock itself.
 */
#include "platform/FileUtil.h"

#include "platform/KestruneError.h"
#include "platform/SqliteDb.h"
#include "platform/Texts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The function-local static is built on first use and handed out by reference, so the setter and
// commit() share one hook. An empty function means no hook, and commit() then skips the call.
std::function<void(const QString&)>& beforeReplaceHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

// What the temporary files are called: "<target name>.kst-XXXXXX.tmp".
const QString kTempInfix = QStringLiteral(".kst-");
// The constructor and the cleanup pattern both build names from these pieces, so a changed piece
// stops the cleanup from finding files left under the earlier naming. For "a.ini" a name looks
// like "a.ini.kst-Ab3xY9.tmp", and its journal adds "-journal" to that.
const QString kTempSuffix = QStringLiteral(".tmp");
const QString kJournalSuffix = QStringLiteral("-journal");
constexpr int kTempRandomChars = 6;
// A temporary file nobody holds is stale only after this long unwritten, so
// that one whose maker has not yet locked it is never taken for one.
constexpr qint64 kStaleAfterSeconds = 60;

QString randomChars(int count)
{
    // The array holds 62 characters and a closing NUL. Taking 1 from sizeof makes the random index
    // run from 0 to 61, so the NUL is never picked.
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString text;
    for (int i = 0; i < count; ++i)
        text += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))]);
    return text;
}

bool isOldEnough(const QFileInfo& info)
{
    // A file last written 59 seconds ago is kept and one of 60 seconds qualifies. A modification
    // time in the future gives a negative difference, so that file is kept too.
    return info.lastModified().secsTo(QDateTime::currentDateTime()) >= kStaleAfterSeconds;
}

// True when no process holds the lock of the temporary file path (a regular
// file); it is then removed, with its journal.
void removeIfUnheld(const QString& path)
{
    // A file a connection of ours has open is in use, and opening it here
    // would drop that connection's locks when closed.
    if (SqliteDb::isHeldOpen(path))
        return;
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return;
    // The checks use the open descriptor, so they concern the file that was opened even if the
    // name changes meanwhile. LOCK_NB makes a held lock fail at once instead of waiting. A flock
    // belongs to the open file description, so a ReplacementFile alive in this same process also
    // keeps its file from being removed here.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        ::unlink(nativePath(path + kJournalSuffix).constData());
        ::unlink(nativePath(path).constData());
    }
    ::close(fd);
}

} // namespace

void SetBeforeReplaceHookForTests(std::function<void(const QString& temp)> hook)
{
    beforeReplaceHook() = std::move(hook);
}

QString ResolveLinkedPath(const QString& path)
{
    // Only the last component is tested for being a link, one hop at a time. canonicalFilePath()
    // would not serve, as it returns an empty string when the final file does not exist, and a
    // link to a file still to be created must resolve to that file's path.
    QString current = QFileInfo(path).absoluteFilePath();
    // As many links as the system follows before it gives up.
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        current = QDir::cleanPath(info.symLinkTarget());
    }
    throw KestruneError(
        CatalogueText(TextNo::kTooManyLinks, QStringLiteral("Demasiados enlaces simbólicos: %1")).arg(path));
}

void RemoveStaleTempFiles(const QString& folder)
{
    const QString random(kTempRandomChars, QLatin1Char('?'));
    const QString tempPattern = QLatin1Char('*') + kTempInfix + random + kTempSuffix;
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList({tempPattern, tempPattern + kJournalSuffix},
                                                    QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (!isOldEnough(entry))
            continue;
        const QString path = entry.absoluteFilePath();
        // A journal is removed here only when its database is gone. One whose database still
        // exists is left to removeIfUnheld(), which deletes the pair under the lock.
        if (path.endsWith(kJournalSuffix)) {
            // A journal whose database is gone belongs to no one.
            if (!QFileInfo::exists(path.chopped(kJournalSuffix.size())))
                ::unlink(nativePath(path).constData());
        } else {
            removeIfUnheld(path);
        }
    }
}

// The constructor throws only before m_path and m_lock are set. The destructor does not run for an
// object whose constructor threw, so nothing may be left for it to release at that point.
ReplacementFile::ReplacementFile(const QString& target) : m_target(ResolveLinkedPath(target))
{
    const QFileInfo info(m_target);
    const QString folder = info.absolutePath();
    RemoveStaleTempFiles(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The candidate lies in the resolved target's folder because rename() cannot move a file
        // between file systems.
        const QString candidate = folder + QLatin1Char('/') + info.fileName() + kTempInfix +
                                  randomChars(kTempRandomChars) + kTempSuffix;
        // Mode 0666 less the umask, as any new file of the user's.
        const int fd = ::open(nativePath(candidate).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // O_EXCL makes the open fail when the name is already taken, so an existing file is never
        // reused. Only that case draws a new name; other errors, such as a missing permission,
        // would repeat and are reported at once.
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            throw KestruneError(
                CatalogueText(TextNo::kTempFile,
                              QStringLiteral("No se pudo crear un archivo temporal para %1 (%2)."))
                    .arg(target, systemError()));
        }
        // Held until the file is renamed or removed: the mark of a file in use.
        ::flock(fd, LOCK_EX);
        m_path = candidate;
        m_lock = fd;
        return;
    }
    throw KestruneError(
        CatalogueText(TextNo::kTempFile, QStringLiteral("No se pudo crear un archivo temporal para %1 (%2)."))
            .arg(target, systemError()));
}

ReplacementFile::~ReplacementFile() { discard(); }

void ReplacementFile::discard()
{
    if (!m_committed && !m_path.isEmpty()) {
        ::unlink(nativePath(m_path + kJournalSuffix).constData());
        ::unlink(nativePath(m_path).constData());
    }
    // The descriptor is closed after the unlinks, so the lock covers the file until its name is
    // gone. Setting -1 lets discard() run again from the destructor after commit() without closing
    // a descriptor twice.
    if (m_lock >= 0) {
        ::close(m_lock);
        m_lock = -1;
    }
}

// Call this at most once, after all data has been written: afterwards m_lock is -1 and the
// temporary name no longer exists.
void ReplacementFile::commit()
{
    if (beforeReplaceHook())
        beforeReplaceHook()(m_path);
    // A replaced file keeps its mode; a new one keeps the umask's.
    struct stat st {};
    // The mode is set before the rename, so the target never appears with the wrong one. The mask
    // drops the file type bits: 0100644 becomes 0644. When stat() fails the mode is left alone.
    if (::stat(nativePath(m_target).constData(), &st) == 0 && ::fchmod(m_lock, st.st_mode & 07777) != 0)
        throw KestruneError(
            CatalogueText(TextNo::kReplaceFile, QStringLiteral("No se pudo guardar el archivo %1 (%2)."))
                .arg(m_target, systemError()));
    if (std::rename(nativePath(m_path).constData(), nativePath(m_target).constData()) != 0)
        throw KestruneError(
            CatalogueText(TextNo::kReplaceFile, QStringLiteral("No se pudo guardar el archivo %1 (%2)."))
                .arg(m_target, systemError()));
    // With this set, discard() skips the unlinks and only closes the descriptor, which releases
    // the lock.
    m_committed = true;
    discard();
}

void WriteFileAtomically(const QString& path, const QByteArray& data)
{
    // The inner block closes the QFile before commit() renames it. The flush is checked as well as
    // the write, because buffered data may fail only when it reaches the system.
    ReplacementFile replacement(path);
    {
        QFile file(replacement.path());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw KestruneError(
                CatalogueText(TextNo::kWriteFile, QStringLiteral("No se pudo escribir el archivo %1 (%2)."))
                    .arg(path, file.errorString()));
        if (file.write(data) != data.size() || !file.flush())
            throw KestruneError(
                CatalogueText(TextNo::kWriteFile, QStringLiteral("No se pudo escribir el archivo %1 (%2)."))
                    .arg(path, file.errorString()));
    }
    replacement.commit();
}

bool IsSameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    // canonicalFilePath() is empty for a missing file, so two missing files do not count as the
    // same.
    return !ca.isEmpty() && ca == cb;
}

void CopyFileAtomically(const QString& source, const QString& target)
{
    // The second comparison catches a path given twice when no such file exists, which
    // IsSameFile() answers with false.
    if (IsSameFile(source, target) ||
        QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
        throw KestruneError(CatalogueText(TextNo::kCopyOntoItself,
                                          QStringLiteral("Un archivo no se puede copiar sobre sí mismo: %1"))
                                .arg(source));
    // The source is read before the call starts, so an unreadable one throws before a temporary
    // file is made beside the target.
    WriteFileAtomically(target, ReadWholeFile(source));
}

void OpenRegularFile(QFile& file, const QString& path)
{
    // Without O_NONBLOCK, opening a named pipe waits for a writer.
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        throw KestruneError(
            CatalogueText(TextNo::kReadFile, QStringLiteral("No se pudo leer el archivo %1 (%2)."))
                .arg(path, systemError()));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw KestruneError(
            CatalogueText(TextNo::kNotRegularFile, QStringLiteral("%1 no es un archivo: no se puede leer."))
                .arg(path));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // On success the QFile owns the descriptor and closes it.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw KestruneError(
            CatalogueText(TextNo::kReadFile, QStringLiteral("No se pudo leer el archivo %1 (%2)."))
                .arg(path, file.errorString()));
    }
}

QByteArray ReadWholeFile(const QString& path)
{
    QFile file;
    OpenRegularFile(file, path);
    const QByteArray bytes = file.readAll();
    // readAll() returns whatever it got before a failure, so only error() tells a broken read from
    // a short or empty file.
    if (file.error() != QFileDevice::NoError)
        throw KestruneError(
            CatalogueText(TextNo::kReadFile, QStringLiteral("No se pudo leer el archivo %1 (%2)."))
                .arg(path, file.errorString()));
    return bytes;
}
