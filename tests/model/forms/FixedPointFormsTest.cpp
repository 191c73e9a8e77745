// The pieces of the user points' editor that do not need its window; the
// editor itself is tested in tests/tools/forms/FixedPointPanelTest.cpp.
#include "model/forms/KSTR_FixedPointForms.h"

#include "model/KSTR_DataRdx.h"
#include "model/forms/KSTR_DignityForms.h"
#include "platform/Paths.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>

#include <optional>

namespace {

TEST(FixedPointTextValidator, ColonsAndLineBreaksCannotBeTyped)
{
    QLineEdit name;
    // Without a count function the text is checked as a plain name; with one, as further down, the
    // p and f references are checked against their limits.
    name.setValidator(new FixedPointTextValidator({}, &name));
    name.insert(QStringLiteral("Parte"));
    // insert() validates the whole resulting text and keeps the old one if it is invalid, so ":2"
    // is dropped entirely, not just its colon.
    name.insert(QStringLiteral(":2"));
    EXPECT_EQ(name.text(), QStringLiteral("Parte"));
    name.insert(QStringLiteral(" 2"));
    EXPECT_EQ(name.text(), QStringLiteral("Parte 2"));

    // With twelve user points: points up to p33 and f12 exist.
    QLineEdit expression;
    expression.setValidator(new FixedPointTextValidator([] { return 12; }, &expression));
    expression.insert(QStringLiteral("p3"));
    // This would give p34, past the last point, while the 3 typed next gives p33.
    expression.insert(QStringLiteral("4"));
    EXPECT_EQ(expression.text(), QStringLiteral("p3"));
    expression.insert(QStringLiteral("3+f12"));
    EXPECT_EQ(expression.text(), QStringLiteral("p33+f12"));
    expression.insert(QStringLiteral("-f1"));
    // f1 may stand, but f13 exceeds the twelve user points.
    expression.insert(QStringLiteral("3"));
    EXPECT_EQ(expression.text(), QStringLiteral("p33+f12-f1"));
}

TEST(FixedPointValueText, DegreesWithinTheSignAndTheSignsName)
{
    TempFolder docs;
    SetDocumentsFolderOverride(docs.path());
    {
        // The inner block destroys the unit before the folder override is removed.
        std::optional<TDMRdx> unit;
        unit.emplace();
        unit->loadLangTextsFromProgramFolder(1000);
        // 123° 30' 10" is 3° 30' 10" of Leo.
        EXPECT_EQ(FixedPointValueText(123.5 + 10.0 / 3600), QStringLiteral("3° 30' 10\" Leo"));
        // 45 is one whole sign of 30 degrees plus 15, hence the second sign. Minutes and seconds
        // are not padded.
        EXPECT_EQ(FixedPointValueText(45), QStringLiteral("15° 0' 0\" Tau"));
    }
    SetDocumentsFolderOverride(QString());
}

TEST(FixedPointItems, TextColourAndBackground)
{
    EXPECT_EQ(FixedPointItemTextColor(QStringLiteral("12. Fi12 = 0"), 0), QColor(0, 0, 255));
    EXPECT_EQ(FixedPointItemTextColor(QStringLiteral("13. Otro = 0"), 0), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(FixedPointItemTextColor(QStringLiteral("13. Otro = 0"), 1), QColor(0, 0, 255));

    QListWidget list;
    list.addItems({QStringLiteral("1. Fi1 = 0"), QStringLiteral("13. Otro = 0")});
    list.resize(200, 100);
    FixedPointItemDelegate delegate(0x00FFFF);
    QImage image(200, 20, QImage::Format_RGB32);
    // Black differs from both colours looked for, so finding them proves that the delegate painted
    // them.
    image.fill(Qt::black);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 20);
    option.widget = &list;
    option.font = list.font();
    option.state = QStyle::State_Selected;
    delegate.paint(&painter, option, list.model()->index(1, 0));
    painter.end();
    // The lowest byte is red, so 0x00FFFF means full red and green without blue. The last column
    // lies clear of the short text and shows plain background.
    EXPECT_EQ(image.pixelColor(199, 10), QColor(255, 255, 0)); // Windows 0x00FFFF: yellow
    bool grey = false;
    // Glyph edges may be blended with the background, so one pixel of the exact text colour is
    // enough.
    for (int x = 4; x < 100 && !grey; ++x)
        for (int y = 0; y < 20 && !grey; ++y)
            grey = image.pixelColor(x, y) == QColor(0x80, 0x80, 0x80);
    EXPECT_TRUE(grey);
}

} // namespace
