/*
 * Checks the application options through three states: freshly built, read from a settings file
 * that lacks their keys, and written out and read back. ExpectInitialValues holds the shared table
 * of defaults, so the first two tests compare against the same list. Reading takes two calls,
 * ReadAppOptionsGeneral and then ReadAppOptionsCalculation, and both fill the same TAppOpciones,
 * while the application colour and the template set travel beside it as separate arguments. The
 * last test shows that the order of those two calls decides which colour mode remains.
 */
#include "model/KSTR_AppOptions.h"

#include "platform/IniFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Every field against the table of option defaults (values set at start,
// before the settings file is read).
void ExpectInitialValues(const TAppOpciones& o)
{
    EXPECT_EQ(o.ColorMode, 0);
    EXPECT_EQ(o.ViewMode, 0);
    EXPECT_EQ(o.Reserved1, 0);
    EXPECT_EQ(o.PrintOrientation, 0);
    EXPECT_EQ(o.PrintSize, 100);
    EXPECT_EQ(o.Reserved2, 1);
    EXPECT_EQ(o.Wheels, 1);
    EXPECT_EQ(o.Layout, 0);
    EXPECT_EQ(o.Horizon, 0);
    EXPECT_EQ(o.EqualCusps, 0);
    EXPECT_EQ(o.TipLanguage, 0);
    EXPECT_EQ(o.SetupTable, 0);
    EXPECT_EQ(o.TemplateGroup, 0);
    EXPECT_EQ(o.IdRdx, 0);
    EXPECT_EQ(o.IdEsquema, 0);
    EXPECT_EQ(o.PositionFormat, 1);
    EXPECT_EQ(o.AspectStrengthMin, 0);
    EXPECT_EQ(o.IdTipHeader, 0);
    EXPECT_EQ(o.IdTipFooter, 0);
    EXPECT_EQ(o.IdTipNumber, 0);
    EXPECT_EQ(o.IsAspEclipAsc, 0);
    EXPECT_EQ(o.IdCursorRx, 0);
    EXPECT_EQ(o.IdCursorItem, -21);
    EXPECT_EQ(o.IdParteFortuna, 0);
    EXPECT_TRUE(o.AspFile.isEmpty());
    EXPECT_TRUE(o.EphemerisFolder.isEmpty());
    EXPECT_TRUE(o.RdxFile.isEmpty());
    EXPECT_TRUE(o.AstroTemplate.isEmpty());
    // These three start as the literal text "< >", unlike the four empty strings above, so an
    // isEmpty test does not recognise their default.
    EXPECT_EQ(o.FileNameHeader, QStringLiteral("< >"));
    EXPECT_EQ(o.FileNameFooter, QStringLiteral("< >"));
    EXPECT_EQ(o.FileWaterMark, QStringLiteral("< >"));
    // Flags that start false are gathered here and those that start true in the next loop; a flag
    // whose default changes has to move from one list to the other.
    for (bool b :
         {o.SunComputed,       o.StepTropicalYears, o.SetupTableLock, o.ViewHeader,    o.ViewTable,
          o.AuthorMode,        o.ViewAll,           o.HorizonView,    o.ManView,       o.TipHotKeyPlus,
          o.CalculateTrueNode, o.CalculateOscuApog, o.AspectFilter1,  o.AspectFilter2, o.AspectFilter5,
          o.GroupVisible,      o.ViewRadix,         o.ShowRing2,      o.ShowRing3,     o.ShowRing4,
          o.HighlightAspect,   o.InfoItem,          o.IsPrint1From2,  o.IsWaterMark})
        EXPECT_FALSE(b);
    for (bool b : {o.NutationCorrection, o.Positions30, o.AspectFilterShown, o.Casa110isItems,
                   o.CorregenciaDesde3, o.PlanetaOcupanteConj, o.AspectFilter3, o.AspectFilter4,
                   o.AspectsToCusps, o.AspectsToOccupants, o.AspectsToRulers, o.ShowRing1, o.IsPrintPage1})
        EXPECT_TRUE(b);
}

TEST(TAppOpciones, StartsWithTheDefaults)
{
    const TAppOpciones o;
    ExpectInitialValues(o);
    // The values given only when the settings file lacks the key are not set yet.
    EXPECT_TRUE(o.PtosMatDig.isEmpty());
    EXPECT_FALSE(o.DrawIconAspect);
    EXPECT_FALSE(o.DrawGlifoPuntoFijo);
}

TEST(TAppOpciones, ASettingsFileWithoutTheKeysGivesTheDefaults)
{
    TempFolder dir;
    // The options section exists but holds only a foreign key, so the fallback is tested key by
    // key and not just for a missing section.
    const QString path =
        dir.write(QStringLiteral("Kestrune.ini"), "[DataSetUp]\nHint=1\n[AppOpcionesCurrent]\nOther=5\n");
    const IniFile ini(path);
    TAppOpciones o;
    // The colour goes in with a value and must come out unchanged, so a missing key keeps what the
    // caller passed. The template set differs: it goes in empty and comes back with a name.
    int colorApp = 0xF7FAFB;
    QString templateSet;
    ReadAppOptionsGeneral(ini, o, colorApp, templateSet);
    ReadAppOptionsCalculation(ini, o);

    ExpectInitialValues(o);
    // These three are where a fresh object and a read one part: the constructor leaves them empty
    // or false, and reading without the keys fills them in.
    EXPECT_EQ(o.PtosMatDig, QStringLiteral("Moderna"));
    EXPECT_TRUE(o.DrawIconAspect);
    EXPECT_TRUE(o.DrawGlifoPuntoFijo);
    // Without keys each column is visible and stands at its own index.
    for (int n = 0; n < kProgColumnCount; ++n) {
        EXPECT_TRUE(o.ViewCol[n]);
        EXPECT_EQ(o.ColProg[n], n);
    }
    EXPECT_EQ(colorApp, 0xF7FAFB);
    EXPECT_EQ(templateSet, QStringLiteral("fendrow"));
}

TEST(TAppOpciones, WrittenOptionsReadBackInTheSettingsOrder)
{
    TAppOpciones o;
    o.AstroTemplate = QStringLiteral("/home/u/Fendrow/Kestrune/fendrow/p_asv/01.Placidus.asv");
    o.PtosMatDig = QStringLiteral("Clásica");
    o.ColorMode = 2;
    o.TipHotKeyPlus = true;
    o.ViewHeader = true;
    o.IdTipHeader = 3;
    // The semicolon and commas must survive as plain text, although a semicolon can start a
    // comment in INI files.
    o.FileNameFooter = QStringLiteral("pie; con, comas");
    o.IsPrintPage1 = false;
    o.IsWaterMark = true;
    o.ReportHeaderAuthor = QStringLiteral("Astróloga Ana");
    // A missing key would read as true, so getting false back proves that the value was really
    // stored.
    o.DrawIconAspect = false;
    o.DrawGlifoPuntoFijo = true;
    o.TipLanguage = 1;
    o.IdRdx = 4;
    o.IdEsquema = 7;
    o.NutationCorrection = false;
    o.CalculateTrueNode = true;
    o.IdCursorItem = 5;
    o.IdParteFortuna = 2;
    for (int n = 0; n < kProgColumnCount; ++n) {
        // The order is reversed and only even columns stay visible, so neither array equals its
        // default of identity order and all visible.
        o.ColProg[n] = kProgColumnCount - 1 - n;
        o.ViewCol[n] = n % 2 == 0;
    }

    TempFolder dir;
    const QString path = dir.path(QStringLiteral("Kestrune.ini"));
    {
        // The writer has its own block and is gone before the file is opened again, so the values
        // below come from the disk and not from its memory.
        IniFile ini(path);
        WriteAppOptions(ini, o, 123456, QStringLiteral("mi juego"));
        ini.UpdateFile();
    }
    const IniFile ini(path);
    // The list is compared whole, so an extra, missing or moved key fails the test. A new option
    // must be added here at the place where WriteAppOptions writes it.
    QStringList expectedKeys = {"AstroTemplate",
                                "PtosMatDig",
                                "TipColorApp",
                                "ColorApp",
                                "TipHotKeyPlus",
                                "ViewHeader",
                                "ViewTable",
                                "IdTipHeader",
                                "IdTipFooter",
                                "FileNameHeader",
                                "FileNameFooter",
                                "IdTipNumber",
                                "IsPrintPage1",
                                "IsPrint1From2",
                                "FileWaterMark",
                                "IsWaterMark",
                                "ReportHeaderAuthor",
                                "DrawIconAspect",
                                "DrawGlifoPuntoFijo",
                                "Template",
                                "TipLanguage",
                                "ColorView",
                                "IdRdx",
                                "IdEsquema",
                                "NutationCorrection",
                                "CalculateTrueNode",
                                "CalculateOscuApog",
                                "IdCursorRx",
                                "IdCursorItem",
                                "IdParteFortuna"};
    // The column keys alternate, ColProg0, ViewCol0, ColProg1 and so on, instead of forming two
    // runs.
    for (int n = 0; n < kProgColumnCount; ++n)
        expectedKeys << QStringLiteral("ColProg%1").arg(n) << QStringLiteral("ViewCol%1").arg(n);
    EXPECT_EQ(ini.ReadSection(kAppOptionsSection), expectedKeys);
    // Flags are stored as the digits 1 and 0, not as words.
    EXPECT_EQ(ini.ReadString(kAppOptionsSection, QStringLiteral("IsWaterMark"), {}), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString(kAppOptionsSection, QStringLiteral("IsPrintPage1"), {}), QStringLiteral("0"));

    // A second object takes the values, so nothing set in o can hide a key that was not read.
    TAppOpciones back;
    int colorApp = 0;
    QString templateSet;
    ReadAppOptionsGeneral(ini, back, colorApp, templateSet);
    ReadAppOptionsCalculation(ini, back);
    EXPECT_EQ(colorApp, 123456);
    EXPECT_EQ(templateSet, QStringLiteral("mi juego"));
    EXPECT_EQ(back.AstroTemplate, o.AstroTemplate);
    EXPECT_EQ(back.PtosMatDig, o.PtosMatDig);
    EXPECT_EQ(back.ColorMode, 2);
    EXPECT_TRUE(back.TipHotKeyPlus);
    EXPECT_TRUE(back.ViewHeader);
    EXPECT_EQ(back.IdTipHeader, 3);
    EXPECT_EQ(back.FileNameFooter, o.FileNameFooter);
    EXPECT_FALSE(back.IsPrintPage1);
    EXPECT_TRUE(back.IsWaterMark);
    EXPECT_EQ(back.ReportHeaderAuthor, QStringLiteral("Astróloga Ana"));
    EXPECT_FALSE(back.DrawIconAspect);
    EXPECT_TRUE(back.DrawGlifoPuntoFijo);
    EXPECT_EQ(back.TipLanguage, 1);
    EXPECT_EQ(back.IdRdx, 4);
    EXPECT_EQ(back.IdEsquema, 7);
    EXPECT_FALSE(back.NutationCorrection);
    EXPECT_TRUE(back.CalculateTrueNode);
    EXPECT_EQ(back.IdCursorItem, 5);
    EXPECT_EQ(back.IdParteFortuna, 2);
    EXPECT_EQ(back.ColProg, o.ColProg);
    EXPECT_EQ(back.ViewCol, o.ViewCol);
}

TEST(TAppOpciones, ColorViewWinsOverTipColorApp)
{
    // Both keys set ColorMode: the general read takes 1 from TipColorApp, then the calculation
    // read replaces it with 3 from ColorView. The result therefore relies on the calculation read
    // coming second.
    TempFolder dir;
    const IniFile ini(
        dir.write(QStringLiteral("Kestrune.ini"), "[AppOpcionesCurrent]\nTipColorApp=1\nColorView=3\n"));
    TAppOpciones o;
    int colorApp = 0;
    QString templateSet;
    ReadAppOptionsGeneral(ini, o, colorApp, templateSet);
    EXPECT_EQ(o.ColorMode, 1);
    ReadAppOptionsCalculation(ini, o);
    EXPECT_EQ(o.ColorMode, 3);
}

} // namespace
