/*
 * Opens the real splash and About windows and checks both their texts and the way they end. At
 * start-up the splash runs its modal loop until its timer accepts it; opened by the user, it waits
 * in that loop for a click. The About box is never run, since its labels can be read once it is
 * constructed.
 */
#include "app/KSTR_About.h"
#include "app/KSTR_Splash.h"

#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

TEST(SplashTest, AtStartUpItHasNoButtonAndClosesByItself)
{
    TFormSplash splash;
    splash.SBCLose->setVisible(false);
    // One millisecond keeps the test short. The timer has to be running before exec(), which
    // blocks until the dialog is closed.
    splash.Timer1.setInterval(1);
    splash.Timer1.start();
    EXPECT_EQ(splash.exec(), QDialog::Accepted);
    EXPECT_FALSE(splash.Timer1.isActive());
    EXPECT_EQ(splash.LabelNameApp01->text(), QStringLiteral("Kestrune"));
    EXPECT_EQ(splash.LabelVer01->text(), QStringLiteral("v.9.00.135"));
    EXPECT_EQ(splash.LabelNameApp02->text(), QStringLiteral("Narrivo"));
    EXPECT_EQ(splash.LabelVer03->text(), QStringLiteral("v.4.00.020"));
    // The presenting line and the maker's web site, the installed texts.
    EXPECT_EQ(splash.RXLabelPresents->text(),
              ReadInstalledTexts().Presents + QLatin1Char('\n') + ReadInstalledTexts().WebSite);
    EXPECT_FALSE(ReadInstalledTexts().WebSite.isEmpty());
}

TEST(SplashTest, OpenedByTheUserItWaitsForItsButton)
{
    bool buttonShown = false;
    bool timerRunning = true;
    // Queued before ShowSplash blocks, the zero timer fires inside the modal loop, when the splash
    // is the active modal widget. The state is copied out before the click, because it is checked
    // after ShowSplash has returned.
    QTimer::singleShot(0, [&] {
        auto* splash = qobject_cast<TFormSplash*>(QApplication::activeModalWidget());
        ASSERT_NE(splash, nullptr);
        buttonShown = splash->SBCLose->isVisible();
        timerRunning = splash->Timer1.isActive();
        QTest::mouseClick(splash->SBCLose, Qt::LeftButton);
    });
    ShowSplash(false);
    EXPECT_TRUE(buttonShown);
    EXPECT_FALSE(timerRunning);
}

TEST(SplashTest, TheAboutBoxShowsTheProductLines)
{
    TFormAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Acerca de Kestrune"));
    EXPECT_EQ(about.LabelNameApp03->text(), QStringLiteral("Tamsel"));
    EXPECT_EQ(about.LabelVer02->text(), QStringLiteral("v.1.00.045"));
    // The data of the atlas of places is credited as its licence asks.
    const QLabel* atlas = about.findChild<QLabel*>(QStringLiteral("LabelAtlas"));
    ASSERT_NE(atlas, nullptr);
    EXPECT_TRUE(atlas->text().contains(QStringLiteral("GeoNames")));
    EXPECT_TRUE(atlas->text().contains(QStringLiteral("CC BY 4.0")));
}
