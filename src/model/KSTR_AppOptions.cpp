#include "model/KSTR_AppOptions.h"

#include "platform/IniFile.h"

namespace {

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

QString indexedKey(const char* name, int n)
{
    return QString::fromLatin1(name) + QString::number(n);
}

} // namespace

void ReadAppOptionsGeneral(const IniFile& ini, TAppOpciones& o, int& colorApp, QString& templateSet)
{
    const QString& s = kAppOptionsSection;
    o.AstroTemplate = ini.ReadString(s, key("AstroTemplate"), o.AstroTemplate);
    o.PtosMatDig = ini.ReadString(s, key("PtosMatDig"), QStringLiteral("Moderna"));
    o.ColorMode = ini.ReadInteger(s, key("TipColorApp"), o.ColorMode);
    colorApp = ini.ReadInteger(s, key("ColorApp"), colorApp);
    o.TipHotKeyPlus = ini.ReadBool(s, key("TipHotKeyPlus"), o.TipHotKeyPlus);
    o.ViewHeader = ini.ReadBool(s, key("ViewHeader"), o.ViewHeader);
    o.ViewTable = ini.ReadBool(s, key("ViewTable"), o.ViewTable);
    o.IdTipHeader = ini.ReadInteger(s, key("IdTipHeader"), o.IdTipHeader);
    o.IdTipFooter = ini.ReadInteger(s, key("IdTipFooter"), o.IdTipFooter);
    o.FileNameHeader = ini.ReadString(s, key("FileNameHeader"), o.FileNameHeader);
    o.FileNameFooter = ini.ReadString(s, key("FileNameFooter"), o.FileNameFooter);
    o.IdTipNumber = ini.ReadInteger(s, key("IdTipNumber"), o.IdTipNumber);
    o.IsPrintPage1 = ini.ReadBool(s, key("IsPrintPage1"), o.IsPrintPage1);
    o.IsPrint1From2 = ini.ReadBool(s, key("IsPrint1From2"), o.IsPrint1From2);
    o.FileWaterMark = ini.ReadString(s, key("FileWaterMark"), o.FileWaterMark);
    o.IsWaterMark = ini.ReadBool(s, key("IsWaterMark"), o.IsWaterMark);
    o.DrawIconAspect = ini.ReadBool(s, key("DrawIconAspect"), true);
    o.DrawGlifoPuntoFijo = ini.ReadBool(s, key("DrawGlifoPuntoFijo"), true);
    templateSet = ini.ReadString(s, key("Template"), QStringLiteral("fendrow"));
}

void ReadAppOptionsCalculation(const IniFile& ini, TAppOpciones& o)
{
    const QString& s = kAppOptionsSection;
    o.TipLanguage = ini.ReadInteger(s, key("TipLanguage"), o.TipLanguage);
    o.ColorMode = ini.ReadInteger(s, key("ColorView"), o.ColorMode);
    o.IdRdx = ini.ReadInteger(s, key("IdRdx"), o.IdRdx);
    o.IdEsquema = ini.ReadInteger(s, key("IdEsquema"), o.IdEsquema);
    o.NutationCorrection = ini.ReadBool(s, key("NutationCorrection"), o.NutationCorrection);
    o.CalculateTrueNode = ini.ReadBool(s, key("CalculateTrueNode"), o.CalculateTrueNode);
    o.CalculateOscuApog = ini.ReadBool(s, key("CalculateOscuApog"), o.CalculateOscuApog);
    o.IdCursorRx = ini.ReadInteger(s, key("IdCursorRx"), o.IdCursorRx);
    o.IdCursorItem = ini.ReadInteger(s, key("IdCursorItem"), o.IdCursorItem);
    o.IdParteFortuna = ini.ReadInteger(s, key("IdParteFortuna"), o.IdParteFortuna);
    for (int n = 0; n < kProgColumnCount; ++n) {
        o.ColProg[n] = ini.ReadInteger(s, indexedKey("ColProg", n), n);
        o.ViewCol[n] = ini.ReadBool(s, indexedKey("ViewCol", n), true);
    }
}

void WriteAppOptions(IniFile& ini, const TAppOpciones& o, int colorApp, const QString& templateSet)
{
    const QString& s = kAppOptionsSection;
    ini.WriteString(s, key("AstroTemplate"), o.AstroTemplate);
    ini.WriteString(s, key("PtosMatDig"), o.PtosMatDig);
    ini.WriteInteger(s, key("TipColorApp"), o.ColorMode);
    ini.WriteInteger(s, key("ColorApp"), colorApp);
    ini.WriteBool(s, key("TipHotKeyPlus"), o.TipHotKeyPlus);
    ini.WriteBool(s, key("ViewHeader"), o.ViewHeader);
    ini.WriteBool(s, key("ViewTable"), o.ViewTable);
    ini.WriteInteger(s, key("IdTipHeader"), o.IdTipHeader);
    ini.WriteInteger(s, key("IdTipFooter"), o.IdTipFooter);
    ini.WriteString(s, key("FileNameHeader"), o.FileNameHeader);
    ini.WriteString(s, key("FileNameFooter"), o.FileNameFooter);
    ini.WriteInteger(s, key("IdTipNumber"), o.IdTipNumber);
    ini.WriteBool(s, key("IsPrintPage1"), o.IsPrintPage1);
    ini.WriteBool(s, key("IsPrint1From2"), o.IsPrint1From2);
    ini.WriteString(s, key("FileWaterMark"), o.FileWaterMark);
    ini.WriteBool(s, key("IsWaterMark"), o.IsWaterMark);
    ini.WriteBool(s, key("DrawIconAspect"), o.DrawIconAspect);
    ini.WriteBool(s, key("DrawGlifoPuntoFijo"), o.DrawGlifoPuntoFijo);
    ini.WriteString(s, key("Template"), templateSet);
    ini.WriteInteger(s, key("TipLanguage"), o.TipLanguage);
    ini.WriteInteger(s, key("ColorView"), o.ColorMode);
    ini.WriteInteger(s, key("IdRdx"), o.IdRdx);
    ini.WriteInteger(s, key("IdEsquema"), o.IdEsquema);
    ini.WriteBool(s, key("NutationCorrection"), o.NutationCorrection);
    ini.WriteBool(s, key("CalculateTrueNode"), o.CalculateTrueNode);
    ini.WriteBool(s, key("CalculateOscuApog"), o.CalculateOscuApog);
    ini.WriteInteger(s, key("IdCursorRx"), o.IdCursorRx);
    ini.WriteInteger(s, key("IdCursorItem"), o.IdCursorItem);
    ini.WriteInteger(s, key("IdParteFortuna"), o.IdParteFortuna);
    for (int n = 0; n < kProgColumnCount; ++n) {
        ini.WriteInteger(s, indexedKey("ColProg", n), o.ColProg[n]);
        ini.WriteBool(s, indexedKey("ViewCol", n), o.ViewCol[n]);
    }
}
