// Every button, check box, radio button and paint box of the main window and
// of the windows it opens does something: a handler on one of its signals,
// an action, or (a paint box) an owner that redraws it when its size
// changes. A control that looks live and is connected to nothing is a fault;
// the few choices that only qualify a command are named below.

#include "app/App_Settings.h"
#include "app/MainAreas.h"
#include "app/PaintBox.h"
#include "app/RadioGroup.h"
#include "tests/app/AppFixture.h"
#include "tools/forms/ContactsPanel.h"
#include "tools/forms/RadioGroupBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDockWidget>
#include <QHelpEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>

#include <set>

namespace {

using ControlsWiredTest = ProgramTest;

// QObject::isSignalConnected, reached through a pointer to the base's member.
struct SignalPeek : QObject {
    using QObject::isSignalConnected;
};

bool connected(const QObject* object, const char* signature)
{
    const QMetaObject* meta = object->metaObject();
    const int index = meta->indexOfSignal(QMetaObject::normalizedSignature(signature).constData());
    if (index < 0)
        return false;
    constexpr auto peek = &SignalPeek::isSignalConnected;
    return (object->*peek)(meta->method(index));
}

bool anyConnected(const QObject* object, std::initializer_list<const char*> signatures)
{
    for (const char* s : signatures) {
        if (connected(object, s))
            return true;
    }
    return false;
}

// Controls that need no handler of their own: choices that the command
// they qualify reads when it runs (named with that command).
const std::set<QString>& readByTheirCommand()
{
    static const std::set<QString> names = {
        QStringLiteral("CBBatchProccess"),        // the report run: one report per listed record
        QStringLiteral("CBAppendFile"),           // the report run: appended to the open report
        QStringLiteral("CBParToRVFSL"),           // the report-text editor's paragraph conversion
        QStringLiteral("CBFixedHorizont"),        // choosing an astro template keeps the horizon
        QStringLiteral("CBDataToEvent"),          // loading a person also into its event slot
        QStringLiteral("CBFijarEventoen1"),       // rotating the event slots: slot 1 stays
        QStringLiteral("CBOnlyrEventInList"),     // rotating the event slots: listed events only
        QStringLiteral("RGItemsRevolution"),      // "Revolución": the Sun's or the Moon's return
        QStringLiteral("CBSelectFixedPointFree"), // a click on the wheel sets the user point
        QStringLiteral("SBFixInfoTW00"),          // an information window shown: kept where it is
        QStringLiteral("SBFixInfoTW01"),
        QStringLiteral("SBFixInfoTW02"),
        QStringLiteral("SBFixInfoTW03"),
        QStringLiteral("SBFixInfoTW04"),
        QStringLiteral("CBUpdateRVF"),   // the condition generator: the report made again
        QStringLiteral("SBChangeQuery"), // the report run's passes
        QStringLiteral("SBChangeConstantes"),
        QStringLiteral("SBChangeVariables"),
        QStringLiteral("SBChangeGraphics"),
        QStringLiteral("SBChangeFijos"),
        QStringLiteral("SBChangeNulo"),
        QStringLiteral("SBViewCalculos"),      // the report run: the document hidden meanwhile
        QStringLiteral("CBImportOnlyColors"),  // a chart table imported: its colours only
        QStringLiteral("CBTemplateIsVisible"), // the astro-template file's group saved
        QStringLiteral("SBFileRdxAdd"),        // kept hidden in the set-up dialog
        QStringLiteral("CBFindMatchCase"),     // the report's find: its options
        QStringLiteral("CBFindWholeWord"),
        QStringLiteral("RBFindUp"),
        QStringLiteral("RBFindDown"),
    };
    return names;
}

// Controls Qt builds inside its own widgets (dock title buttons, tool bar
// extension, spin box and calendar parts) are wired by Qt.
bool builtByQt(const QWidget* w)
{
    if (w->objectName().startsWith(QLatin1String("qt_")))
        return true;
    // (Scroll areas name their viewport "qt_scrollarea_viewport": what
    // they hold is ours.)
    for (const QObject* p = w->parent(); p; p = p->parent()) {
        const char* cls = p->metaObject()->className();
        if (qstrcmp(cls, "QCalendarWidget") == 0 || qstrcmp(cls, "QTabBar") == 0 ||
            qstrcmp(cls, "QDialogButtonBox") == 0)
            return true;
    }
    return false;
}

bool buttonWired(const QAbstractButton* b)
{
    // (A tool button listens to its own pressed() and released(): those
    // tell nothing.)
    if (anyConnected(b, {"clicked(bool)", "toggled(bool)"}))
        return true;
    if (const auto* tool = qobject_cast<const QToolButton*>(b)) {
        if (tool->defaultAction() || tool->menu())
            return true;
    }
    if (const QButtonGroup* group = b->group()) {
        if (anyConnected(group, {"buttonClicked(QAbstractButton*)", "idClicked(int)",
                                 "buttonToggled(QAbstractButton*,bool)", "idToggled(int,bool)"}))
            return true;
    }
    // The entries of a radio group speak through the group.
    if (const auto* rg = qobject_cast<const RadioGroup*>(b->parentWidget()))
        return connected(rg, "itemClicked(int)");
    if (const auto* rg = qobject_cast<const RadioGroupBox*>(b->parentWidget()))
        return connected(rg, "clicked(int)");
    return false;
}

// A readable place of a control: its name and its parents' names.
QString pathOf(const QWidget* w)
{
    QStringList parts;
    for (const QObject* o = w; o; o = o->parent()) {
        if (!o->objectName().isEmpty())
            parts.prepend(o->objectName());
    }
    return parts.join(QLatin1Char('/')) + QStringLiteral(" (") + QLatin1String(w->metaObject()->className()) +
           QLatin1Char(')');
}

QStringList deadControls(const QList<QWidget*>& roots)
{
    QStringList dead;
    std::set<const QWidget*> seen;
    for (QWidget* root : roots) {
        QList<QWidget*> all = root->findChildren<QWidget*>();
        all.prepend(root);
        for (const QWidget* w : all) {
            if (!seen.insert(w).second || builtByQt(w) || readByTheirCommand().count(w->objectName()))
                continue;
            if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
                if (!buttonWired(b))
                    dead << pathOf(w);
            } else if (const auto* rg = qobject_cast<const RadioGroup*>(w)) {
                if (rg->count() > 0 && !connected(rg, "itemClicked(int)"))
                    dead << pathOf(w);
            } else if (const auto* box = qobject_cast<const PaintBox*>(w)) {
                if (!connected(box, "resized()"))
                    dead << pathOf(w);
            }
        }
    }
    return dead;
}

} // namespace

TEST_F(ControlsWiredTest, EveryControlOfTheMainWindowAndItsWindowsDoesSomething)
{
    main().areas().hosted->CreateHostedWindows();
    // The windows the main window makes or opens on demand.
    main().reportWindow();
    main().aspectSetupWindow();
    main().areas().hosted->ActionControlSetUpKSTRExecute();
    main().areas().hosted->ActionViewGraphsTransitosExecute();
    QList<QWidget*> roots;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!qobject_cast<QMenu*>(w))
            roots << w;
    }
    ASSERT_TRUE(roots.contains(&main()));
    const QStringList dead = deadControls(roots);
    EXPECT_TRUE(dead.isEmpty()) << dead.size() << " controls do nothing:\n"
                                << dead.join(QLatin1Char('\n')).toStdString();
}

// The contacts button of the tool bar opens the contacts window as Ctrl+E
// does, and closes it again.
TEST_F(ControlsWiredTest, TheContactsButtonShowsTheContactsWindow)
{
    QToolButton* button = main().mainToolBar()->findChild<QToolButton*>(QStringLiteral("SBTamsel2"));
    ASSERT_NE(button, nullptr);
    QDockWidget* dock = main().toolWindow(QStringLiteral("TWTamselContactos"));
    ASSERT_TRUE(dock->isHidden());
    button->click();
    EXPECT_FALSE(dock->isHidden());
    EXPECT_TRUE(button->isChecked());
    ASSERT_NE(dock->widget(), nullptr);
    EXPECT_EQ(dock->widget(), static_cast<QWidget*>(main().contactsPanel()));
    button->click();
    EXPECT_TRUE(dock->isHidden());
    EXPECT_FALSE(button->isChecked());
}

// Tool tips switched off in the settings stay off when the program starts
// again.
TEST_F(ControlsWiredTest, HintsSwitchedOffInTheSettingsAreOffAtStartUp)
{
    DM().DataSetUp.Hint = false;
    SaveAppOptions(false);
    block.reset();
    block = std::make_unique<ProgramBlock>(dialogs, &notifier);
    ASSERT_TRUE(block->start().ok());
    ASSERT_FALSE(DM().DataSetUp.Hint);
    QToolButton* hinted = main().mainToolBar()->findChild<QToolButton*>(QStringLiteral("SBMSetUp"));
    ASSERT_NE(hinted, nullptr);
    struct Probe : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::ToolTip;
            return false;
        }
    } probe;
    hinted->installEventFilter(&probe);
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), hinted->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(hinted, &help);
    EXPECT_EQ(probe.count, 0) << "the tool tip reached the button";
}

// "VT" shows and hides the template lists; "C I" and "I C" are one choice;
// a wheel's aspect mode seeks its aspects within it or against the first.
TEST_F(ControlsWiredTest, TheSetUpPanelsSmallControlsTakeEffect)
{
    Ui::SetupPanel& s = controls(main().setupPanel());
    s.SBViewPanelFilesConfig->click();
    EXPECT_TRUE(s.PanelTemplates->isHidden());
    s.SBViewPanelFilesConfig->click();
    EXPECT_FALSE(s.PanelTemplates->isHidden());

    const bool before = DMRdx().AppOpcionesCurrent.AspectFilter4;
    s.CBFilterAspCI->click();
    EXPECT_EQ(DMRdx().AppOpcionesCurrent.AspectFilter4, !before);
    EXPECT_EQ(s.CBFilterAspIC->isChecked(), !before);
    s.CBFilterAspIC->click();
    EXPECT_EQ(s.CBFilterAspCI->isChecked(), before);

    auto* mode = main().setupPanel()->findChild<RadioGroup*>(QStringLiteral("RGTipModAspW1"));
    ASSERT_NE(mode, nullptr);
    ASSERT_GE(mode->count(), 2);
    mode->button(1)->click();
    EXPECT_TRUE(DMRdx().RadixSlots[1]->AspBetween);
    mode->button(0)->click();
    EXPECT_FALSE(DMRdx().RadixSlots[1]->AspBetween);
}
