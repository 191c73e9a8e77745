#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

namespace {

QString& documentsOverride()
{
    static QString folder;
    return folder;
}

QString withSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

} // namespace

QString ProgramFolder()
{
    if (QCoreApplication::instance())
        return withSlash(QCoreApplication::applicationDirPath());
    return withSlash(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
}

QString DocumentsFolder()
{
    if (!documentsOverride().isEmpty())
        return withSlash(documentsOverride());
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty())
        docs = QDir::homePath();
    return withSlash(docs);
}

void SetDocumentsFolderOverride(const QString& folder) { documentsOverride() = folder; }

std::optional<QString> CheckedChildPath(const QString& folder, const QString& name, QString* error)
{
    auto refuse = [&](const QString& why) -> std::optional<QString> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (name.trimmed().isEmpty())
        return refuse(QStringLiteral("The name is empty."));
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return refuse(QStringLiteral("The name \"%1\" may not contain \"/\" or \"\\\".").arg(name));
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return refuse(QStringLiteral("\"%1\" is not a valid name.").arg(name));
    // Line breaks and other control characters would break the lists and
    // the settings lines the name is shown and stored in.
    if (std::any_of(name.cbegin(), name.cend(),
                    [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }))
        return refuse(QStringLiteral("The name may not contain line breaks or other control characters."));
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = QDir::cleanPath(base + QLatin1Char('/') + name);
    if (QFileInfo(path).absolutePath() != base)
        return refuse(QStringLiteral("\"%1\" is not inside %2.").arg(name, base));
    return path;
}

bool ShellOpen(const QString& target, QString* error)
{
    QUrl url;
    const QUrl parsed(target, QUrl::StrictMode);
    if (parsed.isValid() && !parsed.scheme().isEmpty() && parsed.scheme().size() > 1) {
        const QString scheme = parsed.scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
            scheme != QLatin1String("file")) {
            if (error)
                *error = QStringLiteral("Only http and https addresses are opened: %1").arg(target);
            return false;
        }
        url = parsed;
    } else {
        if (!QFileInfo::exists(target)) {
            if (error)
                *error = QStringLiteral("The file %1 does not exist.").arg(target);
            return false;
        }
        url = QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
    }
    if (!QDesktopServices::openUrl(url)) {
        if (error)
            *error = QStringLiteral("No program could open %1.").arg(target);
        return false;
    }
    return true;
}

bool StartProgram(const QString& program, const QStringList& args, QString* error)
{
    const QFileInfo info(program);
    if (info.isAbsolute() || program.contains(QLatin1Char('/'))) {
        if (!info.isFile() || !info.isExecutable()) {
            if (error)
                *error = QStringLiteral("The program %1 was not found.").arg(program);
            return false;
        }
    } else if (QStandardPaths::findExecutable(program).isEmpty()) {
        if (error)
            *error = QStringLiteral("The program %1 was not found.").arg(program);
        return false;
    }
    if (!QProcess::startDetached(program, args)) {
        if (error)
            *error = QStringLiteral("The program %1 could not be started.").arg(program);
        return false;
    }
    return true;
}

QColor WinColorToQColor(int color)
{
    const auto c = static_cast<unsigned>(color);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

int QColorToWinColor(const QColor& color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

int AddFontFile(const QString& path, QStringList* families)
{
    if (!QFileInfo::exists(path))
        return -1;
    const int id = QFontDatabase::addApplicationFont(path);
    if (id >= 0 && families)
        *families = QFontDatabase::applicationFontFamilies(id);
    return id;
}

void RemoveFontFile(int id)
{
    if (id >= 0)
        QFontDatabase::removeApplicationFont(id);
}
