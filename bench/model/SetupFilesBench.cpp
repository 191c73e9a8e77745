// The chart-setup, astro-template and aspect files: how long a load takes,
// and how fast the drawing can read parameters from an open chart setup.
#include "model/KSTR_AspFile.h"
#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_TemplateAsv.h"
#include "platform/Paths.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace {

// A chart data unit over a temporary documents folder with one file of
// each kind: a chart setup of four tables, an astro-template file of 20
// templates and an aspect file of 30 definitions.
struct Files {
    Files()
    {
        // Set before the unit is made, so that the unit starts with the temporary folder as its
        // documents folder.
        SetDocumentsFolderOverride(docs.path());
        unit = std::make_unique<TDMRdx>();
        const QString data = unit->AppOpcionesCurrent.DataFolder;
        QDir().mkpath(data);
        rdx = data + QStringLiteral("carta.rdx");
        asv = data + QStringLiteral("plantillas.asv");
        asp = data + QStringLiteral("aspectos.asp");
        // CreateCfgRdxFile takes no path, so the options must name the file before the call.
        unit->AppOpcionesCurrent.RdxFile = rdx;
        CreateCfgRdxFile();
        // Three copies of table 0 give the four tables that the loop below fills.
        for (int i = 0; i < 3; ++i)
            CopyCfgRdxTable(0, -1);
        LoadCfgRdxFile(unit->ParametrosCfgRdx, rdx);
        // Odd ids are written as integers and even ids as floats, which the two GetValue
        // benchmarks rely on: id 2 gets 3.0 as a float.
        for (int table = 0; table < 4; ++table)
            for (int id = 0; id < kCfgRdxParamCount; ++id)
                unit->ParametrosCfgRdx.setValue(table, id, id % 2 ? kCfgRdxInt : kCfgRdxFloat, id * 1.5);

        CreateTemplateFile(asv);
        SqliteDb db;
        db.open(asv, SqliteDb::OpenMode::ReadWrite);
        for (int i = 0; i < 20; ++i)
            db.exec(
                QStringLiteral("INSERT INTO AstroTemplate (Name, NoWheel, CT3) VALUES ('t%1', 3, 1)").arg(i));
        db.close();

        unit->InfoAspectos.assign(kAspectDefinitionCount, TInfoAspecto{});
        for (int i = 0; i < kAspectDefinitionCount; ++i)
            unit->InfoAspectos[i].AspectoValue = 30.0f * i;
        // SaveAspFile is given only a path and a title, so the definitions are filled in
        // beforehand.
        SaveAspFile(asp, QStringLiteral("Aspectos"));
    }
    ~Files()
    {
        // Released by hand while the override still holds; left to the member destructors, the
        // unit would go after the override was cleared.
        unit.reset();
        SetDocumentsFolderOverride(QString());
    }

    // Declared first and so destroyed last: the folder is removed after the other members are
    // gone.
    QTemporaryDir docs;
    std::unique_ptr<TDMRdx> unit;
    QString rdx, asv, asp;
};

Files& files()
{
    // Built on the first call and shared by the benchmarks that follow.
    static Files f;
    return f;
}

void BM_GetValueInt(benchmark::State& state)
{
    const TParametrosCfgRdx& setup = files().unit->ParametrosCfgRdx;
    int id = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(setup.getInt(2, id));
        // Steps through the odd ids, staying odd across the wrap only while the count is even: a
        // count of 6 gives 1, 3, 5, 1, but 5 would give 1, 3, 0.
        id = (id + 2) % kCfgRdxParamCount;
    }
}
BENCHMARK(BM_GetValueInt);

void BM_GetValueFloatAsVariant(benchmark::State& state)
{
    const TParametrosCfgRdx& setup = files().unit->ParametrosCfgRdx;
    int id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(setup.GetValue(kCfgRdxFloat, 2, id));
        id = (id + 2) % kCfgRdxParamCount;
    }
}
BENCHMARK(BM_GetValueFloatAsVariant);

void BM_LoadCfgRdxFile(benchmark::State& state)
{
    // A local setup, refilled by each load, leaves the shared unit's parameters as they were.
    TParametrosCfgRdx setup;
    for (auto _ : state)
        LoadCfgRdxFile(setup, files().rdx);
}
BENCHMARK(BM_LoadCfgRdxFile)->Unit(benchmark::kMillisecond);

void BM_LoadTemplateFile(benchmark::State& state)
{
    TAppOpciones options;
    TParametrosCfgRdx setup;
    for (auto _ : state)
        LoadTemplateFile(false, files().asv, options, setup);
}
BENCHMARK(BM_LoadTemplateFile)->Unit(benchmark::kMillisecond);

void BM_ReadAspFile(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAspFile(files().asp));
}
BENCHMARK(BM_ReadAspFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
