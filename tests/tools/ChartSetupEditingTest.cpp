// The chart set-up dialog's work on the open chart-setup file: parameters
// written into the file and memory, house colours repeated, the header of
// a copy, and a table exported and imported as text.
#include "tools/ChartSetupEditing.h"

#include "model/KSTR_CfgRdx.h"
#include "platform/DayCount.h"
#include "platform/KestruneError.h"
#include "platform/Progress.h"
#include "tests/model/SetupFileFixture.h"

#include <gtest/gtest.h>

namespace {

class ChartSetupEditingTest : public SetupFileTest {
protected:
    void SetUp() override
    {
        SetupFileTest::SetUp();
        path = rdxPath(QStringLiteral("prueba.rdx"));
        CreateCfgRdxFile(path);
        d().AppOpcionesCurrent.RdxFile = path;
        OpenCfgRdxFile(path);
    }

    TParametrosCfgRdx& setup() { return d().ParametrosCfgRdx; }
    QString fileValue(int table, int id)
    {
        const QStringList v = QueryColumn(
            path, QStringLiteral("SELECT ValorField FROM CT%1 WHERE IdField = %2").arg(table).arg(id));
        return v.isEmpty() ? QStringLiteral("<none>") : v.front();
    }

    QString path;
};

// A value goes into the file's row and into memory, as text of its type;
// parameter 0 and a locked editor write memory only; a protected file
// nothing; a file that cannot take it leaves memory as it was.
TEST_F(ChartSetupEditingTest, ParameterWrites)
{
    struct Case {
        int Id;
        int Type;
        QVariant Value;
        bool ToFile;
        const char* Memory;
        const char* File;
    };
    const Case cases[] = {
        {81, kCfgRdxInt, 120, true, "120", "120"},
        {1, kCfgRdxBool, true, true, "1", "1"},
        {103, kCfgRdxText, QStringLiteral("Arial Narrow"), true, "Arial Narrow", "Arial Narrow"},
        {300, kCfgRdxFloat, 2.5, true, "2.5", "2.5"},
        {0, kCfgRdxInt, 5, true, "5", "0"},
        {82, kCfgRdxInt, 7, false, "7", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WriteSetupParam(0, c.Id, c.Type, c.Value, c.ToFile), SetupWrite::Written);
        EXPECT_EQ(setup().getText(0, c.Id), QString::fromUtf8(c.Memory)) << c.Id;
        EXPECT_EQ(fileValue(0, c.Id), QString::fromUtf8(c.File)) << c.Id;
    }

    setup().Protect = true;
    EXPECT_EQ(WriteSetupParam(0, 81, kCfgRdxInt, 90, true), SetupWrite::Protected);
    EXPECT_EQ(setup().getInt(0, 81), 120);
    EXPECT_EQ(fileValue(0, 81), QStringLiteral("120"));
    setup().Protect = false;

    // A second table in memory that the file does not have.
    setup().Tables.push_back(setup().Tables[0]);
    setup().NoTable = 2;
    EXPECT_THROW(WriteSetupParam(1, 81, kCfgRdxInt, 60, true), KestruneError);
    EXPECT_EQ(setup().getInt(1, 81), 120);
}

// "3 x 3" repeats houses 1-3 over the twelve and "4 x 4" houses 1-4; the
// axis colours after them are never written.
TEST_F(ChartSetupEditingTest, RepeatedHouseColours)
{
    const std::vector<int> colours = {0xFF, 0xFF00, 0xFF0000, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    auto apply = [&](int n) {
        std::vector<int> houses = colours;
        for (const auto& [id, colour] : RepeatedHouseColours(n, colours)) {
            EXPECT_GE(id, 135);
            EXPECT_LE(id, 146);
            houses[id - 135] = colour;
        }
        return houses;
    };
    EXPECT_EQ(apply(3), (std::vector<int>{0xFF, 0xFF00, 0xFF0000, 0xFF, 0xFF00, 0xFF0000, 0xFF, 0xFF00,
                                          0xFF0000, 0xFF, 0xFF00, 0xFF0000}));
    EXPECT_EQ(apply(4), (std::vector<int>{0xFF, 0xFF00, 0xFF0000, 4, 0xFF, 0xFF00, 0xFF0000, 4, 0xFF, 0xFF00,
                                          0xFF0000, 4}));
    EXPECT_EQ(RepeatedHouseColours(3, colours).size(), 9u);
    EXPECT_TRUE(RepeatedHouseColours(5, colours).empty());
}

TEST_F(ChartSetupEditingTest, CopyHeaderAndDates)
{
    TParametrosCfgRdx copy;
    copy.NamePlantilla = QStringLiteral("Moderna");
    copy.FileDesc = QStringLiteral("Colores suaves");
    copy.FileAutor = QStringLiteral("Ana");
    copy.FileVersion = QStringLiteral("1.00.00");
    copy.FileWeb = QStringLiteral("https://example.org");
    copy.FileMail = QStringLiteral("ana@example.org");
    const double now = EncodeDayCount({2024, 3, 5, 14, 30});
    MarkChartSetupCopy(copy, now);
    EXPECT_EQ(copy.NamePlantilla, QStringLiteral("basado en Moderna"));
    EXPECT_EQ(copy.FileDesc, QStringLiteral("Copia: Colores suaves"));
    EXPECT_TRUE(copy.FileAutor.isEmpty() && copy.FileVersion.isEmpty() && copy.FileWeb.isEmpty() &&
                copy.FileMail.isEmpty());
    EXPECT_EQ(copy.FileDateEdit, now);

    const QString afternoon = SetupDateText(now);
    EXPECT_TRUE(afternoon.startsWith(QStringLiteral(": 2024, "))) << afternoon.toStdString();
    EXPECT_TRUE(afternoon.endsWith(QStringLiteral(" 5, 02:30 pm"))) << afternoon.toStdString();
    EXPECT_TRUE(SetupDateText(EncodeDayCount({1850, 1, 9, 0, 5})).endsWith(QStringLiteral(" 9, 12:05 am")));
}

// A table written out, one value a line as stored, and read into a new
// table: the two tables are equal. With "C" only the colour parameters
// arrive (424 is one, 428 the human figure's is not).
TEST_F(ChartSetupEditingTest, ExportAndImportATable)
{
    std::vector<std::pair<int, QString>> values = {{0, QStringLiteral("1")},
                                                   {81, QStringLiteral("120")},
                                                   {103, QStringLiteral("Times New Roman")},
                                                   {124, QStringLiteral("16777215")},
                                                   {300, QStringLiteral("2,5")},
                                                   {424, QStringLiteral("255")},
                                                   {428, QStringLiteral("65280")}};
    WriteCfgRdxValues(0, values);
    OpenCfgRdxFile(path);
    const QStringList t1 = setup().Tables[0];

    const QString ctp = docs.path(QStringLiteral("t1.ctp"));
    NullProgress progress;
    QList<int> percents;
    ExportChartTable(ctp, t1, progress, [&](int percent) {
        percents << percent;
        return QString();
    });
    EXPECT_EQ(progress.steps(), 452);
    EXPECT_EQ(percents.back(), 100);
    const QByteArray text = ReadFileBytes(ctp);
    EXPECT_TRUE(text.startsWith("1\r\n0\r\n0\r\n"));
    EXPECT_EQ(text.count("\r\n"), 452);
    EXPECT_TRUE(text.contains("\r\nTimes New Roman\r\n"));

    AddCfgRdxTable();
    const ChartTableLines read = ReadChartTable(ctp);
    ASSERT_EQ(read.BadLine, 0);
    ASSERT_EQ(read.Values.size(), 452);
    ImportChartTable(1, read.Values, false);
    OpenCfgRdxFile(path);
    ASSERT_EQ(setup().NoTable, 2);
    EXPECT_EQ(setup().Tables[1], t1);

    AddCfgRdxTable();
    ImportChartTable(2, read.Values, true);
    OpenCfgRdxFile(path);
    for (int id = 0; id < kCfgRdxParamCount; ++id) {
        const QString expected = IsColorParam(id) ? t1[id] : QStringLiteral("0");
        EXPECT_EQ(setup().Tables[2][id], expected) << id;
    }
    EXPECT_EQ(setup().getInt(2, 424), 255);
    EXPECT_EQ(setup().getInt(2, 428), 0);
    EXPECT_EQ(setup().getInt(2, 124), 16777215);
}

// Files the import takes (LF endings, no final line ending, Windows-1252
// text, extra lines ignored) and files it refuses with the first bad line.
TEST_F(ChartSetupEditingTest, ReadingTableFiles)
{
    auto lines = [](int count, const QByteArray& fill) {
        QByteArray text = "1";
        for (int i = 1; i < count; ++i)
            text += "\n" + fill;
        return text;
    };
    struct Case {
        const char* Name;
        QByteArray Bytes;
        int BadLine;
        int Values;
    };
    QByteArray font = lines(452, "0");
    font.replace(font.indexOf("\n0", 2 * 103 - 1), 2, "\nCaf\xe9"); // line 104, parameter 103
    QByteArray wrongColour = lines(452, "0");
    wrongColour.replace(2 * 124 - 1, 2, "\nred"); // line 125, parameter 124
    const Case cases[] = {
        {"LF endings", lines(452, "0"), 0, 452},
        {"short file", "1\r\n0\r\n5", 0, 3},
        {"extra lines", lines(460, "0"), 0, 452},
        {"Windows-1252 font name", font, 0, 452},
        {"first line of two characters", "10\r\n0\r\n", 1, 0},
        {"empty file", "", 1, 0},
        {"a colour that is no number", wrongColour, 125, 0},
    };
    for (const Case& c : cases) {
        const QString file = docs.write(QStringLiteral("t.ctp"), c.Bytes);
        const ChartTableLines read = ReadChartTable(file);
        EXPECT_FALSE(read.Unreadable) << c.Name;
        EXPECT_EQ(read.BadLine, c.BadLine) << c.Name;
        EXPECT_EQ(read.Values.size(), c.Values) << c.Name;
    }
    const ChartTableLines cafe = ReadChartTable(docs.write(QStringLiteral("t.ctp"), font));
    EXPECT_EQ(cafe.Values[103], QStringLiteral("Café"));
    EXPECT_TRUE(ReadChartTable(docs.path(QStringLiteral("missing.ctp"))).Unreadable);
}

} // namespace
