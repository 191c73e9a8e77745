/*
 * Edits the user's fixed points, each a free longitude or an equation with a name and a glyph, and
 * loads and saves them as a file. The points live in DMRdx().PuntosFijos and go by their index
 * there: the first twelve are radio items, the rest lines of a reserve list, and list lines carry
 * the index as data. An editing handler takes the point from selectedPoint, writes the field,
 * refreshes its texts and, for one of the first twelve, tells the host. These handlers work only
 * while DM().FixedPointEditEnabled is true; code that fills controls lowers it, so that their
 * signals are not taken for edits.
 */
#include "tools/forms/FixedPointPanel.h"

#include "contacts/RLV_Routines.h"
#include "contacts/forms/CellClick.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_FixedPoints.h"
#include "model/KSTR_Helpers.h"
#include "model/forms/KSTR_FixedPointForms.h"
#include "platform/CommandGuard.h"
#include "platform/KestruneError.h"
#include "platform/TextCodec.h"
#include "tools/forms/RadioGroupBox.h"
#include "tools/forms/ToolsHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Letters of a name shown in the radio items and in the host's point list; the point itself and
// the two lists here keep the whole name.
constexpr int kNameLetters = 3;
// Index of the "Otros" tab. It follows from the order of the addTab calls in buildControls, and
// firstTwelvePage depends on it.
constexpr int kOtherPointsPage = 1;
constexpr int kPointItemFirst = 21; // entries of the user points in the point check list

// The shared list itself, not a copy. A push_back, an erase or an assignment to it can invalidate
// references to its elements, so fetch the element again after such a change.
std::vector<TInfoPlanetaFijo>& points() { return DMRdx().PuntosFijos; }
// An int, so that the bounds checks can compare it with indices that may be -1.
int pointCount() { return static_cast<int>(points().size()); }

// The chart in slot 0, which the equations are worked out against. With no slots, or an empty slot
// 0, it gives a default chart, so the callers need no null check.
const TDataRadix& chartR1()
{
    // Static because the function returns a reference, which must outlive the call.
    static const TDataRadix empty;
    const auto& charts = DMRdx().RadixSlots;
    return !charts.empty() && charts[0] ? *charts[0] : empty;
}

bool ready() { return DM().FixedPointEditEnabled; }

// The codes of the glyph font of the user points.
std::vector<int> glyphCodes()
{
    std::vector<int> codes;
    // Both ends of a range are included, which makes 62 + 11 + 12 + 12 + 82 = 179 codes. The first
    // entry spells out std::pair because the list's type is deduced from it. The counter is an
    // int: an unsigned char could never pass 255, and the last range would not end.
    for (const auto& [from, to] : {std::pair{65, 126}, {130, 140}, {145, 156}, {161, 172}, {174, 255}}) {
        for (int b = from; b <= to; ++b)
            codes.push_back(b);
    }
    return codes;
}

// The button belongs to parent, which deletes it. The caller places it in a layout and connects
// it.
QToolButton* makeButton(QWidget* parent, const QString& name, const QString& text, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    return button;
}

// The range runs from 0 to maximum, both included, so degrees are given 359 and minutes and
// seconds 59.
QSpinBox* makeSpin(QWidget* parent, const QString& name, int maximum, const QString& suffix)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(0, maximum);
    spin->setSuffix(suffix);
    spin->setKeyboardTracking(false); // typed values count on Enter, steps at once
    return spin;
}

// Appends a line that remembers its point. The row cannot stand for the index: the stored list may
// be filtered, and the reserve list starts at the thirteenth point.
void addLine(QListWidget* list, const QString& text, int pointIndex)
{
    // Building the item with the list as its parent appends it and gives the list ownership, so
    // callers find the new line at count() - 1.
    auto* item = new QListWidgetItem(text, list);
    SetItemDataObject(item, TDataObject{pointIndex, QString()});
}

// The point of a list's chosen line, -1 for none.
int chosenPoint(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    return item ? ItemDataObject(item).Id : -1;
}

} // namespace

FixedPointPanel::FixedPointPanel(IToolsHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("PanelFixedPoint"));
    buildControls();
    // The box is already connected here, but to clicked, which setChecked does not send, so
    // CBViewGlifoPuntosClick does not run.
    CBViewGlifoPuntos->setChecked(DMRdx().AppOpcionesCurrent.DrawGlifoPuntoFijo);
}

// Creates the controls, lays them out and connects them last, so that the starting values set on
// the way reach no handler. The controls and layouts are owned through their Qt parents.
void FixedPointPanel::buildControls()
{
    RBTipoFijoLibre = new QRadioButton(QStringLiteral("Fijo"), this);
    RBTipoFijoLibre->setObjectName(QStringLiteral("RBTipoFijoLibre"));
    RBTipoFijoLibre->setChecked(true);
    RBTipoFijoEcua = new QRadioButton(QStringLiteral("Ecuación"), this);
    RBTipoFijoEcua->setObjectName(QStringLiteral("RBTipoFijoEcua"));
    LabelValorFixed = new QLabel(this);
    LabelValorFixed->setObjectName(QStringLiteral("LabelValorFixed"));
    LabelValorFixed->setMinimumWidth(160);
    NamePtoFijo = new QLineEdit(QStringLiteral("Fi1"), this);
    NamePtoFijo->setObjectName(QStringLiteral("NamePtoFijo"));
    NamePtoFijo->setValidator(new FixedPointTextValidator({}, NamePtoFijo));
    CBListArabigas = new QComboBox(this);
    CBListArabigas->setObjectName(QStringLiteral("CBListArabigas"));
    CBListArabigas->setFont(QFont(QStringLiteral("KSTRArabiga"), 12));
    for (const int code : glyphCodes()) {
        // The caption is a space and the glyph, and ShowFixedPoint searches for exactly that text,
        // so the two must change together. The item's data holds the bare glyph, which is what a
        // point stores.
        const QString glyph(QChar(Cp1252ToUnicode(static_cast<unsigned char>(code))));
        CBListArabigas->addItem(QLatin1Char(' ') + glyph, QVariant::fromValue(TDataObject{code, glyph}));
    }
    // A combo box selects its first entry by itself when it is filled; -1 leaves it blank until a
    // point is shown.
    CBListArabigas->setCurrentIndex(-1);
    CBViewGlifoPuntos = new QCheckBox(QStringLiteral("Glifos"), this);
    CBViewGlifoPuntos->setObjectName(QStringLiteral("CBViewGlifoPuntos"));

    NBFixedPoint = new QStackedWidget(this);
    NBFixedPoint->setObjectName(QStringLiteral("NBFixedPoint"));
    auto* freePage = new QWidget(NBFixedPoint);
    RSPtoFijoDeg = makeSpin(freePage, QStringLiteral("RSPtoFijoDeg"), 359, QStringLiteral("°"));
    RSPtoFijoMin = makeSpin(freePage, QStringLiteral("RSPtoFijoMin"), 59, QStringLiteral("'"));
    RSPtoFijoSec = makeSpin(freePage, QStringLiteral("RSPtoFijoSec"), 59, QStringLiteral("\""));
    CBSelectFixedPointFree = new QCheckBox(QStringLiteral("Seleccionar en  Rueda"), freePage);
    CBSelectFixedPointFree->setObjectName(QStringLiteral("CBSelectFixedPointFree"));
    auto* freeLayout = new QGridLayout(freePage);
    freeLayout->setContentsMargins(0, 0, 0, 0);
    freeLayout->addWidget(RSPtoFijoDeg, 0, 0);
    freeLayout->addWidget(RSPtoFijoMin, 0, 1);
    freeLayout->addWidget(RSPtoFijoSec, 0, 2);
    freeLayout->addWidget(CBSelectFixedPointFree, 1, 0, 1, 3);
    auto* equationPage = new QWidget(NBFixedPoint);
    EditPtoEcua = new QLineEdit(equationPage);
    EditPtoEcua->setObjectName(QStringLiteral("EditPtoEcua"));
    EditPtoEcua->setPlaceholderText(QStringLiteral("c01+p02-p01"));
    // The count is passed as a function, not as a number, so that the validator can ask for the
    // current one after points were added, deleted or loaded.
    EditPtoEcua->setValidator(new FixedPointTextValidator(pointCount, EditPtoEcua));
    auto* equationLayout = new QVBoxLayout(equationPage);
    equationLayout->setContentsMargins(0, 0, 0, 0);
    equationLayout->addWidget(EditPtoEcua);
    equationLayout->addStretch(1);
    // The order of the two pages matters: page 0 is the free longitude and page 1 the equation,
    // and the handlers switch pages by these numbers.
    NBFixedPoint->addWidget(freePage);
    NBFixedPoint->addWidget(equationPage);

    PCListPuntosFijos = new QTabWidget(this);
    PCListPuntosFijos->setObjectName(QStringLiteral("PCListPuntosFijos"));
    RGSelectTipoFijoFirst12 = new RadioGroupBox(QString(), 2, PCListPuntosFijos);
    RGSelectTipoFijoFirst12->setObjectName(QStringLiteral("RGSelectTipoFijoFirst12"));
    // Captions count from 1 and indices from 0: the item "1" stands for point 0. The item index is
    // used directly as the point index elsewhere, so the items must stay in point order.
    for (int q = 1; q <= kUserPointCount; ++q)
        RGSelectTipoFijoFirst12->addItem(QString::number(q), q - 1);
    RGSelectTipoFijoFirst12->setItemIndex(0);
    PCListPuntosFijos->addTab(RGSelectTipoFijoFirst12, QStringLiteral("12 primeros"));
    auto* otherPage = new QWidget(PCListPuntosFijos);
    LBPuntoFijoResto = new QListWidget(otherPage);
    LBPuntoFijoResto->setObjectName(QStringLiteral("LBPuntoFijoResto"));
    LBPuntoFijoResto->setProperty("Tag", 1);
    SBPuntoFijoRestoAdd = makeButton(otherPage, QStringLiteral("SBPuntoFijoRestoAdd"), QStringLiteral("+"),
                                     QStringLiteral("Nuevo punto"));
    SBPuntoFijoRestoDel = makeButton(otherPage, QStringLiteral("SBPuntoFijoRestoDel"), QStringLiteral("-"),
                                     QStringLiteral("Borrar punto"));
    SBPuntoFijoRestoDel->setEnabled(false);
    auto* otherButtons = new QVBoxLayout;
    otherButtons->addWidget(SBPuntoFijoRestoAdd);
    otherButtons->addWidget(SBPuntoFijoRestoDel);
    otherButtons->addStretch(1);
    auto* otherLayout = new QHBoxLayout(otherPage);
    otherLayout->setContentsMargins(2, 2, 2, 2);
    otherLayout->addWidget(LBPuntoFijoResto, 1);
    otherLayout->addLayout(otherButtons);
    PCListPuntosFijos->addTab(otherPage, QStringLiteral("Otros"));

    // The stored points.
    m_storedPoints = new QWidget(this);
    LabelFilePoints = new QLabel(QStringLiteral("<>"), m_storedPoints);
    LabelFilePoints->setObjectName(QStringLiteral("LabelFilePoints"));
    SBFilePointsSave = makeButton(m_storedPoints, QStringLiteral("SBFilePointsSave"),
                                  QStringLiteral("Guardar"), QStringLiteral("Guardar archivo de puntos"));
    SBFilePointsOpen = makeButton(m_storedPoints, QStringLiteral("SBFilePointsOpen"), QStringLiteral("Abrir"),
                                  QStringLiteral("Abrir archivo de puntos"));
    SBFilePointsReload = makeButton(m_storedPoints, QStringLiteral("SBFilePointsReload"),
                                    QStringLiteral("Recargar"), QStringLiteral("Recargar archivo de puntos"));
    EditFilterPuntoFijoName = new QLineEdit(m_storedPoints);
    EditFilterPuntoFijoName->setObjectName(QStringLiteral("EditFilterPuntoFijoName"));
    EditFilterPuntoFijoName->setClearButtonEnabled(true);
    CBFilterListPtosFijos = new QComboBox(m_storedPoints);
    CBFilterListPtosFijos->setObjectName(QStringLiteral("CBFilterListPtosFijos"));
    LBPtosFijos = new QListWidget(m_storedPoints);
    LBPtosFijos->setObjectName(QStringLiteral("LBPtosFijos"));
    // Lets eventFilter see the list's key presses, so that Enter copies a point as a double click
    // does.
    LBPtosFijos->installEventFilter(this);
    const int highlight = DM().ColorsApp[1];
    LBPtosFijos->setItemDelegate(new FixedPointItemDelegate(highlight, LBPtosFijos));
    LBPuntoFijoResto->setItemDelegate(new FixedPointItemDelegate(highlight, LBPuntoFijoResto));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(LabelFilePoints, 1);
    fileRow->addWidget(SBFilePointsSave);
    fileRow->addWidget(SBFilePointsOpen);
    fileRow->addWidget(SBFilePointsReload);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(EditFilterPuntoFijoName, 1);
    filterRow->addWidget(CBFilterListPtosFijos);
    auto* storedLayout = new QVBoxLayout(m_storedPoints);
    storedLayout->setContentsMargins(0, 0, 0, 0);
    storedLayout->addLayout(fileRow);
    storedLayout->addLayout(filterRow);
    storedLayout->addWidget(LBPtosFijos, 1);
    // Hidden explicitly, so that showing the panel does not show it too; the "..." button opens
    // it.
    m_storedPoints->setVisible(false);
    SBExpandWindowFilePoint = makeButton(this, QStringLiteral("SBExpandWindowFilePoint"),
                                         QStringLiteral("..."), QStringLiteral("Archivos de puntos"));
    SBExpandWindowFilePoint->setCheckable(true);

    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(RBTipoFijoLibre);
    kindRow->addWidget(RBTipoFijoEcua);
    kindRow->addStretch(1);
    kindRow->addWidget(CBViewGlifoPuntos);
    kindRow->addWidget(SBExpandWindowFilePoint);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(NamePtoFijo, 1);
    nameRow->addWidget(CBListArabigas);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(kindRow);
    layout->addLayout(nameRow);
    layout->addWidget(NBFixedPoint);
    layout->addWidget(LabelValorFixed);
    layout->addWidget(PCListPuntosFijos, 1);
    layout->addWidget(m_storedPoints, 2);

    // The clicked, textEdited and activated signals of the Qt controls come from the user alone.
    // The valueChanged, currentChanged, textChanged and currentIndexChanged signals also come when
    // code changes a control, so what those handlers call has to check ready().
    connectCommand(RGSelectTipoFijoFirst12, &RadioGroupBox::clicked, this,
                   &FixedPointPanel::RGSelectTipoFijoFirst12Click);
    connectCommand(RBTipoFijoLibre, &QRadioButton::clicked, this, &FixedPointPanel::RBTipoFijoLibreClick);
    connectCommand(RBTipoFijoEcua, &QRadioButton::clicked, this, &FixedPointPanel::RBTipoFijoLibreClick);
    connectCommand(NamePtoFijo, &QLineEdit::textEdited, this, &FixedPointPanel::NamePtoFijoChange);
    connectCommand(CBListArabigas, &QComboBox::activated, this, &FixedPointPanel::CBListArabigasChange);
    connectCommand(EditPtoEcua, &QLineEdit::textEdited, this, &FixedPointPanel::EditPtoEcuaChange);
    for (QSpinBox* spin : {RSPtoFijoDeg, RSPtoFijoMin, RSPtoFijoSec})
        connectCommand(spin, &QSpinBox::valueChanged, this, &FixedPointPanel::RSPtoFijoDegBottomClick);
    connectCommand(SBFilePointsSave, &QToolButton::clicked, this, &FixedPointPanel::SBFilePointsSaveClick);
    connectCommand(SBFilePointsOpen, &QToolButton::clicked, this, &FixedPointPanel::SBFilePointsOpenClick);
    connectCommand(SBFilePointsReload, &QToolButton::clicked, this,
                   &FixedPointPanel::SBFilePointsReloadClick);
    connectCommand(CBViewGlifoPuntos, &QCheckBox::clicked, this, &FixedPointPanel::CBViewGlifoPuntosClick);
    connectCommand(SBExpandWindowFilePoint, &QToolButton::clicked, this,
                   &FixedPointPanel::SBExpandWindowFilePointClick);
    connectCommand(LBPtosFijos, &QListWidget::itemDoubleClicked, this, &FixedPointPanel::LBPtosFijosDblClick);
    // Every click on a reserve point (the chosen one again included) and
    // every move with the keys shows that point.
    ConnectCellClick(LBPuntoFijoResto, this, [this](const QModelIndex&) { LBPuntoFijoRestoClick(); });
    connectCommand(PCListPuntosFijos, &QTabWidget::currentChanged, this,
                   &FixedPointPanel::PCListPuntosFijosChange);
    connectCommand(SBPuntoFijoRestoAdd, &QToolButton::clicked, this,
                   &FixedPointPanel::SBPuntoFijoRestoAddClick);
    connectCommand(SBPuntoFijoRestoDel, &QToolButton::clicked, this,
                   &FixedPointPanel::SBPuntoFijoRestoDelClick);
    connectCommand(EditFilterPuntoFijoName, &QLineEdit::textChanged, this, &FixedPointPanel::filterChange);
    connectCommand(CBFilterListPtosFijos, &QComboBox::currentIndexChanged, this,
                   &FixedPointPanel::filterChange);

    {
        // The box is already connected to filterChange, and its first entry would become current
        // and start a refill.
        const QSignalBlocker blocker(CBFilterListPtosFijos);
        CBFilterListPtosFijos->addItem(QStringLiteral("*"));
        // Sign s lands at entry s + 1, after the "*" that stands for no filter.
        // FillFixedPointLists compares the entry with the sign on this basis.
        for (int sign = 0; sign < kSignCount; ++sign)
            CBFilterListPtosFijos->addItem(GetLangText(91 + sign));
        CBFilterListPtosFijos->setCurrentIndex(0);
    }
}

// ---------------------------------------------------------------------------
// Texts of the lists

double FixedPointPanel::valueOf(const TInfoPlanetaFijo& point) const
{
    // Worked out at each call from the point, chart R1 and the whole point list, since an equation
    // may refer to cusps and to other points.
    return FixedPointValue(point, chartR1(), points());
}

// "1.(*) Par=15° 30' 0\" Leo": the radio item of one of the twelve.
void FixedPointPanel::setRadioItem(int q)
{
    // Out-of-range indices are ignored, so callers may pass a reserve point or loop over all
    // twelve while the list is shorter.
    if (q < 0 || q >= kUserPointCount || q >= pointCount())
        return;
    const TInfoPlanetaFijo& p = points()[q];
    // The three texts go into one arg call, which replaces their markers in a single pass. With
    // chained calls a name containing "%4" would be taken for a marker.
    RGSelectTipoFijoFirst12->setItemText(
        q, QStringLiteral("%1.%2 %3=%4")
               .arg(q + 1)
               .arg(FixedPointMark(p), p.Name.left(kNameLetters), FixedPointValueText(valueOf(p))));
}

// "13.(*) Name = c01+p02-p01" or "14. Name = 15° 30' 0\" Leo".
QString FixedPointPanel::otherLine(int b) const
{
    // Makes no range check: b must be a valid index.
    const TInfoPlanetaFijo& p = points()[b];
    // The equation's text is shown only from the thirteenth point on (b = 12); an equation among
    // the first twelve shows its computed value.
    const QString value = p.Kind == kFixedPointExpression && b >= kUserPointCount
                              ? p.Expression
                              : FixedPointValueText(valueOf(p));
    return QStringLiteral("%1.%2 %3 = %4").arg(b + 1).arg(FixedPointMark(p), p.Name, value);
}

// Point q goes to entry 21 + q, so the twelfth point (q = 11) is entry 32. The callers here pass
// only points of the first twelve.
void FixedPointPanel::setPointItemName(int q)
{
    if (q >= 0 && q < pointCount())
        m_host.setPointItemText(kPointItemFirst + q, points()[q].Name.left(kNameLetters));
}

// Rewrites the texts of one point wherever it appears, without refilling, so choice and scroll
// position stay. Lines are found by the index they carry; a point hidden by the filter simply has
// no line in the stored list.
void FixedPointPanel::showPointLines(int index)
{
    if (index < 0 || index >= pointCount())
        return;
    setRadioItem(index);
    for (QListWidget* list : {LBPtosFijos, LBPuntoFijoResto}) {
        for (int row = 0; row < list->count(); ++row) {
            if (ItemDataObject(list->item(row)).Id == index)
                list->item(row)->setText(otherLine(index));
        }
    }
}

void FixedPointPanel::userPointsChanged()
{
    // The values are recalculated first, so that the host's views find them up to date when they
    // are told.
    CalcUserPoints(points(), DMRdx().RadixSlots, DMRdx().DataProg.get());
    m_host.userPointsChanged();
}

void FixedPointPanel::fillLists()
{
    FillFixedPointLists(0, CBFilterListPtosFijos->currentIndex(), EditFilterPuntoFijoName->text());
}

void FixedPointPanel::updateDeleteButton()
{
    // A Qt list can have a current row with nothing selected, so both are tested before deletion
    // is offered.
    SBPuntoFijoRestoDel->setEnabled(LBPuntoFijoResto->currentRow() >= 0 &&
                                    !LBPuntoFijoResto->selectedItems().isEmpty());
}

// ---------------------------------------------------------------------------
// The points and their file

void FixedPointPanel::AddDefaultFixedPoints()
{
    ::AddDefaultFixedPoints(points());
    {
        const FlagScope filling(DM().FixedPointEditEnabled, false);
        LabelFilePoints->setText(QStringLiteral("<>"));
        for (int q = 0; q < kUserPointCount; ++q)
            setRadioItem(q);
    }
    CalcUserPoints(points(), DMRdx().RadixSlots, DMRdx().DataProg.get());
    // The host is asked for a full recomputation of charts and progressions here, after the point
    // values have been calculated.
    m_host.recomputeChartsAndProgressions();
    for (int q = 0; q < kUserPointCount; ++q)
        setPointItemName(q);
}

// There are three outcomes. An unreadable file leaves the points in use, a file with fewer than
// twelve points is completed with the defaults and its path is not recorded, and any other file
// becomes the current one. Bad lines alone only bring a warning; the points that were read are
// used.
void FixedPointPanel::LoadFixedPointsFile(const QString& path)
{
    const QString fileName = QFileInfo(path).fileName();
    // Read into a local result, so that the points in use are untouched until the file is known to
    // be readable.
    const FixedPointsFileRead read = ReadFixedPointsFile(path);
    if (read.Unreadable) {
        // The points in use stay; the twelve are always there.
        ShowMessageBox(FormatError::messageFor(fileName), kMessageWarning);
        // Reached with too few points when no list was in place before. The flag must be raised
        // before fillLists, which does nothing while it is down.
        if (pointCount() < kUserPointCount) {
            AddDefaultFixedPoints();
            DM().FixedPointEditEnabled = true;
            fillLists();
        }
        return;
    }

    points() = read.Points;
    // The editor shows and edits the points read from now on (its filling
    // routines write its controls only while it is ready).
    DM().FixedPointEditEnabled = true;
    // Taken before the defaults are added, because both the warning and the branch below need the
    // count as it was read.
    const bool complete = pointCount() >= kUserPointCount;
    if (read.BadLines > 0 || !complete)
        ShowMessageBox(FormatError::messageFor(fileName), kMessageWarning);
    const QStringList outOfRange = PointsWithOutOfRangePieces(points());
    if (!outOfRange.isEmpty())
        ShowMessageBox(OutOfRangeWarningText(outOfRange), kMessageWarning);
    if (!complete) {
        AddDefaultFixedPoints();
        fillLists();
        return;
    }

    // Runs before the block below, since it needs the flag that the block lowers.
    fillLists();
    {
        const FlagScope filling(DM().FixedPointEditEnabled, false);
        // fillLists writes these texts only when the panel is visible or the main window is not
        // yet active, so the twelve are written here in either case, together with their names in
        // the host's list.
        for (int q = 0; q < kUserPointCount; ++q) {
            setRadioItem(q);
            setPointItemName(q);
        }
        if (LBPuntoFijoResto->count() > 0) {
            const QSignalBlocker blocker(LBPuntoFijoResto);
            LBPuntoFijoResto->setCurrentRow(0);
        }
        LabelFilePoints->setText(fileName);
        // The recorded path is what "Recargar" reads again and what the save dialog shows in its
        // title.
        DM().DataSetUp.DataPuntosFijos = path;
        CBViewGlifoPuntos->setChecked(DMRdx().AppOpcionesCurrent.DrawGlifoPuntoFijo);
    }
    // Placed after the block, where the flag is up again; inside it the call would return at once.
    ShowFixedPoint(true, RGSelectTipoFijoFirst12->itemIndex());
    userPointsChanged();
    updateDeleteButton();
}

void FixedPointPanel::SaveFixedPointsFile(const QString& path)
{
    // Written first: when this throws, the lists, the label and the recorded path are still as
    // they were.
    WriteFixedPointsFile(path, points());
    const FlagScope filling(DM().FixedPointEditEnabled, false);
    const QSignalBlocker blocker(LBPuntoFijoResto);
    const QSignalBlocker storedBlocker(LBPtosFijos);
    // Both lists keep the point they show chosen: the editor goes on editing it.
    const int otherPoint = chosenPoint(LBPuntoFijoResto);
    const int storedPoint = chosenPoint(LBPtosFijos);
    // Clearing deletes the items, which is why the chosen points were read as indices beforehand.
    LBPtosFijos->clear();
    LBPuntoFijoResto->clear();
    for (int b = 0; b < pointCount(); ++b) {
        addLine(LBPtosFijos, otherLine(b), b);
        if (b == storedPoint)
            LBPtosFijos->setCurrentRow(LBPtosFijos->count() - 1);
        if (b >= kUserPointCount) {
            addLine(LBPuntoFijoResto, otherLine(b), b);
            if (b == otherPoint)
                LBPuntoFijoResto->setCurrentRow(LBPuntoFijoResto->count() - 1);
        }
    }
    DM().DataSetUp.DataPuntosFijos = path;
    LabelFilePoints->setText(QFileInfo(path).fileName());
    updateDeleteButton();
}

// Returns true only when the file was written. Cancelling and a failed write both give false, and
// the failure is reported here.
bool FixedPointPanel::saveFixedPointsFileAs()
{
    const QString title = kPointsFileTitle + QStringLiteral(": ") +
                          QFileInfo(DM().DataSetUp.DataPuntosFijos).fileName().toUpper();
    const FileDialogRequest request = FixedPointsFileRequest(true, title);
    // An installed ChooseFile takes the place of the real dialog. An empty path means that nothing
    // was chosen.
    const QString path = ChooseFile ? ChooseFile(request) : ExecFileDialog(this, request);
    if (path.isEmpty())
        return false;
    try {
        SaveFixedPointsFile(path);
    } catch (const KestruneError& error) {
        ShowMessageBox(error.text(), kMessageError);
        return false;
    }
    return true;
}

// True means that a file was chosen, not that it could be read; LoadFixedPointsFile reports
// trouble itself.
bool FixedPointPanel::OpenFixedPointsFile()
{
    const FileDialogRequest request = FixedPointsFileRequest(false, kPointsFileTitle);
    const QString path = ChooseFile ? ChooseFile(request) : ExecFileDialog(this, request);
    if (path.isEmpty())
        return false;
    LoadFixedPointsFile(path);
    return true;
}

// ---------------------------------------------------------------------------
// Lists and controls

void FixedPointPanel::FillFixedPointLists(int start, int signFilter, const QString& nameFilter)
{
    // Also stops a refill that a signal asks for while another one is filling the controls.
    if (!ready())
        return;
    {
        const FlagScope filling(DM().FixedPointEditEnabled, false);
        const QSignalBlocker blocker(LBPuntoFijoResto);
        const QSignalBlocker storedBlocker(LBPtosFijos);
        // Both lists keep the point they show chosen and where they are scrolled to.
        const int otherPoint = chosenPoint(LBPuntoFijoResto);
        const int storedPoint = chosenPoint(LBPtosFijos);
        const int otherScroll = LBPuntoFijoResto->verticalScrollBar()->value();
        const int storedScroll = LBPtosFijos->verticalScrollBar()->value();
        // A start of 0 rebuilds both lists. A start of kUserPointCount rebuilds the reserve list
        // alone and leaves the stored list's lines in place.
        if (start == 0)
            LBPtosFijos->clear();
        LBPuntoFijoResto->clear();
        // Once the main window is active, a hidden panel has its lists cleared but not filled;
        // showEvent fills them when it appears.
        if (isVisible() || !DM().FormMainActivated) {
            int shownSign = 0; // the sign of the last value shown
            for (int b = std::max(start, 0); b < pointCount(); ++b) {
                const TInfoPlanetaFijo& p = points()[b];
                // An equation past the first twelve is shown without a value, so it has no sign of
                // its own and is filtered under the sign of the point before it.
                if (p.Kind != kFixedPointExpression || b < kUserPointCount)
                    shownSign = SignOfLongitude(valueOf(p));
                if (b < kUserPointCount)
                    setRadioItem(b);
                // Filter entry 0 passes all signs. A point at 135.5° (15° 30' Leo) has sign 4, and
                // 4 + 1 matches entry 5. The name matches anywhere, in upper or lower case.
                if (start == 0 &&
                    (nameFilter.isEmpty() || p.Name.contains(nameFilter, Qt::CaseInsensitive)) &&
                    (signFilter == 0 || shownSign + 1 == signFilter)) {
                    addLine(LBPtosFijos, otherLine(b), b);
                    if (b == storedPoint)
                        LBPtosFijos->setCurrentRow(LBPtosFijos->count() - 1);
                }
                // The reserve list ignores both filters.
                if (b >= kUserPointCount) {
                    addLine(LBPuntoFijoResto, otherLine(b), b);
                    if (b == otherPoint)
                        LBPuntoFijoResto->setCurrentRow(LBPuntoFijoResto->count() - 1);
                }
            }
        }
        // The lists are laid out now, so that their scroll bars reach as far as before.
        LBPuntoFijoResto->doItemsLayout();
        LBPuntoFijoResto->verticalScrollBar()->setValue(otherScroll);
        if (start == 0) {
            LBPtosFijos->doItemsLayout();
            LBPtosFijos->verticalScrollBar()->setValue(storedScroll);
        }
        updateDeleteButton();
    }
    // After the block the flag is up again, so the editor can be filled. An index of -1 is ignored
    // there.
    ShowFixedPoint(firstTwelvePage(), selectedPoint());
}

// The index of the point being edited, from the visible page. It is -1 when no reserve line is
// chosen, so callers check the range before using it.
int FixedPointPanel::selectedPoint() const
{
    if (firstTwelvePage())
        return RGSelectTipoFijoFirst12->itemIndex();
    const QListWidgetItem* item = LBPuntoFijoResto->currentItem();
    return item ? ItemDataObject(item).Id : -1;
}

bool FixedPointPanel::firstTwelvePage() const
{
    return PCListPuntosFijos->currentIndex() != kOtherPointsPage;
}

// Copies a point into the editor without changing the point. Does nothing for a bad index or while
// controls are being filled.
void FixedPointPanel::ShowFixedPoint(bool first12, int index)
{
    if (!ready() || index < 0 || index >= pointCount())
        return;
    // Without this, the spin boxes below would write back half-changed values: going from 10° 20'
    // to 50° 0', the first setValue would store 50° 20' in the new point.
    const FlagScope filling(DM().FixedPointEditEnabled, false);
    const TInfoPlanetaFijo& p = points()[index];
    const double value = valueOf(p);
    LabelValorFixed->setText(FixedPointValueText(value) + u'\n' + FormatDegrees(false, true, false, value));
    if (first12)
        setRadioItem(index);
    // With no matching glyph findText gives -1, which leaves the box blank.
    CBListArabigas->setCurrentIndex(CBListArabigas->findText(QLatin1Char(' ') + p.Glyph, Qt::MatchExactly));
    NBFixedPoint->setCurrentIndex(p.Kind == kFixedPointExpression ? 1 : 0);
    RBTipoFijoLibre->setChecked(p.Kind != kFixedPointExpression);
    RBTipoFijoEcua->setChecked(p.Kind == kFixedPointExpression);
    NamePtoFijo->setText(p.Name);
    EditPtoEcua->setText(p.Expression);
    const DegreesSplit split = SplitDegrees(false, true, false, value);
    // The box ends at 359 and would hold a split of 360 degrees there; the remainder shows it as
    // 0.
    RSPtoFijoDeg->setValue(split.Degrees % 360);
    RSPtoFijoMin->setValue(split.Minutes);
    RSPtoFijoSec->setValue(split.Seconds);
}

// Checks the formula, evaluates it on chart R1 and stores the result as the point's longitude. A
// refused formula shows its problem in the value label and leaves the longitude alone. The text
// itself is not stored here; EditPtoEcuaChange has done that before.
bool FixedPointPanel::SetFixedPointExpression(bool first12, int index, const QString& expression)
{
    if (index < 0 || index >= pointCount())
        return false;
    const QString problem = ExpressionProblem(expression, pointCount());
    if (!problem.isEmpty()) {
        const FlagScope filling(DM().FixedPointEditEnabled, false);
        LabelValorFixed->setText(ExpressionRefusedText(problem));
        return false;
    }
    const TDataRadix& r1 = chartR1();
    SetFixedPointLongitude(first12, index, EvalPointFormula(expression, r1.Display, r1.Cusps, points()));
    return true;
}

void FixedPointPanel::SetFixedPointLongitude(bool first12, int index, double longitude)
{
    if (index < 0 || index >= pointCount())
        return;
    // The refresh that follows leaves the editor's controls as the user
    // has them.
    const FlagScope filling(DM().FixedPointEditEnabled, false);
    points()[index].Lon = longitude;
    showPointLines(index);
    // Read back through valueOf rather than taken from the argument, so that the label agrees with
    // the list lines for either kind of point.
    const double value = valueOf(points()[index]);
    LabelValorFixed->setText(FixedPointValueText(value) + u'\n' + FormatDegrees(false, true, false, value));
    // Only the first twelve are passed on to the charts; for a reserve point the refresh ends with
    // its own texts.
    if (first12)
        userPointsChanged();
}

// listIndex is a row of the stored list, target a point index. With a filter on, row 0 may be any
// point, so the source is taken from the line's data.
void FixedPointPanel::CopyFixedPoint(int listIndex, int target)
{
    if (listIndex < 0 || listIndex >= LBPtosFijos->count())
        return;
    const int source = ItemDataObject(LBPtosFijos->item(listIndex)).Id;
    if (source < 0 || source >= pointCount() || target < 0 || target >= pointCount())
        return;
    // Replaces the whole record, name, glyph and equation included. The copy is complete before
    // the assignment, so copying a point onto itself does no harm.
    points()[target] = TInfoPlanetaFijo(points()[source]);
    ShowFixedPoint(true, target);
    setPointItemName(target);
    userPointsChanged();
}

// ---------------------------------------------------------------------------
// Handlers

void FixedPointPanel::RGSelectTipoFijoFirst12Click()
{
    ShowFixedPoint(true, RGSelectTipoFijoFirst12->itemIndex());
}

void FixedPointPanel::ActionSetProgSimbExecute()
{
    if (!isVisible())
        return;
    // Wraps around: after index 11 comes (11 + 1) % 12 = 0.
    const int next = (RGSelectTipoFijoFirst12->itemIndex() + 1) % kUserPointCount;
    RGSelectTipoFijoFirst12->setItemIndex(next);
    RGSelectTipoFijoFirst12Click();
}

// Serves both radio buttons and takes the kind from the state of the equation button.
void FixedPointPanel::RBTipoFijoLibreClick()
{
    const int index = selectedPoint();
    if (!ready() || index < 0 || index >= pointCount())
        return;
    points()[index].Kind = RBTipoFijoEcua->isChecked() ? kFixedPointExpression : kFixedPointFree;
    // The kind is used as the page number, so the two kind constants must match the page order set
    // in buildControls.
    NBFixedPoint->setCurrentIndex(points()[index].Kind);
    ShowFixedPoint(firstTwelvePage(), index);
    if (firstTwelvePage())
        userPointsChanged();
}

void FixedPointPanel::NamePtoFijoChange()
{
    const int index = selectedPoint();
    if (!ready() || index < 0 || index >= pointCount())
        return;
    points()[index].Name = NamePtoFijo->text();
    // The name stays as it is being typed: the refresh leaves the editor alone.
    const FlagScope filling(DM().FixedPointEditEnabled, false);
    showPointLines(index);
    // Names of reserve points appear only in this panel's lists, so the host needs no refresh for
    // them.
    if (!firstTwelvePage())
        return;
    setPointItemName(index);
    m_host.refreshMainViews();
}

void FixedPointPanel::CBListArabigasChange()
{
    const int index = selectedPoint();
    if (!ready() || index < 0 || index >= pointCount() || CBListArabigas->currentIndex() < 0)
        return;
    // The item's data gives the glyph without the leading space of the caption.
    points()[index].Glyph = CBListArabigas->currentData().value<TDataObject>().Text;
    const FlagScope filling(DM().FixedPointEditEnabled, false);
    if (index < kUserPointCount)
        m_host.refreshMainViews();
}

// Stores the text at each edit, half-typed formulas included. The point's longitude follows only
// if its kind is equation and the formula is accepted; until then it keeps its last value.
void FixedPointPanel::EditPtoEcuaChange()
{
    const int index = selectedPoint();
    if (!ready() || index < 0 || index >= pointCount())
        return;
    points()[index].Expression = EditPtoEcua->text();
    {
        const FlagScope filling(DM().FixedPointEditEnabled, false);
        showPointLines(index);
    }
    if (points()[index].Kind == kFixedPointExpression)
        SetFixedPointExpression(firstTwelvePage(), index, points()[index].Expression);
}

// Any of the three boxes rebuilds the whole longitude: 15° 30' 36" gives 15 + 0.5 + 0.01 = 15.51.
// The divisors are floating point, since 30 / 60 in integers would be 0.
void FixedPointPanel::RSPtoFijoDegBottomClick()
{
    const int index = selectedPoint();
    if (!ready() || index < 0)
        return;
    SetFixedPointLongitude(
        firstTwelvePage(), index,
        NormalizeDeg(RSPtoFijoDeg->value() + RSPtoFijoMin->value() / 60.0 + RSPtoFijoSec->value() / 3600.0));
}

void FixedPointPanel::SBFilePointsSaveClick() { saveFixedPointsFileAs(); }

void FixedPointPanel::SBFilePointsOpenClick() { OpenFixedPointsFile(); }

// A file that can be read replaces the points in use, and edits not yet saved go with them.
void FixedPointPanel::SBFilePointsReloadClick() { LoadFixedPointsFile(DM().DataSetUp.DataPuntosFijos); }

void FixedPointPanel::CBViewGlifoPuntosClick()
{
    if (!ready())
        return;
    DMRdx().AppOpcionesCurrent.DrawGlifoPuntoFijo = CBViewGlifoPuntos->isChecked();
    m_host.refreshMainViews();
    m_host.repaintAspectTable();
}

void FixedPointPanel::SBExpandWindowFilePointClick()
{
    m_storedPoints->setVisible(SBExpandWindowFilePoint->isChecked());
}

void FixedPointPanel::LBPtosFijosDblClick()
{
    // The target is the chosen one of the first twelve, also while the other tab is in front.
    CopyFixedPoint(LBPtosFijos->currentRow(), RGSelectTipoFijoFirst12->itemIndex());
}

void FixedPointPanel::LBPuntoFijoRestoClick()
{
    if (LBPuntoFijoResto->currentItem() && !LBPuntoFijoResto->selectedItems().isEmpty())
        ShowFixedPoint(false, selectedPoint());
    updateDeleteButton();
}

void FixedPointPanel::PCListPuntosFijosChange()
{
    CBSelectFixedPointFree->setVisible(firstTwelvePage());
    // With no reserve point chosen the index is -1 and the editor keeps its previous contents, but
    // the editing handlers then find no point to change.
    ShowFixedPoint(firstTwelvePage(), selectedPoint());
}

void FixedPointPanel::SBPuntoFijoRestoAddClick()
{
    // Appended at the end, so the indices held by existing lines stay valid.
    points().push_back(TInfoPlanetaFijo{});
    FillFixedPointLists(kUserPointCount, CBFilterListPtosFijos->currentIndex(),
                        EditFilterPuntoFijoName->text());
    // The new point is the one to edit.
    if (PCListPuntosFijos->currentIndex() == kOtherPointsPage && LBPuntoFijoResto->count() > 0)
        LBPuntoFijoResto->setCurrentRow(LBPuntoFijoResto->count() - 1);
    updateDeleteButton();
}

void FixedPointPanel::SBPuntoFijoRestoDelClick()
{
    const QListWidgetItem* item = LBPuntoFijoResto->currentItem();
    const int index = item ? ItemDataObject(item).Id : -1;
    // The first twelve cannot be deleted; -1, for no chosen line, fails the same test.
    if (index < kUserPointCount || index >= pointCount())
        return;
    const int row = LBPuntoFijoResto->currentRow();
    // The points after it move down one index, so the indices carried by list lines must be
    // corrected before the refill.
    points().erase(points().begin() + index);
    {
        const QSignalBlocker blocker(LBPuntoFijoResto);
        // With no current line, the refill does not choose the point that has just taken over the
        // deleted index.
        LBPuntoFijoResto->setCurrentRow(-1);
        // The stored list's lines follow their points, which moved up one
        // place, so that the refill keeps the point the user chose there
        // (none when it was the one deleted).
        const QSignalBlocker storedBlocker(LBPtosFijos);
        // Deleting point 14 turns a line for 15 into 14, while the line for 14 gets -1, which
        // matches no point in the refill.
        for (int line = 0; line < LBPtosFijos->count(); ++line) {
            QListWidgetItem* item = LBPtosFijos->item(line);
            const int point = ItemDataObject(item).Id;
            if (point > index)
                SetItemDataObject(item, TDataObject{point - 1, QString()});
            else if (point == index)
                SetItemDataObject(item, TDataObject{-1, QString()});
        }
    }
    fillLists();
    // Chooses the line that moved into the same row, or the last one: after deleting row 4 of five
    // lines, min(4, 3) gives row 3.
    if (LBPuntoFijoResto->count() > 0)
        LBPuntoFijoResto->setCurrentRow(std::min(row, LBPuntoFijoResto->count() - 1));
    updateDeleteButton();
}

void FixedPointPanel::filterChange() { fillLists(); }

void FixedPointPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Needed because refills made while the panel was hidden may have left the lists empty.
    fillLists();
}

bool FixedPointPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LBPtosFijos && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            LBPtosFijosDblClick();
            // The key is consumed, so the list does not act on it as well; other events go on to
            // the base class.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
