// Report pictures from stored chart references: a reference is found
// against the template set's files or gives no picture (never an error
// that stops the run), and a valid one draws the report module's own
// charts with the main window's choices.
#include "reports/ReportPictures.h"

#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_TemplateAsv.h"
#include "platform/Paths.h"
#include "platform/SqliteDb.h"

#include "tests/support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace {

// The files are made once for the suite.
class ReportPicturesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        docs = new TempFolder;
        SetDocumentsFolderOverride(docs->path());
        unit.emplace();
        unit->recreateSlotsAndCharts();
        unit->PathAsv = "Kestrune/fendrow/p_asv/";
        unit->PathRdx = "Kestrune/fendrow/p_rdx/";
        const QString data = unit->AppOpcionesCurrent.DataFolder;
        QDir().mkpath(data + unit->PathAsv);
        QDir().mkpath(data + unit->PathRdx);
        // Two chart setups of group 0 (listed by file name: a.rdx, b.rdx) and
        // one astro-template file with the templates of Ids 3 and 7.
        CreateCfgRdxFile(data + unit->PathRdx + "b.rdx");
        CreateCfgRdxFile(data + unit->PathRdx + "a.rdx");
        const QString asv = data + unit->PathAsv + "01.Placidus.asv";
        CreateTemplateFile(asv);
        SqliteDb db;
        db.open(asv, SqliteDb::OpenMode::ReadWrite);
        for (int id : {3, 7}) {
            QStringList columns{"Id", "Name", "Desc"}, marks{"?", "?", "?"};
            for (const QString& c : AstroTemplateIntColumns()) {
                columns << c;
                marks << "0";
            }
            auto q = db.prepare(QStringLiteral("INSERT INTO AstroTemplate (%1) VALUES (%2)")
                                    .arg(columns.join(","), marks.join(",")));
            q.bind(1, id).bind(2, QStringLiteral("T%1").arg(id)).bind(3, QString()).run();
        }
    }
    static void TearDownTestSuite()
    {
        unit.reset();
        SetDocumentsFolderOverride(QString());
        delete docs;
    }
    static inline TempFolder* docs = nullptr;
    static inline std::optional<TDMRdx> unit;
};

struct RefCase {
    const char* parametro;
    const char* rdx; // the chart-setup file found, empty when none
};

class ResolveChartRefTest : public ReportPicturesTest, public ::testing::WithParamInterface<RefCase> {};

TEST_P(ResolveChartRefTest, FindsTheFilesOrGivesNothing)
{
    const auto r = ResolveChartRef(*unit, QString::fromUtf8(GetParam().parametro));
    const QString rdx = QString::fromUtf8(GetParam().rdx);
    if (rdx.isEmpty()) {
        EXPECT_FALSE(r.has_value());
        return;
    }
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(QFileInfo(r->RdxFile).fileName(), rdx);
    EXPECT_EQ(QFileInfo(r->TemplateFile).fileName(), "01.Placidus.asv");
}

INSTANTIATE_TEST_SUITE_P(
    Table, ResolveChartRefTest,
    ::testing::Values(RefCase{"f01.Placidus:c0:r0:p3:s250:a0", "a.rdx"},
                      RefCase{"f01.Placidus:c0:r1:p7:s400:a1", "b.rdx"},
                      // The file is found by its name, whatever its key.
                      RefCase{"f01.Placidus:c9:r1:p7:s400:a1", "b.rdx"}, RefCase{"NA", ""},
                      RefCase{"f01.Placidus:c0:r0:p3:s0:a0", ""},      // no size
                      RefCase{"f01.Placidus:cX:r0:p3:s250:a0", ""},    // not a number
                      RefCase{"f01.Placidus:c0:r2:p3:s250:a0", ""},    // no third setup
                      RefCase{"f01.Placidus:c0:r0:p5:s250:a0", ""},    // no template 5
                      RefCase{"f02.Koch:c0:r0:p3:s250:a0", ""},        // no such file
                      RefCase{"f../01.Placidus:c0:r0:p3:s250:a0", ""}, // not a plain name
                      RefCase{"f01.Placidus:c0:r0", ""}));

// The main window's side, recorded.
class RecordingHost : public IReportChartHost {
public:
    void applyAspectPreset(int preset) override { calls << QStringLiteral("preset %1").arg(preset); }
    int orbMode() const override { return 1; }
    int fixedOrb() const override { return 2; }
    bool fixedHorizon() const override { return true; }
    bool viewAllBitmaps() const override { return true; }
    void beginGraphs() override {}
    QImage statisticsGraph(const QString&, int, int) override { return {}; }
    void endGraphs(bool) override {}
    QStringList calls;
};

TEST_F(ReportPicturesTest, StoredReferenceDrawsTheReportModulesCharts)
{
    RecordingHost host;
    int drawn = 0;
    QRect page;
    std::vector<std::unique_ptr<TDataRadix>>* charts = nullptr;
    ReportChartPictures pictures(*unit, &host,
                                 [&](QPainter& p, const QRect& r, std::vector<std::unique_ptr<TDataRadix>>& c,
                                     const TAppOpciones&, const std::array<TRadixView, kRadixCount>&,
                                     const TParametrosCfgRdx& setup, bool extras) {
                                     ++drawn;
                                     page = r;
                                     charts = &c;
                                     EXPECT_EQ(&setup, &unit->ParametrosCfgRdxReport);
                                     EXPECT_FALSE(extras);
                                     p.fillRect(QRect(0, 0, 10, 10), Qt::black);
                                 });
    EXPECT_TRUE(pictures.storedChartPicture("NA").isNull());
    EXPECT_EQ(drawn, 0);
    const QImage image = pictures.storedChartPicture("f01.Placidus:c0:r1:p7:s300:a4");
    EXPECT_EQ(image.size(), QSize(300, 300));
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(page, QRect(0, 0, 300, 300));
    ASSERT_NE(charts, nullptr);
    EXPECT_EQ(charts->size(), size_t(kRadixCount));
    EXPECT_NE(charts, &unit->RadixSlots); // its own charts, not the main window's
    EXPECT_EQ(host.calls, QStringList({"preset 4"}));
    EXPECT_EQ(QFileInfo(unit->ParametrosCfgRdxReport.FileName).fileName(), "b.rdx");

    // The main charts: the main window's setup and charts, with the page
    // extras in author mode's full view.
    unit->AppOpcionesCurrent.AuthorMode = true;
    ReportChartPictures main(*unit, &host,
                             [&](QPainter&, const QRect& r, std::vector<std::unique_ptr<TDataRadix>>& c,
                                 const TAppOpciones& o, const std::array<TRadixView, kRadixCount>&,
                                 const TParametrosCfgRdx& setup, bool extras) {
                                 EXPECT_EQ(r, QRect(0, 0, 500, 500));
                                 EXPECT_EQ(&c, &unit->RadixSlots);
                                 EXPECT_EQ(&o, &unit->AppOpcionesCurrent);
                                 EXPECT_EQ(&setup, &unit->ParametrosCfgRdx);
                                 EXPECT_TRUE(extras);
                             });
    EXPECT_EQ(main.mainChartPicture(500).size(), QSize(500, 500));
}

// A stored reference's wheel finds the aspects of the main window's choice:
// its points and its cusps. With one aspect wide enough to join any two
// elements, every shown point meets every shown cusp, and no hidden cusp.
TEST_F(ReportPicturesTest, StoredReferenceFindsAspectsToTheMainWindowsCuspsOnly)
{
    TInfoAspecto wide;
    wide.IsActive = wide.IsShown = true;
    wide.Orbe1A = wide.Orbe1B = wide.Orbe2 = 180;
    unit->InfoAspectos.assign(size_t(kAspectDefinitionCount), TInfoAspecto{});
    unit->InfoAspectos[0] = wide;
    for (TDataRoot& cusp : unit->ParametrosCfgRdx.Cusps)
        cusp.Shown = cusp.Id == 0 || cusp.Id == 9; // the Ascendant and the Midheaven
    unit->ParametrosCfgRdxReport.Cusps.assign(size_t(kCuspCount), TDataRoot{});
    for (int c = 0; c < kCuspCount; ++c)
        unit->ParametrosCfgRdxReport.Cusps[size_t(c)] = TDataRoot{c, true};
    std::set<int> cuspsMet;
    int drawn = 0;
    ReportChartPictures pictures(
        *unit, nullptr,
        [&](QPainter&, const QRect&, std::vector<std::unique_ptr<TDataRadix>>& charts, const TAppOpciones&,
            const std::array<TRadixView, kRadixCount>&, const TParametrosCfgRdx&, bool) {
            ++drawn;
            for (const TAspecto& a : charts[0]->Aspects)
                if (a.Group == 1)
                    cuspsMet.insert(a.Second);
        });
    pictures.storedChartPicture("f01.Placidus:c0:r0:p3:s250:a0");
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(cuspsMet, (std::set<int>{0, 9}));
    for (TDataRoot& cusp : unit->ParametrosCfgRdx.Cusps)
        cusp.Shown = true;
}

} // namespace
