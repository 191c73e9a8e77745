/*
 * Builds and tears down the one object that holds the chart side's state, and gives the free
 * functions access to it. The constructor registers the object in a file-level pointer, DMRdx()
 * hands it out or throws, and the destructor clears it. Language texts are loaded separately,
 * after construction, and read through GetLangText. The usage counters are a borrowed view kept
 * outside the object, so counting needs no unit. The remaining helpers deal with fonts, folders,
 * opening files and byte masking.
 */
#include "model/KSTR_DataRdx.h"

#include "platform/KestruneError.h"
#include "platform/LangLibrary.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

TDMRdx* g_instance = nullptr;

// Colours of the contacts graph (red in the lowest byte).
constexpr std::array<int, 10> kColorsContactos = {16766894, 13565902, 9948159,  54528, 12303359,
                                                  14737632, 6863826,  16757721, 33023, 16711808};

// Fonts can be added only in a process with a GUI application object.
bool canAddFonts() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

} // namespace

TDMRdx::TDMRdx()
{
    if (g_instance)
        throw KestruneError(QStringLiteral("The chart data unit exists already."));

    // Zodiac choices, data folder, settings path and the option defaults.
    AppOpcionesCurrent.DataFolder = GetDataFolder();
    AppOpcionesCurrent.IniPath = AppOpcionesCurrent.DataFolder + QStringLiteral("Kestrune/Kestrune.ini");
    // Copied only after the folder and settings path are set, so the report options start with
    // both.
    AppOpcionesReport = AppOpcionesCurrent;
    RadixViews = InitialRadixViews();
    RadixViewsReport = InitialRadixViews();

    // The glyph fonts of the program's "dll/" folder.
    m_fontIds = AddGlyphFonts(ProgramFolder() + QStringLiteral("dll/"));

    // Progression table, scratch chart and selections.
    DataProg = std::make_unique<TDataProg>();
    DataRadixAux = std::make_unique<TDataRadix>();
    // A zeroed entry would mean the first hit region, so both arrays need -1 for "none".
    SelectedHitIndex.fill(-1);
    InfoItemIndex.fill(-1);

    // The user's folders of contacts and points, one level, silently.
    const QDir data(AppOpcionesCurrent.DataFolder);
    for (const QString& folder : {QStringLiteral("Contactos"), QStringLiteral("Puntos")}) {
        if (!data.exists(folder))
            data.mkdir(folder);
    }

    // The colours of the contacts graph.
    ColorsContactos = kColorsContactos;

    // Registered last: if an earlier step throws, the pointer stays null and another construction
    // can be tried.
    g_instance = this;
}

TDMRdx::~TDMRdx()
{
    RemoveGlyphFonts(m_fontIds);
    if (g_instance == this)
        g_instance = nullptr;
}

void TDMRdx::loadLangTexts(const LangLibrary& catalogue, int base)
{
    // Text i has catalogue number base + i: with base 200, text 1 is number 201 and text 175 is
    // number 375.
    for (int i = 1; i <= kLangTextCount; ++i) {
        if (const auto text = catalogue.find(base + i))
            LangTextsKSTR[i] = *text;
    }
}

void TDMRdx::loadLangTextsFromFile(const QString& path, int base)
{
    loadLangTexts(LangLibrary::load(path), base);
}

void TDMRdx::loadLangTextsFromProgramFolder(int base)
{
    loadLangTextsFromFile(ProgramFolder() + QStringLiteral("dll/") + kLangKSTRFileName, base);
}

void TDMRdx::recreateSlotsAndCharts()
{
    // Clearing destroys the old slots and charts, so pointers or references to them must not be
    // used after this call.
    EventSlots.clear();
    RadixSlots.clear();
    for (int i = 0; i < kEventSlotCount; ++i)
        EventSlots.push_back(std::make_unique<TDataEvent>());
    for (int i = 0; i < kRadixCount; ++i)
        RadixSlots.push_back(std::make_unique<TDataRadix>());
}

TDMRdx& DMRdx()
{
    if (!g_instance)
        throw KestruneError(QStringLiteral("The chart data unit has not been created."));
    return *g_instance;
}

bool DMRdxExists() { return g_instance != nullptr; }

namespace {

// The counters handed over by the contacts data unit, which owns them and
// takes them back when it goes.
std::span<int>& usageCounters()
{
    // The span starts empty and owns nothing; its owner must replace it with an empty one before
    // the counters are freed.
    static std::span<int> counters;
    return counters;
}

} // namespace

void SetUsageCounters(std::span<int> counters) { usageCounters() = counters; }

void CountUsage(int n)
{
    // With six counters, 5 is the last number counted and 6 is ignored.
    if (n >= 0 && size_t(n) < usageCounters().size())
        ++usageCounters()[size_t(n)];
}

std::vector<int> AddGlyphFonts(const QString& folder)
{
    std::vector<int> ids;
    if (!canAddFonts())
        return ids;
    const QDir dir(folder);
    for (const QString& name : kGlyphFontFiles) {
        const int id = AddFontFile(dir.filePath(name));
        if (id >= 0)
            ids.push_back(id);
    }
    return ids;
}

void RemoveGlyphFonts(const std::vector<int>& ids)
{
    for (int id : ids)
        RemoveFontFile(id);
}

QString GetLangText(int n)
{
    // Tested before DMRdx(), so a number out of range gives an empty text even without a unit,
    // while a valid one then throws.
    if (n < 1 || n > kLangTextCount)
        return QString();
    return DMRdx().LangTextsKSTR[n];
}

QString GetPersonalFolder() { return DocumentsFolder(); }

QString GetDataFolder() { return GetPersonalFolder() + QStringLiteral("Fendrow/"); }

void ShellOpenFile(const QString& file, const QString& parameter)
{
    const QFileInfo info(file);
    if (info.isFile() && info.isExecutable())
        StartProgram(info.absoluteFilePath(), {parameter});
    else
        ShellOpen(file);
}

QByteArray XorText(quint8 a, quint8 b, const QByteArray& bytes)
{
    // Both keys merge into one mask: 0x5A and 0x0F give 0x55, which turns 0x41 into 0x14 and back.
    // Equal keys leave the bytes unchanged.
    const char mask = static_cast<char>(a ^ b);
    QByteArray result = bytes;
    for (char& c : result)
        c = static_cast<char>(c ^ mask);
    return result;
}

QString XorText(quint8 a, quint8 b, const QString& text)
{
    return QString::fromLatin1(XorText(a, b, text.toLatin1()));
}
