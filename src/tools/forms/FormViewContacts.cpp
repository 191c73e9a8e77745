/*
 * Draws contact activity over time as stacked areas, one per description, with a checkable list
 * that switches them on and off, and prints the result. LoadContacts drops the old series and
 * hands the chosen list to BuildContactSeries, which fills m_data, the list rows and m_series in
 * the same order; restack then computes the curves from the checked rows. Row i, m_series[i] and
 * m_data.Hours[i] must therefore stay matched. The chart view forwards the mouse to the window,
 * which keeps the marked day as an offset from m_data.FirstDay and calls back into the view for
 * repainting. m_ready is false while the list is being filled, which holds back both its painting
 * and its check handler.
 */
#include "tools/forms/FormViewContacts.h"

#include "contacts/forms/RLV_DialogHelpers.h"
#include "model/KSTR_DataRdx.h"
#include "platform/CommandGuard.h"
#include "platform/DayCount.h"
#include "platform/KestruneError.h"
#include "platform/Paths.h"
#include "tools/DateTimeText.h"
#include "tools/forms/KSTR_PrintDirect.h"
#include "tools/forms/ToolControls.h"

#include <QApplication>
#include <QAreaSeries>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>
#include <optional>

namespace {

// Windows colour values hold red in the lowest byte and blue in the third, the reverse of the
// usual RRGGBB, so they must go through WinColorToQColor before Qt uses them.
constexpr int kMarkedDayColour = 255;          // red
constexpr int kMovingLineColour = 65280;       // green
constexpr int kSelectedEntryColour = 0xFF0000; // blue

const QString kCaption = QStringLiteral("Tamsel v.4.00.020 - Contactos");
const QString kProduct = QStringLiteral("Kestrune");
const QString kVersion = QStringLiteral("v.9.00.135");
const QString kWebAddress = QStringLiteral("www.kestrune.org");

// The series' colours: ColorsContactos for the first ten (the defaults when
// no chart data unit exists), the chart's own for the others.
std::optional<QColor> seriesColour(int i)
{
    // An empty result makes the caller leave the brush the chart gave the series, so an eleventh
    // or later series never indexes past the ten colours.
    if (i > 9)
        return std::nullopt;
    static constexpr int kDefaults[10] = {16766894, 13565902, 9948159,  54528, 12303359,
                                          14737632, 6863826,  16757721, 33023, 16711808};
    return WinColorToQColor(DMRdxExists() ? DMRdx().ColorsContactos[std::size_t(i)] : kDefaults[i]);
}

// The series list: the background in the series' colour, the text blue
// for the selected entry, 3 pixels from the left; nothing until ready.
class SeriesListDelegate : public QStyledItemDelegate {
public:
    // Keeps a reference to the window's flag, not a copy, so each paint sees its current value;
    // the flag has to outlive the painting of the list.
    SeriesListDelegate(const bool& ready, QObject* parent) : QStyledItemDelegate(parent), m_ready(ready) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!m_ready)
            return;
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QVariant colour = index.data(Qt::BackgroundRole);
        painter->save();
        // The whole row is filled first, because the style's own background and selection are
        // switched off below.
        painter->fillRect(opt.rect,
                          colour.isValid() ? colour.value<QColor>() : opt.palette.color(QPalette::Base));
        // The check box as the style draws it.
        QStyleOptionViewItem check = opt;
        // Without text, background brush and selected state the style adds just the check box;
        // otherwise it would draw the text a second time and cover the series colour with the
        // highlight.
        check.text.clear();
        check.backgroundBrush = Qt::NoBrush;
        check.state &= ~QStyle::State_Selected;
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &check, painter, opt.widget);
        // The text rectangle is asked for with opt, which still has its text and check box, so the
        // text starts beside the box and not over it.
        const QRect textRect = opt.widget->style()
                                   ->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget)
                                   .adjusted(3, 0, 0, 0);
        painter->setPen(opt.state & QStyle::State_Selected ? WinColorToQColor(kSelectedEntryColour)
                                                           : opt.palette.color(QPalette::WindowText));
        painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
        painter->restore();
    }

private:
    const bool& m_ready;
};

} // namespace

// ---------------------------------------------------------------------------
// The chart

ContactChartView::ContactChartView(QChart* chart, TFormViewContacts& form) : QChartView(chart), m_form(form)
{
    setObjectName(QStringLiteral("ChartContact"));
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
    setRenderHint(QPainter::Antialiasing, false);
}

void ContactChartView::setMovingLine(qreal x)
{
    // Mouse moves that leave the line where it is, such as repeated moves outside the plot with
    // -1, cause no repaint.
    if (x == m_movingLine)
        return;
    m_movingLine = x;
    viewport()->update();
}

// Runs after the chart items are painted, so both lines lie over the areas; the moving line comes
// last and covers the marked day where they meet.
void ContactChartView::drawForeground(QPainter* painter, const QRectF& rect)
{
    QChartView::drawForeground(painter, rect);
    m_form.drawMarkedDay(painter);
    // The line is stored as a position in the plot and not as a date, so zooming does not shift
    // it; the next mouse move gives it a new position.
    if (m_movingLine >= 0) {
        const QRectF area = chart()->plotArea();
        painter->save();
        painter->setPen(QPen(WinColorToQColor(kMovingLineColour), 1));
        painter->drawLine(QPointF(m_movingLine, area.top()), QPointF(m_movingLine, area.bottom()));
        painter->restore();
    }
}

void ContactChartView::mouseMoveEvent(QMouseEvent* event)
{
    m_form.ChartContactMouseMove(event->position(), false);
    QChartView::mouseMoveEvent(event);
}

void ContactChartView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_form.ChartContactMouseDown(event->position());
    QChartView::mousePressEvent(event);
}

// The position passed is a dummy: with outside set, the window clears the line and the approximate
// date without using it.
void ContactChartView::leaveEvent(QEvent* event)
{
    m_form.ChartContactMouseMove(QPointF(), true);
    QChartView::leaveEvent(event);
}

// ---------------------------------------------------------------------------
// The window

TFormViewContacts::TFormViewContacts(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_printer(std::make_unique<JobPrinter>())
{
    setObjectName(QStringLiteral("FormViewContacts"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kCaption);

    m_chart = new QChart;
    m_chart->setBackgroundBrush(Qt::white);
    // The legend is shown only while OkBtnClick prints; on screen the coloured list takes its
    // place.
    m_chart->legend()->hide();
    m_chart->setMargins(QMargins(4, 4, 4, 4));
    m_axisX = new QDateTimeAxis;
    m_axisX->setFormat(QStringLiteral("yy-MMM-dd"));
    m_axisX->setGridLineVisible(false);
    m_axisY = new QValueAxis;
    m_axisY->setLabelsVisible(false);
    m_axisY->setGridLineVisible(false);
    m_axisY->setMinorGridLineVisible(false);
    m_axisY->setTickCount(2);
    // The axes belong to the chart from here on and are kept when the series are rebuilt; each new
    // series is attached to them.
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_chart->addAxis(m_axisY, Qt::AlignLeft);
    ChartContact = new ContactChartView(m_chart, *this);

    PanelScroll = new QWidget;
    PanelScroll->setObjectName(QStringLiteral("PanelScroll"));
    SpeedButton1 = TaggedButton(QStringLiteral("SpeedButton1"), QStringLiteral(">"));
    SpeedButton4 = TaggedButton(QStringLiteral("SpeedButton4"), QStringLiteral("<"));
    SpeedButton3 = TaggedButton(QStringLiteral("SpeedButton3"), QStringLiteral("^"));
    SpeedButton2 = TaggedButton(QStringLiteral("SpeedButton2"), QStringLiteral("v"));
    BitBtn1 = TaggedButton(QStringLiteral("BitBtn1"), QStringLiteral("Zoom In"));
    BitBtn2 = TaggedButton(QStringLiteral("BitBtn2"), QStringLiteral("Zoom Out"));
    Button3 = TaggedButton(QStringLiteral("Button3"), QStringLiteral("Reset Zoom"));
    auto* scrollLayout = new QHBoxLayout(PanelScroll);
    for (QPushButton* b : {SpeedButton4, SpeedButton1, SpeedButton3, SpeedButton2, BitBtn1, BitBtn2, Button3})
        scrollLayout->addWidget(b);
    PanelScroll->hide();

    LabelRango = new QLabel;
    LabelRango->setObjectName(QStringLiteral("LabelRango"));
    LabelRango->setWordWrap(true);
    LabelInfoDateAprox = new QLabel(QStringLiteral("< >"));
    LabelInfoDateAprox->setObjectName(QStringLiteral("LabelInfoDateAprox"));
    LabelInfoDate = new QLabel(QStringLiteral("< >"));
    LabelInfoDate->setObjectName(QStringLiteral("LabelInfoDate"));
    // The last argument is the tag that SBContactAllClick reads from the sender: 1 checks every
    // row, 0 unchecks them. Both buttons share that handler, so the tags must stay distinct.
    SBContactNone = TaggedButton(QStringLiteral("SBContactNone"), QStringLiteral("N"), 0);
    SBContactAll = TaggedButton(QStringLiteral("SBContactAll"), QStringLiteral("T"), 1);
    SBContactNone->setToolTip(QStringLiteral("Ninguno"));
    SBContactAll->setToolTip(QStringLiteral("Todos"));
    CBViewDate = new QCheckBox(QStringLiteral("día"));
    CBViewDate->setObjectName(QStringLiteral("CBViewDate"));
    CBViewDate->setChecked(true);
    CBViewDateInfo = new QCheckBox(QStringLiteral("detallle aprox."));
    CBViewDateInfo->setObjectName(QStringLiteral("CBViewDateInfo"));
    CBViewDateInfo->setChecked(true);
    RxCBListSeries = new QListWidget;
    RxCBListSeries->setObjectName(QStringLiteral("RxCBListSeries"));
    // The delegate refers to m_ready itself, so the rows appear as soon as BuildContactSeries sets
    // it and asks for a repaint.
    RxCBListSeries->setItemDelegate(new SeriesListDelegate(m_ready, RxCBListSeries));
    SBSetUpPrint = TaggedButton(QStringLiteral("SBSetUpPrint"), QStringLiteral("Impresora..."));
    OkBtn = TaggedButton(QStringLiteral("OkBtn"), QStringLiteral("Imprimir"));
    EditTextTitle = new QLineEdit;
    EditTextTitle->setObjectName(QStringLiteral("EditTextTitle"));

    auto* side = new QVBoxLayout;
    side->addWidget(LabelRango);
    auto* allNone = new QHBoxLayout;
    allNone->addWidget(SBContactAll);
    allNone->addWidget(SBContactNone);
    allNone->addStretch();
    side->addLayout(allNone);
    side->addWidget(RxCBListSeries, 1);
    side->addWidget(CBViewDate);
    side->addWidget(CBViewDateInfo);
    side->addWidget(LabelInfoDate);
    side->addWidget(LabelInfoDateAprox);
    side->addWidget(EditTextTitle);
    auto* printRow = new QHBoxLayout;
    printRow->addWidget(SBSetUpPrint);
    printRow->addWidget(OkBtn);
    side->addLayout(printRow);
    EditTextTitle->setPlaceholderText(QStringLiteral("Título"));

    auto* main = new QGridLayout(this);
    main->addWidget(ChartContact, 0, 0);
    main->addWidget(PanelScroll, 1, 0);
    main->addLayout(side, 0, 1, 2, 1);
    main->setColumnStretch(0, 1);
    resize(860, 460);

    // itemChanged is emitted for any change of an item's data, not just its check mark, which is
    // why code that changes many items blocks the list's signals.
    connectCommand(RxCBListSeries, &QListWidget::itemChanged, this,
                   &TFormViewContacts::RxCBListSeriesClickCheck);
    // The selected row is told apart only by its text colour, so a change of row repaints the
    // whole list. qOverload<>() picks the update() that takes no arguments.
    connectCommand(RxCBListSeries, &QListWidget::currentRowChanged, RxCBListSeries->viewport(),
                   qOverload<>(&QWidget::update));
    connectCommand(SBContactAll, &QPushButton::clicked, this, &TFormViewContacts::SBContactAllClick);
    connectCommand(SBContactNone, &QPushButton::clicked, this, &TFormViewContacts::SBContactAllClick);
    connectCommand(CBViewDate, &QCheckBox::clicked, this, &TFormViewContacts::CBViewDateClick);
    connectCommand(CBViewDateInfo, &QCheckBox::clicked, this, &TFormViewContacts::CBViewDateClick);
    connectCommand(BitBtn1, &QPushButton::clicked, this, &TFormViewContacts::BitBtn1Click);
    connectCommand(BitBtn2, &QPushButton::clicked, this, &TFormViewContacts::BitBtn2Click);
    connectCommand(Button3, &QPushButton::clicked, this, &TFormViewContacts::Button3Click);
    connectCommand(SpeedButton1, &QPushButton::clicked, this, &TFormViewContacts::SpeedButton1Click);
    connectCommand(SpeedButton2, &QPushButton::clicked, this, &TFormViewContacts::SpeedButton2Click);
    connectCommand(SpeedButton3, &QPushButton::clicked, this, &TFormViewContacts::SpeedButton3Click);
    connectCommand(SpeedButton4, &QPushButton::clicked, this, &TFormViewContacts::SpeedButton4Click);
    connectCommand(SBSetUpPrint, &QPushButton::clicked, this, &TFormViewContacts::SBSetUpPrintClick);
    connectCommand(OkBtn, &QPushButton::clicked, this, &TFormViewContacts::OkBtnClick);

    {
        const FlagScope loading(m_loading);
        LoadContacts();
    }
    // Today starts as the marked day. This must follow LoadContacts, which sets FirstDay: with
    // FirstDay 45000 and a current value of 45003.6 the offset is 45003 - 45000 = 3. A day outside
    // the visible range is kept but not drawn.
    m_markedDay = int(std::floor(DayCountToLinear(NowDayCount()))) - int(m_data.FirstDay);
}

// Defined here because the header only forward-declares JobPrinter, and unique_ptr needs the
// complete type to delete it.
TFormViewContacts::~TFormViewContacts() = default;

// Goes through the calendar date and local time instead of multiplying days by 86,400,000 ms.
// Where clocks change, a local day can last 23 or 25 hours, and a fixed factor would move later
// midnights off their axis labels.
qreal TFormViewContacts::chartX(double linear)
{
    const CalendarDateTime dt = DecodeLinear(linear);
    const QDateTime local(QDate(dt.year, dt.month, dt.day), QTime(dt.hour, dt.minute, dt.second, dt.msec));
    return qreal(local.toMSecsSinceEpoch());
}

// The inverse of chartX, by way of the same local calendar fields; x is rounded to the nearest
// whole millisecond first, since chart coordinates are floating point.
double TFormViewContacts::linearOfChartX(qreal x)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(x)));
    const QDate d = local.date();
    const QTime t = local.time();
    return EncodeLinear({d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()});
}

QPrinter& TFormViewContacts::printer() { return m_printer->printer(); }

void TFormViewContacts::LoadContacts()
{
    // removeSeries hands ownership back to the caller, so the series must be taken out of the
    // chart before they are deleted. m_series is emptied even if no data unit exists, which leaves
    // no dangling pointers for restack.
    for (QAreaSeries* s : m_series)
        m_chart->removeSeries(s);
    qDeleteAll(m_series);
    m_series.clear();
    ChartContact->viewport()->update();
    if (!DMRdxExists())
        return;
    BuildContactSeries(DMRdx().ViewContactosFile ? DMRdx().ContactosFile : DMRdx().ContactosCalc);
}

// Appends to m_series without removing what is there, so the old series must be gone first, as
// LoadContacts arranges; leftovers would shift the pairing of series, list rows and hours that
// restack relies on.
void TFormViewContacts::BuildContactSeries(const std::vector<TContactoObject>& list)
{
    m_ready = false;
    RxCBListSeries->clear();
    // A list asking for more values than the view can draw is refused: the
    // window says why in its range label, draws nothing and waits for the
    // next list.
    QString refused;
    // The leading :: selects the free function that computes the data, not this method. If it
    // throws, m_data is rebuilt from an empty list, so the code below runs its normal course with
    // consistent data and only the label differs.
    try {
        m_data = ::BuildContactSeries(list, NowDayCount());
    } catch (const KestruneError& e) {
        refused = e.text();
        m_data = ::BuildContactSeries({}, NowDayCount());
    }
    {
        // Adding and setting up the items would otherwise emit itemChanged for each one; the
        // curves are computed once, by restack, after the loop.
        const QSignalBlocker block(RxCBListSeries);
        for (qsizetype i = 0; i < m_data.Descriptions.size(); ++i) {
            auto* item = new QListWidgetItem(m_data.Descriptions[i], RxCBListSeries);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
            auto* series = new QAreaSeries(new QLineSeries, new QLineSeries);
            // Parenting both boundary lines to the area deletes them together with it when
            // LoadContacts discards the series.
            series->upperSeries()->setParent(series);
            series->lowerSeries()->setParent(series);
            series->setName(m_data.Descriptions[i]);
            series->setPointLabelsVisible(false);
            series->setPen(Qt::NoPen);
            // The series has to be in the chart before an axis can be attached to it.
            m_chart->addSeries(series);
            series->attachAxis(m_axisX);
            series->attachAxis(m_axisY);
            if (const std::optional<QColor> colour = seriesColour(int(i)))
                series->setBrush(*colour);
            // Read back from the series after addSeries, so a row also matches a colour that the
            // chart picked itself.
            item->setData(Qt::BackgroundRole, series->brush().color());
            m_series.push_back(series);
        }
    }
    restack();
    // The axis runs from the first day's midnight to the one Days later, which are the first and
    // last of the Days + 1 points restack produces.
    m_axisX->setRange(QDateTime::fromMSecsSinceEpoch(qint64(chartX(m_data.FirstDay))),
                      QDateTime::fromMSecsSinceEpoch(qint64(chartX(m_data.FirstDay + m_data.Days))));
    const QChar lineBreak = QLatin1Char('\n');
    // The label reads, for example, "7 contactos entre", the start date, "y" and the end date on
    // separate lines; a refusal replaces all of it.
    LabelRango->setText(!refused.isEmpty()
                            ? refused
                            : QStringLiteral("%1 contactos entre%2%3%4%5")
                                  .arg(m_data.Count)
                                  .arg(lineBreak)
                                  .arg(FormatDateTime(u"dddd, mmm d yyy", LinearToDayCount(m_data.Start)),
                                       QStringLiteral("\ny\n"),
                                       FormatDateTime(u"dddd, mmm d yyy", LinearToDayCount(m_data.End))));
    // Set only now that rows, series and data agree; the repaint is needed because the delegate
    // drew nothing while the flag was false.
    m_ready = true;
    RxCBListSeries->viewport()->update();
}

void TFormViewContacts::restack()
{
    // The checked series stack up in list order; the unchecked are hidden.
    std::vector<double> base(std::size_t(m_data.Days) + 1, 0.0);
    // Starting at 1 keeps the y range from collapsing when no series is checked or all hours are
    // zero.
    double top = 1;
    for (std::size_t i = 0; i < m_series.size(); ++i) {
        QAreaSeries* series = m_series[i];
        const bool active = RxCBListSeries->item(int(i))->checkState() == Qt::Checked;
        series->setVisible(active);
        // A hidden series adds nothing to base, so those after it drop down to fill the gap. Its
        // old points remain, but they are replaced when it is checked again, since that restacks
        // everything.
        if (!active)
            continue;
        QList<QPointF> lower, upper;
        lower.reserve(qsizetype(base.size()));
        upper.reserve(qsizetype(base.size()));
        for (std::size_t k = 0; k < base.size(); ++k) {
            const qreal x = chartX(m_data.FirstDay + double(k));
            lower.append(QPointF(x, base[k]));
            // base holds the running total per day. If the first series has 2 hours on a day and
            // the second 3, the first spans 0 to 2 and the second 2 to 5. Hours[i] must have at
            // least Days + 1 entries.
            base[k] += m_data.Hours[i][k];
            upper.append(QPointF(x, base[k]));
            top = std::max(top, base[k]);
        }
        // Replacing the points in one call updates the chart once, not once per point.
        series->lowerSeries()->replace(lower);
        series->upperSeries()->replace(upper);
    }
    // Leaves 5% of headroom: a top of 20 gives a range up to 21. A vertical zoom or scroll is
    // overridden here, while the dates shown stay as they are.
    m_axisY->setRange(0, top * 1.05);
}

void TFormViewContacts::RxCBListSeriesClickCheck()
{
    if (m_ready)
        restack();
}

void TFormViewContacts::SBContactAllClick()
{
    if (RxCBListSeries->count() == 0)
        return;
    // Relies on sender(), so this works only when run from one of the two buttons' signals, not
    // when called directly.
    const Qt::CheckState state = TagOf(sender()) == 1 ? Qt::Checked : Qt::Unchecked;
    {
        // Blocking the signals replaces a restack per row with the single one after the loop.
        const QSignalBlocker block(RxCBListSeries);
        for (int i = 0; i < RxCBListSeries->count(); ++i)
            RxCBListSeries->item(i)->setCheckState(state);
    }
    restack();
    RxCBListSeries->viewport()->update();
}

void TFormViewContacts::CBViewDateClick()
{
    // Clears the line and the date at once, as the mouse may not move over the chart again. The
    // day option needs only the repaint, because drawMarkedDay checks it.
    if (!CBViewDateInfo->isChecked()) {
        ChartContact->setMovingLine(-1);
        LabelInfoDateAprox->setText(QStringLiteral("< >"));
    }
    ChartContact->viewport()->update();
}

void TFormViewContacts::drawMarkedDay(QPainter* painter)
{
    if (!CBViewDate->isChecked())
        return;
    const QRectF area = m_chart->plotArea();
    // Mapped afresh at each repaint, so the mark follows zooming and scrolling; only x matters,
    // hence the 0 for y. A day scrolled out of the plot is skipped, or its line would run through
    // the margins.
    const qreal x = m_chart->mapToPosition(QPointF(chartX(m_data.FirstDay + m_markedDay), 0)).x();
    if (x < area.left() || x > area.right())
        return;
    painter->save();
    painter->setPen(QPen(WinColorToQColor(kMarkedDayColour), 2));
    painter->drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    painter->restore();
}

void TFormViewContacts::ChartContactMouseMove(const QPointF& position, bool outside)
{
    if (!CBViewDateInfo->isChecked()) {
        LabelInfoDateAprox->setText(QStringLiteral("< >"));
        return;
    }
    const QRectF area = m_chart->plotArea();
    // Only x decides whether a date is shown, while the line also needs y within the plot: above
    // or below it the label goes on following the mouse but the line disappears.
    const bool inside = !outside && position.x() >= area.left() && position.x() <= area.right();
    ChartContact->setMovingLine(inside && area.contains(position) ? position.x() : -1);
    if (!inside || m_data.Descriptions.isEmpty()) {
        LabelInfoDateAprox->setText(QStringLiteral("< >"));
        return;
    }
    const double date = linearOfChartX(m_chart->mapToValue(position).x());
    LabelInfoDate->setText(
        CBViewDate->isChecked()
            ? FormatDateTime(u"dddd, yyyy-mmm-dd", LinearToDayCount(m_data.FirstDay + m_markedDay))
            : QStringLiteral("< >"));
    LabelInfoDateAprox->setText(FormatDateTime(u"dddd, yyyy-mmm-dd", LinearToDayCount(date)));
}

void TFormViewContacts::ChartContactMouseDown(const QPointF& position)
{
    const QRectF area = m_chart->plotArea();
    if (!CBViewDate->isChecked() || position.x() < area.left() || position.x() > area.right() ||
        m_series.empty())
        return;
    const double date = linearOfChartX(m_chart->mapToValue(position).x());
    // The nearest day's point.
    m_markedDay = int(std::floor(date + 0.5) - m_data.FirstDay);
    ChartContact->viewport()->update();
    const double day = LinearToDayCount(m_data.FirstDay + m_markedDay);
    LabelInfoDate->setText(FormatDateTime(u"dddd, yyyy-mmm-dd", day));
    LabelInfoDateAprox->setText(FormatDateTime(u"dddd, yyyy-mmm-dd", LinearToDayCount(date)));
    // Emitted last, when the mark and labels are already set, so a receiver that responds with
    // ShowContactDate has the final say on the marked day.
    emit daySelected(day);
}

void TFormViewContacts::ShowContactDate(double date)
{
    if (!CBViewDate->isChecked())
        return;
    // Takes the day that contains the time, unlike a click, which rounds: 45002.6 with FirstDay
    // 45000 gives 2, not 3. The floor is taken on the linear value, whereas the label formats the
    // stored day count directly. No daySelected is emitted, so a selection made elsewhere does not
    // echo back.
    m_markedDay = int(std::floor(DayCountToLinear(date)) - m_data.FirstDay);
    LabelInfoDate->setText(FormatDateTime(u"dddd, yyyy-mmm-dd", date));
    ChartContact->viewport()->update();
}

// QChart::scroll expects a distance in pixels, so the percentage is taken of the plot's current
// size: 10 on a plot 600 wide scrolls by 60. Positive values move towards later dates or higher
// values, negative ones back.
void TFormViewContacts::ScrollContactAxis(Qt::Orientation axis, double percent)
{
    const QRectF area = m_chart->plotArea();
    if (axis == Qt::Horizontal)
        m_chart->scroll(area.width() * percent / 100.0, 0);
    else
        m_chart->scroll(0, area.height() * percent / 100.0);
}

// A factor above 1 enlarges and one below 1 shrinks. In and out are not exact inverses: one of
// each leaves 1.2 * 0.8 = 0.96 of the scale, and Button3Click restores the unzoomed view.
void TFormViewContacts::BitBtn1Click() { m_chart->zoom(1.2); }
void TFormViewContacts::BitBtn2Click() { m_chart->zoom(0.8); }
void TFormViewContacts::Button3Click() { m_chart->zoomReset(); }
void TFormViewContacts::SpeedButton1Click() { ScrollContactAxis(Qt::Horizontal, 10); }
void TFormViewContacts::SpeedButton4Click() { ScrollContactAxis(Qt::Horizontal, -10); }
void TFormViewContacts::SpeedButton3Click() { ScrollContactAxis(Qt::Vertical, 10); }
void TFormViewContacts::SpeedButton2Click() { ScrollContactAxis(Qt::Vertical, -10); }

void TFormViewContacts::SBSetUpPrintClick() { m_printer->SetUp(this); }

void TFormViewContacts::OkBtnClick()
{
    m_printer->Run(this, [this](QPrinter& target) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The guards undo the wait cursor and the legend on every way out, including the early
        // return when no device is obtained.
        const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        m_chart->legend()->show();
        const auto hideLegend = qScopeGuard([this] { m_chart->legend()->hide(); });
        // Orientation and document name are set before BeginPrintJob starts the painter, so that
        // they apply to the job's first page.
        target.setPageOrientation(QPageLayout::Landscape);
        target.setDocName(
            QStringLiteral("%1_%2_Contactos_%3")
                .arg(kProduct, kVersion, FormatDateTime(u"yyyy_mm_dd_hh_nn_ss", NowDayCount())));
        QPainter painter;
        std::unique_ptr<QPrinter> standIn;
        QPrinter* device = nullptr;
        try {
            device = BeginPrintJob(painter, target, standIn);
        } catch (const KestruneError& e) {
            ShowMessageBox(e.text(), kMessageError);
        }
        // Covers both a failure already reported above and a null device returned without an
        // error; either way nothing is drawn.
        if (!device)
            return;
        const QRect page = painter.viewport();
        const int w = page.width();
        const int h = page.height();
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(12);
        painter.setFont(font);
        // Measured for the print device, whose resolution differs from the screen's; the
        // right-aligned line would be misplaced with screen metrics.
        const QFontMetrics metrics(font, device);
        // drawText with a point places the baseline there, so the ascent is added to keep the top
        // of the letters 20 units down.
        painter.drawText(QPoint(0, 20 + metrics.ascent()), EditTextTitle->text());
        const QString line = QStringLiteral("%1 %2 - %3").arg(kProduct, kVersion, kWebAddress);
        painter.drawText(QPoint(w - metrics.horizontalAdvance(line), 10 + metrics.ascent()), line);
        // QRect built from two points includes both corners, hence the - 1. A 3000 x 2000 page
        // gives corners (200, 200) and (2799, 1599), an area of 2600 x 1400.
        const QRect chartRect(QPoint(w / 15, h / 10), QPoint(w - w / 15 - 1, h - h / 5 - 1));
        // render keeps the view's proportions by default, so the chart may not fill the rectangle.
        // It also paints the foreground, so a visible marked day is printed too.
        ChartContact->render(&painter, chartRect);
        // Must be called explicitly: standIn is declared after painter and so destroyed before it,
        // and a painter must not still be active on a device that is gone.
        painter.end();
    });
}
