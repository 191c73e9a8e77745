/*
 * Fills a report template in place by replacing its "[[...]]" placeholders with texts, pictures
 * and aspect lists, one kind per pass. Most passes loop alike: find the next placeholder, replace
 * it, then search on behind what was inserted, so inserted text is not expanded by its own
 * placeholder again. ComposeReport fixes the order of the passes, because a text put in early may
 * hold placeholders that a later pass resolves, and null marks and notes must go last. The passes
 * share the document, the picture cache and the progress counters. A cancel request travels as an
 * exception up to ComposeReport.
 */
#include "reports/ReportComposer.h"

#include "contacts/RLV_Data.h"
#include "contacts/RLV_Formatting.h"
#include "contacts/RLV_Routines.h"
#include "drawing/KSTR_Glyphs.h"
#include "drawing/RtfReader.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Helpers.h"
#include "platform/KestruneError.h"
#include "platform/Paths.h"
#include "platform/Progress.h"
#include "reports/ReportTextStore.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace {

// The mark a condition leaves when it does not hold. RemoveNullParagraphs later deletes it
// together with the text run around it.
const QString kNull = QStringLiteral("[[NULO]]");
const QString kIdentificador = QStringLiteral("Identificador");

// Thrown between replacements when the user asked to stop.
struct RunCancelled {};

// The scale at which pictures of the aspect lists are drawn: sharp on paper.
constexpr int kGlyphScale = 3;

// Returns a null cursor when nothing is found, which ends the callers' loops. The search goes
// paragraph by paragraph, so a placeholder broken over two paragraphs is not matched.
QTextCursor Find(QTextDocument* doc, const QString& text, int from)
{
    return doc->find(text, from, QTextDocument::FindCaseSensitively);
}

// The character format of the first character of a selection.
QTextCharFormat FormatOfHit(const QTextCursor& hit)
{
    QTextCursor c(hit.document());
    // A cursor reports the format of the character before it, so it has to stand one past the
    // start to read the first selected character.
    c.setPosition(hit.selectionStart() + 1);
    QTextCharFormat f = c.charFormat();
    // New text must not take over the format of an image object, so that case falls back to the
    // default format.
    if (f.isImageFormat())
        f = QTextCharFormat();
    return f;
}

// Line breaks of stored texts ("\r\n", "\r", "\n") as paragraph breaks.
QString Paragraphs(QString text)
{
    // The pair goes first: replacing "\r" first would turn "a\r\nb" into "a\n\nb" and add an empty
    // paragraph. QTextCursor::insertText then starts a new paragraph at each "\n".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// A picture "made transparent" as the report pictures are: the colour of its
// bottom-left pixel becomes transparent.
QImage MadeTransparent(const QImage& image)
{
    // A null image has no bottom-left pixel to read the key colour from.
    if (image.isNull())
        return image;
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    // Alpha is forced to opaque here and in the comparison below, so only red, green and blue
    // decide. Matching pixels are cleared wherever they lie, also inside the drawing.
    const QRgb key = out.pixel(0, out.height() - 1) | 0xFF000000u;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
    }
    return out;
}

// The fragment (a run of one format) that holds position pos of block, or an
// invalid one.
QTextFragment FragmentAt(const QTextBlock& block, int pos)
{
    // Positions are those of the document, not of the block. The paragraph break belongs to no
    // fragment, so asking for its position gives the invalid result.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.contains(pos))
            return f;
    }
    return {};
}

// The frame (table cell or root frame) a position lies in.
int CellKey(QTextDocument* doc, int pos)
{
    QTextCursor c(doc);
    c.setPosition(pos);
    if (QTextTable* t = c.currentTable()) {
        const QTextTableCell cell = t->cellAt(c);
        // The first position differs from cell to cell, so it serves as the cell's identity: equal
        // keys mean the same cell, and -1 means outside any table.
        return cell.firstPosition();
    }
    return -1;
}

// The selection from the start of the run holding from to the start of the
// run after the one holding to - 1: the placeholder goes with the text run
// it sits in, and with the paragraph break when it ends its paragraph.
QTextCursor WidenedSelection(QTextDocument* doc, int from, int to)
{
    const QTextBlock startBlock = doc->findBlock(from);
    // to is exclusive and may already be the start of the next paragraph, so the last block and
    // run are looked up at to - 1.
    const QTextBlock endBlock = doc->findBlock(to - 1);
    const QTextFragment first = FragmentAt(startBlock, from);
    const QTextFragment last = FragmentAt(endBlock, to - 1);
    int start = first.isValid() ? first.position() : from;
    int end = last.isValid() ? last.position() + last.length() : to;
    // Runs of one format that the document keeps in pieces count as one.
    for (bool moved = first.isValid(); moved;) {
        // The scan runs left to right while start moves left, so it repeats until nothing moves.
        // With equal runs at 0-3, 3-6 and 6-9 and start at 6, the first pass moves start to 3, the
        // second to 0, and the third ends the loop.
        moved = false;
        for (auto it = startBlock.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() + f.length() == start && f.charFormat() == first.charFormat()) {
                start = f.position();
                moved = true;
            }
        }
    }
    for (bool moved = last.isValid(); moved;) {
        // The same towards the right. Here one pass can already take in several neighbours, and a
        // last pass without a move ends the loop.
        moved = false;
        for (auto it = endBlock.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() == end && f.charFormat() == last.charFormat()) {
                end = f.position() + f.length();
                moved = true;
            }
        }
    }
    // The start of the next run: in this paragraph, or the next paragraph's
    // start (taking the paragraph break with it, never out of a table cell),
    // or the end of the document.
    const int blockEnd = endBlock.position() + endBlock.length() - 1;
    // blockEnd is the position of the paragraph break. For a block at 10 with length 6 it is 15: a
    // run ending there extends to 16, the start of the next paragraph, so the whole line
    // disappears. In the last paragraph, or when the next one lies in another cell, it stays at
    // 15.
    if (end >= blockEnd) {
        const QTextBlock next = endBlock.next();
        end = next.isValid() && CellKey(doc, next.position()) == CellKey(doc, blockEnd) ? next.position()
                                                                                        : blockEnd;
    }
    QTextCursor sel(doc);
    sel.setPosition(start);
    sel.setPosition(end, QTextCursor::KeepAnchor);
    return sel;
}

QString ModelOf(const QString& model, bool twoModels)
{
    static const QStringList names = {"elemMod", "natuMod", "soloMod", "grupMod", "signMod",
                                      "tipoMod", "clasMod", "aspeMod", "itemMod", "casaMod"};
    // The "A" names are tried before the "B" names, and "B" counts only with two models:
    // "elemModB" gives an empty result when twoModels is false.
    for (const QString& suffix : {QStringLiteral("A"), QStringLiteral("B")}) {
        if (suffix == QLatin1String("B") && !twoModels)
            break;
        for (const QString& n : names)
            if (model.contains(n + suffix))
                return n + suffix;
    }
    return {};
}

} // namespace

// ModelOf yields eight characters: the first seven select the table entry, and the last letter is
// appended to the chart name. With two models "signModB" gives "ChartAspCasasB" and 0. The table
// must hold the same ten names as ModelOf, because at() throws for a missing one. An unknown model
// gives an empty chart name, which the caller takes as no picture.
std::pair<QString, int> GraphOfModel(const QString& model, bool twoModels)
{
    const QString m = ModelOf(model, twoModels);
    if (m.isEmpty())
        return {QString(), 0};
    static const std::map<QString, std::pair<QString, int>> graphs = {
        {"elemMod", {"ChartAspTipo", 0}},  {"soloMod", {"ChartAspClase", 0}},
        {"natuMod", {"ChartAspAngle", 0}}, {"grupMod", {"ChartAspItems", 0}},
        {"signMod", {"ChartAspCasas", 0}}, {"tipoMod", {"ChartAspTipo", 1}},
        {"clasMod", {"ChartAspClase", 1}}, {"aspeMod", {"ChartAspAngle", 1}},
        {"itemMod", {"ChartAspItems", 1}}, {"casaMod", {"ChartAspCasas", 1}}};
    const auto& g = graphs.at(m.left(7));
    return {g.first + m.right(1), g.second};
}

int ReplaceDocumentText(QTextDocument& doc, const QString& text, const QString& value)
{
    int count = 0;
    int from = 0;
    // The search resumes behind the inserted value, so a value that contains the placeholder
    // itself cannot make the loop endless.
    for (QTextCursor hit = Find(&doc, text, from); !hit.isNull(); hit = Find(&doc, text, from)) {
        hit.insertText(Paragraphs(value), FormatOfHit(hit));
        from = hit.position();
        ++count;
    }
    return count;
}

// Collects the names in a set, so repeated placeholders count once: "[[c:a]] [[c:b]] [[c:a]]" with
// kind "c" gives a and b. The passes use it to skip stored ids that the document does not mention.
std::set<QString> PlaceholderNames(const QString& text, const QString& kind)
{
    std::set<QString> names;
    const QString open = QStringLiteral("[[") + kind + QLatin1Char(':');
    qsizetype i = 0;
    while ((i = text.indexOf(open, i)) >= 0) {
        const qsizetype start = i + open.size();
        const qsizetype end = text.indexOf(QLatin1String("]]"), start);
        // With no "]]" after this opening, no later opening can be closed either, so the scan
        // ends.
        if (end < 0)
            break;
        names.insert(text.mid(start, end - start));
        // Continuing from the start of the name rather than its end also finds an opening nested
        // inside: "[[c:x[[c:y]]" yields "x[[c:y" and "y".
        i = start;
    }
    return names;
}

ReportFields ReportFieldsOf(const TDataRadix& chart)
{
    ReportFields f;
    // The names come from the contacts, so they are looked up only when DMExists says so.
    // Otherwise both fields keep their initial values.
    if (DMExists()) {
        f.Nombre = GetPersonName(chart.Event.Id_Persona, false);
        f.NombreCompleto = GetPersonName(chart.Event.Id_Persona, true);
    }
    f.DateGMT = FormatEventDateTime(chart.Event, 8, true);
    f.OnlyDate = FormatEventDateTime(chart.Event, 2, false);
    // Either an id or a name is enough for a place. With neither, Lugar and Cordenadas keep their
    // initial values.
    if (chart.Place.IdLugarGeo >= 0 || !chart.Place.Nombre.isEmpty()) {
        f.Lugar = chart.Place.Nombre + QStringLiteral(", ") + chart.Place.NombrePais;
        const QString lat = DMExists() ? GetLangTextContacts(52) : QString();
        const QString lon = DMExists() ? GetLangTextContacts(51) : QString();
        f.Cordenadas = lat + QLatin1Char(':') + FormatAngle(chart.Place.Lat, kHemisphereLatitude) +
                       QStringLiteral(", ") + lon + QLatin1Char(':') +
                       FormatAngle(chart.Place.Lon, kHemisphereLongitude);
    }
    return f;
}

// The result points into unit and copies only the options, so unit must outlive it and its radix
// slot must not be replaced meanwhile. Without slots Chart is null, and WriteAspectList then
// writes nothing.
AspectListData AspectListDataOf(const TDMRdx& unit)
{
    AspectListData d;
    d.Chart = unit.RadixSlots.empty() ? nullptr : unit.RadixSlots.front().get();
    d.Definitions = &unit.InfoAspectos;
    d.ItemsView = &unit.ItemsView;
    d.CuspsView = &unit.CuspsView;
    d.TwoModels = unit.AppOpcionesCurrent.IsAspEclipAsc == 1;
    d.PointPoint = unit.AppOpcionesCurrent.AspectFilter3;
    d.PointCusp = unit.AppOpcionesCurrent.AspectFilter4;
    d.StrengthMin = unit.AppOpcionesCurrent.AspectStrengthMin;
    return d;
}

ReportComposer::ReportComposer(ReportRun run) : m_run(std::move(run))
{
    // run has been moved from, so the check reads m_run. The passes use these two pointers without
    // testing them again, whereas Chart, Progress and Pictures may be null and are tested where
    // they are used.
    if (!m_run.Document || !m_run.Texts)
        throw KestruneError(QStringLiteral("A report needs a document and a report-text database."));
}

void ReportComposer::checkCancel() const
{
    // The exception unwinds the running pass. Replacements already made stay in the document.
    if (m_run.CancelRequested && m_run.CancelRequested())
        throw RunCancelled();
}

// Called once after each finished replacement, so a cancel never leaves a placeholder half
// replaced.
void ReportComposer::step()
{
    ++m_position;
    // Inserted texts can bring in more placeholders than were counted at the start. The larger
    // number is shown as the total, so the thirteenth of twelve reads "13 de 13".
    if (m_run.Progress)
        m_run.Progress->step(QStringLiteral("Creando Reporte parámetro: %1 de %2")
                                 .arg(m_position)
                                 .arg(std::max(m_maximum, m_position)));
    checkCancel();
}

QString ReportComposer::lookup(const QString& table, const QString& field, const QString& name)
{
    return m_run.Texts->LookupValue(table, field, kIdentificador, name);
}

std::set<QString> ReportComposer::namesIn(const QString& kind) const
{
    // This is a snapshot: a pass whose insertions may add names of its own kind has to put them
    // into its set itself.
    return PlaceholderNames(m_run.Document->toPlainText(), kind);
}

void ReportComposer::insertPlain(QTextCursor& cursor, const QString& text, const QTextCharFormat& format)
{
    // A selection in the cursor is replaced by the text. The cursor ends up behind it, and the
    // loops take their next search position from there.
    cursor.insertText(Paragraphs(text), format);
}

void ReportComposer::insertPicture(QTextCursor& cursor, const QImage& image)
{
    // The callers have already deleted the placeholder, so a missing picture simply leaves nothing
    // in its place.
    if (image.isNull())
        return;
    const QImage transparent = MadeTransparent(image);
    QTextImageFormat f;
    f.setName(AddDocumentImage(*m_run.Document, transparent));
    // The size in the document is in logical units: a picture 1400 pixels wide with a ratio of 2
    // is shown 700 wide.
    const qreal ratio = transparent.devicePixelRatio() > 0 ? transparent.devicePixelRatio() : 1.0;
    f.setWidth(transparent.width() / ratio);
    f.setHeight(transparent.height() / ratio);
    f.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    cursor.insertImage(f);
}

int ReportComposer::ReplaceFieldPlaceholder(const QString& text, const QString& value)
{
    return ReplaceDocumentText(*m_run.Document, text, value);
}

void ReportComposer::ReplaceFieldsAndBindChart()
{
    const ReportFields& f = m_run.Fields;
    ReplaceFieldPlaceholder(QStringLiteral("[[f:nombre]]"), f.Nombre);
    ReplaceFieldPlaceholder(QStringLiteral("[[f:nombrecompleto]]"), f.NombreCompleto);
    ReplaceFieldPlaceholder(QStringLiteral("[[f:dateGMT]]"), f.DateGMT);
    ReplaceFieldPlaceholder(QStringLiteral("[[f:onlydate]]"), f.OnlyDate);
    ReplaceFieldPlaceholder(QStringLiteral("[[f:lugar]]"), f.Lugar);
    ReplaceFieldPlaceholder(QStringLiteral("[[f:cordenadas]]"), f.Cordenadas);
    // A provisional range of one step. ComposeReport starts the progress again once it has counted
    // the placeholders.
    if (m_run.Progress) {
        m_run.Progress->start(1, QStringLiteral("Creando Reporte...."));
        m_run.Progress->step();
    }
    // The chart has to be bound before ReplaceConditionPlaceholders evaluates anything against it.
    if (m_run.Chart)
        BindChartToConditions(*m_run.Chart);
}

void ReportComposer::ReplaceConditionPlaceholders()
{
    const QString table = QStringLiteral("Condiciones");
    QTextDocument* doc = m_run.Document;
    std::set<QString> present = namesIn(QStringLiteral("q"));
    // Conditions are handled in the order of the stored ids, each id once and over the whole
    // document. The set grows during the loop, so a condition first mentioned by an inserted
    // description is still handled when its id comes later.
    for (const QString& name : m_run.Texts->condicionesIds()) {
        if (!present.count(name))
            continue;
        const QString placeholder = QStringLiteral("[[q:") + name + QStringLiteral("]]");
        std::optional<QString> replacement; // the same for every hit of one run
        int from = 0;
        for (QTextCursor hit = Find(doc, placeholder, from); !hit.isNull();
             hit = Find(doc, placeholder, from)) {
            // Looked up and evaluated at the first hit only. A failed evaluation leaves an error
            // mark with the name, a condition that holds gives its description, and one that does
            // not hold gives the null mark.
            if (!replacement) {
                const QString condition = RtfPlainText(lookup(table, QStringLiteral("Condicion"), name));
                const ConditionOutcome outcome = ConditionParser().evaluate(condition);
                if (outcome.Failed)
                    replacement = ConditionErrorMark(name);
                else if (outcome.Holds)
                    replacement = RtfPlainText(lookup(table, QStringLiteral("Descripcion"), name));
                else
                    replacement = kNull;
            }
            insertPlain(hit, *replacement, FormatOfHit(hit));
            from = hit.position();
            for (const QString& more : PlaceholderNames(*replacement, QStringLiteral("q")))
                present.insert(more);
            // This pass only checks for cancelling and does not call step(), because the
            // placeholders are counted after it.
            checkCancel();
        }
    }
}

// Serves both constants and variables. Names of the same kind inside an inserted text join the set
// and are replaced when their id comes later in the list. Names of another kind are left to the
// pass for that kind.
void ReportComposer::ReplaceTextPlaceholders(const QString& table, const QString& field, const QString& kind)
{
    QTextDocument* doc = m_run.Document;
    std::set<QString> present = namesIn(kind);
    const QStringList& ids = m_run.Texts->ids(table);
    const bool variables = kind == QLatin1String("v");
    for (const QString& name : ids) {
        if (!present.count(name))
            continue;
        const QString placeholder =
            QStringLiteral("[[") + kind + QLatin1Char(':') + name + QStringLiteral("]]");
        std::optional<QString> value;
        bool rich = false;
        int from = 0;
        for (QTextCursor hit = Find(doc, placeholder, from); !hit.isNull();
             hit = Find(doc, placeholder, from)) {
            if (!value) {
                value = lookup(table, field, name);
                // All three must hold for formatted insertion: the variables pass, the stored flag
                // "1", and a value that looks like RTF. For constants the flag is not even looked
                // up.
                rich = variables &&
                       lookup(table, QStringLiteral("IsRTF"), name).trimmed() == QLatin1String("1") &&
                       LooksLikeRtf(*value);
            }
            QString inserted;
            if (rich) {
                InsertRtf(hit, value->toUtf8());
                // The plain form is needed only to look for further placeholders; the document
                // already has the formatted one.
                inserted = RtfPlainText(*value);
            } else {
                inserted = RtfPlainText(*value);
                insertPlain(hit, inserted, FormatOfHit(hit));
            }
            from = hit.position();
            for (const QString& more : PlaceholderNames(inserted, kind))
                present.insert(more);
            step();
        }
    }
}

void ReportComposer::ReplacePicturePlaceholders()
{
    QTextDocument* doc = m_run.Document;
    // The set can stay constant, since pictures bring no new placeholders.
    const std::set<QString> present = namesIn(QStringLiteral("g"));
    for (const QString& name : m_run.Texts->imagenesIds()) {
        if (!present.count(name))
            continue;
        const QString placeholder = QStringLiteral("[[g:") + name + QStringLiteral("]]");
        int from = 0;
        for (QTextCursor hit = Find(doc, placeholder, from); !hit.isNull();
             hit = Find(doc, placeholder, from)) {
            // The text goes before the picture is fetched, so the placeholder disappears even when
            // there is no picture.
            hit.removeSelectedText();
            const QString parametro = lookup(QStringLiteral("Imagenes"), QStringLiteral("Parametro"), name);
            // The key uses the parameter, not the name, so two names with the same parameter share
            // one picture. The prefixes "g:", "e:" and "r:" keep the three kinds apart in the
            // common cache.
            const QString key = QStringLiteral("g:") + parametro;
            // A null image is cached too, so a picture that could not be had is not requested for
            // every hit.
            if (!m_pictureCache.count(key))
                m_pictureCache[key] =
                    m_run.Pictures ? m_run.Pictures->storedChartPicture(parametro) : QImage();
            insertPicture(hit, m_pictureCache[key]);
            from = hit.position();
            step();
        }
    }
}

void ReportComposer::ReplaceGraphPlaceholders(bool restoreGraphWindow)
{
    QTextDocument* doc = m_run.Document;
    const std::set<QString> present = namesIn(QStringLiteral("e"));
    // Leaving here avoids beginGraphs and endGraphs for a report without graphs.
    if (present.empty())
        return;
    if (m_run.Pictures)
        m_run.Pictures->beginGraphs();
    // The destructor pairs endGraphs with beginGraphs on every way out, including the cancel
    // exception thrown by step().
    struct End {
        IReportPictures* pictures;
        bool restore;
        ~End()
        {
            if (pictures)
                pictures->endGraphs(restore);
        }
    } end{m_run.Pictures, restoreGraphWindow};
    for (const QString& model : GraphModelNames()) {
        // Each model has seven possible graphs, with names ending in "_0" to "_6". The number is
        // passed on to statisticsGraph.
        for (int n = 0; n < 7; ++n) {
            const QString name = model + QLatin1Char('_') + QString::number(n);
            if (!present.count(name))
                continue;
            const QString placeholder = QStringLiteral("[[e:") + name + QStringLiteral("]]");
            const auto [chart, type] = GraphOfModel(model, m_run.Aspects.TwoModels);
            int from = 0;
            for (QTextCursor hit = Find(doc, placeholder, from); !hit.isNull();
                 hit = Find(doc, placeholder, from)) {
                hit.removeSelectedText();
                // An empty chart name, as for a "B" model when only one model is used, leaves the
                // placeholder removed without a picture.
                if (!chart.isEmpty() && m_run.Pictures) {
                    const QString key = QStringLiteral("e:") + name;
                    if (!m_pictureCache.count(key))
                        m_pictureCache[key] = m_run.Pictures->statisticsGraph(chart, type, n);
                    insertPicture(hit, m_pictureCache[key]);
                }
                from = hit.position();
                step();
            }
        }
    }
}

void ReportComposer::ReplaceWheelPlaceholders()
{
    QTextDocument* doc = m_run.Document;
    for (int k = 1; k <= 6; ++k) {
        const QString placeholder = QStringLiteral("[[r:radix0%1]]").arg(k);
        // The sizes fall in steps of 100: radix01 gives 700, radix02 gives 600, and so on down to
        // 200 for radix06.
        const int size = 700 - 100 * (k - 1);
        int from = 0;
        for (QTextCursor hit = Find(doc, placeholder, from); !hit.isNull();
             hit = Find(doc, placeholder, from)) {
            hit.removeSelectedText();
            const QString key = QStringLiteral("r:%1").arg(size);
            if (!m_pictureCache.count(key))
                m_pictureCache[key] = m_run.Pictures ? m_run.Pictures->mainChartPicture(size) : QImage();
            insertPicture(hit, m_pictureCache[key]);
            from = hit.position();
            step();
        }
    }
}

void ReportComposer::replaceAspectListPlaceholders()
{
    QTextDocument* doc = m_run.Document;
    const QString all = QStringLiteral("[[listaspects]]");
    const QString cross = QStringLiteral("[[listaspects_OD]]");
    int from = 0;
    // Both kinds are handled in one forward walk, always taking the one that comes first. With
    // "[[listaspects]]" at 120 and the "_OD" form at 80, the latter is written first and the
    // search continues behind its list.
    for (;;) {
        QTextCursor a = Find(doc, all, from);
        QTextCursor b = Find(doc, cross, from);
        if (a.isNull() && b.isNull())
            break;
        const bool crossOnly = a.isNull() || (!b.isNull() && b.selectionStart() < a.selectionStart());
        QTextCursor hit = crossOnly ? b : a;
        hit.removeSelectedText();
        WriteAspectList(hit, crossOnly);
        from = hit.position();
        step();
    }
}

void ReportComposer::writeText(QTextCursor& cursor, const QString& text, const QColor& colour, int pointSize)
{
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Tahoma")});
    f.setFontPointSize(pointSize);
    f.setForeground(colour);
    cursor.insertText(text, f);
}

void ReportComposer::insertGlyph(QTextCursor& cursor, const QString& text, const QString& family,
                                 int pointSize, const QColor& colour, int width)
{
    const int height = 22;
    // The picture has three times the pixels of the space it fills: a width of 22 gives 66 by 66
    // pixels, shown as 22 by 22.
    QImage image(width * kGlyphScale, height * kGlyphScale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it must be filled before drawing.
    image.fill(Qt::transparent);
    // Must be set before the painter opens, because point sizes are converted with it: 15 points
    // become about 60 pixels here.
    image.setDotsPerMeterX(3780 * kGlyphScale); // 96 pixels per inch, drawn three times finer
    image.setDotsPerMeterY(3780 * kGlyphScale);
    {
        // The inner scope ends the painter before the finished image is handed to the document.
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont font(family);
        font.setPointSize(pointSize);
        p.setFont(font);
        p.setPen(colour);
        p.drawText(image.rect(), Qt::AlignCenter, text);
    }
    QTextImageFormat f;
    f.setName(AddDocumentImage(*m_run.Document, image));
    f.setWidth(width);
    f.setHeight(height);
    f.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    cursor.insertImage(f);
}

void ReportComposer::writeNumberedLine(QTextCursor& cursor, int& number)
{
    // The number is raised before it is written, so a counter starting at 0 gives "1.)" first.
    writeText(cursor, QStringLiteral("%1.)   ").arg(++number), QColor(0, 0, 128), 8);
}

// The key carries the two ends by position: characters 2-3 are the first point, character 5 tells
// the kind of the second end, and characters 6-7 are its index. "ep03ep07" joins points 3 and 7.
// Any letter other than "p" at 5 makes the second end a cusp. Chart and Definitions must not be
// null; WriteAspectList checks that.
void ReportComposer::writeAspectEntry(QTextCursor& cursor, const QString& key, QChar model, int definition)
{
    const TDataRadix& chart = *m_run.Aspects.Chart;
    // The model selects matching positions, rules and cusps together; any letter other than "e"
    // means the mundane set.
    const bool ecliptic = model == QLatin1Char('e');
    const auto& display = ecliptic ? chart.EclipticModel : chart.MundaneModel;
    const auto& rules = ecliptic ? chart.RulesEcliptic : chart.RulesMundane;
    const auto& cusps = ecliptic ? chart.OwnCusps : chart.Divisions;
    const QColor blue(0, 0, 255);
    auto point = [&](int i) {
        // An index outside the points writes nothing, and the rest of the entry still follows.
        if (i < 0 || i >= kPointCount)
            return;
        writeText(cursor, rules[size_t(i)].join(QLatin1Char(',')), blue, 10);
        const GlyphLook look =
            m_run.Pictures ? m_run.Pictures->pointGlyph(i) : GlyphLook{QStringLiteral("*")};
        insertGlyph(cursor, look.Text, QStringLiteral("KSTRFont"), 20, look.Colour, 22);
        if (size_t(i) < display.size()) {
            writeText(cursor, QString::number(display[size_t(i)].House), blue, 10);
            const int sign = display[size_t(i)].Sign;
            insertGlyph(cursor, QString(SignGlyph(sign)), QStringLiteral("KSTRFont"), 15,
                        m_run.Pictures ? m_run.Pictures->signGlyphColor(sign) : QColor(Qt::black), 22);
        }
    };
    point(key.mid(2, 2).toInt());
    const auto& definitions = *m_run.Aspects.Definitions;
    if (definition >= 0 && size_t(definition) < definitions.size()) {
        const TInfoAspecto& d = definitions[size_t(definition)];
        insertGlyph(cursor, d.Icon, QStringLiteral("KSTRFont"), 20, WinColorToQColor(d.Color), 33);
    }
    insertGlyph(cursor, QStringLiteral(" "), QStringLiteral("Tahoma"), 20, Qt::black, 44);
    const int second = key.mid(6, 2).toInt();
    if (key.size() > 5 && key[5] == QLatin1Char('p')) {
        point(second);
    } else if (second >= 0 && size_t(second) < cusps.size()) {
        // The index counts from 0 and the house number from 1, so cusp 9 is written as house 10.
        writeText(cursor, HouseNumberText(unsigned(second + 1), true), Qt::black, 14);
        const int sign = cusps[size_t(second)].Sign;
        insertGlyph(cursor, QString(SignGlyph(sign)), QStringLiteral("KSTRFont"), 15,
                    m_run.Pictures ? m_run.Pictures->signGlyphColor(sign) : QColor(Qt::black), 22);
    }
    QTextCharFormat end = cursor.charFormat();
    end.setFontPointSize(8);
    cursor.setCharFormat(end);
}

void ReportComposer::WriteAspectList(QTextCursor& cursor, bool crossOnly)
{
    const AspectListData& data = m_run.Aspects;
    if (!data.Chart || !data.Definitions)
        return;
    const TDataRadix& chart = *data.Chart;
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // This centres the whole paragraph the list starts in. Paragraphs added by insertBlock inherit
    // the alignment.
    cursor.mergeBlockFormat(centred);
    auto shownIn = [](const std::vector<TDataRoot>* list, int i) {
        // A missing list or an index outside it counts as not shown.
        return list && i >= 0 && size_t(i) < list->size() && (*list)[size_t(i)].Shown;
    };
    auto passes = [&](const TAspecto& a) {
        // Group 0 needs the point-to-point option and group 1 the point-to-cusp option; any other
        // group is left out.
        if (!((a.Group == 0 && data.PointPoint) || (a.Group == 1 && data.PointCusp)))
            return false;
        const bool firstShown = shownIn(data.ItemsView, a.First);
        const bool secondShown =
            a.Group == 0 ? shownIn(data.ItemsView, a.Second) : shownIn(data.CuspsView, a.Second);
        // One shown end is enough; the aspect is dropped only when both are hidden.
        if (!firstShown && !secondShown)
            return false;
        if (a.Definition < 0 || size_t(a.Definition) >= data.Definitions->size() ||
            !(*data.Definitions)[size_t(a.Definition)].IsShown)
            return false;
        // The minimum itself still passes.
        return a.Exactness >= data.StrengthMin;
    };
    const QColor black(Qt::black);
    auto separator = [&] { writeText(cursor, QStringLiteral("   :   "), black, 8); };
    auto endEntry = [&] {
        // Two breaks: the first ends the line, the second leaves an empty paragraph between
        // entries.
        cursor.insertBlock();
        cursor.insertBlock();
    };
    // Fills the half of a line whose model has no matching aspect, using three pictures of fixed
    // width.
    auto blanks = [&] {
        insertGlyph(cursor, QStringLiteral(" "), QStringLiteral("Tahoma"), 20, black, 44);
        insertGlyph(cursor, QStringLiteral("-"), QStringLiteral("Tahoma"), 20, black, 44);
        insertGlyph(cursor, QStringLiteral(" "), QStringLiteral("Tahoma"), 20, black, 44);
    };
    // Searches all aspects of the chart, including those that passes() rejects. The pointer is
    // valid only while the list is unchanged.
    auto hasKey = [&](const QString& key) {
        for (const TAspecto& b : chart.ModelAspects)
            if (b.Key == key)
                return &b;
        return static_cast<const TAspecto*>(nullptr);
    };
    int number = 0;
    for (const TAspecto& a : chart.ModelAspects) {
        if (!passes(a))
            continue;
        const bool ecliptic = a.Key.startsWith(QLatin1Char('e'));
        if (!data.TwoModels) {
            // With a single model only the ecliptic aspects are listed.
            if (!ecliptic)
                continue;
            if (!crossOnly) {
                writeNumberedLine(cursor, number);
                writeAspectEntry(cursor, a.Key, QLatin1Char('e'), a.Definition);
            }
            endEntry();
            continue;
        }
        if (ecliptic) {
            QString twinKey = a.Key;
            // The key of the same pair in the other model differs only in its letters: "ep03ep07"
            // becomes "ap03ap07".
            twinKey.replace(QLatin1Char('e'), QLatin1Char('a'));
            const TAspecto* twin = hasKey(twinKey);
            if (!crossOnly) {
                writeNumberedLine(cursor, number);
                writeAspectEntry(cursor, a.Key, QLatin1Char('e'), a.Definition);
            }
            // A twin completes the line, and the cross aspects are not consulted. In a cross-only
            // list such a pair is therefore left out.
            if (twin) {
                if (!crossOnly) {
                    separator();
                    writeAspectEntry(cursor, twin->Key, QLatin1Char('a'), twin->Definition);
                    endEntry();
                }
                continue;
            }
            int written = 0;
            for (const TAspecto& x : chart.CrossAspects) {
                // A cross key starts with the ecliptic pair without its model letters, so "p03p07"
                // before the first bracket belongs to "ep03ep07".
                const QString head = x.Key.left(x.Key.indexOf(QLatin1Char('[')));
                if (head.size() < 6 ||
                    QStringLiteral("e") + head.left(3) + QStringLiteral("e") + head.mid(3, 3) != a.Key)
                    continue;
                // The first match continues the line opened above. Every further match, and every
                // match of a cross-only list, gets its own numbered line with the ecliptic half
                // repeated.
                if (written > 0 || crossOnly) {
                    writeNumberedLine(cursor, number);
                    writeAspectEntry(cursor, a.Key, QLatin1Char('e'), a.Definition);
                }
                // The mundane pair stands between the star and the next bracket, and its
                // definition is in the last brackets. "p03p07[2]*p05p09[4]" gives the pair
                // "p05p09", written with the key "ap05ap09", and definition 4.
                const qsizetype star = x.Key.indexOf(QLatin1Char('*'));
                const qsizetype bracket = x.Key.indexOf(QLatin1Char('['), star);
                const QString pair = x.Key.mid(star + 1, bracket - star - 1);
                const qsizetype lastOpen = x.Key.lastIndexOf(QLatin1Char('['));
                const int def =
                    x.Key.mid(lastOpen + 1, x.Key.lastIndexOf(QLatin1Char(']')) - lastOpen - 1).toInt();
                separator();
                writeText(cursor, QStringLiteral("(D) "), black, 8);
                writeAspectEntry(cursor,
                                 QStringLiteral("a") + pair.left(3) + QStringLiteral("a") + pair.mid(3, 3),
                                 QLatin1Char('a'), def);
                endEntry();
                ++written;
            }
            // The line opened above still lacks its second half. A cross-only list has opened no
            // line, so there is nothing to complete.
            if (written == 0 && !crossOnly) {
                separator();
                blanks();
                endEntry();
            }
            continue;
        }
        // A mundane aspect without an ecliptic twin.
        QString twinKey = a.Key;
        twinKey.replace(QLatin1Char('a'), QLatin1Char('e'));
        // When an ecliptic twin exists, the pair belongs to the ecliptic branch above. A
        // cross-only list has no place for an aspect of one model alone.
        if (crossOnly || hasKey(twinKey))
            continue;
        writeNumberedLine(cursor, number);
        blanks();
        separator();
        writeAspectEntry(cursor, a.Key, QLatin1Char('a'), a.Definition);
        endEntry();
    }
}

void ReportComposer::removeWidened(const QString& open, const QString& close)
{
    QTextDocument* doc = m_run.Document;
    int from = 0;
    for (QTextCursor hit = Find(doc, open, from); !hit.isNull(); hit = Find(doc, open, from)) {
        // With an empty close only the mark itself is the core of the removal; otherwise it
        // reaches to the first closing text behind it.
        int end = hit.selectionEnd();
        if (!close.isEmpty()) {
            const QTextCursor closing = Find(doc, close, hit.selectionEnd());
            if (closing.isNull()) {
                // A note that is never closed stays as it is.
                from = hit.selectionEnd();
                continue;
            }
            end = closing.selectionEnd();
        }
        QTextCursor sel = WidenedSelection(doc, hit.selectionStart(), end);
        // After the removal the following text moves up to this position, so searching from here
        // also finds a mark that came directly behind.
        from = sel.selectionStart();
        // An empty selection would remove nothing and find the same mark forever, so the search
        // then steps past it.
        if (sel.hasSelection())
            sel.removeSelectedText();
        else
            from = end;
        checkCancel();
    }
}

// In a paragraph "Sol: [[NULO]]" of one format the whole line goes, "Sol: " included. Where the
// mark has a format of its own, the differently formatted text before it stays.
void ReportComposer::RemoveNullParagraphs() { removeWidened(kNull, QString()); }

// A note ends at the first "]]" after its opening, so placeholders inside it have to be resolved
// before this runs.
void ReportComposer::RemoveNotes() { removeWidened(QStringLiteral("[[Nota:"), QStringLiteral("]]")); }

ReportOutcome ReportComposer::ComposeReport(bool RestoreGraphWindow)
{
    QTextDocument* doc = m_run.Document;
    // Ends the progress display on every way out, also when an exception other than the cancel
    // passes through to the caller.
    struct Finish {
        IProgress* progress;
        bool started = false;
        ~Finish()
        {
            if (progress && started)
                progress->finish();
        }
    } finish{m_run.Progress};
    try {
        // Set before the first pass, because ReplaceFieldsAndBindChart already starts the
        // progress.
        finish.started = m_run.Progress != nullptr;
        ReplaceFieldsAndBindChart();
        if (m_run.Passes.Conditions)
            ReplaceConditionPlaceholders();
        // Counted only now, because conditions add and remove placeholders. Every "[[" counts,
        // including notes and null marks, so the total is an estimate.
        m_maximum = static_cast<int>(doc->toPlainText().count(QLatin1String("[[")));
        m_position = 0;
        // The range is at least one step, even for a report without placeholders.
        if (m_run.Progress)
            m_run.Progress->start(std::max(1, m_maximum), QStringLiteral("Creando Reporte...."));
        if (m_run.Passes.Constants)
            ReplaceTextPlaceholders(QStringLiteral("Constantes"), QStringLiteral("Descripcion"),
                                    QStringLiteral("c"));
        if (m_run.Passes.Variables)
            ReplaceTextPlaceholders(QStringLiteral("Variables"), QStringLiteral("Reporte"),
                                    QStringLiteral("v"));
        if (m_run.Passes.Pictures)
            ReplacePicturePlaceholders();
        if (m_run.Passes.Graphs)
            ReplaceGraphPlaceholders(RestoreGraphWindow);
        // The wheels, the aspect lists and the removal of notes have no switch in Passes and run
        // for every report.
        ReplaceWheelPlaceholders();
        replaceAspectListPlaceholders();
        if (m_run.Passes.Nulls)
            RemoveNullParagraphs();
        RemoveNotes();
    } catch (const RunCancelled&) {
        // The document keeps whatever was replaced up to this point.
        return ReportOutcome::Cancelled;
    }
    return ReportOutcome::Completed;
}
