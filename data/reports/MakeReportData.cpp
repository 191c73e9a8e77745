// Builds the factory report data from its sources:
//   <source>/Narrivo.txt            -> <factory>/Narrivo BDT/Narrivo.bdt
//   <source>/templates/<name>.html  -> <factory>/Narrivo RVF Estandar/<name>.rvf
// Usage: make_report_data <source folder> <factory folder>
#include "drawing/RtfWriter.h"
#include "platform/KestruneError.h"
#include "reports/ReportDocument.h"
#include "reports/ReportTextStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {

// Bytes are decoded as UTF-8, so the report sources must be saved in that encoding. A file that
// cannot be opened ends the run with its path in the message.
QString ReadText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KestruneError(QStringLiteral("Cannot read %1").arg(path));
    return QString::fromUtf8(file.readAll());
}

// A rich text written as HTML, as the editor stores it: RTF.
QString RtfOfHtml(const QString& html)
{
    ReportDocument doc;
    doc.setHtml(html);
    return QString::fromUtf8(DocumentToRtf(doc));
}

// Installed files are readable by everyone (the writers make private files).
void MakeReadable(const QString& path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ReadOther);
}

// One block of the source text: a line "@kind identifier" and the lines below it, up to the next
// "@" line.
struct Record {
    QString kind;
    QString id;
    QStringList lines;
};

// Splits the source into records in file order. The kinds are not checked here; MakeDatabase does
// that.
std::vector<Record> ReadRecords(const QString& path)
{
    std::vector<Record> records;
    const QStringList lines = ReadText(path).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        // Drops the carriage return of a file with Windows line ends, which would otherwise end up
        // in the texts.
        const QString line = raw.endsWith(QLatin1Char('\r')) ? raw.chopped(1) : raw;
        // This holds inside a record too, so a line of text cannot begin with "#", nor with "@",
        // which starts a new record.
        if (line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('@'))) {
            const qsizetype blank = line.indexOf(QLatin1Char(' '));
            if (blank < 0)
                throw KestruneError(QStringLiteral("A record without an identifier: %1").arg(line));
            // For "@q Sol en Aries" the blank is at 2, so the kind is the one character "q" and
            // the identifier is "Sol en Aries", inner blanks included.
            records.push_back(Record{line.mid(1, blank - 1), line.mid(blank + 1).trimmed(), {}});
            continue;
        }
        if (records.empty()) {
            if (!line.trimmed().isEmpty())
                throw KestruneError(QStringLiteral("Text before the first record: %1").arg(line));
            continue;
        }
        records.back().lines << line;
    }
    for (Record& r : records) {
        // Blank lines around a text merely space out the source and are dropped; those between its
        // lines stay. MakeDatabase relies on this to find a condition's "? " line in front.
        while (!r.lines.isEmpty() && r.lines.front().trimmed().isEmpty())
            r.lines.removeFirst();
        while (!r.lines.isEmpty() && r.lines.back().trimmed().isEmpty())
            r.lines.removeLast();
    }
    return records;
}

// Turns the records into rows, one table for each kind, and writes them together. The target is
// not touched until the whole source has been read and checked, so a faulty record stops the run
// before createFile.
void MakeDatabase(const QString& source, const QString& target)
{
    std::vector<std::pair<QString, BdtValues>> rows;
    for (const Record& r : ReadRecords(source)) {
        const QString text = r.lines.join(QLatin1Char('\n'));
        if (r.kind == QLatin1String("c")) {
            rows.push_back({"Constantes", {{"Identificador", r.id}, {"Descripcion", text}}});
        } else if (r.kind == QLatin1String("v")) {
            rows.push_back({"Variables",
                            {{"Identificador", r.id},
                             {"Tipo", 0},
                             {"IdAux", 0},
                             {"IsRTF", 1},
                             {"Descripcion", RtfOfHtml(QStringLiteral("Texto de fábrica \"%1\".").arg(r.id))},
                             {"Reporte", RtfOfHtml(text)}}});
        } else if (r.kind == QLatin1String("q")) {
            // The first line holds the condition after "? ", which mid(2) cuts off; the lines
            // after it become the description. An empty record is caught first, as front() needs a
            // line.
            if (r.lines.isEmpty() || !r.lines.front().startsWith(QLatin1String("? ")))
                throw KestruneError(QStringLiteral("The condition %1 has no \"? \" line").arg(r.id));
            rows.push_back({"Condiciones",
                            {{"Identificador", r.id},
                             {"Condicion", r.lines.front().mid(2)},
                             {"Descripcion", r.lines.mid(1).join(QLatin1Char('\n')).trimmed()}}});
        } else if (r.kind == QLatin1String("g")) {
            rows.push_back({"Imagenes", {{"Identificador", r.id}, {"Parametro", text.trimmed()}}});
        } else {
            throw KestruneError(QStringLiteral("Unknown record kind \"%1\"").arg(r.kind));
        }
    }
    QDir().mkpath(QFileInfo(target).absolutePath());
    ReportTextStore store;
    store.createFile(target);
    store.insertRows(rows);
    store.close();
    // Comes after createFile and close, as permissions can be set only on a file that exists.
    MakeReadable(target);
}

void MakeTemplates(const QString& folder, const QString& targetFolder)
{
    QDir().mkpath(targetFolder);
    // A missing or empty folder gives an empty list, so no template is written and no error is
    // raised.
    const QFileInfoList sources =
        QDir(folder).entryInfoList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    for (const QFileInfo& source : sources) {
        ReportDocument doc;
        doc.setHtml(ReadText(source.filePath()));
        // completeBaseName cuts off just the last suffix: "a.b.html" becomes "a.b.rvf".
        const QString target =
            targetFolder + QLatin1Char('/') + source.completeBaseName() + QStringLiteral(".rvf");
        SaveRvfFile(doc, target);
        MakeReadable(target);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QGuiApplication, which picks its platform when it is constructed;
    // "offscreen" lets the build run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after Qt has taken the options it knows out of argc and argv, so just the program's
    // own arguments count.
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_report_data <source folder> <factory folder>\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString factory = QString::fromLocal8Bit(argv[2]);
    try {
        // The database comes first; if a template then fails, the finished database stays and the
        // exit code is 1.
        MakeDatabase(source + QStringLiteral("/Narrivo.txt"),
                     factory + QStringLiteral("/Narrivo BDT/Narrivo.bdt"));
        MakeTemplates(source + QStringLiteral("/templates"),
                      factory + QStringLiteral("/Narrivo RVF Estandar"));
    } catch (const KestruneError& e) {
        std::fprintf(stderr, "make_report_data: %s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
