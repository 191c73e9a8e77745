/*
 * Checks that LoadAspFile and SaveAspFile carry the aspect definitions, the eight fixed orbs and
 * three options between a file on disk and the shared state reached through d(). HandWrittenFile
 * builds a complete text, Replaced alters one piece of it, and the expectations read d() after the
 * load. Tests that must tell a loaded value from a leftover one call markState before loading.
 * Three outcomes are kept apart: a missing file returns Loaded false, an angle or orb that is no
 * number throws FormatError, and absent pieces load with defaults. The first two must leave d() as
 * it was.
 */
#include "model/KSTR_AspFile.h"

#include "platform/IniFile.h"
#include "platform/KestruneError.h"
#include "tests/model/SetupFileFixture.h"

#include <gtest/gtest.h>

namespace {

// A complete file written by hand, as earlier versions wrote them: bytes in
// Windows-1252 (the glyph "\xBE" is code 190, "\xF3" is "ó"), CR LF, section
// names in mixed case, one angle with a decimal comma.
QByteArray HandWrittenFile(int count = 30, const QByteArray& angle7 = "135")
{
    // The Name written here differs from the file names the tests use on disk, so a save that
    // takes the name from its path can be told from one that copies the old value.
    QByteArray text =
        "[file]\r\nName=otro_nombre.asp\r\nDesc=Aspectos cl\xE1sicos\r\nCount=" + QByteArray::number(count) +
        "\r\nCasa110isItems=0\r\nPlanetaOcupanteConj=1\r\nCorregenciaDesde3=5\r\n";
    // At least 30 sections are written even for a smaller count: HandWrittenFile(5) says Count=5
    // but still holds sections 0 to 29, so a reader that ignores the count is caught. A count of
    // 32 writes 32.
    for (int i = 0; i < std::max(count, 30); ++i) {
        // Even sections are in mixed case and odd ones in capitals. Cases that search the text for
        // a section must use the right form: "[AngleVal16]" is found, "[AngleVal17]" would not be.
        text += (i % 2 ? "[ANGLEVAL" : "[AngleVal") + QByteArray::number(i) + "]\r\n";
        text += "Id=" + QByteArray::number(i) + "\r\nColor=" + QByteArray::number(255 * i) +
                "\r\nStyle=" + QByteArray::number(i % 5) +
                "\r\nAncho=2\r\nTipo=" + QByteArray::number(i % 3) +
                "\r\nPpal=" + QByteArray::number(i < 5 ? 1 : 0) + "\r\n";
        // Definitions from 4 on have no Icon or Name. The default angle is i * 10 up to definition
        // 11 (110) and 0 from 12 on, which gives the tests both active and inactive entries.
        switch (i) {
        case 0: text += "Icon=\xB6\r\nName=Conjunci\xF3n\r\nAspectoValue=0\r\nOrbe1A=8\r\n"; break;
        case 1: text += "Icon=\xBE\r\nName=Oposici\xF3n\r\nAspectoValue=180\r\nOrbe1A=8.5\r\n"; break;
        case 2: text += "Icon=\xB7\r\nName=Cuadratura\r\nAspectoValue=90,5\r\nOrbe1A=7\r\n"; break;
        case 3: text += "Icon=\xB8\r\nName=Cuadratura 2\r\nAspectoValue=90.5\r\nOrbe1A=0,1\r\n"; break;
        case 4: text += "AspectoValue=-60\r\n"; break;
        case 7: text += "AspectoValue=" + angle7 + "\r\n"; break;
        default: text += "AspectoValue=" + QByteArray::number(i < 12 ? i * 10 : 0) + "\r\n"; break;
        }
        text += "Orbe1B=2\r\nOrbe2=1,25\r\nPtoAsp=" + QByteArray::number(i) + "\r\nDesc=d" +
                QByteArray::number(i) + "\r\n";
    }
    // The orbs come last, so cutting the text at this section removes them alone, while a cut at
    // an earlier definition removes them too.
    text += "[orbesfix]\r\nO0=1\r\nO1=2,5\r\nO2=3.2583334\r\nO3=0\r\nO4=0\r\nO5=0\r\nO6=0\r\nO7=10\r\n";
    return text;
}

class AspFileTest : public SetupFileTest {
protected:
    // Definitions, orbs and options that a load must replace or keep.
    void markState()
    {
        // Each marked value differs from what HandWrittenFile holds: the orbs are 9 where the file
        // has 10 for the last, and the three options are the opposite of the file's. A load that
        // skips one of them therefore shows.
        d().InfoAspectos.assign(30, TInfoAspecto{});
        d().InfoAspectos[0].Name = QStringLiteral("previa");
        d().OrbesFix.fill(9.0f);
        d().AppOpcionesCurrent.Casa110isItems = true;
        d().AppOpcionesCurrent.PlanetaOcupanteConj = false;
        d().AppOpcionesCurrent.CorregenciaDesde3 = false;
    }
    void expectStateUnchanged()
    {
        // A fatal failure here leaves only this helper, before element 0 is read; the calling test
        // goes on.
        ASSERT_EQ(d().InfoAspectos.size(), 30u);
        EXPECT_EQ(d().InfoAspectos[0].Name, QStringLiteral("previa"));
        EXPECT_EQ(d().OrbesFix[7], 9.0f);
        EXPECT_TRUE(d().AppOpcionesCurrent.Casa110isItems);
        EXPECT_FALSE(d().AppOpcionesCurrent.PlanetaOcupanteConj);
        EXPECT_FALSE(d().AppOpcionesCurrent.CorregenciaDesde3);
        // The flag has to be clear after a refused load as well, including one that ends in an
        // exception.
        EXPECT_FALSE(AspectSetupBusy);
    }
};

TEST_F(AspFileTest, HandWrittenFileLoadsWithBothSeparatorsGlyphsAndAccents)
{
    const QString path = aspPath(QStringLiteral("kstr_01_00.asp"));
    WriteBytes(path, HandWrittenFile());
    const AspFileLoad load = LoadAspFile(path);
    ASSERT_TRUE(load.Loaded);
    EXPECT_FALSE(AspectSetupBusy);
    EXPECT_EQ(load.Description, QStringLiteral("Aspectos clásicos"));
    EXPECT_TRUE(load.Warning.isEmpty());

    const auto& a = d().InfoAspectos;
    ASSERT_EQ(a.size(), 30u);
    EXPECT_EQ(a[1].Name, QStringLiteral("Oposición"));
    // The icon is the byte's own number, not its Windows-1252 letter: there 0xBE would be "ž"
    // (U+017E). The name on the line above does go through Windows-1252, so the two fields need
    // different decoding.
    EXPECT_EQ(a[1].Icon, QString(QChar(190)));
    EXPECT_EQ(a[0].Icon, QString(QChar(182)));
    EXPECT_EQ(a[2].AspectoValue, 90.5f);
    EXPECT_EQ(a[3].AspectoValue, 90.5f);
    EXPECT_EQ(a[3].Orbe1A, 0.1f);
    EXPECT_EQ(a[1].Orbe1A, 8.5f);
    EXPECT_EQ(a[5].Orbe2, 1.25f);
    EXPECT_EQ(a[29].Id, 29);
    EXPECT_EQ(a[29].Color, 255 * 29);
    EXPECT_EQ(a[29].Style, 4);
    EXPECT_EQ(a[29].Tipo, 2);
    EXPECT_EQ(a[4].Ppal, 1);
    EXPECT_EQ(a[5].Ppal, 0);
    EXPECT_EQ(a[9].PtoAsp, 9);
    EXPECT_EQ(a[9].Desc, QStringLiteral("d9"));
    // The conjunction is always active, a negative or zero angle never.
    EXPECT_TRUE(a[0].IsActive);
    EXPECT_TRUE(a[1].IsActive);
    // Definition 4 has the angle -60, 11 has 110 and 12 has 0, so these lines probe both sides of
    // the rule.
    EXPECT_FALSE(a[4].IsActive);
    EXPECT_TRUE(a[11].IsActive);
    EXPECT_FALSE(a[12].IsActive);
    for (const TInfoAspecto& x : a)
        EXPECT_FALSE(x.IsShown);

    EXPECT_FALSE(d().AppOpcionesCurrent.Casa110isItems);
    EXPECT_TRUE(d().AppOpcionesCurrent.PlanetaOcupanteConj);
    // The file holds 5 here, so a number other than 1 also reads as true.
    EXPECT_TRUE(d().AppOpcionesCurrent.CorregenciaDesde3);
    EXPECT_EQ(d().OrbesFix, (std::array<float, 8>{1, 2.5f, 3.2583334f, 0, 0, 0, 0, 10}));
}

TEST_F(AspFileTest, SaveThenLoadGivesBackEveryValue)
{
    const QString source = aspPath(QStringLiteral("a.asp"));
    WriteBytes(source, HandWrittenFile());
    ASSERT_TRUE(LoadAspFile(source).Loaded);
    // A copy, not a reference, because the second load replaces the vector it is compared with.
    const std::vector<TInfoAspecto> loaded = d().InfoAspectos;
    const auto orbs = d().OrbesFix;

    const QString copy = aspPath(QStringLiteral("copia.asp"));
    SaveAspFile(copy, QStringLiteral("Copia de clásicos"));
    const QByteArray bytes = ReadFileBytes(copy);
    EXPECT_TRUE(bytes.contains("Icon=\xC2\xBE")) << "the glyph is written as UTF-8";
    // The saved Name is that of the new path, not "otro_nombre.asp", and lines end in LF alone.
    // The key order is part of the expectation.
    EXPECT_TRUE(bytes.contains("[File]\nName=copia.asp\nDesc=Copia de cl\xC3\xA1sicos\nCount=30\n"));
    EXPECT_TRUE(bytes.contains("AspectoValue=90.5\n"));
    // The value was read from "0,1". It is written with a point and without the digits a single
    // would show as a double (0.100000001...), yet must read back to the same float.
    EXPECT_TRUE(bytes.contains("Orbe1A=0.1\n"));
    EXPECT_TRUE(bytes.contains("O2=3.2583334\n"));

    markState();
    const AspFileLoad load = LoadAspFile(copy);
    ASSERT_TRUE(load.Loaded);
    EXPECT_EQ(load.Description, QStringLiteral("Copia de clásicos"));
    ASSERT_EQ(d().InfoAspectos.size(), loaded.size());
    for (size_t i = 0; i < loaded.size(); ++i) {
        const TInfoAspecto& x = d().InfoAspectos[i];
        const TInfoAspecto& y = loaded[i];
        EXPECT_EQ(std::tie(x.Id, x.Color, x.Style, x.Ancho, x.Tipo, x.Ppal, x.PtoAsp, x.IsActive),
                  std::tie(y.Id, y.Color, y.Style, y.Ancho, y.Tipo, y.Ppal, y.PtoAsp, y.IsActive))
            << i;
        EXPECT_EQ(std::tie(x.Icon, x.Name, x.Desc), std::tie(y.Icon, y.Name, y.Desc)) << i;
        EXPECT_EQ(std::tie(x.AspectoValue, x.Orbe1A, x.Orbe1B, x.Orbe2),
                  std::tie(y.AspectoValue, y.Orbe1A, y.Orbe1B, y.Orbe2))
            << i;
    }
    EXPECT_EQ(d().OrbesFix, orbs);
    EXPECT_FALSE(d().AppOpcionesCurrent.Casa110isItems);
    EXPECT_TRUE(d().AppOpcionesCurrent.CorregenciaDesde3);
    EXPECT_EQ(d().InfoAspectos[1].Icon.front().unicode(), 190);
}

TEST_F(AspFileTest, SaveKeepsWhatItDoesNotWrite)
{
    // An older, longer file: 32 definitions and a key of its own.
    const QString path = aspPath(QStringLiteral("larga.asp"));
    // Sections 30 and 31 lie beyond the 30 definitions a load keeps, and Autor is a key the save
    // does not write. All three must survive saving over the same file.
    WriteBytes(path, HandWrittenFile(32).replace("Count=32\r\n", "Count=32\r\nAutor=yo\r\n"));
    const AspFileLoad load = LoadAspFile(path);
    ASSERT_TRUE(load.Loaded);
    EXPECT_EQ(d().InfoAspectos.size(), 30u);
    EXPECT_EQ(d().InfoAspectos[29].PtoAsp, 29);

    SaveAspFile(path, load.Description);
    const IniFile ini(path);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("File"), QStringLiteral("Count"), 0), 30);
    EXPECT_EQ(ini.ReadString(QStringLiteral("File"), QStringLiteral("Autor"), QString()),
              QStringLiteral("yo"));
    // The file has this section as "[ANGLEVAL31]", so it is found only if the case of section
    // names is ignored.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("AngleVal31"), QStringLiteral("PtoAsp"), 0), 31);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("AngleVal30"), QStringLiteral("Id"), 0), 30);
    EXPECT_EQ(ini.ReadString(QStringLiteral("File"), QStringLiteral("Name"), QString()),
              QStringLiteral("larga.asp"));
    ASSERT_TRUE(LoadAspFile(path).Loaded);
    EXPECT_EQ(d().InfoAspectos.size(), 30u);
}

TEST_F(AspFileTest, FewerDefinitionsAreCompletedWithEmptySlots)
{
    const QString path = aspPath(QStringLiteral("corta.asp"));
    WriteBytes(path, HandWrittenFile(5));
    ASSERT_TRUE(LoadAspFile(path).Loaded);
    const auto& a = d().InfoAspectos;
    ASSERT_EQ(a.size(), 30u);
    EXPECT_EQ(a[3].AspectoValue, 90.5f);
    // Section 5 and later exist in the file but lie beyond its count.
    for (int i = 5; i < 30; ++i) {
        // Section 5 holds the angle 50 and PtoAsp=5, so zeros here prove that the section was not
        // read.
        EXPECT_EQ(a[i].AspectoValue, 0.0f) << i;
        EXPECT_EQ(a[i].PtoAsp, 0) << i;
        EXPECT_FALSE(a[i].IsActive) << i;
    }
}

TEST_F(AspFileTest, OnlyTheFileSectionGivesThirtyEmptyDefinitions)
{
    const QString path = aspPath(QStringLiteral("vacia.asp"));
    WriteBytes(path, "[File]\nDesc=\n");
    markState();
    const AspFileLoad load = LoadAspFile(path);
    ASSERT_TRUE(load.Loaded);
    EXPECT_TRUE(load.Description.isEmpty());
    const auto& a = d().InfoAspectos;
    ASSERT_EQ(a.size(), 30u);
    EXPECT_TRUE(a[0].IsActive);
    EXPECT_EQ(a[0].AspectoValue, 0.0f);
    for (int i = 1; i < 30; ++i)
        EXPECT_FALSE(a[i].IsActive) << i;
    EXPECT_EQ(d().OrbesFix, (std::array<float, 8>{}));
    // Absent option keys default to true; markState had set both to false, so the load did write
    // them.
    EXPECT_TRUE(d().AppOpcionesCurrent.PlanetaOcupanteConj);
    EXPECT_TRUE(d().AppOpcionesCurrent.CorregenciaDesde3);
}

TEST_F(AspFileTest, MissingFileChangesNothing)
{
    markState();
    const AspFileLoad load = LoadAspFile(aspPath(QStringLiteral("no.asp")));
    EXPECT_FALSE(load.Loaded);
    EXPECT_TRUE(load.Description.isEmpty());
    expectStateUnchanged();
}

// Files that cannot be read leave the definitions in use as they were: an
// angle or an orb that is no number, as the file's reader refuses it.
struct BadAsp {
    // Becomes part of the test's name, so it must be unique in the list and use only letters,
    // digits and underscores.
    const char* name;
    QByteArray bytes;
};

class AspFileBadTest : public AspFileTest, public ::testing::WithParamInterface<BadAsp> {};

TEST_P(AspFileBadTest, GivesTheFormatErrorAndChangesNothing)
{
    const QString path = aspPath(QStringLiteral("mala.asp"));
    WriteBytes(path, GetParam().bytes);
    markState();
    try {
        LoadAspFile(path);
        FAIL() << "loaded";
    } catch (const FormatError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Archivo %1  no soporta el formato requerido.").arg(path));
    }
    // The bad text may stand near the end, as O7 does, after many good values; none of those may
    // reach d() before the whole file has been accepted.
    expectStateUnchanged();
}

QByteArray Replaced(const QByteArray& text, const char* before, const char* after)
{
    QByteArray copy = text;
    // Only the first match is changed, and the text must contain one. "Orbe2=1,25" stands in every
    // definition, so replacing it alters definition 0 alone.
    const qsizetype at = copy.indexOf(before);
    return copy.replace(at, qsizetype(strlen(before)), after);
}

// An empty number is refused although an absent key takes its default. The last case removes Count
// and spoils an orb of definition 1: the error is still expected, so a missing count does not mean
// that no definitions are read.
INSTANTIATE_TEST_SUITE_P(Files, AspFileBadTest,
                         ::testing::Values(BadAsp{"bad_float", HandWrittenFile(30, "13x5")},
                                           BadAsp{"empty_float", HandWrittenFile(30, "")},
                                           BadAsp{"two_separators", HandWrittenFile(30, "1.350,5")},
                                           BadAsp{"bad_orb", Replaced(HandWrittenFile(), "O7=10", "O7=diez")},
                                           BadAsp{"empty_orb_b",
                                                  Replaced(HandWrittenFile(), "Orbe2=1,25", "Orbe2=")},
                                           BadAsp{"bad_orb_a_of_a_missing_count",
                                                  Replaced(Replaced(HandWrittenFile(), "Count=30\r\n", ""),
                                                           "Orbe1A=8.5", "Orbe1A=?")}),
                         [](const auto& info) { return std::string(info.param.name); });

// Files with pieces missing or integers that are no integers load as the
// platform's profile functions read them: each absent key, and each integer
// key whose text is no integer, takes its default. An "Id" or "Tipo" outside
// its range is put back into it and named in the one warning.
struct LoadedAsp {
    const char* name;
    QByteArray bytes;
    int k;               // the definition probed
    int id, tipo, color; // its values after the load
    float angle;         // its angle
    float orb7;          // the last fixed orb
    const char* warning; // what the warning names; empty: no warning
};

class AspFileLoadedTest : public AspFileTest, public ::testing::WithParamInterface<LoadedAsp> {};

TEST_P(AspFileLoadedTest, LoadsWithTheDefaultsOfWhatIsMissingOrNoInteger)
{
    const LoadedAsp& c = GetParam();
    const QString path = aspPath(QStringLiteral("incompleta.asp"));
    WriteBytes(path, c.bytes);
    markState();
    const AspFileLoad load = LoadAspFile(path);
    ASSERT_TRUE(load.Loaded);
    const auto& a = d().InfoAspectos;
    ASSERT_EQ(a.size(), 30u);
    EXPECT_TRUE(a[0].IsActive);
    EXPECT_EQ(a[c.k].Id, c.id);
    EXPECT_EQ(a[c.k].Tipo, c.tipo);
    EXPECT_EQ(a[c.k].Color, c.color);
    EXPECT_EQ(a[c.k].AspectoValue, c.angle);
    EXPECT_EQ(d().OrbesFix[7], c.orb7);
    // The test looks at the first character: an empty text means that no warning may be given.
    if (*c.warning)
        EXPECT_EQ(load.Warning,
                  QStringLiteral("Archivo incompleta.asp: valores fuera de rango corregidos (%1).")
                      .arg(QLatin1String(c.warning)));
    else
        EXPECT_TRUE(load.Warning.isEmpty()) << load.Warning.toStdString();
    EXPECT_FALSE(AspectSetupBusy);
    for (const TInfoAspecto& x : a) {
        EXPECT_GE(x.Id, 0);
        EXPECT_LT(x.Id, 30);
        EXPECT_GE(x.Tipo, 0);
        EXPECT_LE(x.Tipo, 2);
    }
}

// Expected to load with the same values as the empty file.
const QByteArray kPng = QByteArray::fromHex("89504e470d0a1a0a0000000d494844520000001000000010");

// Each row gives the definition probed, its Id, Tipo, Color and angle, the last orb and the
// warning. With "cinco" as the count, definition 11 still loads (Color 255 * 11, angle 110), so
// the default count reaches past five. In "id_30_and_tipo_7" the probe is definition 29, whose Id
// returns to 29; the corrected Tipo of definition 2 shows in the warning, which lists definitions
// in file order. A count of five leaves definition 20 empty but still reads the orbs, hence 10.
INSTANTIATE_TEST_SUITE_P(
    Files, AspFileLoadedTest,
    ::testing::Values(
        // Integer keys that are no integers take their defaults.
        LoadedAsp{"color_in_words", Replaced(HandWrittenFile(), "Color=255\r", "Color=rojo\r"), 1, 1, 1, 0,
                  180, 10, ""},
        LoadedAsp{"count_in_words", Replaced(HandWrittenFile(5), "Count=5", "Count=cinco"), 11, 11, 2,
                  255 * 11, 110, 10, ""},
        // Out of range: the place in the file, the class 0, one warning for both.
        LoadedAsp{"id_30_and_tipo_7",
                  Replaced(Replaced(HandWrittenFile(), "Id=29", "Id=30"), "Tipo=2\r\nPpal=1\r\nIcon=\xB7",
                           "Tipo=7\r\nPpal=1\r\nIcon=\xB7"),
                  29, 29, 2, 255 * 29, 0, 10, "AngleVal2 Tipo=7, AngleVal29 Id=30"},
        LoadedAsp{"negative_id", Replaced(HandWrittenFile(), "Id=3\r", "Id=-1\r"), 3, 3, 0, 255 * 3, 90.5f,
                  10, "AngleVal3 Id=-1"},
        // Pieces missing: the orbs, the later definitions, the file section.
        // A definition without "Id" (also one past the file's count) takes
        // its place, so that its row and box stand for it.
        LoadedAsp{"no_orbs", HandWrittenFile().left(HandWrittenFile().indexOf("[orbesfix]")), 2, 2, 2, 510,
                  90.5f, 0, ""},
        LoadedAsp{"cut_after_sixteen_definitions",
                  HandWrittenFile().left(HandWrittenFile().indexOf("[AngleVal16]")), 20, 20, 0, 0, 0, 0, ""},
        LoadedAsp{"count_of_five", HandWrittenFile(5), 20, 20, 0, 0, 0, 10, ""},
        LoadedAsp{"no_id", Replaced(HandWrittenFile(), "Id=3\r", "Ident=3\r"), 3, 3, 0, 255 * 3, 90.5f, 10,
                  ""},
        LoadedAsp{"no_file_section",
                  "[AngleVal0]\nId=0\nAspectoValue=0\n[AngleVal1]\nId=1\nAspectoValue=180\n", 1, 1, 0, 0, 180,
                  0, ""},
        LoadedAsp{"empty", QByteArray(), 5, 5, 0, 0, 0, 0, ""},
        LoadedAsp{"not_a_text_file", kPng, 5, 5, 0, 0, 0, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
