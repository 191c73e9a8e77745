#include "model/KSTR_AppOptions.h"

#include "platform/IniFile.h"

namespace {

// The keys are listed once, in the settings file's order, and walked either
// by a Reader (field := the key's value, def when missing) or by a Writer.

struct Reader {
    const IniFile& ini;
    void Int(const QString& key, int& field, int def) const
    {
        field = ini.ReadInteger(kAppOptionsSection, key, def);
    }
    void Bool(const QString& key, bool& field, bool def) const
    {
        field = ini.ReadBool(kAppOptionsSection, key, def);
    }
    void Str(const QString& key, QString& field, const QString& def) const
    {
        field = ini.ReadString(kAppOptionsSection, key, def);
    }
};

struct Writer {
    IniFile& ini;
    void Int(const QString& key, int field, int) const { ini.WriteInteger(kAppOptionsSection, key, field); }
    void Bool(const QString& key, bool field, bool) const { ini.WriteBool(kAppOptionsSection, key, field); }
    void Str(const QString& key, const QString& field, const QString&) const
    {
        ini.WriteString(kAppOptionsSection, key, field);
    }
};

// Options is TAppOpciones (reading) or const TAppOpciones (writing); so are
// Int and Text for the two values kept outside the record.
template <class Io, class Options, class Int, class Text>
void generalKeys(const Io& io, Options& o, Int& colorApp, Text& templateSet)
{
    io.Str(QStringLiteral("AstroTemplate"), o.AstroTemplate, o.AstroTemplate);
    io.Str(QStringLiteral("PtosMatDig"), o.PtosMatDig, QStringLiteral("Moderna"));
    io.Int(QStringLiteral("TipColorApp"), o.ColorMode, o.ColorMode);
    io.Int(QStringLiteral("ColorApp"), colorApp, colorApp);
    io.Bool(QStringLiteral("TipHotKeyPlus"), o.TipHotKeyPlus, o.TipHotKeyPlus);
    io.Bool(QStringLiteral("ViewHeader"), o.ViewHeader, o.ViewHeader);
    io.Bool(QStringLiteral("ViewTable"), o.ViewTable, o.ViewTable);
    io.Int(QStringLiteral("IdTipHeader"), o.IdTipHeader, o.IdTipHeader);
    io.Int(QStringLiteral("IdTipFooter"), o.IdTipFooter, o.IdTipFooter);
    io.Str(QStringLiteral("FileNameHeader"), o.FileNameHeader, o.FileNameHeader);
    io.Str(QStringLiteral("FileNameFooter"), o.FileNameFooter, o.FileNameFooter);
    io.Int(QStringLiteral("IdTipNumber"), o.IdTipNumber, o.IdTipNumber);
    io.Bool(QStringLiteral("IsPrintPage1"), o.IsPrintPage1, o.IsPrintPage1);
    io.Bool(QStringLiteral("IsPrint1From2"), o.IsPrint1From2, o.IsPrint1From2);
    io.Str(QStringLiteral("FileWaterMark"), o.FileWaterMark, o.FileWaterMark);
    io.Bool(QStringLiteral("IsWaterMark"), o.IsWaterMark, o.IsWaterMark);
    io.Bool(QStringLiteral("DrawIconAspect"), o.DrawIconAspect, true);
    io.Bool(QStringLiteral("DrawGlifoPuntoFijo"), o.DrawGlifoPuntoFijo, true);
    io.Str(QStringLiteral("Template"), templateSet, QStringLiteral("fendrow"));
}

template <class Io, class Options>
void calculationKeys(const Io& io, Options& o)
{
    io.Int(QStringLiteral("TipLanguage"), o.TipLanguage, o.TipLanguage);
    io.Int(QStringLiteral("ColorView"), o.ColorMode, o.ColorMode);
    io.Int(QStringLiteral("IdRdx"), o.IdRdx, o.IdRdx);
    io.Int(QStringLiteral("IdEsquema"), o.IdEsquema, o.IdEsquema);
    io.Bool(QStringLiteral("NutationCorrection"), o.NutationCorrection, o.NutationCorrection);
    io.Bool(QStringLiteral("CalculateTrueNode"), o.CalculateTrueNode, o.CalculateTrueNode);
    io.Bool(QStringLiteral("CalculateOscuApog"), o.CalculateOscuApog, o.CalculateOscuApog);
    io.Int(QStringLiteral("IdCursorRx"), o.IdCursorRx, o.IdCursorRx);
    io.Int(QStringLiteral("IdCursorItem"), o.IdCursorItem, o.IdCursorItem);
    io.Int(QStringLiteral("IdParteFortuna"), o.IdParteFortuna, o.IdParteFortuna);
    for (int n = 0; n < kProgColumnCount; ++n) {
        io.Int(QStringLiteral("ColProg%1").arg(n), o.ColProg[n], n);
        io.Bool(QStringLiteral("ViewCol%1").arg(n), o.ViewCol[n], true);
    }
}

} // namespace

void ReadAppOptionsGeneral(const IniFile& ini, TAppOpciones& options, int& colorApp, QString& templateSet)
{
    generalKeys(Reader{ini}, options, colorApp, templateSet);
}

void ReadAppOptionsCalculation(const IniFile& ini, TAppOpciones& options)
{
    calculationKeys(Reader{ini}, options);
}

void WriteAppOptions(IniFile& ini, const TAppOpciones& options, int colorApp, const QString& templateSet)
{
    const Writer writer{ini};
    generalKeys(writer, options, colorApp, templateSet);
    calculationKeys(writer, options);
}
