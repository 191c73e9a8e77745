// The language of the main window: every text the window shows comes from
// the chosen language's catalogues, and switching keeps the user's choices.

#include "app/MainAreas.h"
#include "contacts/RLV_Data.h"
#include "platform/LangLibrary.h"
#include "platform/Paths.h"

#include "tests/app/AppFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QTabWidget>

namespace {

// A text as the user reads it: without the accelerator's "&", trimmed.
QString Shown(QString text) { return text.remove(QLatin1Char('&')).trimmed(); }

// True when w belongs to the main window's own areas: its toolbar, its
// wheel area, or one of its own tool windows (the hosted windows and pages
// of the other folders carry their own language texts).
bool OwnArea(QWidget* window, QWidget* w)
{
    static const QStringList ownDocks = {
        QStringLiteral("TWSetUpAstrologia"), QStringLiteral("TWControlDate"),
        QStringLiteral("TWLugarGeo"),        QStringLiteral("TWData"),
        QStringLiteral("TWInfo00"),          QStringLiteral("TWInfo01"),
        QStringLiteral("TWInfo02"),          QStringLiteral("TWInfo03"),
        QStringLiteral("TWInfo04"),          QStringLiteral("TWOrbes"),
        QStringLiteral("TWRevolution"),      QStringLiteral("TWTipCalculateRadix"),
        QStringLiteral("TWManageTemplates"), QStringLiteral("TWColorDraw"),
        QStringLiteral("TWDispositores"),    QStringLiteral("TWPtoDig")};
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* dock = qobject_cast<QDockWidget*>(p))
            return ownDocks.contains(dock->objectName());
        if (p->objectName() == QLatin1String("TWMain") || p->objectName() == QLatin1String("WheelArea") ||
            p == window)
            return p == window ? w == window : true;
    }
    return false;
}

// Every text the window and its children show, with where it is.
QList<std::pair<QString, QString>> WindowTexts(QWidget* window)
{
    QList<std::pair<QString, QString>> texts;
    auto add = [&](const QObject* owner, const QString& text) {
        if (!Shown(text).isEmpty())
            texts.append({owner->objectName(), Shown(text)});
    };
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        // The main window's own areas, not the windows and pages it hosts.
        if (!OwnArea(window, w))
            continue;
        add(w, w->toolTip());
        if (w->isWindow() || qobject_cast<QDockWidget*>(w))
            add(w, w->windowTitle());
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            add(w, b->text());
        if (auto* l = qobject_cast<QLabel*>(w))
            add(w, l->text());
        if (auto* g = qobject_cast<QGroupBox*>(w))
            add(w, g->title());
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                add(w, t->tabText(i));
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                add(w, c->itemText(i));
        if (auto* list = qobject_cast<QListWidget*>(w))
            for (int i = 0; i < list->count(); ++i)
                add(w, list->item(i)->text());
    }
    for (QAction* a : window->findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
        add(a, a->text());
        add(a, a->toolTip());
    }
    return texts;
}

// The texts of one language of both catalogues that the other language
// writes differently (Spanish base 1000, English 2000).
QSet<QString> OnlyIn(int base, int other)
{
    QSet<QString> own;
    QSet<QString> others;
    for (const QString& file : {kLangRLVFileName, kLangKSTRFileName}) {
        const std::optional<LangLibrary> catalogue =
            LangLibrary::load(ProgramFolder() + QStringLiteral("dll/") + file);
        EXPECT_TRUE(catalogue.has_value()) << file.toStdString();
        if (!catalogue)
            continue;
        for (int n = 1; n < 1000; ++n) {
            own.insert(Shown(catalogue->text(base + n)));
            others.insert(Shown(catalogue->text(other + n)));
        }
    }
    own.subtract(others);
    own.remove(QString());
    return own;
}

using LanguageTest = ProgramTest;

TEST_F(LanguageTest, NoTextOfTheOtherLanguageIsLeftAfterASwitch)
{
    struct Case {
        int language; // CBLanguage's index
        int base;     // of its texts in the catalogues
        int other;
    };
    for (const Case c : {Case{1, 2000, 1000}, Case{0, 1000, 2000}}) {
        SCOPED_TRACE(c.language);
        main().setupPanel()->ui.CBLanguage->setCurrentIndex(c.language);
        main().CBLanguageChange(c.language);
        const QSet<QString> foreign = OnlyIn(c.other, c.base);
        const QSet<QString> own = OnlyIn(c.base, c.other);
        ASSERT_GT(foreign.size(), 300);
        int shown = 0;
        for (const auto& [owner, text] : WindowTexts(&main())) {
            // The time-step menu keeps its Spanish captions.
            if (owner.startsWith(QLatin1String("ipat")))
                continue;
            EXPECT_FALSE(foreign.contains(text)) << owner.toStdString() << ": " << text.toStdString();
            shown += own.contains(text);
        }
        EXPECT_GT(shown, 100) << "the window shows the chosen language";
        // With KESTRUNE_SHOTS set to a folder, the window is kept there.
        if (const QString shots = qEnvironmentVariable("KESTRUNE_SHOTS"); !shots.isEmpty()) {
            main().resize(1280, 900);
            main().grab().save(QStringLiteral("%1/main_language_%2.png").arg(shots).arg(c.language));
        }
    }
}

TEST_F(LanguageTest, SwitchingKeepsTheHorizonAndTheItemChecks)
{
    Ui::SetupPanel& s = main().setupPanel()->ui;
    s.CBHorizonte->setCurrentIndex(15);
    ASSERT_GT(s.RxLBViewItemsFM->count(), 3);
    const Qt::CheckState second =
        s.RxLBViewItemsFM->item(2)->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    s.RxLBViewItemsFM->item(2)->setCheckState(second);
    main().CBLanguageChange(1);
    EXPECT_EQ(s.CBHorizonte->currentIndex(), 15);
    EXPECT_EQ(s.CBHorizonte->count(), 24);
    EXPECT_EQ(s.CBHorizonte->itemText(0), GetLangText(91));
    EXPECT_EQ(s.RxLBViewItemsFM->item(2)->checkState(), second);
    // The two last time-step kinds are told apart.
    EXPECT_NE(main().findChild<QAbstractButton*>(QStringLiteral("RBMD8"))->text(),
              main().findChild<QAbstractButton*>(QStringLiteral("RBMD9"))->text());
    EXPECT_TRUE(DM().ViewsEnabled);
}

} // namespace
