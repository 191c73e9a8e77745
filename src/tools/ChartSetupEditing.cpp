/*
 * Changes chart-setup parameters singly or as a whole table, and turns a table into text and back.
 * In that text a value's position is its parameter id, counted from 0: ExportChartTable writes one
 * value a line, ReadChartTable checks the lines, and ImportChartTable writes the values back under
 * the same ids. WriteSetupParam works on the shared setup in memory first and on the file second,
 * so a failed file write has to be undone in memory.
 */
#include "tools/ChartSetupEditing.h"

#include "drawing/KSTR_CfgParams.h"
#include "model/KSTR_DataRdx.h"
#include "platform/DayCount.h"
#include "platform/FileUtil.h"
#include "platform/KestruneError.h"
#include "platform/Numbers.h"
#include "platform/Progress.h"
#include "platform/TextCodec.h"
#include "tools/DateTimeText.h"

namespace {

constexpr int kFirstHouseColour = 135;
constexpr int kHouseCount = 12;

// Whether text can stand as parameter id's value.
bool acceptable(int id, const QString& text)
{
    const ChartSetupParam* param = FindChartSetupParam(id);
    // Ids without a description cannot be checked and pass.
    if (!param)
        return true;
    switch (param->Type) {
    case kCfgRdxBool:
    case kCfgRdxInt: return TryStrToInt(text).has_value();
    case kCfgRdxFloat: return TryStrToFloatAnySep(text).has_value();
    default: return true;
    }
}

} // namespace

SetupWrite WriteSetupParam(int table, int id, int type, const QVariant& value, bool toFile)
{
    TParametrosCfgRdx& setup = DMRdx().ParametrosCfgRdx;
    if (setup.Protect)
        return SetupWrite::Protected;
    // Kept as text before the change, for the way back if the file cannot be written.
    const QString old = setup.getText(table, id);
    // Written is also returned when setValue answers false, when only memory was meant and for ids
    // below 1; the file is then left alone.
    if (!setup.setValue(table, id, type, value) || !toFile || id <= 0)
        return SetupWrite::Written;
    try {
        // The text is read back from the setup, so the file gets the form held in memory and not
        // the raw QVariant.
        WriteCfgRdxValues(table, {{id, setup.getText(table, id)}});
    } catch (const KestruneError&) {
        setup.setValue(table, id, kCfgRdxText, old);
        throw;
    }
    return SetupWrite::Written;
}

// Repeats the first n house colours over the other houses. With n = 4, ids 135 to 138 are the
// pattern: 139 and 143 get colours[0], 142 and 146 get colours[3]. An n that does not divide 12
// gives no writes, nor does 12 itself, which leaves nothing to repeat.
std::vector<std::pair<int, int>> RepeatedHouseColours(int n, const std::vector<int>& colours)
{
    std::vector<std::pair<int, int>> writes;
    if (n <= 0 || kHouseCount % n != 0 || static_cast<int>(colours.size()) < kHouseCount)
        return writes;
    for (int k = 1; k <= n; ++k) {
        for (int j = 1; j < kHouseCount / n; ++j)
            writes.emplace_back(kFirstHouseColour - 1 + k + n * j, colours[k - 1]);
    }
    return writes;
}

void MarkChartSetupCopy(TParametrosCfgRdx& setup, double now)
{
    setup.NamePlantilla = QStringLiteral("basado en ") + setup.NamePlantilla;
    setup.FileDesc = QStringLiteral("Copia: ") + setup.FileDesc;
    setup.FileAutor.clear();
    setup.FileVersion.clear();
    setup.FileWeb.clear();
    setup.FileMail.clear();
    setup.FileDateEdit = now;
}

QString SetupDateText(double stored) { return FormatDateTime(u": yyyy, mmm d, hh:nn am/pm", stored); }

QByteArray ChartTableText(const QStringList& values)
{
    QString text;
    for (const QString& value : values)
        text += value + QStringLiteral("\r\n");
    return text.toUtf8();
}

void ExportChartTable(const QString& path, const QStringList& values, IProgress& progress,
                      const std::function<QString(int percent)>& caption)
{
    const int count = static_cast<int>(values.size());
    ProgressScope scope(progress, count, caption ? caption(0) : QString());
    // Three values report 33, 66 and 100 percent; an empty list skips the loop and with it the
    // division by count. The file is written afterwards, in one go.
    for (int i = 0; i < count; ++i)
        scope->step(caption ? caption(static_cast<int>(Trunc((i + 1) * 100.0 / count))) : QString());
    WriteFileAtomically(path, ChartTableText(values));
}

ChartTableLines ReadChartTable(const QString& path)
{
    ChartTableLines read;
    QByteArray bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const KestruneError&) {
        read.Unreadable = true;
        return read;
    }
    // "a\r\nb\r\n" splits into "a\r", "b\r" and an empty piece, which is dropped. The loop below
    // removes the "\r", so plain line feeds work too.
    QStringList lines = DecodeUtf8OrCp1252(bytes).split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast(); // the last line's ending
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    if (lines.isEmpty() || lines.front().size() != 1) {
        read.BadLine = 1;
        return read;
    }
    // Lines beyond the last parameter are ignored unchecked; a shorter table is accepted.
    const int taken = std::min(static_cast<int>(lines.size()), kCfgRdxParamCount);
    for (int i = 0; i < taken; ++i) {
        if (!acceptable(i, lines[i])) {
            read.BadLine = i + 1;
            return read;
        }
    }
    read.Values = lines.mid(0, taken);
    return read;
}

void ImportChartTable(int table, const QStringList& values, bool onlyColours, IProgress* progress,
                      const std::function<QString(int percent)>& caption)
{
    // One pair a line, so that the progress steps over every line; a line
    // not taken gets an id the writer skips.
    std::vector<std::pair<int, QString>> lines;
    for (int id = 0; id < static_cast<int>(values.size()) && id < kCfgRdxParamCount; ++id)
        lines.emplace_back(!onlyColours || IsColorParam(id) ? id : -1, values[id]);
    auto text = [&](int done) {
        return caption ? caption(static_cast<int>(Trunc(done * 100.0 / kImportProgressMaximum))) : QString();
    };
    // Stands in for a null progress and is declared before the scope, so it outlives it.
    NullProgress none;
    ProgressScope scope(progress ? *progress : none, kImportProgressMaximum, text(0));
    int done = 0;
    WriteCfgRdxValues(table, lines, [&] { scope->step(text(++done)); });
}
