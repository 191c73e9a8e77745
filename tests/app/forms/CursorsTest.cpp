// The cursors the main window shows: the chosen program cursors over the
// wheel and over its glyphs, the hand below an information panel's header,
// and the hourglass only while the contacts file is being compacted.

#include "app/MainAreas.h"
#include "app/PaintBox.h"
#include "model/KSTR_DataRdx.h"
#include "model/forms/KSTR_ScreenCursors.h"
#include "tests/app/AppFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>

#include <optional>

namespace {

class CursorsTest : public ProgramTest {
protected:
    // The mouse moved to at on box, no button down.
    static void moveTo(QWidget* box, const QPoint& at)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(box->mapToGlobal(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &move);
    }
    static QImage picture(const QCursor& cursor) { return cursor.pixmap().toImage(); }
};

// Records the override cursor at the moment the progress window shows.
class ProgressWatch : public QObject {
public:
    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->inherits("TFormCountItems") && !shape)
            shape =
                QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
        return false;
    }
    std::optional<Qt::CursorShape> shape;
};

} // namespace

TEST_F(CursorsTest, TheWheelShowsTheChosenProgramCursorsAndTheHandOverGlyphs)
{
    const int person = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    PaintBox* box = controls(main().wheelArea()).PaintBoxRueda;
    box->resize(600, 600);
    main().areas().eventSlots->LoadEventIntoSlot(person);
    const TInfoRectDraw* sun = nullptr;
    for (const TInfoRectDraw& r : DMRdx().RectDrawList)
        if (r.HitId == QStringLiteral("p0r0"))
            sun = &r;
    ASSERT_NE(sun, nullptr) << "the Sun's glyph is drawn";

    TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    EXPECT_EQ(options.IdCursorItem, -21) << "the hand over glyphs unless chosen otherwise";
    moveTo(box, sun->Rect.center());
    EXPECT_EQ(box->cursor().shape(), Qt::PointingHandCursor);

    // Program cursors chosen for the wheel and for its glyphs.
    options.IdCursorRx = 7;
    options.IdCursorItem = 1;
    moveTo(box, QPoint(2, 2));
    ASSERT_EQ(box->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(picture(box->cursor()), ProgramCursorPixmap(7).toImage());
    moveTo(box, sun->Rect.center());
    ASSERT_EQ(box->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(picture(box->cursor()), ProgramCursorPixmap(1).toImage());
}

TEST_F(CursorsTest, AnInformationPanelShowsTheHandBelowItsHeaderOnly)
{
    PaintBox* info = controls(main().areas().wheel->infoWindow(0)).PaintBoxInfo;
    info->resize(200, 200);
    moveTo(info, QPoint(50, 60));
    EXPECT_EQ(info->cursor().shape(), Qt::PointingHandCursor);
    moveTo(info, QPoint(50, 10));
    EXPECT_EQ(info->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(CursorsTest, CompactionShowsTheHourglassWhileItRuns)
{
    addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    auto* compact = main().findChild<QAbstractButton*>(QStringLiteral("SBFileCompact"));
    ASSERT_NE(compact, nullptr);
    notifier.answer = true;
    notifier.messages.clear();
    ProgressWatch watch;
    compact->click();
    ASSERT_TRUE(watch.shape.has_value()) << notifier.messages.join(" | ").toStdString();
    EXPECT_EQ(*watch.shape, Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
