#include "model/forms/KSTR_FixedPointForms.h"

#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Helpers.h"
#include "model/forms/KSTR_DignityForms.h"
#include "model/forms/KSTR_ListHelpers.h"
#include "platform/KestruneError.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

// The texts of the lists and radio items are "%d.%s %s=%s" and their kin;
// the "(*)" mark and the first three letters of the name appear in most.
constexpr int kNameLetters = 3;
constexpr int kOtherPointsPage = 1;
constexpr int kBlue = 0xFF0000;
constexpr int kGrey = 8421504;

std::vector<TInfoPlanetaFijo>& points() { return DMRdx().PuntosFijos; }

// The first chart, on which the editor shows expression points.
const TDataRadix& chartR1()
{
    static const TDataRadix empty;
    const auto& charts = DMRdx().RadixSlots;
    return !charts.empty() && charts[0] ? *charts[0] : empty;
}

double valueOnR1(const TInfoPlanetaFijo& point) { return FixedPointValue(point, chartR1(), points()); }

QString signName(double lon) { return GetLangText(91 + SignOfLongitude(lon)); }

// Clears FixedPointEditEnabled while code writes the editor's controls.
class Filling {
public:
    explicit Filling(FixedPointEditor& editor) : m_editor(editor), m_was(editor.FixedPointEditEnabled)
    {
        editor.FixedPointEditEnabled = false;
    }
    ~Filling() { m_editor.FixedPointEditEnabled = m_was; }
    Filling(const Filling&) = delete;
    Filling& operator=(const Filling&) = delete;

private:
    FixedPointEditor& m_editor;
    bool m_was;
};

void setText(QLabel* label, const QString& text)
{
    if (label)
        label->setText(text);
}

void setRadioText(const FixedPointEditor& editor, int q, const QString& text)
{
    if (editor.RGSelectTipoFijoFirst12) {
        if (QAbstractButton* button = editor.RGSelectTipoFijoFirst12->button(q))
            button->setText(text);
    }
}

int radioSelection(const FixedPointEditor& editor)
{
    return editor.RGSelectTipoFijoFirst12 ? editor.RGSelectTipoFijoFirst12->checkedId() : -1;
}

// "1.(*) Par=15° 30' 0\" Leo": the radio item of one of the twelve.
QString radioLine(int q, const TInfoPlanetaFijo& point, double value)
{
    return QStringLiteral("%1.%2 %3=%4")
        .arg(q + 1)
        .arg(FixedPointMark(point), point.Name.left(kNameLetters), FixedPointValueText(value));
}

// Entry 21 + q of the main window's point check list takes the first letters
// of point q's name; its check and enabled states stay.
void setItemName(const FixedPointEditor& editor, int q)
{
    if (!editor.RxLBViewItemsFM || q >= static_cast<int>(points().size()))
        return;
    if (QListWidgetItem* item = editor.RxLBViewItemsFM->item(kUserPointFirstIndex + q))
        item->setText(points()[q].Name.left(kNameLetters));
}

// The value label: "15° 30' 0\" Leo", then the degrees around the circle.
QString valueLabelText(double value)
{
    return QStringLiteral("%1 %2\n%3")
        .arg(FormatDegrees(true, true, false, value), signName(value),
             FormatDegrees(false, true, false, value));
}

void clearList(QListWidget* list)
{
    if (list)
        list->clear();
}

void addLine(QListWidget* list, const QString& text, int pointIndex)
{
    if (!list)
        return;
    auto* item = new QListWidgetItem(text);
    SetItemDataObject(item, TDataObject{pointIndex, QString()});
    list->addItem(item);
}

// The user points into the charts, then the main window's follow-up.
void userPointsChanged(FixedPointEditor& editor)
{
    CalcUserPoints(points(), DMRdx().RadixSlots, DMRdx().DataProg.get());
    if (editor.UserPointsChanged)
        editor.UserPointsChanged();
}

void warnOutOfRange()
{
    const QStringList names = PointsWithOutOfRangePieces(points());
    if (!names.isEmpty())
        Notifier().notify(NoticeKind::Warning, OutOfRangeWarningText(names));
}

int signFilterOf(const FixedPointEditor& editor)
{
    return editor.CBFilterListPtosFijos ? editor.CBFilterListPtosFijos->currentIndex() : 0;
}

QString nameFilterOf(const FixedPointEditor& editor)
{
    return editor.EditFilterPuntoFijoName ? editor.EditFilterPuntoFijoName->text() : QString();
}

QString chooseFile(const FixedPointEditor& editor, const FileDialogRequest& request)
{
    if (editor.ChooseFile)
        return editor.ChooseFile(request);
    return ExecFileDialog(editor.TWFixedPoint, request);
}

} // namespace

FileDialogRequest FixedPointsFileRequest(bool save, const QString& title)
{
    FileDialogRequest request;
    request.Save = save;
    request.Title = title;
    request.Folder = GetDataFolder() + QStringLiteral("Puntos/");
    request.FileName = QStringLiteral("*.txt");
    request.Filter = kPointsFileFilter;
    request.DefaultSuffix = QStringLiteral("txt");
    return request;
}

QString FixedPointValueText(double lon)
{
    return FormatDegrees(true, true, false, lon) + QLatin1Char(' ') + signName(lon);
}

void AddDefaultFixedPoints(FixedPointEditor& editor)
{
    auto& list = points();
    AppendDefaultFixedPoints(list);
    Filling filling(editor);
    setText(editor.LabelFilePoints, QStringLiteral("<>"));
    for (int q = 0; q < kUserPointCount; ++q)
        setRadioText(editor, q, radioLine(q, list[q], list[q].Lon));
    CalcUserPoints(list, DMRdx().RadixSlots, DMRdx().DataProg.get());
    if (editor.RecomputeCharts)
        editor.RecomputeCharts();
    for (int q = 0; q < kUserPointCount; ++q)
        setItemName(editor, q);
}

void LoadFixedPointsFile(FixedPointEditor& editor, const QString& path)
{
    auto& list = points();
    const QString fileName = QFileInfo(path).fileName();
    const FixedPointsFileRead read = ReadFixedPointsFile(path);
    if (read.Unreadable) {
        // The points in use stay; the twelve are always there.
        Notifier().notify(NoticeKind::Warning, FormatError::messageFor(fileName));
        if (list.size() < kUserPointCount) {
            AddDefaultFixedPoints(editor);
            FillFixedPointLists(editor, 0, signFilterOf(editor), nameFilterOf(editor));
        }
        return;
    }

    list = read.Points;
    {
        Filling filling(editor);
        clearList(editor.LBPtosFijos);
        clearList(editor.LBPuntoFijoResto);
    }
    if (read.BadLines > 0 || list.size() < kUserPointCount)
        Notifier().notify(NoticeKind::Warning, FormatError::messageFor(fileName));
    if (list.size() < kUserPointCount) {
        AddDefaultFixedPoints(editor);
        FillFixedPointLists(editor, 0, signFilterOf(editor), nameFilterOf(editor));
        warnOutOfRange();
        return;
    }
    warnOutOfRange();

    {
        Filling filling(editor);
        FillFixedPointLists(editor, 0, signFilterOf(editor), nameFilterOf(editor));
        for (int q = 0; q < kUserPointCount; ++q) {
            setRadioText(editor, q, radioLine(q, list[q], valueOnR1(list[q])));
            setItemName(editor, q);
        }
        if (editor.LBPuntoFijoResto && editor.LBPuntoFijoResto->count() > 0)
            editor.LBPuntoFijoResto->setCurrentRow(0);
        setText(editor.LabelFilePoints, fileName);
        editor.DataPuntosFijos = path;
        if (editor.CBViewGlifoPuntos)
            editor.CBViewGlifoPuntos->setChecked(DMRdx().AppOpcionesCurrent.DrawGlifoPuntoFijo);
        ShowFixedPoint(editor, true, radioSelection(editor));
        userPointsChanged(editor);
    }
    editor.FixedPointEditEnabled = true;
    if (editor.SBPuntoFijoRestoDel)
        editor.SBPuntoFijoRestoDel->setEnabled(editor.LBPuntoFijoResto &&
                                               editor.LBPuntoFijoResto->currentRow() >= 0);
}

void SaveFixedPointsFile(FixedPointEditor& editor, const QString& path)
{
    const auto& list = points();
    WriteFixedPointsFile(path, list);
    Filling filling(editor);
    clearList(editor.LBPtosFijos);
    clearList(editor.LBPuntoFijoResto);
    for (int b = 0; b < static_cast<int>(list.size()); ++b) {
        const TInfoPlanetaFijo& p = list[b];
        const QString value =
            p.Kind == kFixedPointExpression
                ? p.Expression
                : QStringLiteral("%1 %2").arg(FormatDegrees(true, true, false, p.Lon), signName(p.Lon));
        const QString line = QStringLiteral("%1.%2 %3 = %4").arg(b + 1).arg(FixedPointMark(p), p.Name, value);
        addLine(editor.LBPtosFijos, line, b);
        if (b >= kUserPointCount)
            addLine(editor.LBPuntoFijoResto, line, b);
    }
    editor.DataPuntosFijos = path;
    setText(editor.LabelFilePoints, QFileInfo(path).fileName());
}

bool SaveFixedPointsFileAs(FixedPointEditor& editor)
{
    const QString title =
        kPointsFileTitle + QStringLiteral(": ") + QFileInfo(editor.DataPuntosFijos).fileName().toUpper();
    const QString path = chooseFile(editor, FixedPointsFileRequest(true, title));
    if (path.isEmpty())
        return false;
    try {
        SaveFixedPointsFile(editor, path);
    } catch (const KestruneError& error) {
        Notifier().notify(NoticeKind::Error, error.text());
        return false;
    }
    return true;
}

bool OpenFixedPointsFile(FixedPointEditor& editor)
{
    const QString path = chooseFile(editor, FixedPointsFileRequest(false, kPointsFileTitle));
    if (path.isEmpty())
        return false;
    LoadFixedPointsFile(editor, path);
    return true;
}

void FillFixedPointLists(FixedPointEditor& editor, int start, int signFilter, const QString& nameFilter)
{
    const auto& list = points();
    {
        Filling filling(editor);
        const int otherRow = editor.LBPuntoFijoResto ? editor.LBPuntoFijoResto->currentRow() : -1;
        if (start == 0)
            clearList(editor.LBPtosFijos);
        clearList(editor.LBPuntoFijoResto);

        const bool visible = editor.TWFixedPoint && editor.TWFixedPoint->isVisible();
        const bool activated = editor.MainWindowActivated && editor.MainWindowActivated();
        if (visible || !activated) {
            int shownSign = 0; // the sign of the last value shown
            for (int b = std::max(start, 0); b < static_cast<int>(list.size()); ++b) {
                const TInfoPlanetaFijo& p = list[b];
                QString valueText;
                if (p.Kind == kFixedPointExpression && b >= kUserPointCount) {
                    valueText = p.Expression;
                } else {
                    const double value = p.Kind == kFixedPointExpression ? valueOnR1(p) : p.Lon;
                    valueText = FixedPointValueText(value);
                    shownSign = SignOfLongitude(value);
                }
                const QString line = QStringLiteral("%1. %2 = %3").arg(b + 1).arg(p.Name, valueText);
                if (b < kUserPointCount)
                    setRadioText(editor, b,
                                 QStringLiteral("%1.%2 %3=%4")
                                     .arg(b + 1)
                                     .arg(FixedPointMark(p), p.Name.left(kNameLetters), valueText));
                if (start == 0 &&
                    (nameFilter.isEmpty() || p.Name.contains(nameFilter, Qt::CaseInsensitive)) &&
                    (signFilter == 0 || shownSign + 1 == signFilter))
                    addLine(editor.LBPtosFijos, line, b);
                if (b >= kUserPointCount)
                    addLine(editor.LBPuntoFijoResto, line, b);
            }
        }
        if (editor.LBPuntoFijoResto && otherRow >= 0 && otherRow < editor.LBPuntoFijoResto->count())
            editor.LBPuntoFijoResto->setCurrentRow(otherRow);
    }

    if (editor.PCListPuntosFijos && editor.PCListPuntosFijos->currentIndex() == kOtherPointsPage) {
        const int row = editor.LBPuntoFijoResto ? editor.LBPuntoFijoResto->currentRow() : -1;
        if (row >= 0)
            ShowFixedPoint(editor, false, row + kUserPointCount);
    } else {
        ShowFixedPoint(editor, true, radioSelection(editor));
    }
}

void ShowFixedPoint(FixedPointEditor& editor, bool first12, int index)
{
    const auto& list = points();
    if (index < 0 || index >= static_cast<int>(list.size()))
        return;
    Filling filling(editor);
    const TInfoPlanetaFijo& p = list[index];
    const double value = p.Kind == kFixedPointExpression ? valueOnR1(p) : p.Lon;
    setText(editor.LabelValorFixed, valueLabelText(value));
    if (first12 && index < kUserPointCount)
        setRadioText(editor, index, radioLine(index, p, value));
    if (editor.CBListArabigas)
        editor.CBListArabigas->setCurrentIndex(
            editor.CBListArabigas->findText(QLatin1Char(' ') + p.Glyph, Qt::MatchExactly));
    if (editor.NBFixedPoint && p.Kind >= 0 && p.Kind < editor.NBFixedPoint->count())
        editor.NBFixedPoint->setCurrentIndex(p.Kind);
    if (editor.RBTipoFijoLibre && p.Kind == kFixedPointFree)
        editor.RBTipoFijoLibre->setChecked(true);
    if (editor.RBTipoFijoEcua && p.Kind == kFixedPointExpression)
        editor.RBTipoFijoEcua->setChecked(true);
    if (editor.NamePtoFijo)
        editor.NamePtoFijo->setText(p.Name);
    if (editor.EditPtoEcua)
        editor.EditPtoEcua->setText(p.Expression);
    const DegreesSplit split = SplitDegrees(false, true, false, value);
    if (editor.RSPtoFijoDeg)
        editor.RSPtoFijoDeg->setValue(split.Degrees);
    if (editor.RSPtoFijoMin)
        editor.RSPtoFijoMin->setValue(split.Minutes);
    if (editor.RSPtoFijoSec)
        editor.RSPtoFijoSec->setValue(split.Seconds);
}

namespace {

// The part SetFixedPointExpression and SetFixedPointLongitude share: the new
// longitude, the point's line and the value label. otherText is the text
// after "=" in the "Otros" list.
void setLongitude(FixedPointEditor& editor, bool first12, int index, double lon, const QString& otherText)
{
    {
        Filling filling(editor);
        TInfoPlanetaFijo& p = points()[index];
        p.Lon = lon;
        const QString valueText = FixedPointValueText(lon);
        if (first12) {
            setRadioText(
                editor, index,
                QStringLiteral("%1 %2=%3").arg(FixedPointMark(p), p.Name.left(kNameLetters), valueText));
        } else if (editor.LBPuntoFijoResto) {
            if (QListWidgetItem* item = editor.LBPuntoFijoResto->item(index - kUserPointCount))
                item->setText(
                    QStringLiteral("%1.%2 %3=%4")
                        .arg(index + 1)
                        .arg(FixedPointMark(p), p.Name, otherText.isNull() ? valueText : otherText));
        }
        setText(editor.LabelValorFixed, valueLabelText(lon));
    }
    if (first12)
        userPointsChanged(editor);
}

} // namespace

bool SetFixedPointExpression(FixedPointEditor& editor, bool first12, int index, const QString& expression)
{
    const auto& list = points();
    if (index < 0 || index >= static_cast<int>(list.size()))
        return false;
    const QString problem = ExpressionProblem(expression, static_cast<int>(list.size()));
    if (!problem.isEmpty()) {
        Filling filling(editor);
        setText(editor.LabelValorFixed, ExpressionRefusedText(problem));
        return false;
    }
    const TDataRadix& r1 = chartR1();
    setLongitude(editor, first12, index, EvalPointFormula(expression, r1.Display, r1.Cusps, list),
                 expression);
    return true;
}

void SetFixedPointLongitude(FixedPointEditor& editor, bool first12, int index, double longitude)
{
    if (index < 0 || index >= static_cast<int>(points().size()))
        return;
    setLongitude(editor, first12, index, longitude, QString());
}

void CopyFixedPoint(FixedPointEditor& editor, int listIndex, int target)
{
    auto& list = points();
    if (!editor.LBPtosFijos || listIndex < 0 || listIndex >= editor.LBPtosFijos->count())
        return;
    const int source = ItemDataObject(editor.LBPtosFijos->item(listIndex)).Id;
    const int count = static_cast<int>(list.size());
    if (source < 0 || source >= count || target < 0 || target >= count)
        return;
    list[target] = TInfoPlanetaFijo(list[source]);
    ShowFixedPoint(editor, true, target);
    {
        Filling filling(editor);
        setItemName(editor, target);
    }
    userPointsChanged(editor);
}

FixedPointTextValidator::FixedPointTextValidator(std::function<int()> pointCount, QObject* parent)
    : QValidator(parent), m_pointCount(std::move(pointCount))
{}

QValidator::State FixedPointTextValidator::validate(QString& input, int&) const
{
    if (!IsValidFixedPointText(input))
        return Invalid;
    if (m_pointCount && !ExpressionProblem(input, m_pointCount()).isEmpty())
        return Invalid;
    return Acceptable;
}

void InstallFixedPointValidators(FixedPointEditor& editor)
{
    if (editor.NamePtoFijo)
        editor.NamePtoFijo->setValidator(new FixedPointTextValidator({}, editor.NamePtoFijo));
    if (editor.EditPtoEcua)
        editor.EditPtoEcua->setValidator(new FixedPointTextValidator(
            [] { return static_cast<int>(DMRdx().PuntosFijos.size()); }, editor.EditPtoEcua));
}

QColor FixedPointItemTextColor(const QString& line, int listTag)
{
    bool ok = false;
    const int number = line.section(QLatin1Char('.'), 0, 0).trimmed().toInt(&ok);
    const bool twelve = ok && number < 13;
    return WinColorToQColor(twelve || listTag == 1 ? kBlue : kGrey);
}

FixedPointItemDelegate::FixedPointItemDelegate(int highlight, QObject* parent)
    : QStyledItemDelegate(parent), m_highlight(highlight)
{}

void FixedPointItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    painter->save();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter->fillRect(option.rect, selected ? WinColorToQColor(m_highlight) : QColor(Qt::white));
    painter->setFont(option.font);
    painter->setPen(FixedPointItemTextColor(text, ControlTag(option.widget)));
    painter->drawText(option.rect.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs,
                      text);
    painter->restore();
}
