#include "platform/FileUtil.h"

#include "platform/KestruneError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::function<void(const QString&)>& beforeReplaceHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

// Removes the temporary file unless released.
struct TempFileGuard {
    QString path;
    bool released = false;
    ~TempFileGuard()
    {
        if (!released && !path.isEmpty())
            QFile::remove(path);
    }
};

} // namespace

void SetBeforeReplaceHookForTests(std::function<void(const QString& temp)> hook)
{
    beforeReplaceHook() = std::move(hook);
}

QString CreateTempFileBeside(const QString& path)
{
    const QFileInfo info(path);
    QTemporaryFile temp(info.absolutePath() + QLatin1Char('/') + info.fileName() +
                        QStringLiteral(".XXXXXX.tmp"));
    temp.setAutoRemove(false);
    if (!temp.open())
        throw KestruneError(QStringLiteral("Cannot create a temporary file in %1: %2")
                                .arg(info.absolutePath(), temp.errorString()));
    return temp.fileName();
}

void ReplaceFileWith(const QString& temp, const QString& target)
{
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0)
        throw KestruneError(QStringLiteral("Cannot replace %1: %2")
                                .arg(target, QString::fromLocal8Bit(std::strerror(errno))));
}

void WriteFileAtomically(const QString& path, const QByteArray& data)
{
    TempFileGuard guard{CreateTempFileBeside(path)};
    {
        QFile file(guard.path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw KestruneError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
        if (file.write(data) != data.size() || !file.flush())
            throw KestruneError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
        // Keep the permissions of the file being replaced.
        if (QFileInfo::exists(path))
            file.setPermissions(QFileInfo(path).permissions());
        file.close();
    }
    if (beforeReplaceHook())
        beforeReplaceHook()(guard.path);
    ReplaceFileWith(guard.path, path);
    guard.released = true;
}

bool IsSameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() && ca == cb;
}

void CopyFileAtomically(const QString& source, const QString& target)
{
    if (IsSameFile(source, target) ||
        QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
        throw KestruneError(QStringLiteral("A file cannot be copied onto itself: %1").arg(source));
    WriteFileAtomically(target, ReadWholeFile(source));
}

QByteArray ReadWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KestruneError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return file.readAll();
}
