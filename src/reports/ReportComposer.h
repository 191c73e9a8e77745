#pragma once

// Report composition: a report template is a rich-text document whose
// placeholders, written "[[" kind ":" name "]]", are replaced pass by pass
// with the chart's names and dates, the texts of the open report-text
// database chosen by conditions evaluated on the chart, wheel pictures,
// statistics graphs and aspect lists. What is left is the finished report.
//
// The passes, in this order (a pass replaces what earlier passes inserted,
// so the order is part of the template format):
//   fields       [[f:nombre]] [[f:nombrecompleto]] [[f:dateGMT]]
//                [[f:onlydate]] [[f:lugar]] [[f:cordenadas]]
//   q            [[q:name]]  a condition's text when it holds, [[NULO]]
//                when not, an error mark when it cannot be evaluated
//   c            [[c:name]]  a constant, as plain text
//   v            [[v:name]]  a variable, with its formatting when IsRTF is 1
//   g            [[g:name]]  a wheel drawn from a stored chart reference
//   e            [[e:model_n]] a statistics graph
//   r            [[r:radix01]] .. [[r:radix06]] the main charts, 700 .. 200 px
//   aspect list  [[listaspects]] [[listaspects_OD]]
//   null         [[NULO]] removed with the text run holding it
//   notes        [[Nota:...]] removed with the text runs holding it
// Each hit is replaced in place and the search goes on after what was
// inserted, so a text that holds its own placeholder never loops.

#include "model/KSTR_Records.h"
#include "reports/Report_Routines.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QTextCharFormat>

#include <functional>
#include <map>
#include <set>
#include <vector>

class IProgress;
class QTextCursor;
class QTextDocument;
class ReportTextStore;
class TDMRdx;

// The field values of the first chart.
struct ReportFields {
    QString Nombre;         // the person's first name
    QString NombreCompleto; // first name and surname
    QString DateGMT;        // date and time in universal time, long form
    QString OnlyDate;       // local date, short form
    QString Lugar;          // "place, country" (empty without a place)
    QString Cordenadas;     // "Lat.:..., Long.:..." (empty without a place)
};

// The fields of chart: names of its person (reads the contacts data unit's
// database, empty without one), event date formats 8 (GMT) and 2 (local),
// place and coordinates when the event has a place.
ReportFields ReportFieldsOf(const TDataRadix& chart);

// The passes the report window lets the user switch off; all on by default.
struct ReportPasses {
    bool Conditions = true; // q
    bool Constants = true;  // c
    bool Variables = true;  // v
    bool Pictures = true;   // g
    bool Graphs = true;     // e
    bool Nulls = true;      // [[NULO]] removal
};

// A glyph of the glyph font and its colour.
struct GlyphLook {
    QString Text;
    QColor Colour = Qt::black;
};

// The pictures a report inserts, drawn by the program's chart drawing and
// statistics graphs (tests give their own).
class IReportPictures {
public:
    virtual ~IReportPictures() = default;
    // The wheel of a stored chart reference (Imagenes.Parametro); a null
    // image when the reference is not valid.
    virtual QImage storedChartPicture(const QString& parametro) = 0;
    // The main window's charts as the wheel shows them, size x size pixels.
    virtual QImage mainChartPicture(int size) = 0;
    // Around the graphs of a run.
    virtual void beginGraphs() {}
    // A statistics graph: the graph chart's name ("ChartAspTipoA" ..), the
    // graph type (0 signs, 1 aspects) and the label style (0-6).
    virtual QImage statisticsGraph(const QString& chart, int graphType, int labelStyle) = 0;
    virtual void endGraphs(bool restoreVisibility) {}
    // The glyph and colour of a chart point (index 0-32), the colour of a
    // sign's glyph (sign 0-11).
    virtual GlyphLook pointGlyph(int index) = 0;
    virtual QColor signGlyphColor(int sign) = 0;
};

// What the aspect lists read.
struct AspectListData {
    const TDataRadix* Chart = nullptr;                      // the first chart
    const std::vector<TInfoAspecto>* Definitions = nullptr; // the aspect definitions
    const std::vector<TDataRoot>* ItemsView = nullptr;      // points shown in the views
    const std::vector<TDataRoot>* CuspsView = nullptr;      // cusps shown in the views
    bool TwoModels = false; // the ecliptic and mundane models with their cross aspects
    bool PointPoint = true; // point-point aspects are listed
    bool PointCusp = true;  // point-cusp aspects are listed
    int StrengthMin = 0;    // lowest exactness listed, per cent
};

// The aspect-list data of the main window's first chart (reads the chart
// data unit).
AspectListData AspectListDataOf(const TDMRdx& unit);

// Everything one composition works with. Document and Texts are required;
// the others may be left empty (no binding, no pictures, no progress).
struct ReportRun {
    QTextDocument* Document = nullptr;
    ReportTextStore* Texts = nullptr;
    ReportFields Fields;
    const IConditionChart* Chart = nullptr; // the chart the conditions are bound to
    AspectListData Aspects;
    IReportPictures* Pictures = nullptr;
    IProgress* Progress = nullptr;
    ReportPasses Passes;
    std::function<bool()> CancelRequested; // tested between replacements
};

enum class ReportOutcome { Completed, Cancelled };

class ReportComposer {
public:
    explicit ReportComposer(ReportRun run);

    // Composes the document. RestoreGraphWindow: the graph window gets its
    // visibility back after the graphs (the last section of a run).
    // KestruneError on a failure: the document stays as far as the run got.
    ReportOutcome ComposeReport(bool RestoreGraphWindow = true);

    // Replaces every occurrence of text with value in the document (as
    // plain text in the format of the occurrence); the number replaced.
    int ReplaceFieldPlaceholder(const QString& text, const QString& value);

    // The passes, each on the whole document.
    void ReplaceFieldsAndBindChart();
    void ReplaceConditionPlaceholders();
    void ReplaceTextPlaceholders(const QString& table, const QString& field, const QString& kind);
    void ReplacePicturePlaceholders();
    void ReplaceGraphPlaceholders(bool restoreGraphWindow);
    void ReplaceWheelPlaceholders();
    void replaceAspectListPlaceholders();
    void RemoveNullParagraphs();
    void RemoveNotes();

    // Writes the aspect list of the first chart at cursor.
    void WriteAspectList(QTextCursor& cursor, bool crossOnly);

    // Steps counted for the progress (every "[[" after the conditions).
    int progressMaximum() const { return m_maximum; }

private:
    struct Hit;
    void checkCancel() const;
    void step();
    QString lookup(const QString& table, const QString& field, const QString& name);
    void insertPlain(QTextCursor& cursor, const QString& text, const QTextCharFormat& format);
    void insertPicture(QTextCursor& cursor, const QImage& image);
    void insertGlyph(QTextCursor& cursor, const QString& text, const QString& family, int pointSize,
                     const QColor& colour, int width);
    // One entry of the aspect list: for each of the pair, the houses it rules
    // and its glyph, house and sign (a cusp: its house number and sign),
    // with the aspect's glyph between them.
    void writeAspectEntry(QTextCursor& cursor, const QString& key, QChar model, int definition);
    void writeNumberedLine(QTextCursor& cursor, int& number);
    void writeText(QTextCursor& cursor, const QString& text, const QColor& colour, int pointSize);
    std::set<QString> namesIn(const QString& kind) const;
    void removeWidened(const QString& open, const QString& close);

    ReportRun m_run;
    int m_maximum = 0;
    int m_position = 0;
    // Pictures drawn during this composition, by reference text: owned by
    // the composer and dropped with it, so a report draws each picture once.
    std::map<QString, QImage> m_pictureCache;
};

// Replaces every occurrence of text in doc with value, as plain text in the
// format of the occurrence (line breaks become paragraphs); the number
// replaced. Each search goes on after the value inserted.
int ReplaceDocumentText(QTextDocument& doc, const QString& text, const QString& value);

// The text of every "[[" + kind + ":" name "]]" in text.
std::set<QString> PlaceholderNames(const QString& text, const QString& kind);

// The graph chart and type of a "[[e:" model name ("elemModA" ..), or an
// empty chart name when the model is not drawn (a model B name while the
// second model is off).
std::pair<QString, int> GraphOfModel(const QString& model, bool twoModels);
