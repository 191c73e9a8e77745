// The chart exports of the main window: the chart page as a GIF picture or
// in an RTF document, and the author's text dumps of the computed charts.

#include "app/App_Main.h"
#include "app/Controllers.h"

#include "app/App_Output.h"
#include "app/MainAreas.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_EditorHelpers.h"
#include "contacts/forms/RLV_FileDialogs.h"
#include "drawing/KSTR_AstroDraw.h"
#include "drawing/KSTR_ChartTables.h"
#include "model/KSTR_DataRdx.h"
#include "platform/FileUtil.h"
#include "platform/KestruneError.h"

#include <QFileInfo>
#include <QScreen>
#include <QToolButton>

#include <cmath>
#include <functional>

namespace {

// The page of the main window's charts, options, wheels and chart setup,
// drawn for a printer or an export (the screen's hit regions stay).
void DrawMainPage(QPainter& painter, int left, int top, int right, int bottom, int zoom, bool footer,
                  bool watermark)
{
    DrawChartWheel(painter, left, top, right, bottom, zoom, footer, watermark, PageTarget::Other);
}

// Tells that path was written and opens its folder when the user asks.
void OfferContainingFolder(const QString& path)
{
    const QString question =
        QStringLiteral("El archivo ") + path +
        QStringLiteral(" ha sido creado correctamente. Desea abrir la carpeta contenedora ?");
    if (MainMessageBox(question, kMessageAsk) == 1)
        ShellOpenFile(QFileInfo(path).absolutePath(), QString());
}

// Asks where to save the chart page and writes it there with write (under
// the wait cursor); an error is shown, a written file offered in its folder.
void ExportChartPage(QWidget* parent, const FileDialogRequest& request,
                     const std::function<void(const QString& path)>& write)
{
    const QString path = ChooseContactsFile(parent, request);
    if (path.isEmpty())
        return;
    try {
        const WaitCursor wait;
        write(path);
    } catch (const KestruneError& error) {
        MainMessageBox(error.text(), kMessageError);
        return;
    }
    OfferContainingFolder(path);
}

// The chart's dump lines written to name in the data folder, then opened.
void WriteDump(const QString& name, const QStringList& lines)
{
    const QString path = GetDataFolder() + name;
    try {
        WriteFileAtomically(path, lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    } catch (const KestruneError& error) {
        MainMessageBox(error.text(), kMessageError);
        return;
    }
    ShellOpenFile(path, QString());
}

} // namespace

PageDraw MainPageDraw() { return DrawMainPage; }

int OutputController::ScreenPixelsPerInch() const
{
    const QScreen* s = m_main.screen();
    return s ? int(std::lround(s->logicalDotsPerInchY() * s->devicePixelRatio())) : 96;
}

void OutputController::ActionToGIFExecute()
{
    FileDialogRequest request;
    request.Save = true;
    request.Title = QStringLiteral("Exportar GIF");
    request.Folder = GetPersonalFolder();
    request.Filter = DialogNameFilter(QStringLiteral("Archivos GIF (*.gif)|*.gif"));
    request.DefaultSuffix = QStringLiteral("gif");
    ExportChartPage(&m_main, request, [this](const QString& path) {
        SaveGifPicture(
            GifWheelPicture(ScreenPixelsPerInch(), DMRdx().AppOpcionesCurrent.AuthorMode, MainPageDraw()),
            path);
    });
}

void OutputController::ExportWheelToRtf()
{
    FileDialogRequest request;
    request.Save = true;
    request.Title = GetLangTextContacts(193);
    request.Folder = GetPersonalFolder();
    request.Filter = DialogNameFilter(GetLangTextContacts(191));
    request.DefaultSuffix = QStringLiteral("rtf");
    ExportChartPage(&m_main, request, [this](const QString& path) {
        const int dpi = ScreenPixelsPerInch();
        WriteFileAtomically(path, WheelRtfDocument(RtfWheelPicture(dpi, MainPageDraw()), dpi));
    });
}

void OutputController::SBViewAspectosClick()
{
    const TDMRdx& unit = DMRdx();
    if (unit.RadixSlots.empty())
        return;
    const TDataRadix& chart = *unit.RadixSlots[0];
    QStringList lines;
    WriteAspectListDump(lines, chart.Aspects, true, unit.InfoAspectos, PointNames());
    WriteAspectListDump(lines, chart.ModelAspects, false, unit.InfoAspectos, PointNames());
    WriteDump(QStringLiteral("aspectos.txt"), lines);
}

void OutputController::SBViewPosClick()
{
    const TDMRdx& unit = DMRdx();
    if (unit.RadixSlots.empty())
        return;
    QStringList lines;
    WritePositionDump(lines, *unit.RadixSlots[0], unit.ParametrosCfgRdx, PointNames());
    WriteDump(QStringLiteral("posiciones.txt"), lines);
}

void OutputController::SBAuxListAspClick()
{
    const TDMRdx& unit = DMRdx();
    if (unit.RadixSlots.size() < 2)
        return;
    QStringList lines;
    WriteEclipticAspectDump(lines, *unit.RadixSlots[1]);
    WriteDump(QStringLiteral("aspectos.txt"), lines);
}
