// Reads any bytes as each of the program's text files and checks what must
// hold for every input:
//  - INI: the text an IniFile writes reads back as the same text;
//  - aspect file: a file that is read gives 30 definitions with ids 0-29 and
//    types 0-2, and once written it reads again;
//  - point-matrix file: read or refused, then its totals can be made;
//  - points file: every point read writes a line that reads back, and its
//    expression can be checked and evaluated;
//  - language catalogue: parsed or refused, its languages listed.
// Errors of the readers (KestruneError) are answers, not failures; a failed
// check aborts, so that libFuzzer keeps the input.
#include "model/KSTR_AspFile.h"
#include "model/KSTR_Dignity.h"
#include "model/KSTR_FixedPoints.h"
#include "platform/IniFile.h"
#include "platform/KestruneError.h"
#include "platform/LangLibrary.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

const QTemporaryDir& folder()
{
    static const QTemporaryDir dir;
    return dir;
}

QString write(const QString& name, const QByteArray& bytes)
{
    const QString path = folder().filePath(name);
    QFile file(path);
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
            "the input written");
    return path;
}

void checkIni(const QString& path)
{
    IniFile ini(path);
    for (const QString& section : ini.ReadSections())
        for (const QString& key : ini.ReadSection(section)) {
            ini.ReadFloat(section, key, 0);
            ini.ReadInteger(section, key, 0);
        }
    const QString text = ini.toText();
    IniFile again(write(QStringLiteral("again.ini"), text.toUtf8()));
    Require(again.toText() == text, "an INI file's text reads back as itself");
}

void checkAspectFile(const QString& path)
{
    AspFileData data;
    try {
        data = ReadAspFile(path);
    } catch (const KestruneError&) {
        return;
    }
    Require(data.Aspects.size() == size_t(kAspectDefinitionCount), "30 definitions");
    for (const TInfoAspecto& a : data.Aspects)
        Require(a.Id >= 0 && a.Id < kAspectDefinitionCount && a.Tipo >= 0 && a.Tipo <= 2,
                "ids and types in range");
    const QString copy = folder().filePath(QStringLiteral("copia.asp"));
    QFile::remove(copy);
    WriteAspFile(copy, data);
    const AspFileData again = ReadAspFile(copy);
    Require(again.Aspects.size() == data.Aspects.size(), "a written aspect file reads again");
}

void checkPointMatrix(const QString& path)
{
    DignityTables tables{};
    try {
        LoadPointsMatrixFile(path, tables);
    } catch (const KestruneError&) {
    }
    UpdatePointTotals(tables);
}

void checkPointsFile(const QString& path)
{
    const FixedPointsFileRead read = ReadFixedPointsFile(path);
    const std::vector<TInfoPlanetaFijo>& points = read.Points;
    const std::vector<TInfoPlanetaAstrologia> display(33);
    const std::vector<TInfoCasaAstrologia> cusps(12);
    for (size_t i = 0; i < points.size(); ++i) {
        Require(ParseFixedPointsFileLine(FixedPointsFileLine(points[i], int(i) + 1)).has_value(),
                "a written point reads back");
        ExpressionProblem(points[i].Expression, int(points.size()));
        EvalPointFormula(points[i].Expression, display, cusps, points);
    }
    PointsWithOutOfRangePieces(points);
}

void checkCatalogue(const QByteArray& bytes)
{
    try {
        LangLibrary::parse(QString::fromUtf8(bytes)).languages();
    } catch (const KestruneError&) {
        // refused: an answer
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = write(QStringLiteral("entrada.txt"), bytes);
    checkIni(path);
    checkAspectFile(path);
    checkPointMatrix(path);
    checkPointsFile(path);
    checkCatalogue(bytes);
    return 0;
}
