/*
 * Fills the user's data folder from the factory tree, entry by entry. The tree is listed first as
 * relative names, then sorted and walked once, each name being joined to both folders. An entry
 * that fails is noted in the result with its reason and the walk goes on, so one bad file does not
 * hold back the rest.
 */
#include "app/Provisioning.h"

#include "platform/FileUtil.h"
#include "platform/IniFile.h"
#include "platform/KestruneError.h"
#include "platform/Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

const QString kSettingsFile = QStringLiteral("Kestrune/Kestrune.ini");

// The folders are joined to relative names by plain concatenation, so both must end in a slash.
QString withSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// A relative "Data" of the copied settings, made absolute in the data folder.
void resolveContactsPath(const QString& iniPath, const QString& dataFolder)
{
    IniFile ini(iniPath);
    const QString section = QStringLiteral("DataSetUp");
    const QString data = ini.ReadString(section, QStringLiteral("Data"), QString());
    if (data.isEmpty() || !QDir::isRelativePath(data))
        return;
    // The slash at the end of dataFolder is needed here too: "/d/" and "./a.db" give "/d/a.db".
    ini.WriteString(section, QStringLiteral("Data"), QDir::cleanPath(dataFolder + data));
    ini.UpdateFile();
}

} // namespace

QString FactoryTreeFolder() { return ProgramFolder() + QStringLiteral("factory/Fendrow/"); }

Provisioning ProvisionDataFolder(const QString& factoryFolder, const QString& dataFolder)
{
    Provisioning result;
    const QString from = withSlash(factoryFolder);
    const QString to = withSlash(dataFolder);
    if (!QFileInfo(from).isDir())
        return result;
    // Read before the loop, which may make "Kestrune/" itself: asked later, a first start would no
    // longer look like one and the settings file would be left out.
    result.FirstStart = !QFileInfo(to + QStringLiteral("Kestrune")).isDir();

    const QDir source(from);
    QStringList entries;
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << source.relativeFilePath(it.next());
    entries.sort(); // a folder comes before what it holds
    for (const QString& relative : entries) {
        const QFileInfo sourceInfo(from + relative);
        const QString target = to + relative;
        // exists() follows links, so a dangling link reads as missing; the second test keeps it
        // from being replaced.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        if (relative == kSettingsFile && !result.FirstStart)
            continue;
        try {
            if (sourceInfo.isDir()) {
                if (!QDir().mkpath(target))
                    throw KestruneError(QStringLiteral("The folder cannot be made."));
            } else {
                QDir().mkpath(QFileInfo(target).absolutePath());
                CopyFileAtomically(sourceInfo.absoluteFilePath(), target);
                if (relative == kSettingsFile)
                    resolveContactsPath(target, to);
            }
            result.Copied << relative;
        } catch (const KestruneError& e) {
            result.Failed << relative + QStringLiteral(": ") + e.text();
        }
    }
    return result;
}
