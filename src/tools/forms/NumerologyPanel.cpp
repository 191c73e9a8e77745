#include "tools/forms/NumerologyPanel.h"

#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "model/KSTR_DataRdx.h"
#include "platform/CommandGuard.h"
#include "platform/DayCount.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The earliest date of the picker: the day number -690306 (about the year
// 10), or the first day of the year 100 where the date editors end.
QDate earliestDate() { return std::max(DayToDate(-690306), QDate(100, 1, 1)); }
constexpr int kMaxNameLength = 100;

// The paint box of the table: as high as the table drawn at its width
// needs (a long name takes several blocks), at least its first size.
class NumerologyPaintBox : public QWidget {
public:
    explicit NumerologyPaintBox(const TAllInfoWord& result, QWidget* parent)
        : QWidget(parent), m_result(result)
    {
        setObjectName(QStringLiteral("PaintBoxNumerar"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    QSize minimumSizeHint() const override { return {kMinWidth, std::max(kMinHeight, m_needed)}; }
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int needed = DrawNumerology(painter, rect(), m_result, DMRdx().NumerarDate);
        if (needed != m_needed) {
            // The scroll area around the box takes the new height.
            m_needed = needed;
            updateGeometry();
        }
    }

private:
    static constexpr int kMinWidth = 320;
    static constexpr int kMinHeight = 200;
    const TAllInfoWord& m_result;
    int m_needed = 0; // the height the table took when last drawn
};

const TDataRadix* chartR1()
{
    const auto& charts = DMRdx().RadixSlots;
    return !charts.empty() && charts[0] ? charts[0].get() : nullptr;
}

} // namespace

NumerologyPanel::NumerologyPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelNumerar"));
    AnalyzeName(true, kMaxNameLength, QStringLiteral("Kestrune"), m_allInfoWord);

    EditNumerar = new QLineEdit(this);
    EditNumerar->setObjectName(QStringLiteral("EditNumerar"));
    DateTimeNumerar = new QDateEdit(this);
    DateTimeNumerar->setObjectName(QStringLiteral("DateTimeNumerar"));
    DateTimeNumerar->setToolTip(QStringLiteral("Fecha"));
    DateTimeNumerar->setCalendarPopup(true);
    DateTimeNumerar->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DateTimeNumerar->setMinimumDate(earliestDate());
    DateTimeNumerar->setDate(DayToDate(static_cast<int64_t>(DayCountDatePart(DMRdx().NumerarDate))));
    SBReloadDataNumerar = new QToolButton(this);
    SBReloadDataNumerar->setObjectName(QStringLiteral("SBReloadDataNumerar"));
    SBReloadDataNumerar->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    SBReloadDataNumerar->setAutoRaise(true);
    // The table scrolls when the window is smaller than it.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScrollBoxNumerar"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    PaintBoxNumerar = new NumerologyPaintBox(m_allInfoWord, scroll);
    scroll->setWidget(PaintBoxNumerar);

    auto* top = new QHBoxLayout;
    top->addWidget(EditNumerar, 1);
    top->addWidget(DateTimeNumerar);
    top->addWidget(SBReloadDataNumerar);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(top);
    layout->addWidget(scroll, 1);
    setTabOrder(EditNumerar, DateTimeNumerar);
    setTabOrder(DateTimeNumerar, SBReloadDataNumerar);

    connectCommand(EditNumerar, &QLineEdit::textChanged, this, &NumerologyPanel::EditNumerarChange);
    connectCommand(DateTimeNumerar, &QDateEdit::dateChanged, this, &NumerologyPanel::EditNumerarChange);
    connectCommand(SBReloadDataNumerar, &QToolButton::clicked, this,
                   &NumerologyPanel::SBReloadDataNumerarClick);
}

void NumerologyPanel::EditNumerarChange()
{
    if (!DM().FormMainActivated)
        return;
    DMRdx().NumerarDate = static_cast<double>(DateToDay(DateTimeNumerar->date()));
    AnalyzeName(true, kMaxNameLength, EditNumerar->text(), m_allInfoWord);
    PaintBoxNumerar->update();
    SBReloadDataNumerar->setEnabled(true);
}

void NumerologyPanel::SBReloadDataNumerarClick()
{
    if (const TDataRadix* r1 = chartR1()) {
        DMRdx().NumerarDate = r1->Event.DateEvento;
        DateTimeNumerar->setDate(DayToDate(static_cast<int64_t>(DayCountDatePart(r1->Event.DateEvento))));
        EditNumerar->setText(r1->Name);
        // The name may be the one shown already: the analysis follows R1 all the same.
        AnalyzeName(true, kMaxNameLength, r1->Name, m_allInfoWord);
        DMRdx().NumerarDate = r1->Event.DateEvento;
    }
    PaintBoxNumerar->update();
    SBReloadDataNumerar->setEnabled(false);
}
