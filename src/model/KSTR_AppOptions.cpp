/*
 * Moves the application options between their record and one section of the settings file. Two
 * templates list the keys with their fields and defaults, and the object passed to them decides
 * the direction: a Reader assigns the fields, a Writer stores them. Reading is split into two
 * calls that can run at different moments, while writing runs both lists in one go. A key added to
 * a list is therefore read and written without further code.
 */
#include "model/KSTR_AppOptions.h"

#include "platform/IniFile.h"

namespace {

// The keys are listed once, in the settings file's order, and walked either
// by a Reader (field := the key's value, def when missing) or by a Writer.

struct Reader {
    // Held by reference, so the settings object must outlive the Reader; here each Reader lasts
    // for a single call.
    const IniFile& ini;
    void readWriteInt(const QString& key, int& field, int def) const
    {
        field = ini.ReadInteger(kAppOptionsSection, key, def);
    }
    void readWriteBool(const QString& key, bool& field, bool def) const
    {
        field = ini.ReadBool(kAppOptionsSection, key, def);
    }
    void readWriteText(const QString& key, QString& field, const QString& def) const
    {
        field = ini.ReadString(kAppOptionsSection, key, def);
    }
};

// Has the same method names and argument order as Reader, so the templates compile with either.
// The default is accepted but ignored: each key is written even when its field equals the default.
// Fields come in by value or const reference, which lets the record be const.
struct Writer {
    IniFile& ini;
    void readWriteInt(const QString& key, int field, int) const
    {
        ini.WriteInteger(kAppOptionsSection, key, field);
    }
    void readWriteBool(const QString& key, bool field, bool) const
    {
        ini.WriteBool(kAppOptionsSection, key, field);
    }
    void readWriteText(const QString& key, const QString& field, const QString&) const
    {
        ini.WriteString(kAppOptionsSection, key, field);
    }
};

// Options is TAppOpciones (reading) or const TAppOpciones (writing); so are
// Int and Text for the two values kept outside the record.
template <class Io, class Options, class Int, class Text>
void generalKeys(const Io& io, Options& o, Int& colorApp, Text& templateSet)
{
    // Passing a field as its own default means that a missing key leaves the field at the value it
    // had before the call.
    io.readWriteText(QStringLiteral("AstroTemplate"), o.AstroTemplate, o.AstroTemplate);
    // Here the default is fixed, so a missing key overwrites whatever the field held.
    io.readWriteText(QStringLiteral("PtosMatDig"), o.PtosMatDig, QStringLiteral("Moderna"));
    // ColorMode is also listed in calculationKeys under "ColorView". Writing puts the same value
    // under both keys, so the pair agrees after each save.
    io.readWriteInt(QStringLiteral("TipColorApp"), o.ColorMode, o.ColorMode);
    io.readWriteInt(QStringLiteral("ColorApp"), colorApp, colorApp);
    io.readWriteBool(QStringLiteral("TipHotKeyPlus"), o.TipHotKeyPlus, o.TipHotKeyPlus);
    io.readWriteBool(QStringLiteral("ViewHeader"), o.ViewHeader, o.ViewHeader);
    io.readWriteBool(QStringLiteral("ViewTable"), o.ViewTable, o.ViewTable);
    io.readWriteInt(QStringLiteral("IdTipHeader"), o.IdTipHeader, o.IdTipHeader);
    io.readWriteInt(QStringLiteral("IdTipFooter"), o.IdTipFooter, o.IdTipFooter);
    io.readWriteText(QStringLiteral("FileNameHeader"), o.FileNameHeader, o.FileNameHeader);
    io.readWriteText(QStringLiteral("FileNameFooter"), o.FileNameFooter, o.FileNameFooter);
    io.readWriteInt(QStringLiteral("IdTipNumber"), o.IdTipNumber, o.IdTipNumber);
    io.readWriteBool(QStringLiteral("IsPrintPage1"), o.IsPrintPage1, o.IsPrintPage1);
    io.readWriteBool(QStringLiteral("IsPrint1From2"), o.IsPrint1From2, o.IsPrint1From2);
    io.readWriteText(QStringLiteral("FileWaterMark"), o.FileWaterMark, o.FileWaterMark);
    io.readWriteBool(QStringLiteral("IsWaterMark"), o.IsWaterMark, o.IsWaterMark);
    io.readWriteText(QStringLiteral("ReportHeaderAuthor"), o.ReportHeaderAuthor, o.ReportHeaderAuthor);
    // The record starts these two at false, yet a file without the keys turns them on.
    io.readWriteBool(QStringLiteral("DrawIconAspect"), o.DrawIconAspect, true);
    io.readWriteBool(QStringLiteral("DrawGlifoPuntoFijo"), o.DrawGlifoPuntoFijo, true);
    io.readWriteText(QStringLiteral("Template"), templateSet, QStringLiteral("fendrow"));
}

// Needs no extra parameters, as all its values live in the record.
template <class Io, class Options>
void calculationKeys(const Io& io, Options& o)
{
    io.readWriteInt(QStringLiteral("TipLanguage"), o.TipLanguage, o.TipLanguage);
    io.readWriteInt(QStringLiteral("ColorView"), o.ColorMode, o.ColorMode);
    io.readWriteInt(QStringLiteral("IdRdx"), o.IdRdx, o.IdRdx);
    io.readWriteInt(QStringLiteral("IdEsquema"), o.IdEsquema, o.IdEsquema);
    io.readWriteBool(QStringLiteral("NutationCorrection"), o.NutationCorrection, o.NutationCorrection);
    io.readWriteBool(QStringLiteral("CalculateTrueNode"), o.CalculateTrueNode, o.CalculateTrueNode);
    io.readWriteBool(QStringLiteral("CalculateOscuApog"), o.CalculateOscuApog, o.CalculateOscuApog);
    io.readWriteInt(QStringLiteral("IdCursorRx"), o.IdCursorRx, o.IdCursorRx);
    io.readWriteInt(QStringLiteral("IdCursorItem"), o.IdCursorItem, o.IdCursorItem);
    io.readWriteInt(QStringLiteral("IdParteFortuna"), o.IdParteFortuna, o.IdParteFortuna);
    // The two keys alternate for each column: ColProg0, ViewCol0, ColProg1 and so on. With the
    // keys missing, column n stands at position n and is shown, so the zeros and false values the
    // arrays start with do not survive a read.
    for (int n = 0; n < kProgColumnCount; ++n) {
        io.readWriteInt(QStringLiteral("ColProg%1").arg(n), o.ColProg[n], n);
        io.readWriteBool(QStringLiteral("ViewCol%1").arg(n), o.ViewCol[n], true);
    }
}

} // namespace

void ReadAppOptionsGeneral(const IniFile& ini, TAppOpciones& options, int& colorApp, QString& templateSet)
{
    // The temporary Reader lives until the call returns, which is as long as the template uses it.
    generalKeys(Reader{ini}, options, colorApp, templateSet);
}

// Overwrites the ColorMode set by ReadAppOptionsGeneral if "ColorView" is present, so swapping the
// two calls would let the other key win.
void ReadAppOptionsCalculation(const IniFile& ini, TAppOpciones& options)
{
    calculationKeys(Reader{ini}, options);
}

void WriteAppOptions(IniFile& ini, const TAppOpciones& options, int colorApp, const QString& templateSet)
{
    // The same Writer serves both lists, and the general keys go first to keep the file's order.
    const Writer writer{ini};
    generalKeys(writer, options, colorApp, templateSet);
    calculationKeys(writer, options);
}
