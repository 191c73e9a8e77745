#pragma once

#include "model/KSTR_Records.h"
#include "tools/ContactSeries.h"

#include <QChartView>
#include <QWidget>

#include <memory>
#include <vector>

class JobPrinter;
class QAreaSeries;
class QCheckBox;
class QDateTimeAxis;
class QLabel;
class QLineEdit;
class QListWidget;
class QPrinter;
class QPushButton;
class QValueAxis;

class TFormViewContacts;

// The chart of the contacts view: draws the marked day and the moving line
// over the plot, and passes the mouse to the window.
class ContactChartView : public QChartView {
    Q_OBJECT

public:
    ContactChartView(QChart* chart, TFormViewContacts& form);
    // The plot's x of a moving line, -1 for none.
    void setMovingLine(qreal x);

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TFormViewContacts& m_form;
    qreal m_movingLine = -1;
};

// The contacts view window: the contacts of the list the contacts page
// shows (ContactosFile or ContactosCalc of the chart data unit) over time,
// one stacked area per distinct description with the hours it is active on
// each day. A click marks a day and asks the contacts page to select the
// first contact entering that day (daySelected); the page's selection marks
// the day of its contact (ShowContactDate). The chart can be printed with a
// title. The window is a stay-on-top tool window that frees itself when
// closed.
class TFormViewContacts : public QWidget {
    Q_OBJECT

public:
    explicit TFormViewContacts(QWidget* parent = nullptr);
    ~TFormViewContacts() override;

    // Rebuilds the series from the shown list (reads DMRdx()).
    void LoadContacts();
    // Span, descriptions, series and values, range label of list.
    void BuildContactSeries(const std::vector<TContactoObject>& list);
    // Marks the day of date (a stored day count) when the day option is on.
    void ShowContactDate(double date);
    // Shifts an axis's range by percent of its width.
    void ScrollContactAxis(Qt::Orientation axis, double percent);

    // Handlers.
    void RxCBListSeriesClickCheck();
    void SBContactAllClick();
    void CBViewDateClick();
    void BitBtn1Click(); // zoom in
    void BitBtn2Click(); // zoom out
    void Button3Click(); // reset zoom
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SBSetUpPrintClick();
    void OkBtnClick();
    // The mouse over the chart at a plot position (ChartContactMouseMove,
    // ChartContactMouseDown); outside: the mouse left the chart.
    void ChartContactMouseMove(const QPointF& position, bool outside);
    void ChartContactMouseDown(const QPointF& position);

    // The data drawn, the marked day (days from the first day), the printer.
    const ContactSeriesData& seriesData() const { return m_data; }
    int markedDay() const { return m_markedDay; }
    QPrinter& printer();
    // The chart x (ms since the epoch, local time) of a linear day value and back.
    static qreal chartX(double linear);
    static double linearOfChartX(qreal x);

signals:
    // A day was clicked: date is its midnight as a stored day count.
    void daySelected(double date);

private:
    friend class ContactChartView;
    void restack();
    void drawMarkedDay(QPainter* painter);

    ContactSeriesData m_data;
    std::vector<QAreaSeries*> m_series;
    bool m_ready = false;
    bool m_loading = false;
    int m_markedDay = 0;
    std::unique_ptr<JobPrinter> m_printer;
    QChart* m_chart = nullptr;
    QDateTimeAxis* m_axisX = nullptr;
    QValueAxis* m_axisY = nullptr;

public:
    // Controls (object names are the program's control names).
    ContactChartView* ChartContact = nullptr;
    QWidget* PanelScroll = nullptr; // hidden: SpeedButton1-4, BitBtn1-2, Button3
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QPushButton* SpeedButton3 = nullptr;
    QPushButton* SpeedButton4 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* Button3 = nullptr;
    QLabel* LabelRango = nullptr;
    QLabel* LabelInfoDateAprox = nullptr;
    QLabel* LabelInfoDate = nullptr;
    QPushButton* SBContactNone = nullptr;
    QPushButton* SBContactAll = nullptr;
    QCheckBox* CBViewDate = nullptr;
    QCheckBox* CBViewDateInfo = nullptr;
    QListWidget* RxCBListSeries = nullptr;
    QPushButton* SBSetUpPrint = nullptr;
    QPushButton* OkBtn = nullptr;
    QLineEdit* EditTextTitle = nullptr;
};
