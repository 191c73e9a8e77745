// Start-up of the program, warm: the data folder is provisioned and holds
// the settings of an earlier close; from the data units to the main window's
// first activation (ready), without the splash window's wait.

#include "app/App_Main.h"
#include "app/ProgramBlock.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <clocale>

namespace {

class QuietDialogs : public IStartupDialogs {
public:
    void showError(const QString&) override {}
    void showWarning(const QString&) override {}
    void showSplash(bool) override {}
};

void BM_StartUpToReady(benchmark::State& state)
{
    QTemporaryDir documents;
    SetDocumentsFolderOverride(documents.path());
    QuietDialogs dialogs;
    RecordingNotifier notifier;
    { // the first start provisions the data folder and writes the settings
        ProgramBlock block(dialogs, &notifier);
        if (!block.start().ok()) {
            state.SkipWithError("start-up failed");
            return;
        }
        block.mainWindow()->FormActivate();
        block.mainWindow()->close();
    }
    for (auto _ : state) {
        ProgramBlock block(dialogs, &notifier);
        const bool ok = block.start().ok();
        block.mainWindow()->FormActivate();
        benchmark::DoNotOptimize(ok);
    }
    SetDocumentsFolderOverride(QString());
}
BENCHMARK(BM_StartUpToReady)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
