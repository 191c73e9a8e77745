/*
 * Shows how the positions of the chosen points move over a range of days, as dots on a chart and
 * as a table, with bars where one transiting point is in aspect to one natal point or cusp. The
 * constructor builds the controls, then the series, then the table header, and then calculates.
 * CalculateTransitSeries fills the shared EfemeridesList and feeds the dots, the table and the
 * bars from it; a new transit or natal choice redraws the bars from that stored list without
 * calculating again. m_updating holds calculations back while the window is being built or its
 * dates are being set.
 */
#include "tools/forms/TFormTransitGraphics.h"

#include "contacts/RLV_Formatting.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_CountItem.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "drawing/Canvas.h"
#include "drawing/KSTR_DrawGeometry.h"
#include "model/KSTR_AstroCalc.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_EphemerisSeries.h"
#include "model/KSTR_Helpers.h"
#include "platform/CommandGuard.h"
#include "platform/DayCount.h"
#include "platform/KestruneError.h"
#include "platform/Paths.h"
#include "tools/forms/RadioGroupBox.h"

#include <QAbstractTableModel>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScatterSeries>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <memory>

namespace {

int g_openWindows = 0; // windows alive: the main window's toggle tests it

constexpr double kDayMs = 86400000.0;
constexpr int kCrosshairColour = 65280; // green
constexpr int kTodayColour = 255;       // red
// The colours here are in the Windows order, blue-green-red, which is why 255 is red: D9FFFF is
// blue D9 with full green and red, a pale yellow.
constexpr int kEvenRowColour = 0xD9FFFF;
constexpr int kAspectPenWidth = 6;
constexpr int kFortuneIndex = 20; // the Part of Fortune: no transiting choice when it is the last point
constexpr int kSpanDays = 180;
constexpr int kYearDays = 365;
const QString kNoInfo = QStringLiteral("< - >");

// Sign names and point names of the astrology side.
QString pointName(int index) { return GetLangText(103 + index); }

// The first chart, or null when there are no slots or the first is empty. The slot keeps
// ownership, so the pointer is for use at once and not for keeping.
const TDataRadix* chartR1()
{
    const auto& charts = DMRdx().RadixSlots;
    return !charts.empty() && charts[0] ? charts[0].get() : nullptr;
}

// The second event slot, or null when there are fewer than two slots or it is empty; without it
// CalculateTransitSeries calculates nothing.
const TDataEvent* eventSlot2()
{
    const auto& eventSlots = DMRdx().EventSlots;
    return eventSlots.size() > 1 && eventSlots[1] ? eventSlots[1].get() : nullptr;
}

// The colour of point index in the chart setup's table of the first wheel,
// black when the table holds no number there.
QColor pointColour(int index)
{
    const TDMRdx& unit = DMRdx();
    try {
        return ColorFromWin(GetObjectColor(unit.ParametrosCfgRdx, unit.RadixViews[0].CT, index));
    } catch (const KestruneError&) {
        return Qt::black;
    }
}

QColor aspectColour(int k)
{
    // An aspect beyond the end of the definitions is drawn black instead of being read out of
    // range.
    const auto& definitions = DMRdx().InfoAspectos;
    return k < static_cast<int>(definitions.size()) ? ColorFromWin(definitions[k].Color) : QColor(Qt::black);
}

// The tag is kept as a property for whoever inspects the button; the click connections in this
// window pass their number themselves.
QToolButton* makeButton(QWidget* parent, const QString& name, const QString& text, int tag = 0)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setProperty("Tag", tag);
    return button;
}

QDateEdit* makeDateEdit(QWidget* parent, const QString& name)
{
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setMinimumDate(QDate(100, 1, 1)); // the earliest the date editors take
    return edit;
}

int64_t dayOf(const QDateEdit* edit) { return DateToDay(edit->date()); }

} // namespace

// The positions grid: the table's first two rows as the header, one row per
// day below.
class TransitGridModel : public QAbstractTableModel {
public:
    explicit TransitGridModel(QObject* parent) : QAbstractTableModel(parent) {}

    // The whole table, with its two header rows at 0 and 1 and the first day at 2.
    const std::vector<QStringList>& rows() const { return m_rows; }

    // Replaces the table in a model reset, which makes the view drop its current cell and
    // selection. The column count is that of the widest row; shorter rows show empty cells at
    // their end.
    void setRows(std::vector<QStringList> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        m_columns = 0;
        for (const QStringList& row : m_rows)
            m_columns = std::max(m_columns, static_cast<int>(row.size()));
        endResetModel();
    }

    // Puts the names and positions into rows 0 and 1 behind their label cells and leaves the day
    // rows alone. An empty table first grows to two rows, so the header can be set before there is
    // anything calculated.
    void setHeader(const QStringList& names, const QStringList& positions)
    {
        std::vector<QStringList> rows = m_rows;
        if (rows.size() < 2)
            rows.resize(2);
        rows[0] = QStringList{QStringLiteral("Item")} + names;
        rows[1] = QStringList{QStringLiteral("Pos.")} + positions;
        int columns = 0;
        for (const QStringList& row : rows)
            columns = std::max(columns, static_cast<int>(row.size()));
        // A different shape needs the full reset, since the view has to learn of the new number of
        // rows or columns.
        if (rows.size() != m_rows.size() || columns != m_columns) {
            setRows(std::move(rows));
            return;
        }
        // The same columns: only the header changes, and the day chosen in
        // the table stays chosen where it is scrolled to.
        m_rows = std::move(rows);
        if (m_columns > 0)
            emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // The two header rows are not counted: a table of 368 rows has 366 days, and an empty one
        // gives 0, not -2. A valid parent has no rows, as the table is flat.
        return parent.isValid() ? 0 : std::max(static_cast<int>(m_rows.size()) - 2, 0);
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_columns;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const int row = index.row() + 2; // the row of the whole table
        switch (role) {
        case Qt::DisplayRole: return cell(row, index.column());
        // The parity is that of the whole table's row, so the first day, row 2, gets the tinted
        // background and the second the white one.
        case Qt::BackgroundRole: return row % 2 == 1 ? QColor(Qt::white) : WinColorToQColor(kEvenRowColour);
        case Qt::TextAlignmentRole:
            return index.column() > 0 ? int(Qt::AlignLeft | Qt::AlignTop)
                                      : int(Qt::AlignHCenter | Qt::AlignTop);
        default: return QVariant();
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return QVariant();
        // The two header rows become one header cell of two lines, the name above the natal
        // position.
        if (role == Qt::DisplayRole)
            return cell(0, section) + u'\n' + cell(1, section);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return QVariant();
    }

private:
    QString cell(int row, int column) const
    {
        // Rows may be shorter than the widest one that sets the column count, so a cell past a
        // row's end is an empty text.
        if (row < 0 || row >= static_cast<int>(m_rows.size()) || column >= m_rows[row].size())
            return QString();
        return m_rows[row][column];
    }

    std::vector<QStringList> m_rows;
    int m_columns = 0;
};

// The bars of one aspect series over the plot: a thick line along each run
// of days that are in orb, a dot for a day alone. Drawn in the chart's
// coordinates, so zooming moves them with the points.
class TransitAspectBars : public QGraphicsItem {
public:
    // The chart is the parent item and so owns the bars. The anchor is used to map values through
    // its axes and must live as long as the bars are painted.
    TransitAspectBars(QChart* chart, QAbstractSeries* anchor, const QColor& colour)
        : QGraphicsItem(chart), m_chart(chart), m_anchor(anchor), m_colour(colour)
    {
        // Puts the bars beneath the line of the reference date (10) and the crosshair (11).
        setZValue(5);
    }

    // Takes the points with the time of their day 0 in milliseconds; a point's Day counts from
    // there. The visibility is not touched, so callers that need it refreshed do so themselves.
    void setPoints(std::vector<TransitAspectPoint> points, double baseMs)
    {
        prepareGeometryChange();
        m_points = std::move(points);
        m_baseMs = baseMs;
        update();
    }
    const std::vector<TransitAspectPoint>& points() const { return m_points; }

    // The bars may lie anywhere in the plot, so its whole area is claimed and paint clips to it.
    QRectF boundingRect() const override { return m_chart->plotArea(); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        painter->save();
        // When the chart is zoomed in, days outside the view map to places beyond the plot; the
        // clip keeps them off the axes and labels.
        painter->setClipRect(m_chart->plotArea());
        painter->setRenderHint(QPainter::Antialiasing);
        QPen pen(m_colour, kAspectPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->setPen(pen);
        QPolygonF run;
        // Draws the run collected so far and empties it. One point becomes a dot, which the round
        // cap makes a disc as wide as the pen, because a polyline needs two points.
        auto flush = [&] {
            if (run.size() == 1)
                painter->drawPoint(run.front());
            else if (run.size() > 1)
                painter->drawPolyline(run);
            run.clear();
        };
        for (const TransitAspectPoint& p : m_points) {
            // A day without a longitude ends the run: two days in orb, one out and one in give a
            // line of two points and a dot.
            if (!p.Lon) {
                flush();
                continue;
            }
            // Day 2 lies 172800000 ms after the base. Mapping at paint time, not when the points
            // are set, keeps the bars right after a zoom or a resize.
            run << m_chart->mapToPosition(QPointF(m_baseMs + p.Day * kDayMs, *p.Lon), m_anchor);
        }
        // The last run has no gap after it to end it.
        flush();
        painter->restore();
    }

private:
    QChart* m_chart;
    QAbstractSeries* m_anchor;
    QColor m_colour;
    std::vector<TransitAspectPoint> m_points;
    double m_baseMs = 0;
};

TFormTransitGraphics::TFormTransitGraphics(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormTransitGraphics"));
    // The window deletes itself once closed, so a pointer kept elsewhere does not outlive the
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("%1 - %2").arg(QStringLiteral("Tamsel"), QStringLiteral("v.4.00.020")));
    ++g_openWindows;
    // Stays set until FillPositionsGrid clears it, so a calculation started while the controls and
    // series are incomplete does nothing.
    m_updating = true;
    buildControls();

    const int64_t today = static_cast<int64_t>(DayCountDatePart(NowDayCount()));
    DateEdit->setDate(DayToDate(today));
    DateEditIni->setDate(DayToDate(today - kSpanDays));
    // With today as day 0 the range runs from -180 to +185, 365 days in all.
    DateEditEnd->setDate(DayToDate(today - kSpanDays + kYearDays));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ColorApp(0));
    setPalette(palette);
    setAutoFillBackground(true);

    // The order matters. The grid header needs the points collected here, and FillPositionsGrid
    // also clears m_updating, without which CalculateTransitSeries would skip its work.
    BuildTransitSeries();
    FillPositionsGrid();
    CalculateTransitSeries();
}

TFormTransitGraphics::~TFormTransitGraphics() { --g_openWindows; }

// Counts living windows, so a window that is closing still counts until its destructor has run.
bool TFormTransitGraphics::isOpen() { return g_openWindows > 0; }

// Creates and lays out the controls, with start values set before the connections at the end so
// that they set off no handler. The points and cusps are left out: BuildTransitSeries fills those
// lists.
void TFormTransitGraphics::buildControls()
{
    // Dates and span.
    DateEdit = makeDateEdit(this, QStringLiteral("DateEdit"));
    DateEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenuPasoDate = new QMenu(this);
    PopupMenuPasoDate->setObjectName(QStringLiteral("PopupMenuPasoDate"));
    // Each step is a text with its fixed number of days; the month steps are 30 and 60 days, not
    // calendar months.
    const std::pair<const char*, int> steps[] = {
        {"1 día", 1}, {"1 semana", 7}, {"15 días", 15}, {"1 mes", 30}, {"2 meses", 60}};
    for (const auto& [text, tag] : steps) {
        QAction* item = PopupMenuPasoDate->addAction(QString::fromUtf8(text));
        item->setCheckable(true);
        item->setChecked(tag == m_dateStep);
        item->setData(tag);
        m_stepItems.push_back(item);
        // The tag is copied under its own name because a structured binding cannot be captured
        // directly before C++20.
        connectCommand(item, &QAction::triggered, this, [this, tag = tag] { N1diaClick(tag); });
    }
    connectCommand(DateEdit, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint& at) { PopupMenuPasoDate->popup(DateEdit->mapToGlobal(at)); });
    SBMoveDatePrev = makeButton(this, QStringLiteral("SBMoveDatePrev"), QStringLiteral("<"), -1);
    SBMoveDateNext = makeButton(this, QStringLiteral("SBMoveDateNext"), QStringLiteral(">"), 1);
    SBHoy = makeButton(this, QStringLiteral("SBHoy"), QStringLiteral("Hoy"));
    RGTipFecha = new RadioGroupBox(QString(), 5, this);
    RGTipFecha->setObjectName(QStringLiteral("RGTipFecha"));
    // The order of the entries counts: RGTipFechaClick hands the chosen index to TransitSpanOf.
    for (const char* text : {"1 mes", "3 mes", "6 mes", "1 año", "2 año"})
        RGTipFecha->addItem(QString::fromUtf8(text));
    RGTipFecha->setItemIndex(2);
    DateEditIni = makeDateEdit(this, QStringLiteral("DateEditIni"));
    DateEditEnd = makeDateEdit(this, QStringLiteral("DateEditEnd"));
    SBCalc = makeButton(this, QStringLiteral("SBCalc"), QStringLiteral("Calc"));
    SBViewPanelControl =
        makeButton(this, QStringLiteral("SBViewPanelControl"), QStringLiteral("Panel Control"));
    SBViewPanelControl->setCheckable(true);
    SBViewPanelControl->setChecked(true);
    LabelInfoEventoTransito = new QLabel(this);
    LabelInfoEventoTransito->setObjectName(QStringLiteral("LabelInfoEventoTransito"));

    auto* dates = new QHBoxLayout;
    dates->addWidget(DateEdit);
    dates->addWidget(SBMoveDatePrev);
    dates->addWidget(SBMoveDateNext);
    dates->addWidget(SBHoy);
    dates->addWidget(RGTipFecha);
    dates->addWidget(DateEditIni);
    dates->addWidget(DateEditEnd);
    dates->addWidget(SBCalc);
    dates->addStretch(1);
    dates->addWidget(SBViewPanelControl);

    // The chart page.
    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    auto* chartPage = new QWidget(PC);
    LabelInfoChart = new QLabel(kNoInfo, chartPage);
    LabelInfoChart->setObjectName(QStringLiteral("LabelInfoChart"));
    m_chart = new QChart;
    m_chart->setTitle(QString());
    m_chart->setBackgroundBrush(Qt::white);
    m_chart->legend()->hide();
    m_chart->setMargins(QMargins(4, 4, 4, 4));
    // The view takes ownership of the chart, which was created without a parent.
    ChartEphem = new QChartView(m_chart, chartPage);
    ChartEphem->setObjectName(QStringLiteral("ChartEphem"));
    ChartEphem->setRubberBand(QChartView::RectangleRubberBand);
    ChartEphem->setMouseTracking(true);
    // Without tracking the moves arrive only while a button is down, and the crosshair could not
    // follow the mouse. The events go to the viewport, so the filter sits there and not on the
    // view.
    ChartEphem->viewport()->setMouseTracking(true);
    ChartEphem->viewport()->installEventFilter(this);
    auto* chartLayout = new QVBoxLayout(chartPage);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->addWidget(LabelInfoChart);
    chartLayout->addWidget(ChartEphem, 1);
    PC->addTab(chartPage, QStringLiteral(" Contactos"));

    // The table page.
    auto* dataPage = new QWidget(PC);
    m_grid = new TransitGridModel(this);
    SGListTransitos = new QTableView(dataPage);
    SGListTransitos->setObjectName(QStringLiteral("SGListTransitos"));
    SGListTransitos->setModel(m_grid);
    SGListTransitos->verticalHeader()->hide();
    SGListTransitos->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    SGListTransitos->verticalHeader()->setDefaultSectionSize(SGListTransitos->fontMetrics().height() + 4);
    SGListTransitos->horizontalHeader()->setDefaultSectionSize(90);
    SBExport = makeButton(dataPage, QStringLiteral("SBExport"), QStringLiteral("Exportar"));
    auto* exportRow = new QHBoxLayout;
    exportRow->addStretch(1);
    exportRow->addWidget(SBExport);
    auto* dataLayout = new QVBoxLayout(dataPage);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    dataLayout->addWidget(SGListTransitos, 1);
    dataLayout->addLayout(exportRow);
    PC->addTab(dataPage, QStringLiteral(" Datos"));

    // The control panel.
    PanelControl = new QWidget;
    PanelControl->setObjectName(QStringLiteral("PanelControl"));
    LabelInfoContacto = new QLabel(PanelControl);
    LabelInfoContacto->setObjectName(QStringLiteral("LabelInfoContacto"));
    LabelInfoContacto->setWordWrap(true);
    RGItemsNatal = new RadioGroupBox(QStringLiteral("a Natal"), 2, PanelControl);
    RGItemsNatal->setObjectName(QStringLiteral("RGItemsNatal"));
    RGItemsTransito = new RadioGroupBox(QStringLiteral("Transito"), 1, PanelControl);
    RGItemsTransito->setObjectName(QStringLiteral("RGItemsTransito"));
    RxLBViewItemsFM = new QListWidget(PanelControl);
    RxLBViewItemsFM->setObjectName(QStringLiteral("RxLBViewItemsFM"));
    SBItemsAll = makeButton(PanelControl, QStringLiteral("SBItemsAll"), QStringLiteral("T"), 1);
    SBItemsNone = makeButton(PanelControl, QStringLiteral("SBItemsNone"), QStringLiteral("N"), -1);
    RxCheckListAsp = new QListWidget(PanelControl);
    RxCheckListAsp->setObjectName(QStringLiteral("RxCheckListAsp"));
    for (int k = 0; k < kTransitAspectCount; ++k) {
        // The label is the angle: entry 6 reads 90. Giving the list to the constructor also adds
        // the entry to it.
        auto* item = new QListWidgetItem(QString::number(k * 15), RxCheckListAsp);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Checked);
    }
    SBAppAll = makeButton(PanelControl, QStringLiteral("SBAppAll"), QStringLiteral("T"), 1);
    SBAppNone = makeButton(PanelControl, QStringLiteral("SBAppNone"), QStringLiteral("N"), -1);
    CBViewInfo = new QCheckBox(QStringLiteral("+"), PanelControl);
    CBViewInfo->setObjectName(QStringLiteral("CBViewInfo"));
    CBViewInfo->setChecked(true);
    CBViewToday = new QCheckBox(QStringLiteral("d"), PanelControl);
    CBViewToday->setObjectName(QStringLiteral("CBViewToday"));
    CBViewToday->setChecked(true);
    RGTipoTransito = new RadioGroupBox(QString(), 1, PanelControl);
    RGTipoTransito->setObjectName(QStringLiteral("RGTipoTransito"));
    RGTipoTransito->addItem(QStringLiteral("Ecliptico"));
    RGTipoTransito->addItem(QStringLiteral("Ascensional"));
    RGTipoTransito->setItemIndex(0);
    // Although hidden, the group is still read by CalculateTransitSeries, so entry 0 set above
    // decides the kind of calculation.
    RGTipoTransito->hide();

    // The check lists as narrow as their entries, not as wide as a list box's usual size.
    for (QListWidget* list : {RxLBViewItemsFM, RxCheckListAsp}) {
        list->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        list->setMinimumWidth(110);
    }
    auto* lists = new QHBoxLayout;
    auto* pointColumn = new QVBoxLayout;
    pointColumn->addWidget(RxLBViewItemsFM, 1);
    auto* pointButtons = new QHBoxLayout;
    pointButtons->addWidget(SBItemsAll);
    pointButtons->addWidget(SBItemsNone);
    pointColumn->addLayout(pointButtons);
    auto* aspectColumn = new QVBoxLayout;
    aspectColumn->addWidget(RxCheckListAsp, 1);
    auto* aspectButtons = new QHBoxLayout;
    aspectButtons->addWidget(SBAppAll);
    aspectButtons->addWidget(SBAppNone);
    aspectColumn->addLayout(aspectButtons);
    lists->addLayout(pointColumn);
    lists->addLayout(aspectColumn);
    auto* checks = new QHBoxLayout;
    checks->addWidget(CBViewInfo);
    checks->addWidget(CBViewToday);
    checks->addStretch(1);
    auto* groups = new QHBoxLayout;
    groups->addWidget(RGItemsNatal, 0, Qt::AlignTop);
    groups->addWidget(RGItemsTransito, 0, Qt::AlignTop);
    auto* panelLayout = new QVBoxLayout(PanelControl);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    panelLayout->addWidget(LabelInfoContacto);
    panelLayout->addLayout(checks);
    panelLayout->addLayout(groups);
    panelLayout->addLayout(lists, 1);
    panelLayout->addWidget(RGTipoTransito);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(PanelControl);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // There is no horizontal scroll bar, so the width leaves room for the whole panel and for a
    // vertical bar beside it.
    scroll->setMinimumWidth(PanelControl->sizeHint().width() +
                            scroll->verticalScrollBar()->sizeHint().width());
    m_panelScroll = scroll;

    auto* body = new QSplitter(Qt::Horizontal, this);
    body->setChildrenCollapsible(false);
    body->addWidget(PC);
    body->addWidget(scroll);
    body->setStretchFactor(0, 1);
    body->setStretchFactor(1, 0);
    body->setSizes({10000, 1}); // the panel as narrow as it goes, the chart the rest
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(dates);
    layout->addWidget(LabelInfoEventoTransito);
    layout->addWidget(body, 1);
    resize(1100, 680);

    connectCommand(RGTipFecha, &RadioGroupBox::clicked, this, &TFormTransitGraphics::RGTipFechaClick);
    connectCommand(SBHoy, &QToolButton::clicked, this, &TFormTransitGraphics::SBHoyClick);
    connectCommand(SBCalc, &QToolButton::clicked, this, &TFormTransitGraphics::CalculateTransitSeries);
    connectCommand(SBMoveDatePrev, &QToolButton::clicked, this, [this] { SBMoveDatePrevClick(-1); });
    connectCommand(SBMoveDateNext, &QToolButton::clicked, this, [this] { SBMoveDatePrevClick(1); });
    // A new reference date moves its line and leaves the range alone. The two range editors have
    // no connection; what is typed there counts from the next calculation.
    connectCommand(DateEdit, &QDateEdit::dateChanged, this, &TFormTransitGraphics::ChartEphemAfterDraw);
    connectCommand(CBViewToday, &QCheckBox::clicked, this, &TFormTransitGraphics::ChartEphemAfterDraw);
    connectCommand(CBViewInfo, &QCheckBox::clicked, this, &TFormTransitGraphics::CBViewInfoClick);
    connectCommand(RGItemsTransito, &RadioGroupBox::clicked, this,
                   &TFormTransitGraphics::RGItemsTransitoClick);
    connectCommand(RGItemsNatal, &RadioGroupBox::clicked, this, &TFormTransitGraphics::RGItemsTransitoClick);
    // This signal comes for a changed text, icon or flag too, not just for a tick. The handler
    // sets the visibility from the ticks again, so the extra calls change nothing.
    connectCommand(RxLBViewItemsFM, &QListWidget::itemChanged, this,
                   &TFormTransitGraphics::RxLBViewItemsFMClickCheck);
    connectCommand(SBItemsAll, &QToolButton::clicked, this, [this] { SBItemsAllClick(1); });
    connectCommand(SBItemsNone, &QToolButton::clicked, this, [this] { SBItemsAllClick(-1); });
    connectCommand(RxCheckListAsp, &QListWidget::itemChanged, this,
                   &TFormTransitGraphics::RxCheckListAspClickCheck);
    connectCommand(SBAppAll, &QToolButton::clicked, this, [this] { SBAppAllClick(1); });
    connectCommand(SBAppNone, &QToolButton::clicked, this, [this] { SBAppAllClick(-1); });
    connectCommand(SBViewPanelControl, &QToolButton::clicked, this,
                   &TFormTransitGraphics::SBViewPanelControlClick);
    connectCommand(SBExport, &QToolButton::clicked, this, &TFormTransitGraphics::SBExportClick);
    // A layout change redraws: a failure is logged, never a box from inside a layout pass.
    connectCommand(m_chart, &QChart::plotAreaChanged, this, &TFormTransitGraphics::ChartEphemAfterDraw,
                   CommandReport::Log);
}

// Fills everything that depends on the points shown in the chart setup. m_pointIndexes,
// m_pointSeries and the check list run in the same order, and other methods pair them by position;
// m_shown holds the same choice by point index.
void TFormTransitGraphics::BuildTransitSeries()
{
    m_chart->removeAllSeries();
    m_pointSeries.clear();
    m_pointIndexes.clear();
    m_shown.fill(false);
    RGItemsTransito->clear();
    RGItemsNatal->clear();
    RxLBViewItemsFM->clear();

    m_axisX = new QDateTimeAxis(m_chart);
    m_axisX->setFormat(QStringLiteral("yyyy-MM-dd"));
    m_axisX->setTickCount(7);
    m_axisY = new QValueAxis(m_chart);
    m_axisY->setRange(0, 360);
    // Thirteen ticks make twelve steps of 30°, one for each sign.
    m_axisY->setTickCount(13);
    m_axisY->setLabelFormat(QStringLiteral("%d"));
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_chart->addAxis(m_axisY, Qt::AlignLeft);
    // A series without points gives the drawings over the plot its axes.
    auto* anchor = new QLineSeries(m_chart);
    // Added before the point series, so it is the first of the chart's series, which
    // ChartEphemMouseMove uses to turn a mouse position into values.
    m_chart->addSeries(anchor);
    anchor->attachAxis(m_axisX);
    anchor->attachAxis(m_axisY);

    const auto& items = DMRdx().ParametrosCfgRdx.Items;
    for (const TDataRoot& item : items) {
        const int index = item.Id;
        // The range test protects m_shown, which is indexed by the point's Id in the next step.
        if (!item.Shown || index < 0 || index >= kPointCount)
            continue;
        m_shown[index] = true;
        m_pointIndexes.push_back(index);
        const QString title = pointName(index);
        auto* series = new QScatterSeries(m_chart);
        series->setName(title);
        series->setColor(pointColour(index));
        series->setBorderColor(pointColour(index));
        series->setMarkerShape(index % 2 == 1 ? QScatterSeries::MarkerShapeCircle
                                              : QScatterSeries::MarkerShapeTriangle);
        series->setMarkerSize(5);
        m_chart->addSeries(series);
        series->attachAxis(m_axisX);
        series->attachAxis(m_axisY);
        // A first setting that the check list takes over: RxLBViewItemsFMClickCheck sets the
        // visibility from the ticks.
        series->setVisible(index == 0);
        m_pointSeries.push_back(series);

        RGItemsTransito->addItem(title, index);
        // The natal list mixes points and cusps, so an entry carries its kind as well as its
        // index; the transit list holds points and needs the index alone.
        RGItemsNatal->addItem(title, QVariant::fromValue(TransitNatalEntry{false, index}));
        auto* check = new QListWidgetItem(title, RxLBViewItemsFM);
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        check->setCheckState(Qt::Unchecked);
        QPixmap swatch(10, 10);
        swatch.fill(pointColour(index));
        check->setIcon(QIcon(swatch));
    }

    // Aspect series k at k x 15°.
    if (m_aspectBars.empty()) {
        for (int k = 0; k < kTransitAspectCount; ++k)
            m_aspectBars.push_back(new TransitAspectBars(m_chart, anchor, aspectColour(k)));
    }
    for (int k = 0; k < kTransitAspectCount; ++k) {
        QPixmap swatch(10, 10);
        swatch.fill(aspectColour(k));
        RxCheckListAsp->item(k)->setIcon(QIcon(swatch));
    }

    // The tick raises itemChanged, so the first point's dots appear even if the first point shown
    // does not have index 0.
    if (RxLBViewItemsFM->count() > 0)
        RxLBViewItemsFM->item(0)->setCheckState(Qt::Checked);
    // The Part of Fortune as the last point is no transiting choice.
    if (!m_pointIndexes.empty() && m_pointIndexes.back() == kFortuneIndex) {
        // Just the last entry of the two lists goes. The point keeps its series and its table
        // column, so the entries before it still match by position, but the check list is now one
        // shorter than m_pointSeries.
        RGItemsTransito->removeItem(RGItemsTransito->count() - 1);
        // takeItem hands the entry over to the caller; the pointer deletes it at the end of the
        // block.
        const std::unique_ptr<QListWidgetItem> taken(RxLBViewItemsFM->takeItem(RxLBViewItemsFM->count() - 1));
    }
    m_pointEntries = RxLBViewItemsFM->count();
    // The cusps follow the points, with index 0 shown as c1.
    for (int c = 0; c < kCuspCount; ++c)
        RGItemsNatal->addItem(QStringLiteral("c%1").arg(c + 1),
                              QVariant::fromValue(TransitNatalEntry{true, c}));
    RGItemsNatal->setItemIndex(0);
    RGItemsTransito->setItemIndex(0);

    // Created at the end of the build: while this pointer is null ChartEphemAfterDraw takes the
    // chart as unfinished and returns.
    m_todayLine = new QGraphicsLineItem(m_chart);
    m_todayLine->setPen(QPen(WinColorToQColor(kTodayColour), 2));
    m_todayLine->setZValue(10);
    m_todayLine->hide();
    const QPen crossPen(WinColorToQColor(kCrosshairColour), 1);
    m_crossH = new QGraphicsLineItem(m_chart);
    m_crossV = new QGraphicsLineItem(m_chart);
    for (QGraphicsLineItem* line : {m_crossH, m_crossV}) {
        line->setPen(crossPen);
        line->setZValue(11);
        line->hide();
    }
}

// Puts the point names in the present language into the series, lists and table without rebuilding
// them, so ticks, choices and calculated positions stay. The cusps keep their texts, which hold no
// words.
void TFormTransitGraphics::ApplyLanguageTexts()
{
    for (size_t i = 0; i < m_pointIndexes.size(); ++i) {
        const QString title = pointName(m_pointIndexes[i]);
        if (i < m_pointSeries.size())
            m_pointSeries[i]->setName(title);
        // The check list can be one entry shorter than the points when the Part of Fortune was
        // taken out.
        if (int(i) < RxLBViewItemsFM->count())
            RxLBViewItemsFM->item(int(i))->setText(title);
    }
    for (int i = 0; i < RGItemsTransito->count(); ++i)
        RGItemsTransito->setItemText(i, pointName(RGItemsTransito->itemData(i).toInt()));
    for (int i = 0; i < RGItemsNatal->count(); ++i) {
        const auto entry = RGItemsNatal->itemData(i).value<TransitNatalEntry>();
        if (!entry.IsCusp)
            RGItemsNatal->setItemText(i, pointName(entry.Id));
    }
    FillPositionsGrid();
}

// Sets the table header from the points and their positions in the first chart. A position is
// blank when there is no chart or it has no entry for the point, so the names keep their columns.
void TFormTransitGraphics::FillPositionsGrid()
{
    QStringList names;
    QStringList positions;
    const TDataRadix* r1 = chartR1();
    for (const int index : m_pointIndexes) {
        names << pointName(index);
        positions << (r1 && index < static_cast<int>(r1->Display.size())
                          ? TransitPositionText(r1->Display[index].Position)
                          : QString());
    }
    m_grid->setHeader(names, positions);
    // Ends the building phase begun in the constructor; from here calculations and redraws are
    // carried out.
    m_updating = false;
}

// Calculates the days between the two range dates and renews the dots, axes, table and bars, in
// that order. It needs the second event slot and m_updating clear; otherwise what was drawn stays.
void TFormTransitGraphics::CalculateTransitSeries()
{
    const TDataEvent* slot = eventSlot2();
    if (!m_updating && slot) {
        // TransitDaysOf settles the range to be used, and the editors are then set to it, so they
        // show the days calculated and not just those typed.
        m_days = TransitDaysOf(dayOf(DateEditIni), dayOf(DateEditEnd));
        {
            const FlagScope updating(m_updating);
            DateEditIni->setDate(DayToDate(m_days.First));
            DateEditEnd->setDate(DayToDate(m_days.Last));
        }

        TDMRdx& unit = DMRdx();
        {
            // The block ends the progress window's life before the chart is filled.
            TFormCountItems progress(this);
            // The result goes into the chart data unit's shared list. DrawContactSeries reads it
            // from there later, without a new calculation.
            CalcEphemerisSeries(progress, RGTipoTransito->itemIndex() == 1, slot->Event, m_days.Days,
                                static_cast<double>(m_days.First), m_shown, CurrentPointOptions(),
                                unit.EfemeridesList);
        }
        const EphemerisSeries& series = unit.EfemeridesList;
        // The x values are noon of each day. The step is a fixed 24 hours, so when the clocks
        // change a point shifts by an hour in local time but stays on its date. The bars, the date
        // line and the mouse readout use the same base.
        const double baseMs = QDateTime(DayToDate(m_days.First), QTime(12, 0)).toMSecsSinceEpoch();
        for (std::size_t s = 0; s < m_pointSeries.size(); ++s) {
            QList<QPointF> points;
            points.reserve(static_cast<qsizetype>(series.size()));
            for (std::size_t i = 0; i < series.size(); ++i) {
                // A position that was not computed is left out, so the dots have a gap there
                // instead of a false value at 0.
                if (s < series[i].size() && series[i][s].Computed)
                    points.append(QPointF(baseMs + static_cast<double>(i) * kDayMs, series[i][s].Position));
            }
            // Replaces the points in one go, which spares the chart an update for each of them.
            m_pointSeries[s]->replace(points);
        }
        // Sets both axes to the full range again, which also undoes a zoom.
        m_axisX->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(baseMs)),
                          QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(baseMs + m_days.Days * kDayMs)));
        m_axisY->setRange(0, 360);

        QStringList names;
        QStringList positions;
        // The header is carried over from the present table. mid(1) drops the label cells "Item"
        // and "Pos." and leaves the names and positions.
        if (m_grid->rows().size() >= 2) {
            names = m_grid->rows()[0].mid(1);
            positions = m_grid->rows()[1].mid(1);
        }
        m_grid->setRows(TransitPositionsTable(names, positions, m_days.First, m_days.Days, series));
        // Comes after the list is filled, since the bars are worked out from it.
        DrawContactSeries(m_days.First);
        ChartEphemAfterDraw();
    }
    // Outside the condition above, so the text is renewed even when the calculation was held back;
    // m_days then still describes the last range.
    if (slot) {
        LabelInfoEventoTransito->setText(TransitRangeText(
            m_days.Days, slot->Place.Nombre + QStringLiteral(", ") + slot->Place.NombrePais +
                             QStringLiteral(", ") + FormatEventDateTime(slot->Event, 14, false)));
    }
}

// Finds the days on which the chosen transiting point is in aspect to the chosen natal longitude
// and hands them to the bars. firstDay must be the first day of the stored list, as the bars count
// their days from it.
void TFormTransitGraphics::DrawContactSeries(int64_t firstDay)
{
    // The entry's place in the list doubles as the column in EfemeridesList. That holds because an
    // entry is removed only from the end.
    const int transit = RGItemsTransito->itemIndex();
    const int natalIndex = RGItemsNatal->itemIndex();
    const TDataRadix* r1 = chartR1();
    // Each natal entry says whether it is a point or a cusp.
    const std::optional<double> natal =
        r1 && natalIndex >= 0
            ? TransitNatalLongitude(*r1, RGItemsNatal->itemData(natalIndex).value<TransitNatalEntry>())
            : std::nullopt;
    // Without a first chart, a chosen entry or a longitude for it, the bars are emptied so that
    // those of an earlier choice do not stay on the chart.
    if (!natal) {
        LabelInfoContacto->setText(QString());
        for (TransitAspectBars* bars : m_aspectBars)
            bars->setPoints({}, 0);
        return;
    }
    m_natal = *natal;
    LabelInfoContacto->setText(
        TransitContactText(RGItemsTransito->itemText(transit), RGItemsNatal->itemText(natalIndex), m_natal));
    const double baseMs = QDateTime(DayToDate(firstDay), QTime(12, 0)).toMSecsSinceEpoch();
    for (int k = 0; k < kTransitAspectCount; ++k)
        m_aspectBars[k]->setPoints(AspectLineSeries(DMRdx().EfemeridesList, transit, m_natal,
                                                    TransitAspectAngle(k), TransitAspectBothSides(k)),
                                   baseMs);
    // Shows or hides the bars by the ticks of the aspect list, which setPoints does not consult.
    RxCheckListAspClickCheck();
}

// Throws std::out_of_range for an aspect number without bars. The reference shows new contents
// after the next DrawContactSeries.
const std::vector<TransitAspectPoint>& TFormTransitGraphics::aspectSeries(int k) const
{
    return m_aspectBars.at(k)->points();
}

const std::vector<QStringList>& TFormTransitGraphics::positionsTable() const { return m_grid->rows(); }

// Lays the range around the reference date by the chosen span and calculates it.
void TFormTransitGraphics::RGTipFechaClick()
{
    const TransitSpan span = TransitSpanOf(RGTipFecha->itemIndex());
    const int64_t reference = dayOf(DateEdit);
    {
        // The flag covers just the setting of the dates. It has to be down again before the
        // calculation below, which would otherwise be skipped.
        const FlagScope updating(m_updating);
        DateEditIni->setDate(DayToDate(reference - span.Before));
        DateEditEnd->setDate(DayToDate(reference + span.After));
    }
    CalculateTransitSeries();
}

void TFormTransitGraphics::SBHoyClick()
{
    DateEdit->setDate(DayToDate(static_cast<int64_t>(DayCountDatePart(NowDayCount()))));
    // Called even when the date was today already, so the button also brings back the chosen span
    // after the range was edited by hand.
    RGTipFechaClick();
}

void TFormTransitGraphics::SBMoveDatePrevClick(int tag)
{
    // Moves the date by one step in the direction of tag: -1 with a step of 7 goes back a week.
    // The range is not moved, so the line disappears once the date leaves it.
    DateEdit->setDate(DayToDate(dayOf(DateEdit) + static_cast<int64_t>(tag) * m_dateStep));
    ChartEphemAfterDraw();
}

void TFormTransitGraphics::N1diaClick(int tag)
{
    m_dateStep = tag;
    // A click has already toggled the chosen entry, so the ticks are all set anew; choosing the
    // present step again leaves it ticked.
    for (QAction* item : m_stepItems)
        item->setChecked(item->data().toInt() == tag);
}

void TFormTransitGraphics::CBViewInfoClick()
{
    if (!CBViewInfo->isChecked()) {
        LabelInfoChart->setText(kNoInfo);
        hideCrosshair();
    }
    ChartEphemAfterDraw();
}

void TFormTransitGraphics::RGItemsTransitoClick()
{
    // While the window is being built there is no calculated list yet to draw from.
    if (!m_updating)
        DrawContactSeries(m_days.First);
}

void TFormTransitGraphics::RxLBViewItemsFMClickCheck()
{
    // Both counts limit the loop: the handler can run while the list is being filled, and the list
    // may lack the last point.
    for (int i = 0; i < RxLBViewItemsFM->count() && i < static_cast<int>(m_pointSeries.size()); ++i)
        m_pointSeries[i]->setVisible(RxLBViewItemsFM->item(i)->checkState() == Qt::Checked);
}

void TFormTransitGraphics::SBItemsAllClick(int tag)
{
    // Keeps the list from signalling every entry; the visibility is then set once for the whole
    // list.
    const QSignalBlocker blocker(RxLBViewItemsFM);
    for (int i = 0; i < RxLBViewItemsFM->count(); ++i)
        RxLBViewItemsFM->item(i)->setCheckState(tag == 1 ? Qt::Checked : Qt::Unchecked);
    RxLBViewItemsFMClickCheck();
}

void TFormTransitGraphics::RxCheckListAspClickCheck()
{
    for (int k = 0; k < RxCheckListAsp->count() && k < static_cast<int>(m_aspectBars.size()); ++k)
        m_aspectBars[k]->setVisible(RxCheckListAsp->item(k)->checkState() == Qt::Checked);
}

void TFormTransitGraphics::SBAppAllClick(int tag)
{
    const QSignalBlocker blocker(RxCheckListAsp);
    for (int k = 0; k < RxCheckListAsp->count(); ++k)
        RxCheckListAsp->item(k)->setCheckState(tag == 1 ? Qt::Checked : Qt::Unchecked);
    RxCheckListAspClickCheck();
}

void TFormTransitGraphics::SBViewPanelControlClick()
{
    // Hides the scroll area and not the panel inside it, which would leave an empty strip beside
    // the chart.
    m_panelScroll->setVisible(SBViewPanelControl->isChecked());
}

// Turns a day number into the chart's x coordinate, measured from noon of the first day: First + 2
// lies 172800000 ms to the right of the start. The value 0 for y plays no part in the result.
qreal TFormTransitGraphics::chartX(double day) const
{
    const double baseMs = QDateTime(DayToDate(m_days.First), QTime(12, 0)).toMSecsSinceEpoch();
    return m_chart->mapToPosition(QPointF(baseMs + (day - static_cast<double>(m_days.First)) * kDayMs, 0))
        .x();
}

// Places what is drawn over the plot again. It runs after a calculation, a change of the reference
// date and a change of the plot's size, since the lines are kept in pixels and do not follow the
// axes.
void TFormTransitGraphics::ChartEphemAfterDraw()
{
    if (!m_todayLine)
        return;
    // As many dates on the axis as fit their labels.
    const int ticks = std::clamp(static_cast<int>(m_chart->plotArea().width() / 90) + 1, 2, 13);
    // Setting the count can lay the chart out anew and bring this handler back, so it is left
    // alone when it already fits.
    if (m_axisX->tickCount() != ticks)
        m_axisX->setTickCount(ticks);
    hideCrosshair();
    const int64_t reference = dayOf(DateEdit);
    // Both ends count as inside, matching the axis, which runs from First to First + Days.
    const bool inside = reference >= m_days.First && reference <= m_days.First + m_days.Days;
    if (!CBViewToday->isChecked() || !inside || m_chart->series().isEmpty()) {
        m_todayLine->hide();
        return;
    }
    const QRectF area = m_chart->plotArea();
    const qreal x = chartX(static_cast<double>(reference));
    m_todayLine->setLine(x, area.top(), x, area.bottom());
    m_todayLine->show();
}

void TFormTransitGraphics::hideCrosshair()
{
    // The two lines are created together, so testing one is enough before the window is built.
    if (m_crossH) {
        m_crossH->hide();
        m_crossV->hide();
    }
}

// Draws the crosshair at the mouse and shows the date and longitude under it. The position is in
// viewport pixels and goes through the scene into the chart's own coordinates, where the plot area
// is given.
void TFormTransitGraphics::ChartEphemMouseMove(const QPoint& position)
{
    if (!CBViewInfo->isChecked()) {
        LabelInfoChart->setText(kNoInfo);
        return;
    }
    // Done before the test of the area, so the crosshair disappears when the mouse leaves the
    // plot.
    hideCrosshair();
    const QPointF scenePos = ChartEphem->mapToScene(position);
    const QPointF at = m_chart->mapFromScene(scenePos);
    const QRectF area = m_chart->plotArea();
    if (!area.contains(at) || m_chart->series().isEmpty())
        return;
    m_crossH->setLine(area.left(), at.y(), area.right(), at.y());
    m_crossV->setLine(at.x(), area.top(), at.x(), area.bottom());
    m_crossH->show();
    m_crossV->show();
    const QPointF value = m_chart->mapToValue(at, m_chart->series().front());
    const double baseMs = QDateTime(DayToDate(m_days.First), QTime(12, 0)).toMSecsSinceEpoch();
    // The reverse of chartX, with the fraction kept: 36 hours to the right of the start is First +
    // 1.5.
    const double day = static_cast<double>(m_days.First) + (value.x() - baseMs) / kDayMs;
    const QString line =
        TransitInfoLine(LinearToDayCount(day), value.y(), m_natal, LabelInfoContacto->text());
    // An empty line leaves the text of the previous position standing.
    if (!line.isEmpty())
        LabelInfoChart->setText(line);
}

void TFormTransitGraphics::SBExportClick()
{
    FileDialogRequest request;
    request.Save = true;
    request.Title = QStringLiteral("Archivos de Texto");
    request.Folder = GetDataFolder();
    request.FileName = QStringLiteral("*.txt");
    request.Filter = QStringLiteral("Archivos de Texto (*.txt)");
    request.DefaultSuffix = QStringLiteral("txt");
    // A chooser set in ChooseFile takes the place of the file dialog. An empty path means that
    // nothing was chosen, and nothing is written.
    const QString path = ChooseFile ? ChooseFile(request) : ExecFileDialog(this, request);
    if (path.isEmpty())
        return;
    // Writes the table as held by the model, header rows included, whatever part of it is in view.
    WriteTransitTable(path, m_grid->rows());
}

void TFormTransitGraphics::closeEvent(QCloseEvent* event)
{
    // Sent while the window still exists; isOpen goes on counting it until it is destroyed.
    emit closed();
    QWidget::closeEvent(event);
}

bool TFormTransitGraphics::eventFilter(QObject* watched, QEvent* event)
{
    // The move is observed and passed on, so dragging a rectangle to zoom still works.
    if (watched == ChartEphem->viewport() && event->type() == QEvent::MouseMove)
        ChartEphemMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
    return QWidget::eventFilter(watched, event);
}
