// The main window's speed: the start-up, warm (the data folder provisioned
// and holding the settings of an earlier close; from the data units to the
// first activation, without the splash window's wait), and one animation
// step with four wheels (the date step, the recomputation of the charts, the
// page drawn into the wheel's image, the views refreshed), with and without
// the drawing, and the heap after many steps.

#include "app/App_Main.h"
#include "app/Controllers.h"
#include "app/MainAreas.h"
#include "app/ProgramBlock.h"
#include "bench/EphemerisCheck.h"
#include "contacts/RLV_RecordAccess.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_ItemGrid.h"
#include "model/KSTR_DataRdx.h"
#include "platform/DayCount.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"
#include "tests/app/PanelControls.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <QListWidget>

#include <clocale>
#include <malloc.h>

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

// A started program with a person's birth in slot 1 and the four-wheel
// template applied; the wheel's paint box 800 x 800.
class AnimatedProgram {
public:
    explicit AnimatedProgram(bool drawing)
    {
        SetDocumentsFolderOverride(m_documents.path());
        m_block = std::make_unique<ProgramBlock>(m_dialogs, &m_notifier);
        m_ok = m_block->start().ok();
        if (!m_ok)
            return;
        TFormMain& main = *m_block->mainWindow();
        main.FormActivate();
        TLugarGeo place;
        place.Nombre = QStringLiteral("Madrid");
        place.TZ = 1;
        place.Lat = 40.4167;
        place.Lon = 3.7033;
        SaveLugarGeo(place);
        PersonaRow person;
        person.Nombre = QStringLiteral("Ana");
        const int personId = SavePersona(person);
        TEvento birth = NewEvento(personId);
        birth.Id_LugarGeo = place.IdLugarGeo;
        birth.DateEvento = EncodeDayCount({1990, 5, 15, 10, 30, 0, 0});
        person.Id_EventoNatal = SaveEvento(birth);
        SavePersona(person);
        for (int slot = 1; slot <= 4; ++slot) {
            DM().DataSetUp.EventSlot = slot;
            main.areas().eventSlots->LoadEventIntoSlot(personId);
        }
        QListWidget* templates = controls(main.setupPanel()).LBAstroTempFM;
        templates->setCurrentRow(templates->count() - 1); // "Cuatro cartas"
        main.areas().templates->LBAstroTempFMClick();
        controls(main.wheelArea()).PaintBoxRueda->resize(800, 800);
        DMRdx().AppOpcionesCurrent.ViewMode = drawing ? 0 : 2;
        main.areas().events->RBMD1Click(6);
    }
    ~AnimatedProgram()
    {
        m_block.reset();
        SetDocumentsFolderOverride(QString());
    }
    bool ok() const { return m_ok; }
    TFormMain& main() { return *m_block->mainWindow(); }
    void step() { m_block->mainWindow()->areas().events->TimerAnimationTimer(); }

private:
    QTemporaryDir m_documents;
    QuietDialogs m_dialogs;
    RecordingNotifier m_notifier;
    std::unique_ptr<ProgramBlock> m_block;
    bool m_ok = false;
};

void BM_AnimationStep(benchmark::State& state)
{
    AnimatedProgram program(state.range(0) != 0);
    if (!program.ok()) {
        state.SkipWithError("start-up failed");
        return;
    }
    for (auto _ : state)
        program.step();
    state.SetLabel(state.range(0) != 0 ? "with the page drawn" : "without drawing");
}
BENCHMARK(BM_AnimationStep)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The heap in use after 1,000 and after 10,000 steps (glibc's count of the
// bytes allocated): a step keeps nothing.
void BM_AnimationHeap(benchmark::State& state)
{
    AnimatedProgram program(true);
    if (!program.ok()) {
        state.SkipWithError("start-up failed");
        return;
    }
    double after1000 = 0;
    double after10000 = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            program.step();
            if (i == 999) {
                malloc_trim(0);
                after1000 = static_cast<double>(mallinfo2().uordblks);
            }
        }
        malloc_trim(0);
        after10000 = static_cast<double>(mallinfo2().uordblks);
    }
    state.counters["heap_after_1000_steps_KiB"] = after1000 / 1024;
    state.counters["heap_after_10000_steps_KiB"] = after10000 / 1024;
}
BENCHMARK(BM_AnimationHeap)->Unit(benchmark::kSecond)->Iterations(1);

// The record list of a contacts file of 100,000 persons: the name filter
// "an" applied (the list built, the status and the actions updated) and the
// first screen of the grid drawn.
void BM_FilterPersonsAndShowTheList(benchmark::State& state)
{
    AnimatedProgram program(false);
    if (!program.ok()) {
        state.SkipWithError("start-up failed");
        return;
    }
    TFormMain& main = program.main();
    const char* names[] = {"Ana", "Juan", "María", "Pedro", "Lucía", "Carlos", "Elena", "Jorge"};
    const char* surnames[] = {"García", "López", "Martínez", "Sánchez", "Pérez", "Gómez", "Ruiz", "Díaz"};
    {
        OperationTransaction transaction(DM().ASQDataBase);
        for (int i = 0; i < 100000; ++i) {
            PersonaRow person;
            person.Nombre = QString::fromUtf8(names[i % 8]);
            person.Apellido = QString::fromUtf8(surnames[(i / 8) % 8]) + QString::number(i);
            SavePersona(person);
        }
        transaction.commit();
    }
    DM().DataSetUp.Kind = 0;
    DM().SearchOptionsPersona.Nombre = QStringLiteral("an");
    ItemGrid* grid = controls(main.dataPanel()).SGListReg;
    grid->resize(400, 600);
    QImage screen(grid->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        main.areas().records->UpdateItemActions();
        grid->render(&screen);
    }
    state.counters["listed"] = static_cast<double>(grid->itemModel()->rowCount());
}
BENCHMARK(BM_FilterPersonsAndShowTheList)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    RequireEphemerisFiles();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
