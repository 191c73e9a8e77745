// Reading RTF texts into a document: an ordinary report text and two hostile
// ones whose pictures declare 10000 x 10000 pixels in a few bytes (one
// picture in 39 bytes, twelve in 358). Besides the time per read, each run
// reports "peak_kB", the most memory the process held above what it held
// before the read (the kernel's resident high-water mark, reset before each
// read), so a cost that follows declared sizes rather than the text's length
// shows at once.

#include "drawing/RtfReader.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <algorithm>

namespace {

// Resident memory, in kB, of one "Vm...:" line of /proc/self/status.
long StatusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Sets the resident high-water mark back to what is resident now.
void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

QByteArray Hostile39() { return QByteArrayLiteral("{\\rtf1 a{\\pict\\picw10000\\pich10000 00}}"); }

// Twelve such pictures: eleven with one hex digit, one with two.
QByteArray Hostile358()
{
    QByteArray rtf = "{\\rtf1 a";
    for (int i = 0; i < 11; ++i)
        rtf += "{\\pict\\picw10000\\pich10000 0}";
    rtf += "{\\pict\\picw10000\\pich10000 00}}";
    return rtf;
}

// A report text as the program writes it: fonts, colours, forty paragraphs.
QByteArray Ordinary()
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
                     "{\\f1\\froman\\fcharset0 Times New Roman;}}{\\colortbl\\red0\\green0\\blue0;"
                     "\\red255\\green0\\blue0;}";
    for (int i = 0; i < 40; ++i)
        rtf += "\\pard\\qc\\plain\\f0\\fs24\\b\\cf1 Sol en Aries\\par\\pard\\plain\\f1\\fs20 "
               "El Sol en Aries da iniciativa, impulso y una voluntad que no espera; "
               "a\\'f1o tras a\\'f1o busca empezar de nuevo.\\par";
    rtf += "}";
    return rtf;
}

void Read(benchmark::State& state, const QByteArray& rtf)
{
    double peakKb = 0;
    for (auto _ : state) {
        const long before = StatusKb("VmRSS");
        ResetPeak();
        {
            QTextDocument doc;
            ReadRtf(rtf, doc);
            benchmark::DoNotOptimize(doc.characterCount());
        }
        peakKb = std::max(peakKb, double(StatusKb("VmHWM") - before));
    }
    state.counters["bytes"] = double(rtf.size());
    state.counters["peak_kB"] = peakKb;
}

void ReadOrdinary(benchmark::State& state) { Read(state, Ordinary()); }
void ReadHostile39(benchmark::State& state) { Read(state, Hostile39()); }
void ReadHostile358(benchmark::State& state) { Read(state, Hostile358()); }

BENCHMARK(ReadOrdinary)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadHostile39)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadHostile358)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
