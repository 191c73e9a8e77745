/*
 * Checks the notice and question window, both through ShowAviso and on a TFormAviso built
 * directly. ShowAviso does not return until the window is answered, so those tests first install a
 * callback with AvisoHook; it inspects the window from inside the modal loop and then clicks a
 * button or sends Escape, which ends the loop and decides the returned bool. The hook is shared by
 * the whole program, so an AvisoHook has to exist before the call and is cleared when it goes out
 * of scope. The remaining tests need no loop: they call the timer handler by hand and read the
 * buttons' properties.
 */
#include "contacts/forms/Comun_Aviso.h"

#include "tests/contacts/QtPrinters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Installs a hook that drives the window from inside its modal loop.
class AvisoHook {
public:
    explicit AvisoHook(std::function<void(TFormAviso&)> hook) { SetShowAvisoHookForTests(std::move(hook)); }
    // Clearing the hook matters because the callbacks may capture a test's local variables by
    // reference, as the first test does with its flag; a hook left installed would outlive them.
    ~AvisoHook() { SetShowAvisoHookForTests(nullptr); }
};

QList<bool> shownImages(const TFormAviso& form)
{
    return {form.Image1->isVisibleTo(&form), form.Image2->isVisibleTo(&form), form.Image3->isVisibleTo(&form),
            form.Image4->isVisibleTo(&form)};
}

TEST(ShowAviso, NoticeWithPictureThreeShowsOnlyOkAndReturnsFalse)
{
    // Proves that the callback was called; without it, a hook that never ran would skip the
    // expectations inside it unnoticed.
    bool ran = false;
    AvisoHook hook([&](TFormAviso& form) {
        ran = true;
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(shownImages(form), (QList<bool>{false, false, true, false}));
        EXPECT_TRUE(form.SBClose->isVisible());
        EXPECT_FALSE(form.SBYes->isVisible());
        EXPECT_FALSE(form.SBNo->isVisible());
        EXPECT_FALSE(form.LabelUser->isVisible());
        EXPECT_EQ(form.LabelAviso->text(), QStringLiteral("No se pudo leer el archivo."));
        EXPECT_TRUE(form.LabelAviso->alignment() & Qt::AlignHCenter);
        // OK sits in the middle of the button strip.
        const int middle = form.SBClose->x() + form.SBClose->width() / 2;
        // Halving odd widths in integers can shift either middle by half a pixel, hence the
        // tolerance of 1.
        EXPECT_LE(std::abs(middle - form.PanelB->width() / 2), 1);
        // Ends the modal loop; without an answer ShowAviso would not return.
        form.SBClose->click();
    });
    EXPECT_FALSE(ShowAviso(3, 0, true, 0xFFFFFF, QStringLiteral("No se pudo leer el archivo.")));
    EXPECT_TRUE(ran);
}

struct Answer {
    const char* name;
    std::function<void(TFormAviso&)> act;
    bool result;
};

class ShowAvisoQuestion : public ::testing::TestWithParam<Answer> {};

TEST_P(ShowAvisoQuestion, IsTrueOnlyForYes)
{
    AvisoHook hook([](TFormAviso& form) {
        EXPECT_TRUE(form.SBYes->isVisible());
        EXPECT_TRUE(form.SBNo->isVisible());
        EXPECT_FALSE(form.SBClose->isVisible());
        EXPECT_EQ(shownImages(form), (QList<bool>{false, false, false, true}));
        EXPECT_TRUE(form.LabelAviso->alignment() & Qt::AlignLeft);
        // Yes and No stand symmetrically in the strip.
        EXPECT_EQ(form.SBYes->x(), static_cast<int>(form.PanelB->width() * 0.25) - form.SBYes->width() / 4);
        EXPECT_EQ(form.SBNo->x(), form.PanelB->width() - form.SBYes->x() - form.SBYes->width());
        GetParam().act(form);
    });
    EXPECT_EQ(ShowAviso(4, 1, false, 0, QString::fromUtf8("¿Sobrescribir el archivo?")), GetParam().result);
}

void pressEscape(TFormAviso& form)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key to the form at once, whichever widget has the focus, so the
    // answer is given before the callback returns.
    QApplication::sendEvent(&form, &press);
}

INSTANTIATE_TEST_SUITE_P(Answers, ShowAvisoQuestion,
                         ::testing::Values(Answer{"Yes", [](TFormAviso& f) { f.SBYes->click(); }, true},
                                           Answer{"No", [](TFormAviso& f) { f.SBNo->click(); }, false},
                                           Answer{"Escape", pressEscape, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TFormAviso, CaptionsBlinkRedAndBlackTogether)
{
    TFormAviso form;
    form.Setup(1, 1, true, QStringLiteral("Aviso"));
    EXPECT_EQ(form.Timer1->interval(), 1000);
    EXPECT_TRUE(form.Timer1->isActive());
    const auto colours = [&form] {
        return QList<QColor>{form.SBYes->palette().color(QPalette::ButtonText),
                             form.SBNo->palette().color(QPalette::ButtonText),
                             form.SBClose->palette().color(QPalette::ButtonText)};
    };
    // Gives Yes a known black start, since the style's own text colour may be another one. The
    // other two buttons are left alone: the first tick must still bring all three to red.
    form.SBYes->setPalette([&] {
        QPalette p = form.SBYes->palette();
        p.setColor(QPalette::ButtonText, Qt::black);
        return p;
    }());
    // Called directly, so the test does not wait for the one-second interval.
    form.Timer1Timer();
    EXPECT_EQ(colours(), (QList<QColor>{Qt::red, Qt::red, Qt::red}));
    form.Timer1Timer();
    EXPECT_EQ(colours(), (QList<QColor>{Qt::black, Qt::black, Qt::black}));
}

TEST(TFormAviso, ButtonsCarryTheirTagsAndCaptions)
{
    TFormAviso flat(nullptr, true);
    TFormAviso raised(nullptr, false);
    EXPECT_TRUE(flat.SBYes->isFlat());
    EXPECT_FALSE(raised.SBClose->isFlat());
    EXPECT_EQ(flat.SBYes->text(), QString::fromUtf8("&Sí"));
    EXPECT_EQ(flat.SBNo->text(), QStringLiteral("&No"));
    EXPECT_EQ(flat.SBClose->text(), QStringLiteral("De &acuerdo"));
    EXPECT_EQ(flat.SBYes->property("Tag").toInt(), 1);
    EXPECT_EQ(flat.SBNo->property("Tag").toInt(), -1);
    EXPECT_EQ(flat.SBClose->property("Tag").toInt(), 0);
    // Before any button is pressed the result equals the tag of OK, not the 1 of Yes, so an
    // unanswered form does not read as a yes.
    EXPECT_EQ(flat.resultTag(), 0);
    EXPECT_EQ(flat.SBClose->height(), 25);
    EXPECT_EQ(flat.PanelB->height(), 41);
}

} // namespace
