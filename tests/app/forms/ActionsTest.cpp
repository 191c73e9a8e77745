/*
 * Drives the main window through its actions, toolbar buttons and keys, and checks that options,
 * panels and buttons stay in step. Actions and buttons are looked up by object name, and the state
 * they change is read from the shared options or from the widgets themselves. Closing a window by
 * its own close button is tested apart from its action, because the toolbar button has to follow
 * both ways. For the about box, web links are caught before they reach the desktop.
 */
#include "app/KSTR_About.h"
#include "app/MainAreas.h"
#include "drawing/KSTR_AstroDraw.h"

#include "tests/app/AppFixture.h"

#include <QAction>
#include <QDesktopServices>
#include <QDockWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QtTest/QTest>

#include <map>

// Records the web pages the desktop is asked to open.
class OpenedPages : public QObject {
    Q_OBJECT
public:
    // The handler applies to the whole process, so the destructor takes it away again; otherwise
    // later https links would still be sent to an object that is gone.
    OpenedPages() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    ~OpenedPages() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    // Qt calls this by the name "open" given in the constructor, so it must stay invokable, and
    // renaming it alone would fail only at run time.
    Q_INVOKABLE void open(const QUrl& url) { urls << url; }
    QList<QUrl> urls;
};

namespace {

using ActionsTest = ProgramTest;

// Searches all descendants of the window and returns null when no action has that name.
QAction* action(TFormMain& main, const char* name) { return main.findChild<QAction*>(QLatin1String(name)); }

QToolButton* button(TFormMain& main, const char* name)
{
    // Only the main toolbar is searched. The result is null for an unknown name, and the tests use
    // it without a check.
    return main.mainToolBar()->findChild<QToolButton*>(QLatin1String(name));
}

} // namespace

TEST_F(ActionsTest, EveryShortcutTriggersItsActionOnceAndNoTwoShareOne)
{
    // No two actions of the window answer the same keys (the actions of the
    // main window and of the widgets inside it; other windows have theirs).
    QList<QAction*> actions = main().actions();
    // Dialogs and floating docks can be children of the main window too, but their window() is
    // themselves, so this test leaves them out.
    for (QWidget* w : main().findChildren<QWidget*>()) {
        if (w->window() == &main())
            actions += w->actions();
    }
    std::map<QString, QString> owner;
    for (QAction* a : actions) {
        for (const QKeySequence& keys : a->shortcuts()) {
            const QString text = keys.toString();
            EXPECT_FALSE(owner.count(text)) << text.toStdString() << ": " << owner[text].toStdString()
                                            << " and " << a->objectName().toStdString();
            owner[text] = a->objectName();
        }
    }

    // Each action only counts its triggers here (its handler could open a
    // modal window), and answers its keys whether or not its window exists.
    std::map<std::string, int> triggers;
    // The real handlers are cut off, and each action is enabled because a disabled one does not
    // answer its keys. The name is captured by value, as the local one ends with each pass, while
    // all the lambdas share the one map of counts.
    for (const TMainAction& row : MainActionTable()) {
        QAction* a = action(main(), row.Name);
        ASSERT_NE(a, nullptr) << row.Name;
        QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
        a->setEnabled(true);
        const std::string name = row.Name;
        QObject::connect(a, &QAction::triggered, a, [&triggers, name] { ++triggers[name]; });
    }
    main().show();
    // Shortcuts work only in the active window, and a text field with the focus could take plain
    // keys for itself, so the focus goes to the wheel.
    main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main()));
    controls(main().wheelArea()).PaintBoxRueda->setFocus();

    // Presses the keys once and compares the whole map of counts, not just one entry. It therefore
    // fails if the action triggers twice or not at all, or if another action answers the same
    // keys. Only the first combination of a sequence is pressed.
    auto press = [&](const QString& name, const QKeySequence& keys) {
        const std::map<std::string, int> before = triggers;
        const QKeyCombination k = keys[0];
        QTest::keyClick(&main(), k.key(), k.keyboardModifiers());
        std::map<std::string, int> expected = before;
        ++expected[name.toStdString()];
        EXPECT_EQ(triggers, expected) << name.toStdString() << " " << keys.toString().toStdString();
    };
    int pressed = 0;
    for (const TMainAction& row : MainActionTable()) {
        // A size that differs means the action has a shortcut the table does not list, or lacks
        // one that it does; the presses below cover the table's keys only.
        EXPECT_EQ(action(main(), row.Name)->shortcuts().size(), static_cast<qsizetype>(row.Keys.size()))
            << row.Name;
        for (QKeyCombination k : row.Keys) {
            press(QString::fromLatin1(row.Name), QKeySequence(k));
            ++pressed;
        }
    }
    // Guards against a table that has lost its rows, for which the loop above would pass without
    // testing much.
    EXPECT_GE(pressed, 70);

    // The keypad variant of the step keys.
    DMRdx().AppOpcionesCurrent.TipHotKeyPlus = true;
    // Setting the option does not change the shortcuts by itself; they have to be applied again,
    // here and after it is set back.
    main().areas().views->ApplyMoveDateShortcuts();
    press(QStringLiteral("ActionControlMoveDateNext"), QKeySequence(Qt::KeypadModifier | Qt::Key_Plus));
    press(QStringLiteral("ActionControlMoveDatePrev"), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus));
    DMRdx().AppOpcionesCurrent.TipHotKeyPlus = false;
    main().areas().views->ApplyMoveDateShortcuts();
}

TEST_F(ActionsTest, OptionTogglesInvertTheirOptionAndPressTheirButton)
{
    struct Case {
        const char* Action;
        // A pointer to the option's member lets one loop read any of the options.
        bool TAppOpciones::*Option;
        const char* Button; // nullptr: no button
    };
    const Case cases[] = {
        {"ActionViewHeader", &TAppOpciones::ViewHeader, "SBMViewHeader"},
        {"ActionViewTable", &TAppOpciones::ViewTable, "SBMViewTable"},
        {"ActionViewPosItem30", &TAppOpciones::Positions30, nullptr},
        {"ActionViewHorizon", &TAppOpciones::HorizonView, nullptr},
        {"ActionViewMan", &TAppOpciones::ManView, nullptr},
        {"ActionResaltAspect", &TAppOpciones::HighlightAspect, "SBResaltAsp"},
    };
    TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    for (const Case& c : cases) {
        const bool start = options.*c.Option;
        const int paints = DM().UsageCounters[3];
        // Each action is triggered twice, there and back, so the option ends as it started and the
        // page must have been drawn two more times.
        for (bool expected : {!start, start}) {
            action(main(), c.Action)->trigger();
            EXPECT_EQ(options.*c.Option, expected) << c.Action;
            if (c.Button) {
                EXPECT_EQ(button(main(), c.Button)->isChecked(), expected) << c.Action;
            }
        }
        EXPECT_EQ(DM().UsageCounters[3], paints + 2) << c.Action << ": the page is drawn again each time";
    }

    // Highlighting turned off forgets the selected objects.
    options.HighlightAspect = true;
    // Any value but -1 would do: the -1 found afterwards must then come from turning the
    // highlighting off.
    DMRdx().InfoItemIndex.fill(3);
    action(main(), "ActionResaltAspect")->trigger();
    for (int index : DMRdx().InfoItemIndex)
        EXPECT_EQ(index, -1);

    // The position-text format cycles through its four buttons.
    for (int expected : {2, 3, 0, 1}) {
        // The expected values start from format 1: four triggers give 2 and 3, wrap round to 0,
        // and end at 1 again. After each one, only the button of the current format may be
        // pressed.
        action(main(), "ActionViewPosTxt")->trigger();
        EXPECT_EQ(options.PositionFormat, expected);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(button(main(), qPrintable(QStringLiteral("SBMViewPosTxt0%1").arg(k)))->isChecked(),
                      k == expected);
    }
}

TEST_F(ActionsTest, AuthorModeShowsItsPanelAndButton)
{
    Ui::WheelArea& w = controls(main().wheelArea());
    ASSERT_FALSE(DMRdx().AppOpcionesCurrent.AuthorMode);
    main().areas().commands->ActionViewAuxBarExecute();
    EXPECT_TRUE(w.PanelAuxCont->isHidden()) << "the author panel needs author mode";
    // Turning author mode on shows the panel without a call for the bar. From then on the bar
    // action hides and shows the panel together with its memo.
    main().areas().commands->ActionAuthorModeExecute();
    EXPECT_TRUE(DMRdx().AppOpcionesCurrent.AuthorMode);
    EXPECT_FALSE(w.PanelAuxCont->isHidden());
    EXPECT_FALSE(w.SBAuxListAsp->isHidden());
    main().areas().commands->ActionViewAuxBarExecute();
    EXPECT_TRUE(w.PanelAuxCont->isHidden());
    EXPECT_TRUE(w.MemoMemory->isHidden());
    main().areas().commands->ActionViewAuxBarExecute();
    EXPECT_FALSE(w.PanelAuxCont->isHidden());
    EXPECT_FALSE(w.MemoMemory->isHidden());
    // The panel is open at this point, and leaving author mode must hide it along with the list
    // button.
    main().areas().commands->ActionAuthorModeExecute();
    EXPECT_TRUE(w.PanelAuxCont->isHidden());
    EXPECT_TRUE(w.SBAuxListAsp->isHidden());
}

TEST_F(ActionsTest, ClosingAToolWindowReleasesItsButton)
{
    const std::pair<const char*, const char*> windows[] = {{"ActionViewAspectTable", "SBViewAspectario"},
                                                           {"ActionViewGraph", "SBViewGraph"},
                                                           {"ActionViewPtosDig", "SBViewPtosDign"},
                                                           {"ActionDraw", "SBPaintRadix"}};
    // Matched by index with the actions and buttons above, so the two lists must keep the same
    // order and length.
    const char* docks[] = {"TWAspectario", "TWGraph", "TWPtoDig", "TWColorDraw"};
    for (size_t i = 0; i < std::size(windows); ++i) {
        QDockWidget* dock = main().toolWindow(QLatin1String(docks[i]));
        action(main(), windows[i].first)->trigger();
        ASSERT_FALSE(dock->isHidden()) << docks[i];
        EXPECT_TRUE(button(main(), windows[i].second)->isChecked()) << docks[i];
        // Closing the dock directly does not go through the action, so the button can only be
        // released by the window's own closing.
        dock->close();
        EXPECT_TRUE(dock->isHidden()) << docks[i];
        EXPECT_FALSE(button(main(), windows[i].second)->isChecked()) << docks[i];
    }
}

// Each of the four main panels closed by its own button releases its
// toolbar button (the panels are laid out again); its action shows it.
TEST_F(ActionsTest, ClosingAMainPanelReleasesItsButton)
{
    // The names do not all follow one pattern: the button of TWControlDate is SBMViewTWEvento.
    const std::pair<const char*, const char*> panels[] = {{"TWSetUpAstrologia", "SBMViewTWSetUpAstrologia"},
                                                          {"TWControlDate", "SBMViewTWEvento"},
                                                          {"TWLugarGeo", "SBMViewTWLugarGeo"},
                                                          {"TWData", "SBMViewTWData"}};
    main().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main()));
    for (const auto& [name, buttonName] : panels) {
        SCOPED_TRACE(name);
        QDockWidget* dock = main().toolWindow(QLatin1String(name));
        // These panels start open with their buttons pressed, so the test begins with the closing.
        ASSERT_FALSE(dock->isHidden());
        ASSERT_TRUE(button(main(), buttonName)->isChecked());
        dock->close();
        EXPECT_TRUE(dock->isHidden());
        EXPECT_FALSE(button(main(), buttonName)->isChecked());
        // One click on the released button must show the panel and press the button again.
        button(main(), buttonName)->click();
        EXPECT_FALSE(dock->isHidden());
        EXPECT_TRUE(button(main(), buttonName)->isChecked());
    }
}

// The about box (Ctrl+A, "SBMAbout") shows the maker's web address, the one
// the printed pages carry, and a click on it opens the site.
TEST_F(ActionsTest, TheAboutBoxLinksToTheMakersWebSite)
{
    // Installed before the click, so the address is recorded and no browser opens.
    OpenedPages opened;
    bool shown = false;
    QString text;
    // This has to be set up before the button is clicked, because the click does not return while
    // the modal window is open. Everything about the label is read inside, while the box still
    // exists.
    WhenModal([&](QWidget* modal) {
        auto* about = qobject_cast<TFormAbout*>(modal);
        // Any other modal window is closed at once, so the test fails on shown being false instead
        // of waiting for ever.
        if (!about) {
            modal->close();
            return;
        }
        shown = about->LabelKit->isVisible();
        // A picture of the box is saved only when this variable names a folder.
        if (const QString shots = qEnvironmentVariable("KESTRUNE_SHOTS"); !shots.isEmpty())
            about->grab().save(shots + QStringLiteral("/main_about.png"));
        text = about->LabelKit->text();
        // The click lands 3 pixels from the left edge at half height, so the link has to begin at
        // the left of the label.
        QTest::mouseClick(about->LabelKit, Qt::LeftButton, Qt::NoModifier,
                          QPoint(3, about->LabelKit->height() / 2));
        // Closes the box, which lets the click on the toolbar button return.
        about->accept();
    });
    button(main(), "SBMAbout")->click();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(text.contains(kWebAddress)) << text.toStdString();
    // Comparing the whole list also shows that the address was opened only once.
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl(QStringLiteral("https://www.kestrune.org"))});
}

#include "ActionsTest.moc"
