// Astro templates written into their file: a template from the current
// settings, added, updated, deleted, and the file's group record.
#include "tools/AstroTemplateEditing.h"

#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_TemplateAsv.h"
#include "tests/model/SetupFileFixture.h"

#include <gtest/gtest.h>

namespace {

class AstroTemplateEditingTest : public SetupFileTest {
protected:
    void SetUp() override
    {
        SetupFileTest::SetUp();
        d().AppOpcionesCurrent.AspFile = QStringLiteral("kstr_01_00");
        path = asvPath(QStringLiteral("plantillas.asv"));
        CreateTemplateFile(path);
    }

    std::vector<TAstroSetup> templatesOnDisk()
    {
        TParametrosCfgRdx setup;
        TAppOpciones options;
        EXPECT_TRUE(LoadTemplateFile(false, path, options, setup));
        return setup.Templates;
    }

    QString path;
};

// Every wheel and every aspect window is taken, also beyond the wheels
// shown.
TEST_F(AstroTemplateEditingTest, CaptureTakesAllFourWheels)
{
    std::array<TRadixView, kRadixCount> views = InitialRadixViews();
    views[3] = TRadixView{5, 16, 3, 2, 1, 1, 0};
    TAppOpciones options;
    options.Wheels = 1;
    options.Layout = 1;
    options.Horizon = 13;
    options.EqualCusps = 1;
    AspectWindowChoices windows;
    windows.Mode[3] = 1;
    windows.OrbWithin[3] = 2;
    windows.OrbBetween[3] = 1;
    windows.FixedOrbWithin[3] = 6;
    windows.FixedOrbBetween[3] = 7;

    const TAstroSetup s = CaptureAstroSetup(views, options, windows);
    EXPECT_EQ(s.NoWheel, 1);
    EXPECT_EQ(s.DisplayWheel, 1);
    EXPECT_EQ(s.Horizonte, 13);
    EXPECT_EQ(s.HorizonteEqual, 1);
    EXPECT_EQ(s.D[1], 1);
    EXPECT_EQ(s.P[2], 2);
    EXPECT_EQ((std::array{s.I[3], s.C[3], s.D[3], s.P[3], s.CT[3], s.IPPD[3], s.ICPD[3]}),
              (std::array{5, 16, 3, 2, 1, 1, 0}));
    EXPECT_EQ((std::array{s.MODASPW[3], s.ASPWABCM1[3], s.ASPWABCM2[3], s.ASPWIDCM1[3], s.ASPWIDCM2[3]}),
              (std::array{1, 2, 1, 6, 7}));
    EXPECT_EQ(s.MODASPW[0], 0);
}

// Added, read back as written (the aspect choices stay 0), updated with
// and without its name, deleted; a row that is no longer there is neither
// updated nor deleted.
TEST_F(AstroTemplateEditingTest, AddUpdateDelete)
{
    TAstroSetup a;
    a.Name = QStringLiteral("Natal y tránsitos");
    a.Desc = QStringLiteral("Dos ruedas^~concéntricas");
    a.NoWheel = 1;
    a.D = {0, 1, 2, 3};
    a.CT = {0, 1, 0, 1};
    a.ASPWIDCM2 = {7, 6, 5, 4};
    a.ASP01 = 9; // never written
    const int idA = InsertAstroTemplate(path, a);
    TAstroSetup b;
    b.Name = QStringLiteral("Solar");
    const int idB = InsertAstroTemplate(path, b);
    EXPECT_NE(idA, idB);

    std::vector<TAstroSetup> read = templatesOnDisk();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].Id, idA);
    EXPECT_EQ(read[0].Name, a.Name);
    EXPECT_EQ(read[0].Desc, a.Desc);
    EXPECT_EQ(read[0].NoWheel, 1);
    EXPECT_EQ(read[0].D, a.D);
    EXPECT_EQ(read[0].CT, a.CT);
    EXPECT_EQ(read[0].ASPWIDCM2, a.ASPWIDCM2);
    EXPECT_EQ(read[0].ASP01, 0);

    TAstroSetup changed = read[0];
    changed.Name = QStringLiteral("otro nombre");
    changed.Horizonte = 5;
    EXPECT_TRUE(UpdateAstroTemplate(path, changed, false));
    read = templatesOnDisk();
    EXPECT_EQ(read[0].Name, a.Name);
    EXPECT_EQ(read[0].Horizonte, 5);
    EXPECT_TRUE(UpdateAstroTemplate(path, changed, true));
    EXPECT_EQ(templatesOnDisk()[0].Name, QStringLiteral("otro nombre"));

    EXPECT_TRUE(DeleteAstroTemplate(path, idA));
    read = templatesOnDisk();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].Name, QStringLiteral("Solar"));
    EXPECT_FALSE(DeleteAstroTemplate(path, idA));
    changed.Id = idA;
    EXPECT_FALSE(UpdateAstroTemplate(path, changed, true));
    EXPECT_EQ(templatesOnDisk().size(), 1u);
}

// The group record saved and read back; a file that is no longer visible
// leaves the main window's lists.
TEST_F(AstroTemplateEditingTest, GroupRecord)
{
    SaveAstroTemplateGroup(path, AstroTemplateGroup{3, QStringLiteral("moderno"), 1, false});
    const auto group = ReadAstroTemplateGroup(path);
    ASSERT_TRUE(group.has_value());
    EXPECT_EQ(group->IdGrupo, 3);
    EXPECT_EQ(group->AspFile, QStringLiteral("moderno"));
    EXPECT_EQ(group->IsAspEclipAsc, 1);
    EXPECT_FALSE(group->IsVisible);
    EXPECT_FALSE(IsTemplateFileVisible(path));
    TParametrosCfgRdx setup;
    TAppOpciones options;
    ASSERT_TRUE(LoadTemplateFile(false, path, options, setup));
    EXPECT_EQ(options.TemplateGroup, 3);
    EXPECT_EQ(options.AspFile, QStringLiteral("moderno"));

    EXPECT_FALSE(ReadAstroTemplateGroup(docs.path(QStringLiteral("none.asv"))).has_value());
    const QString notAFile = docs.write(QStringLiteral("bad.asv"), "not a database");
    EXPECT_FALSE(ReadAstroTemplateGroup(notAFile).has_value());
    EXPECT_THROW(SaveAstroTemplateGroup(notAFile, AstroTemplateGroup{}), KestruneError);
}

// A template file whose aspect file is not in the template set is named;
// a name that would leave the folder counts as missing.
TEST_F(AstroTemplateEditingTest, MissingAspectFile)
{
    d().AppOpcionesCurrent.DataFolder = dataFolder();
    SaveAstroTemplateGroup(path, AstroTemplateGroup{0, QStringLiteral("zodiacal"), 0, true});
    EXPECT_EQ(MissingAspectFile(path), QStringLiteral("zodiacal"));
    WriteBytes(aspPath(QStringLiteral("zodiacal.asp")), "[File]\n");
    EXPECT_EQ(MissingAspectFile(path), QString());
    SaveAstroTemplateGroup(path, AstroTemplateGroup{0, QStringLiteral("../zodiacal"), 0, true});
    EXPECT_EQ(MissingAspectFile(path), QStringLiteral("../zodiacal"));
    EXPECT_EQ(
        MissingAspectFileText(QStringLiteral("plantillas.asv"), QStringLiteral("zodiacal")),
        QStringLiteral("La plantilla plantillas.asv usa el archivo de aspectos zodiacal.asp, que no existe: "
                       "elija un archivo de aspectos y guarde la plantilla."));
}

} // namespace
