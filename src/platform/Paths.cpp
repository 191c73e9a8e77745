/*
 * Resolves the folders the program works in, checks names that come from outside before they
 * become paths, and hands files, links, programs and fonts to the system. Typed names go through
 * RequireChildPath, whose KestruneError the optional and message-giving forms catch; names of
 * installed files go through ProgramFolderFile, which also follows links. The documents folder
 * override is kept here between calls and wins over the system's answer while it is not empty.
 */
#include "platform/Paths.h"

#include "platform/KestruneError.h"
#include "platform/Texts.h"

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

// A function-local static is built on first use, so it is ready even for a call made while other
// statics are being constructed.
QString& documentsOverride()
{
    static QString folder;
    return folder;
}

// Adds the slash only when it is absent, so the root folder "/" does not become "//".
QString withSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

} // namespace

QString ProgramFolder()
{
    // applicationDirPath needs an application object; before there is one, the folder comes from
    // the link Linux keeps to the running executable.
    if (QCoreApplication::instance())
        return withSlash(QCoreApplication::applicationDirPath());
    return withSlash(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
}

QString DocumentsFolder()
{
    if (!documentsOverride().isEmpty())
        return withSlash(documentsOverride());
    // This can come back empty when the system knows no such folder; without the home folder in
    // its place, withSlash would turn it into "/".
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty())
        docs = QDir::homePath();
    return withSlash(docs);
}

void SetDocumentsFolderOverride(const QString& folder) { documentsOverride() = folder; }

QString RequireChildPath(const QString& folder, const QString& name)
{
    // The trimming is for this test alone: blanks around a name that has other characters stay in
    // the path.
    if (name.trimmed().isEmpty())
        throw KestruneError(CatalogueText(TextNo::kEmptyName, QStringLiteral("Falta el nombre.")));
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        throw KestruneError(
            CatalogueText(TextNo::kNameWithSlash,
                          QStringLiteral("El nombre \"%1\" no puede contener \"/\" ni \"\\\"."))
                .arg(name));
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        throw KestruneError(
            CatalogueText(TextNo::kInvalidName, QStringLiteral("\"%1\" no es un nombre válido.")).arg(name));
    // Line breaks and other control characters (a null among them) would
    // break the lists and the settings lines the name is shown and stored in.
    if (std::any_of(name.cbegin(), name.cend(),
                    [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }))
        throw KestruneError(CatalogueText(
            TextNo::kNameWithControls,
            QStringLiteral("El nombre no puede contener saltos de línea ni otros caracteres de control.")));
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = QDir::cleanPath(base + QLatin1Char('/') + name);
    // Whatever the name held, the parent of the assembled path must be base itself. This compares
    // texts: links are not resolved, and neither path has to exist.
    if (QFileInfo(path).absolutePath() != base)
        throw KestruneError(
            CatalogueText(TextNo::kInvalidName, QStringLiteral("\"%1\" no es un nombre válido.")).arg(name));
    return path;
}

std::optional<QString> CheckedChildPath(const QString& folder, const QString& name)
{
    try {
        return RequireChildPath(folder, name);
    } catch (const KestruneError&) {
        return std::nullopt;
    }
}

QString NewFileNameRefusal(const QString& folder, const QString& name)
{
    // Only the refusal matters here, so the path is dropped. Whether the name is already taken is
    // not tested.
    try {
        RequireChildPath(folder, name);
    } catch (const KestruneError& e) {
        return InvalidFileNameText(name, e.text());
    }
    if (name.startsWith(QLatin1Char('.')))
        return InvalidFileNameText(name);
    return QString();
}

QString InvalidFileNameText(const QString& name, const QString& reason)
{
    // Both texts go into one arg call, so a "%2" typed inside the name is not replaced by the
    // reason. trimmed drops the blank left by an empty reason.
    return QStringLiteral("\"%1\" no es un nombre de archivo válido. %2").arg(name, reason).trimmed();
}

std::optional<QString> ProgramFolderFile(const QString& relative)
{
    // Parts are compared whole: "a..b" passes, while "a/../b" is refused even though it would stay
    // inside the folder.
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.contains(QLatin1Char('\\')) ||
        relative.contains(QLatin1Char(':')) ||
        relative.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return std::nullopt;
    // Both sides have their links resolved before the comparison; otherwise a program folder
    // reached through a link would refuse its own files.
    const QString folder = QFileInfo(ProgramFolder()).canonicalFilePath();
    const QFileInfo file(QDir(folder).filePath(relative));
    const QString path = file.canonicalFilePath();
    // The canonical path of a missing file is empty. The "/" after folder keeps neighbours out:
    // with "/opt/app", "/opt/app2/x" does not match.
    if (folder.isEmpty() || path.isEmpty() || !file.isFile() || !path.startsWith(folder + QLatin1Char('/')))
        return std::nullopt;
    return path;
}

void ShellOpen(const QString& target)
{
    QUrl url;
    const QUrl parsed(target, QUrl::StrictMode);
    // A one-letter scheme is taken for a drive, so "C:/a.txt" goes on as a file name, while
    // "mailto:x" is refused for its scheme.
    if (parsed.isValid() && !parsed.scheme().isEmpty() && parsed.scheme().size() > 1) {
        const QString scheme = parsed.scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
            scheme != QLatin1String("file"))
            throw KestruneError(CatalogueText(TextNo::kOnlyWebLinks,
                                              QStringLiteral("Solo se abren direcciones http y https: %1"))
                                    .arg(target));
        url = parsed;
    } else if (target.contains(QStringLiteral("://"))) {
        // An address with a scheme that does not parse: not a file name.
        throw KestruneError(
            CatalogueText(TextNo::kInvalidAddress, QStringLiteral("La dirección %1 no es válida."))
                .arg(target));
    } else {
        if (!QFileInfo::exists(target))
            throw KestruneError(
                CatalogueText(TextNo::kNoSuchFile, QStringLiteral("El archivo %1 no existe.")).arg(target));
        // A relative target is resolved against the current working directory.
        url = QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
    }
    // True means the desktop accepted the request; what the handler does later is not reported.
    if (!QDesktopServices::openUrl(url))
        throw KestruneError(
            CatalogueText(TextNo::kNoProgramOpens, QStringLiteral("Ningún programa pudo abrir %1."))
                .arg(target));
}

void StartProgram(const QString& program, const QStringList& args)
{
    const QFileInfo info(program);
    // A name with a slash is tested as a path, a bare one is searched for in PATH, so a missing
    // program gets a message of its own.
    const bool found = info.isAbsolute() || program.contains(QLatin1Char('/'))
                           ? info.isFile() && info.isExecutable()
                           : !QStandardPaths::findExecutable(program).isEmpty();
    if (!found)
        throw KestruneError(
            CatalogueText(TextNo::kProgramNotFound, QStringLiteral("No se encontró el programa %1."))
                .arg(program));
    if (!QProcess::startDetached(program, args))
        throw KestruneError(
            CatalogueText(TextNo::kProgramNotStarted, QStringLiteral("No se pudo iniciar el programa %1."))
                .arg(program));
}

QColor WinColorToQColor(int color)
{
    // Red sits in the low byte: 0x00FF8000 gives red 0, green 128, blue 255. Bits above the low 24
    // are ignored.
    const auto c = static_cast<unsigned>(color);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

int QColorToWinColor(const QColor& color)
{
    // Alpha is not stored, so a translucent colour comes back opaque.
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

int AddFontFile(const QString& path, QStringList* families)
{
    if (!QFileInfo::exists(path))
        return -1;
    const int id = QFontDatabase::addApplicationFont(path);
    // On failure families keeps what the caller had in it.
    if (id >= 0 && families)
        *families = QFontDatabase::applicationFontFamilies(id);
    return id;
}

void RemoveFontFile(int id)
{
    // The -1 of a failed AddFontFile may be passed and does nothing.
    if (id >= 0)
        QFontDatabase::removeApplicationFont(id);
}
