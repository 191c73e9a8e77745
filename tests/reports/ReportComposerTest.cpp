// Report composition on documents made by the tests: every placeholder kind,
// the order of the passes, what a pass leaves for the next, removal of
// false conditions and notes, pictures, aspect lists and cancelling.
#include "reports/ReportComposer.h"

#include "drawing/RtfReader.h"
#include "drawing/RtfWriter.h"
#include "platform/Progress.h"

#include "tests/reports/ReportFixture.h"

#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

// A variable text in bold, written as the editor stores it.
QString BoldRtf(const QString& text)
{
    QTextDocument doc;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCursor(&doc).insertText(text, bold);
    return QString::fromUtf8(DocumentToRtf(doc));
}

// The chart of the conditions: the Sun in Aries in house 1, the Moon in
// Cancer in house 4; every other point hidden.
const FixtureConditionChart& Chart()
{
    static const FixtureConditionChart chart = FixtureConditionChart().point(0, 0, 1).point(1, 3, 4);
    return chart;
}

class ComposeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        texts = new FixtureTexts;
        texts->condition("solAri", "Sol = Ari", "El Sol en Aries.")
            .condition("lunTau", "Lun = Tau", "La Luna en Tauro.")
            .condition("roto", "Sol = = Ari", "nunca")
            .condition("conVar", "Sol = Ari y oLun = 4", "Antes [[v:estilo]] después")
            .condition("rtfCond", BoldRtf(" Sol = Ari "), "Condición RTF.")
            .condition("dup", "Sol = Tau", "primero")
            .condition("dup", "Sol = Ari", "segundo")
            .condition("self", "Sol = Ari", "[[q:self]] otra vez")
            .condition("nota", "Sol = Ari", "[[Nota: solo para el autor]]Texto")
            .constant("nombreCte", "Hola [[f:nombre]]")
            .constant("eco", "[[c:eco]]!")
            .constant("multi", "uno\r\ndos")
            .variable("estilo", BoldRtf("negrita"), 1)
            .variable("plano", BoldRtf("sin formato"), 0)
            .variable("textoPlano", "simple", 1)
            .variable("vacia", BoldRtf(""), 1)
            .variable("conQ", "[[q:solAri]] queda", 0)
            .picture("rueda", "fAstro:c0:r0:p1:s250:a0")
            .picture("mala", "NA");
    }
    static void TearDownTestSuite()
    {
        delete texts;
        texts = nullptr;
    }

    ReportRun run(QTextDocument& doc)
    {
        ReportRun r;
        r.Document = &doc;
        r.Texts = &texts->store;
        r.Fields.Nombre = QStringLiteral("Ana");
        r.Fields.NombreCompleto = QStringLiteral("Ana Pérez");
        r.Fields.Lugar = QStringLiteral("Lima, Perú");
        r.Chart = &Chart();
        r.Pictures = &pictures;
        return r;
    }
    QString compose(const QString& text, ReportPasses passes = {})
    {
        ReportDocument doc;
        SetPlainParagraphs(doc, text);
        ReportRun r = run(doc);
        r.Passes = passes;
        EXPECT_EQ(ReportComposer(r).ComposeReport(), ReportOutcome::Completed);
        return doc.toPlainText();
    }

    static inline FixtureTexts* texts = nullptr;
    RecordingPictures pictures;
};

struct TextCase {
    const char* name;
    const char16_t* in;
    const char16_t* out;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class ComposeTextTest : public ComposeTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ComposeTextTest, ReplacesAsTheTextsAndTheChartSay)
{
    EXPECT_EQ(compose(QString::fromUtf16(GetParam().in)), QString::fromUtf16(GetParam().out));
}

// Worked out from the fixture database and chart above.
INSTANTIATE_TEST_SUITE_P(
    Table, ComposeTextTest,
    ::testing::Values(
        TextCase{"NoPlaceholders", u"Sin marcas.\nSegunda línea.", u"Sin marcas.\nSegunda línea."},
        TextCase{"Fields", u"[[f:nombre]] / [[f:nombrecompleto]] / [[f:lugar]]",
                 u"Ana / Ana Pérez / Lima, Perú"},
        TextCase{"TrueCondition", u"A\n[[q:solAri]]\nB", u"A\nEl Sol en Aries.\nB"},
        TextCase{"FalseConditionTakesItsLine", u"A\n[[q:lunTau]]\nB", u"A\nB"},
        TextCase{"SyntaxErrorMark", u"A\n[[q:roto]]\nB", u"A\n[[q:roto]]->[[ERROR EN SINTAXIS]]\nB"},
        TextCase{"ConditionTextWithVariable", u"[[q:conVar]]", u"Antes negrita después"},
        TextCase{"ConditionStoredAsRtf", u"[[q:rtfCond]]", u"Condición RTF."},
        TextCase{"DuplicateTakesTheOlderRow", u"[[q:dup]]\nfin", u"fin"},
        TextCase{"TextHoldingItsOwnConditionDoesNotLoop", u"[[q:self]]", u"[[q:self]] otra vez"},
        // A note goes with the whole text run it sits in: here the paragraph.
        TextCase{"NoteInsideAConditionText", u"[[q:nota]] y más\nQueda", u"Queda"},
        TextCase{"FieldInsideAConstantStays", u"[[c:nombreCte]]", u"Hola [[f:nombre]]"},
        TextCase{"ConstantHoldingItselfDoesNotLoop", u"[[c:eco]]", u"[[c:eco]]!"},
        TextCase{"ConstantLineBreaksBecomeParagraphs", u"[[c:multi]]", u"uno\ndos"},
        TextCase{"VariableRtfAsPlainText", u"[[v:plano]]", u"sin formato"},
        TextCase{"VariableRtfFlagOnPlainText", u"[[v:textoPlano]]", u"simple"},
        TextCase{"EmptyRtfVariableLeavesNoPlaceholder", u"a[[v:vacia]]b", u"ab"},
        TextCase{"ConditionInsideAVariableStays", u"[[v:conQ]]", u"[[q:solAri]] queda"},
        TextCase{"UnknownNamesStay", u"[[c:desconocida]] [[v:nada]]", u"[[c:desconocida]] [[v:nada]]"},
        TextCase{"NoteRemoved", u"[[Nota: borrar]]\nQueda", u"Queda"},
        TextCase{"NoteWithoutEndStays", u"Sin cierre [[Nota: x", u"Sin cierre [[Nota: x"},
        TextCase{"CaseMatters", u"[[q:SOLARI]]", u"[[q:SOLARI]]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComposeTest, PassesSwitchedOffLeaveTheirPlaceholders)
{
    ReportPasses noNulls;
    noNulls.Nulls = false;
    EXPECT_EQ(compose(QStringLiteral("A\n[[q:lunTau]]\nB"), noNulls), QStringLiteral("A\n[[NULO]]\nB"));
    ReportPasses none;
    none.Conditions = none.Constants = none.Variables = none.Pictures = none.Graphs = false;
    const QString all =
        QStringLiteral("[[q:solAri]] [[c:eco]] [[v:textoPlano]] [[g:rueda]] [[e:tipoModA_0]]");
    EXPECT_EQ(compose(all, none), all);
    EXPECT_TRUE(pictures.calls.isEmpty());
}

TEST_F(ComposeTest, NullRemovalTakesOnlyTheRunHoldingThePlaceholder)
{
    // "[[q:lunTau]]" in bold inside a normal paragraph: only the bold run goes.
    ReportDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Antes "));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("[[q:lunTau]]"), bold);
    c.insertText(QStringLiteral(" después"), QTextCharFormat());
    c.insertBlock();
    c.insertText(QStringLiteral("Otra"));
    ReportComposer(run(doc)).ComposeReport();
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Antes  después\nOtra"));
}

TEST_F(ComposeTest, RtfVariableKeepsItsFormatting)
{
    ReportDocument doc;
    SetPlainParagraphs(doc, QStringLiteral("x [[v:estilo]] y"));
    ReportComposer(run(doc)).ComposeReport();
    ASSERT_EQ(doc.toPlainText(), QStringLiteral("x negrita y"));
    QTextCursor c(&doc);
    c.setPosition(4);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    c.setPosition(1);
    EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(ComposeTest, PicturesGraphsAndWheelsAreAskedForAndInserted)
{
    ReportDocument doc;
    SetPlainParagraphs(doc, QStringLiteral("[[g:rueda]][[g:mala]]\n[[e:tipoModA_3]] [[e:elemModB_0]] "
                                           "[[e:elemModA_6]]\n[[r:radix01]][[r:radix06]][[r:radix01]]"));
    ReportComposer(run(doc)).ComposeReport(false);
    EXPECT_EQ(pictures.calls,
              QStringList({"g:fAstro:c0:r0:p1:s250:a0", "g:NA", "begin", "e:ChartAspTipoA:0:6",
                           "e:ChartAspTipoA:1:3", "end:0", "r:700", "r:200"}));
    // The invalid reference and the second model's graph left nothing;
    // the same wheel twice is drawn once and inserted twice.
    EXPECT_EQ(PictureSizes(doc),
              QStringList({"250x250", "100x100", "100x100", "700x700", "200x200", "700x700"}));
    EXPECT_EQ(doc.toPlainText().count(QLatin1String("[[")), 0);
    // Pictures are made transparent where the corner's colour is.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QImage img = doc.resource(QTextDocument::ImageResource,
                                                QUrl(it.fragment().charFormat().toImageFormat().name()))
                                       .value<QImage>();
                EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
                EXPECT_EQ(qAlpha(img.pixel(img.width() / 2, img.height() / 2)), 255);
            }
}

TEST(GraphOfModelTest, NamesTheGraphChartAndType)
{
    EXPECT_EQ(GraphOfModel("elemModA", false), std::make_pair(QStringLiteral("ChartAspTipoA"), 0));
    EXPECT_EQ(GraphOfModel("soloModA", false), std::make_pair(QStringLiteral("ChartAspClaseA"), 0));
    EXPECT_EQ(GraphOfModel("natuModB", true), std::make_pair(QStringLiteral("ChartAspAngleB"), 0));
    EXPECT_EQ(GraphOfModel("grupModA", false), std::make_pair(QStringLiteral("ChartAspItemsA"), 0));
    EXPECT_EQ(GraphOfModel("signModA", false), std::make_pair(QStringLiteral("ChartAspCasasA"), 0));
    EXPECT_EQ(GraphOfModel("clasModA", false), std::make_pair(QStringLiteral("ChartAspClaseA"), 1));
    EXPECT_EQ(GraphOfModel("aspeModB", true), std::make_pair(QStringLiteral("ChartAspAngleB"), 1));
    EXPECT_EQ(GraphOfModel("itemModA", false), std::make_pair(QStringLiteral("ChartAspItemsA"), 1));
    EXPECT_EQ(GraphOfModel("casaModB", true), std::make_pair(QStringLiteral("ChartAspCasasB"), 1));
    EXPECT_TRUE(GraphOfModel("casaModB", false).first.isEmpty());
}

TEST_F(ComposeTest, ProgressCountsThePlaceholdersLeftAfterTheConditions)
{
    ReportDocument doc;
    SetPlainParagraphs(doc,
                       QStringLiteral("[[q:solAri]] [[c:eco]] [[v:textoPlano]] [[r:radix03]] [[Nota:x]]"));
    NullProgress progress;
    ReportRun r = run(doc);
    r.Progress = &progress;
    ReportComposer composer(r);
    composer.ComposeReport();
    // After the conditions: [[c:eco]], [[v:textoPlano]], [[r:radix03]], [[Nota:x]].
    EXPECT_EQ(progress.maximum(), 4);
    // One step per constant, variable and wheel once the count is known.
    EXPECT_EQ(progress.steps(), 3);
    EXPECT_TRUE(progress.finished());
}

TEST_F(ComposeTest, CancellingStopsBetweenReplacementsAndKeepsWhatWasDone)
{
    ReportDocument doc;
    SetPlainParagraphs(doc, QStringLiteral("[[c:eco]] [[v:textoPlano]] [[r:radix02]]"));
    ReportRun r = run(doc);
    int asked = 0;
    r.CancelRequested = [&asked] { return ++asked > 1; };
    EXPECT_EQ(ReportComposer(r).ComposeReport(), ReportOutcome::Cancelled);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("[[c:eco]]! simple [[r:radix02]]"));
}

// ---------------------------------------------------------------------------
// Aspect lists

class AspectListTest : public ComposeTest {
protected:
    void SetUp() override
    {
        chart.Name = QStringLiteral("prueba");
        for (int i = 0; i < kPointCount; ++i) {
            TInfoPlanetaAstrologia e;
            e.Index = i;
            e.Sign = i % 12;
            e.House = 1 + i % 12;
            chart.EclipticModel.push_back(e);
            e.Sign = (i + 1) % 12;
            e.House = 1 + (i + 1) % 12;
            chart.MundaneModel.push_back(e);
        }
        chart.RulesEcliptic[0] = QStringList{"5"};
        definitions.resize(3);
        for (auto& d : definitions) {
            d.IsShown = true;
            d.Icon = QStringLiteral("m");
        }
        definitions[2].IsShown = false;
        items.assign(kPointCount, TDataRoot{0, true});
        cusps.assign(kCuspCount, TDataRoot{0, true});
    }
    static TAspecto aspect(const QString& key, int group, int first, int second, int def, float exact = 80,
                           float deviation = 1.5f)
    {
        TAspecto a;
        a.Key = key;
        a.Group = group;
        a.First = first;
        a.Second = second;
        a.Definition = def;
        a.Exactness = exact;
        a.Deviation = deviation;
        return a;
    }
    QString list(bool twoModels, const QString& text)
    {
        ReportDocument doc;
        SetPlainParagraphs(doc, text);
        ReportRun r = run(doc);
        r.Aspects.Chart = &chart;
        r.Aspects.Definitions = &definitions;
        r.Aspects.ItemsView = &items;
        r.Aspects.CuspsView = &cusps;
        r.Aspects.TwoModels = twoModels;
        r.Aspects.StrengthMin = 50;
        ReportComposer(r).ComposeReport();
        // Pictures read as "#" for short.
        return doc.toPlainText().replace(QChar::ObjectReplacementCharacter, QLatin1Char('#'));
    }
    TDataRadix chart;
    std::vector<TInfoAspecto> definitions;
    std::vector<TDataRoot> items, cusps;
};

TEST_F(AspectListTest, OneModelListsTheShownEclipticAspects)
{
    chart.ModelAspects = {aspect("ep00ep04", 0, 0, 4, 0, 80, 2.5f), aspect("ep01ec09", 1, 1, 9, 1, 80, 0.75f),
                          aspect("ep02ep03", 0, 2, 3, 2),     // definition not shown
                          aspect("ep05ep06", 0, 5, 6, 0, 10), // too weak
                          aspect("ap00ap04", 0, 0, 4, 0)};    // mundane: not listed
    items[7].Shown = items[8].Shown = false;
    chart.ModelAspects.push_back(aspect("ep07ep08", 0, 7, 8, 0)); // neither point shown
    // Entry: rulers, point glyph, house, sign glyph; aspect glyph, blank;
    // the second point the same way or, for a cusp, its house numeral and
    // sign glyph; nothing after it (the orbs are the aspect table's). Point
    // 0: rules "5", house 1; point 4: house 5; point 1: house 2; cusp 9
    // (house X).
    EXPECT_EQ(list(false, QStringLiteral("Lista:\n[[listaspects]]\nFin")),
              QStringLiteral("Lista:\n1.)   5#1####5#\n\n2.)   #2###X#\n\n\nFin"));
}

TEST_F(AspectListTest, BothPlaceholdersGetTheirOwnLists)
{
    chart.ModelAspects = {aspect("ep00ep04", 0, 0, 4, 0), aspect("ap00ap04", 0, 0, 4, 1),
                          aspect("ep01ep02", 0, 1, 2, 0), aspect("ap05ap06", 0, 5, 6, 0)};
    // The pair 01-02 has two cross aspects through its rulers.
    chart.CrossAspects = {aspect("p01p02[0]*p07p02[1]", 0, 7, 2, 1),
                          aspect("p01p02[0]*p08p01[0]", 0, 8, 1, 0)};
    const QString text = list(true, QStringLiteral("[[listaspects]]\n--\n[[listaspects_OD]]"));
    const QStringList parts = text.split(QStringLiteral("\n--\n"));
    ASSERT_EQ(parts.size(), 2);
    // Full list: the ecliptic aspect with its mundane twin; the pair with
    // two cross aspects (the second on a numbered line of its own); the
    // mundane aspect without twin after three blank pictures. Houses of the
    // mundane model are one more than the ecliptic ones in this fixture.
    EXPECT_EQ(parts[0], "1.)   5#1####5#   :   #2####6#\n\n"
                        "2.)   #2####3#   :   (D) #9####4#\n\n"
                        "3.)   #2####3#   :   (D) #10####3#\n\n"
                        "4.)   ###   :   #7####8#\n\n");
    // Cross-model list: only the cross aspects, each on a numbered line.
    EXPECT_EQ(parts[1], "1.)   #2####3#   :   (D) #9####4#\n\n"
                        "2.)   #2####3#   :   (D) #10####3#\n\n");
}

} // namespace
