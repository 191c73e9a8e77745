// Composing the factory natal portrait for one chart, without pictures:
// the template read into a document, then every pass over it.
#include "reports/ReportComposer.h"
#include "reports/ReportDocument.h"
#include "reports/ReportTextStore.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The Sun in Leo, the Moon in Sagittarius, the ascendant in Scorpio.
class BenchChart : public IConditionChart {
public:
    int displayIndex(int i) const override { return i; }
    // Signs count from 0 at Aries, so 4 is Leo and 8 Sagittarius; the formula spreads the other
    // points, point 2 landing in sign 10.
    int displaySign(int i) const override { return i == 0 ? 4 : i == 1 ? 8 : (i * 5) % 12; }
    int displayHouse(int i) const override { return 1 + (i * 7) % 12; }
    bool pointShown(int i) const override { return i < 7; }
    int cuspIndex(int c) const override { return c; }
    // Cusp 0 is the ascendant: (0 + 7) % 12 = 7, Scorpio, and the other cusps follow one sign
    // apart.
    int cuspSign(int c) const override { return (c + 7) % 12; }
    int dignityCode(int, int) const override { return 0; }
};

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void BM_ComposeNatalPortrait(benchmark::State& state)
{
    const QString factory = QStringLiteral(KESTRUNE_FACTORY_DIR);
    // Declared before the store, so the store is destroyed first and the directory with the copied
    // database after it.
    QTemporaryDir dir;
    const QString bdt = dir.filePath(QStringLiteral("Narrivo.bdt"));
    QFile::copy(factory + QStringLiteral("/Narrivo BDT/Narrivo.bdt"), bdt);
    ReportTextStore store;
    store.open(bdt);
    const QByteArray rvf = ReadAll(factory + QStringLiteral("/Narrivo RVF Estandar/Retrato natal.rvf"));
    const BenchChart chart;
    // Copying the database and loading the template's bytes stay untimed; parsing those bytes is
    // timed.
    for (auto _ : state) {
        // Each iteration gets its own document, so none starts from text that is already composed.
        ReportDocument doc;
        ReadRvf(rvf, doc);
        ReportRun run;
        run.Document = &doc;
        run.Texts = &store;
        run.Fields.Nombre = QStringLiteral("Ana");
        run.Fields.NombreCompleto = QStringLiteral("Ana Pérez");
        run.Chart = &chart;
        ReportComposer(run).ComposeReport();
        benchmark::DoNotOptimize(doc.characterCount());
    }
}
BENCHMARK(BM_ComposeNatalPortrait)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QGuiApplication is constructed, so this must come first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
