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
    QByteArray text =
        "[file]\r\nName=otro_nombre.asp\r\nDesc=Aspectos cl\xE1sicos\r\nCount=" + QByteArray::number(count) +
        "\r\nCasa110isItems=0\r\nPlanetaOcupanteConj=1\r\nCorregenciaDesde3=5\r\n";
    for (int i = 0; i < std::max(count, 30); ++i) {
        text += (i % 2 ? "[ANGLEVAL" : "[AngleVal") + QByteArray::number(i) + "]\r\n";
        text += "Id=" + QByteArray::number(i) + "\r\nColor=" + QByteArray::number(255 * i) +
                "\r\nStyle=" + QByteArray::number(i % 5) +
                "\r\nAncho=2\r\nTipo=" + QByteArray::number(i % 3) +
                "\r\nPpal=" + QByteArray::number(i < 5 ? 1 : 0) + "\r\n";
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
    text += "[orbesfix]\r\nO0=1\r\nO1=2,5\r\nO2=3.2583334\r\nO3=0\r\nO4=0\r\nO5=0\r\nO6=0\r\nO7=10\r\n";
    return text;
}

class AspFileTest : public SetupFileTest {
protected:
    // Definitions, orbs and options that a load must replace or keep.
    void markState()
    {
        d().InfoAspectos.assign(30, TInfoAspecto{});
        d().InfoAspectos[0].Name = QStringLiteral("previa");
        d().OrbesFix.fill(9.0f);
        d().AppOpcionesCurrent.Casa110isItems = true;
        d().AppOpcionesCurrent.PlanetaOcupanteConj = false;
        d().AppOpcionesCurrent.CorregenciaDesde3 = false;
    }
    void expectStateUnchanged()
    {
        ASSERT_EQ(d().InfoAspectos.size(), 30u);
        EXPECT_EQ(d().InfoAspectos[0].Name, QStringLiteral("previa"));
        EXPECT_EQ(d().OrbesFix[7], 9.0f);
        EXPECT_TRUE(d().AppOpcionesCurrent.Casa110isItems);
        EXPECT_FALSE(d().AppOpcionesCurrent.PlanetaOcupanteConj);
        EXPECT_FALSE(d().AppOpcionesCurrent.CorregenciaDesde3);
        EXPECT_FALSE(AspectSetupBusy);
    }
};

TEST_F(AspFileTest, HandWrittenFileLoadsWithBothSeparatorsGlyphsAndAccents)
{
    const QString path = aspPath(QStringLiteral("kstr_01_00.asp"));
    WriteBytes(path, HandWrittenFile());
    QString desc = QStringLiteral("x");
    ASSERT_TRUE(LoadAspFile(path, desc));
    EXPECT_FALSE(AspectSetupBusy);
    EXPECT_EQ(desc, QStringLiteral("Aspectos clásicos"));

    const auto& a = d().InfoAspectos;
    ASSERT_EQ(a.size(), 30u);
    EXPECT_EQ(a[1].Name, QStringLiteral("Oposición"));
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
    EXPECT_FALSE(a[4].IsActive);
    EXPECT_TRUE(a[11].IsActive);
    EXPECT_FALSE(a[12].IsActive);
    for (const TInfoAspecto& x : a)
        EXPECT_FALSE(x.IsShown);

    EXPECT_FALSE(d().AppOpcionesCurrent.Casa110isItems);
    EXPECT_TRUE(d().AppOpcionesCurrent.PlanetaOcupanteConj);
    EXPECT_TRUE(d().AppOpcionesCurrent.CorregenciaDesde3);
    EXPECT_EQ(d().OrbesFix, (std::array<float, 8>{1, 2.5f, 3.2583334f, 0, 0, 0, 0, 10}));
}

TEST_F(AspFileTest, SaveThenLoadGivesBackEveryValue)
{
    const QString source = aspPath(QStringLiteral("a.asp"));
    WriteBytes(source, HandWrittenFile());
    QString desc;
    ASSERT_TRUE(LoadAspFile(source, desc));
    const std::vector<TInfoAspecto> loaded = d().InfoAspectos;
    const auto orbs = d().OrbesFix;

    const QString copy = aspPath(QStringLiteral("copia.asp"));
    SaveAspFile(copy, QStringLiteral("Copia de clásicos"));
    const QByteArray bytes = ReadFileBytes(copy);
    EXPECT_TRUE(bytes.contains("Icon=\xC2\xBE")) << "the glyph is written as UTF-8";
    EXPECT_TRUE(bytes.contains("[File]\nName=copia.asp\nDesc=Copia de cl\xC3\xA1sicos\nCount=30\n"));
    EXPECT_TRUE(bytes.contains("AspectoValue=90.5\n"));
    EXPECT_TRUE(bytes.contains("Orbe1A=0.1\n"));
    EXPECT_TRUE(bytes.contains("O2=3.2583334\n"));

    markState();
    ASSERT_TRUE(LoadAspFile(copy, desc));
    EXPECT_EQ(desc, QStringLiteral("Copia de clásicos"));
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
    WriteBytes(path, HandWrittenFile(32).replace("Count=32\r\n", "Count=32\r\nAutor=yo\r\n"));
    QString desc;
    ASSERT_TRUE(LoadAspFile(path, desc));
    EXPECT_EQ(d().InfoAspectos.size(), 30u);
    EXPECT_EQ(d().InfoAspectos[29].PtoAsp, 29);

    SaveAspFile(path, desc);
    const IniFile ini(path);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("File"), QStringLiteral("Count"), 0), 30);
    EXPECT_EQ(ini.ReadString(QStringLiteral("File"), QStringLiteral("Autor"), QString()),
              QStringLiteral("yo"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("AngleVal31"), QStringLiteral("PtoAsp"), 0), 31);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("AngleVal30"), QStringLiteral("Id"), 0), 30);
    EXPECT_EQ(ini.ReadString(QStringLiteral("File"), QStringLiteral("Name"), QString()),
              QStringLiteral("larga.asp"));
    ASSERT_TRUE(LoadAspFile(path, desc));
    EXPECT_EQ(d().InfoAspectos.size(), 30u);
}

TEST_F(AspFileTest, FewerDefinitionsAreCompletedWithEmptySlots)
{
    const QString path = aspPath(QStringLiteral("corta.asp"));
    WriteBytes(path, HandWrittenFile(5));
    QString desc;
    ASSERT_TRUE(LoadAspFile(path, desc));
    const auto& a = d().InfoAspectos;
    ASSERT_EQ(a.size(), 30u);
    EXPECT_EQ(a[3].AspectoValue, 90.5f);
    // Section 5 and later exist in the file but lie beyond its count.
    for (int i = 5; i < 30; ++i) {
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
    QString desc = QStringLiteral("x");
    ASSERT_TRUE(LoadAspFile(path, desc));
    EXPECT_TRUE(desc.isEmpty());
    const auto& a = d().InfoAspectos;
    ASSERT_EQ(a.size(), 30u);
    EXPECT_TRUE(a[0].IsActive);
    EXPECT_EQ(a[0].AspectoValue, 0.0f);
    for (int i = 1; i < 30; ++i)
        EXPECT_FALSE(a[i].IsActive) << i;
    EXPECT_EQ(d().OrbesFix, (std::array<float, 8>{}));
    EXPECT_TRUE(d().AppOpcionesCurrent.PlanetaOcupanteConj);
    EXPECT_TRUE(d().AppOpcionesCurrent.CorregenciaDesde3);
}

TEST_F(AspFileTest, MissingFileChangesNothing)
{
    markState();
    QString desc = QStringLiteral("antes");
    EXPECT_FALSE(LoadAspFile(aspPath(QStringLiteral("no.asp")), desc));
    EXPECT_EQ(desc, QStringLiteral("antes"));
    expectStateUnchanged();
}

// Files that cannot be read leave the definitions in use as they were.
struct BadAsp {
    const char* name;
    QByteArray bytes;
};

class AspFileBadTest : public AspFileTest, public ::testing::WithParamInterface<BadAsp> {};

TEST_P(AspFileBadTest, GivesTheFormatErrorAndChangesNothing)
{
    const QString path = aspPath(QStringLiteral("mala.asp"));
    WriteBytes(path, GetParam().bytes);
    markState();
    QString desc = QStringLiteral("antes");
    try {
        LoadAspFile(path, desc);
        FAIL() << "loaded";
    } catch (const FormatError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Archivo %1  no soporta el formato requerido.").arg(path));
    }
    EXPECT_EQ(desc, QStringLiteral("antes"));
    expectStateUnchanged();
}

QByteArray Replaced(const QByteArray& text, const char* before, const char* after)
{
    QByteArray copy = text;
    const qsizetype at = copy.indexOf(before);
    return copy.replace(at, qsizetype(strlen(before)), after);
}

INSTANTIATE_TEST_SUITE_P(
    Files, AspFileBadTest,
    ::testing::Values(
        BadAsp{"bad_float", HandWrittenFile(30, "13x5")}, BadAsp{"empty_float", HandWrittenFile(30, "")},
        BadAsp{"two_separators", HandWrittenFile(30, "1.350,5")},
        BadAsp{"bad_orb", Replaced(HandWrittenFile(), "O7=10", "O7=diez")},
        BadAsp{"bad_integer", Replaced(HandWrittenFile(), "Color=0", "Color=rojo")},
        BadAsp{"bad_count", Replaced(HandWrittenFile(), "Count=30", "Count=treinta")},
        BadAsp{"id_too_big", Replaced(HandWrittenFile(), "Id=29", "Id=30")},
        BadAsp{"id_negative", Replaced(HandWrittenFile(), "Id=3", "Id=-1")},
        BadAsp{"tipo_3", Replaced(HandWrittenFile(), "Tipo=2", "Tipo=3")}, BadAsp{"empty", QByteArray()},
        BadAsp{"garbage", QByteArray::fromHex("89504e470d0a1a0a0000000d494844520000001000000010")},
        BadAsp{"sqlite", QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0')},
        BadAsp{"no_file_section", "[AngleVal0]\nId=0\nAspectoValue=0\n"},
        BadAsp{"cut_half", HandWrittenFile().left(HandWrittenFile().size() / 2)},
        BadAsp{"cut_before_orbs", HandWrittenFile().left(HandWrittenFile().indexOf("[orbesfix]"))}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
