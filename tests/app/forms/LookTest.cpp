/*
 * Checks how the program looks by rendering its pictures to images, which are compared pixel by
 * pixel or counted by colour. The fixture tests go through the image list, the buttons of live
 * windows and dialogs, the owner-drawn lists and the cursors; the two PictureListTest cases build
 * a list of their own from a table and SVG files written to a temporary folder. pictureOf brings
 * icons to one size, density and pixel format, so that plain equality works on them. Tables of
 * button name and picture index hold the expected state, and expectButtonPictures compares a
 * window with its table. Where KESTRUNE_SHOTS names a folder, some tests also save pictures there
 * for viewing.
 */
#include "app/MainAreas.h"
#include "contacts/RLV_ImageList.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_GetLugarGeo.h"
#include "contacts/forms/RLV_ItemEvento.h"
#include "contacts/forms/RLV_ItemLugarGeo.h"
#include "contacts/forms/RLV_ItemPersona.h"
#include "model/forms/KSTR_ScreenCursors.h"
#include "reports/forms/KSTR_ModTxt.h"
#include "reports/forms/PreviewFrm.h"
#include "reports/forms/Report_Main.h"
#include "tests/app/AppFixture.h"
#include "tools/forms/KSTR_AstroAspectos.h"
#include "tools/forms/KSTR_AstroSetUp.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QListWidget>
#include <QPainter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <map>
#include <set>

namespace {

using LookTest = ProgramTest;

// Pixels of image that something was drawn on.
int paintedPixels(const QImage& image)
{
    // The comparison adds 1 or 0 for each pixel. An alpha of 64 or less out of 255 counts as
    // unpainted, so faint antialiased edges do not make a nearly empty picture pass. An image
    // without an alpha channel would count in full, since qAlpha is then 255 everywhere.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 64;
    return n;
}

// A device pixel ratio of 1.0 makes size mean real pixels whatever the screen. The conversion
// matters because QImage equality also compares the format. A null icon gives a null image, and
// two null images are equal, so a comparison alone does not prove that something was drawn.
QImage pictureOf(const QIcon& icon, int size)
{
    return icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Pixels of image within 60 of colour in every channel.
int pixelsNear(const QImage& image, const QColor& colour)
{
    // The limit is strict and applies to each channel by itself: for blue (0, 0, 255) a pixel (59,
    // 59, 196) counts and (60, 0, 255) does not. The slack takes in the softened edges of text.
    // Alpha plays no part.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += std::abs(c.red() - colour.red()) < 60 && std::abs(c.green() - colour.green()) < 60 &&
                 std::abs(c.blue() - colour.blue()) < 60;
        }
    return n;
}

// The entry row of view painted by its delegate, as a user sees it.
QImage paintEntry(QAbstractItemView* view, int row, bool selected = false)
{
    // The image has 160 x 20 = 3200 pixels, which is the scale for the limits used by the callers.
    // It starts black, so that a background the delegate fails to fill cannot be counted as white.
    QImage image(160, 20, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.widget = view;
    option.rect = image.rect();
    option.font = view->font();
    option.fontMetrics = QFontMetrics(option.font);
    // This replaces the state that initFrom took from the widget. Focus, hover and window activity
    // are dropped, so the painted entry depends on the selected argument and not on what the
    // desktop is doing.
    option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
    // The delegate is called directly, so the view need not be visible and a combo box need not be
    // opened. The row must exist in the model; the callers see to that beforehand.
    view->itemDelegate()->paint(&painter, option, view->model()->index(row, 0));
    // The painter is ended by hand because it is still alive at the return, and the image should
    // have no active painter on it when it is handed over.
    painter.end();
    return image;
}

// The buttons of the main window, its panels and hosted tool windows with
// the picture each carries.
const std::vector<std::pair<const char*, int>> kMainButtons = {
    {"SBFileOpen", 0},
    {"SBFileNew", 19},
    {"SBFileSaveAs", 42},
    {"SBFileCompact", 52},
    {"SBAsc", 2},
    {"SBDesc", 3},
    {"SBViewPanelFilter", 4},
    {"SBLGImportFM", 15},
    {"SBLGAddFM", 5},
    {"SBLGEditFM", 6},
    {"SBEventFree", 53},
    {"SBEventFreeAll", 61},
    {"SBEventAddFM", 5},
    {"SBEventSaveFM", 10},
    {"SBEventUndoFM", 14},
    {"SBItemAdd", 5},
    {"SBItemEdit", 6},
    {"SBItemDel", 7},
    {"SBItemDelSelect", 20},
    {"SBDateNowFM", 11},
    {"SBDateNowCeroFM", 12},
    {"SBDateCeroFM", 13},
    {"SBRotateEvent", 60},
    {"SBSelectTipData01", 46},
    {"SBSelectTipData03", 47},
    {"SBSelectTipData02", 48},
    {"SBSelectTipData04", 49},
    {"SBSelectTipData05", 50},
    {"SBSelectTipData06", 51},
    {"SBColorInfo0", 22},
    {"SBColorInfo1", 23},
    {"SBColorInfo2", 24},
    {"SBColorInfo3", 25},
    {"SBMViewRueda", 27},
    {"SBViewListAllProg", 28},
    {"SBViewBoth", 59},
    {"SBViewAspectario", 67},
    {"SBViewGraph", 80},
    {"SBViewPtosDign", 69},
    {"SBMViewTWSetUpAstrologia", 34},
    {"SBMViewTWEvento", 38},
    {"SBMViewTWLugarGeo", 15},
    {"SBMViewTWData", 39},
    {"SBTWAllShowHide", 40},
    {"SBTWModeViewJoin", 43},
    {"SBTWModeView", 44},
    {"SBTWFloat", 45},
    {"SBFullScreen", 26},
    {"SBMSetUp", 33},
    {"SBMPrint", 30},
    {"SBPrintGraphs", 30},
    {"SBPrintAspectario", 30},
    {"SBMToRTF", 32},
    {"SBMViewHeader", 54},
    {"SBMViewTable", 58},
    {"SBMToGIF", 65},
    {"SBMAbout", 35},
    {"SBMHelp", 36},
    {"SBMClose", 37},
    {"SBFixInfoTW00", 62},
    {"SBFixInfoTW04", 62},
    {"SBViewInfoItem", 62},
    {"SBPtoMatTemplateSave", 42},
    {"SBPtoMatTemplateDel", 7},
    {"SBPtoMatTemplateSaveAs", 66},
    {"SBManageTemplateDel", 7},
    {"SBManageTemplateAdd", 66},
    {"SBResaltAsp", 68},
    {"SBViewReport", 29},
    {"SBViewIconAsp", 81},
    {"SBViewAspectInfo", 75},
    {"SBViewAllContacts", 77},
    {"SBPaintRadix", 78},
    {"SBRevolution", 79},
    {"SBTipCalculate", 82},
    {"SBTamsel", 83},
    {"SBTamsel2", 84},
    {"SBCalcClave", 72},
    {"SBViewPtoFix", 85},
    {"SBSetProgSimb", 87},
    {"SBSliderTime", 91},
    {"SBFilePointsOpen", 0},
    {"SBFilePointsSave", 42},
    {"SBFilePointsReload", 90},
    {"SBExpandWindowFilePoint", 86},
    {"SBExpandWindowProgSymb", 86},
    {"SBContactosAdd", 5},
    {"SBContactosClear", 7},
    {"SBContactosSave", 10},
    {"SBContactosOpen", 0},
    {"SBContactosSwitch", 88},
    {"SBContactosAppend", 89},
    {"SBViewGraphCalendar", 80},
    {"SBPuntoFijoRestoDel", 7},
    {"SBPuntoFijoRestoAdd", 5},
    {"SBCalcContactos", 72},
    {"SBPtoMedio", 92},
    {"SBViewNumerar", 93},
    {"SBReloadDataNumerar", 14},
};

// With KESTRUNE_SHOTS set to a folder, a picture of window goes there.
void saveShot(QWidget* window, const QString& name)
{
    // An unset variable reads as an empty string, so in a normal run this returns without showing
    // the window.
    const QString folder = qEnvironmentVariable("KESTRUNE_SHOTS");
    if (folder.isEmpty() || !window)
        return;
    // The window is shown first so that its layout is done before it is grabbed, and it stays
    // shown afterwards. The folder has to exist already, because saving does not create it, and a
    // failed save is not reported.
    window->show();
    window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Every button named in glyphs under parent shows picture index of the image
// list, keeps a hint and, as a tool button, shows no caption beside it.
void expectButtonPictures(QWidget* parent, const std::vector<std::pair<const char*, int>>& glyphs)
{
    // A failed ASSERT leaves this helper only. The calling test goes on with its next window, with
    // the failure recorded.
    ASSERT_NE(parent, nullptr);
    for (const auto& [name, index] : glyphs) {
        // The search goes through all descendants and returns every button of that name, so one
        // table entry covers buttons that share a name in different panels. With an empty result
        // the inner loop does nothing, and the next expectation is what reports the missing
        // button.
        const QList<QAbstractButton*> buttons = parent->findChildren<QAbstractButton*>(QLatin1String(name));
        EXPECT_FALSE(buttons.isEmpty()) << name << " not built";
        const QImage expected = pictureOf(DM().ImageList.icon(index), 20);
        for (QAbstractButton* b : buttons) {
            const QImage shown = pictureOf(b->icon(), 20);
            // Needed beside the equality below: if the list's picture and the button's were both
            // blank, they would be equal and the fault would pass unnoticed.
            EXPECT_GT(paintedPixels(shown), 12) << name << " shows no picture";
            EXPECT_EQ(shown, expected) << name << " does not show picture " << index;
            // (The numerology reload button never had a hint or a caption.)
            if (QLatin1String(name) != QLatin1String("SBReloadDataNumerar")) {
                // Either a tooltip or a caption is enough. A button that shows only its picture
                // can still offer its caption as the hint, so this fails only when both are empty.
                EXPECT_FALSE(b->toolTip().isEmpty() && b->text().isEmpty()) << name << " lost its hint";
            }
            // Buttons that are not tool buttons give a null cast and are skipped, and so are those
            // that deliberately show text beside the picture. Any other tool button must be icon
            // only.
            if (auto* tool = qobject_cast<QToolButton*>(b);
                tool && tool->toolButtonStyle() != Qt::ToolButtonTextBesideIcon) {
                EXPECT_EQ(tool->toolButtonStyle(), Qt::ToolButtonIconOnly) << name;
            }
        }
    }
}

} // namespace

TEST_F(LookTest, EveryPictureOfTheImageListIsDrawnAtBothSizes)
{
    PictureList& list = DM().ImageList;
    // Valid indexes are therefore 0 to 93. Adding a picture means changing this number, the
    // out-of-range check at the end of the test and, if it repeats another, the list of pairs.
    ASSERT_EQ(list.count(), 94);
    // Maps the raw pixels of a 20-pixel picture to the first index that has them. emplace leaves
    // an existing entry alone, so a third copy would also be paired with the first one, not with
    // the second.
    std::map<QByteArray, int> firstWith;
    std::vector<std::pair<int, int>> repeated;
    for (int i = 0; i < list.count(); ++i) {
        const QIcon icon = list.icon(i);
        ASSERT_FALSE(icon.isNull()) << "picture " << i;
        const QImage small = pictureOf(icon, 20);
        const QImage large = pictureOf(icon, 40);
        EXPECT_EQ(small.size(), QSize(20, 20)) << i;
        EXPECT_EQ(large.size(), QSize(40, 40)) << i;
        EXPECT_GT(paintedPixels(small), 12) << "picture " << i << " is blank";
        // Twice the side is four times the area, so the least number of painted pixels grows from
        // 12 to 48.
        EXPECT_GT(paintedPixels(large), 4 * 12) << "picture " << i << " is blank at 40";
        // This constructor copies the bytes, 20 x 20 x 4 = 1600 of them, so the key stays valid
        // after the image is gone.
        const QByteArray bits(reinterpret_cast<const char*>(small.constBits()), small.sizeInBytes());
        if (const auto [it, added] = firstWith.emplace(bits, i); !added)
            repeated.emplace_back(it->second, i);
    }
    // Only the pictures the table gives twice on purpose repeat: places,
    // add and append, refresh and reload.
    std::sort(repeated.begin(), repeated.end());
    // Each pair is the first index and the later one that repeats it. The loop finds them by the
    // later index, as (15, 48), (5, 89), (18, 90); sorting moves (5, 89) to the front, which is
    // the order needed here.
    const std::vector<std::pair<int, int>> twice = {{5, 89}, {15, 48}, {18, 90}};
    EXPECT_EQ(repeated, twice);
    // A glyph picture is drawn from the glyph font: the Moon of midnight (13)
    // is not the Sun (70).
    EXPECT_NE(pictureOf(list.icon(13), 20), pictureOf(list.icon(70), 20));
    // With KESTRUNE_SHOTS set to a folder, a sheet of every picture at 40
    // pixels goes there for a person to look at.
    if (const QString folder = qEnvironmentVariable("KESTRUNE_SHOTS"); !folder.isEmpty()) {
        // Ten columns and ten rows of 56-pixel cells. The 94 pictures fill nine rows and put four
        // in the tenth.
        QImage sheet(10 * 56, 10 * 56, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        for (int i = 0; i < list.count(); ++i) {
            // The remainder gives the column and the quotient the row: picture 47 is in column 7,
            // row 4, at (392, 224).
            const QPoint at((i % 10) * 56, (i / 10) * 56);
            painter.drawText(QRect(at, QSize(56, 14)), Qt::AlignCenter, QString::number(i));
            // The number takes the top 14 pixels of the cell. A 40-pixel picture with 8 pixels on
            // either side fills the width of 56, and it ends at 14 + 40 = 54, inside the cell.
            painter.drawImage(at + QPoint(8, 14), pictureOf(list.icon(i), 40));
        }
        painter.end();
        sheet.save(folder + QStringLiteral("/imagelist.png"));
    }
    // 94 is the first index past the end. Both this and a negative index must give a null icon.
    EXPECT_TRUE(list.icon(94).isNull());
    EXPECT_TRUE(list.icon(-1).isNull());
}

namespace {

// A drawing of the theme's 22-pixel grid holding shape.
QByteArray themeDrawing(const char* shape)
{
    // The shape is inserted as it stands, so it must be well-formed SVG with coordinates between 0
    // and 22 to be visible.
    return QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="22" height="22">)") + shape +
           QByteArray("</svg>");
}

// Draws through the static function, with no list or icon in between, to get the reference that an
// icon is compared with. The format is the same one pictureOf gives, which equality requires.
QImage drawn(const QString& kind, const QString& source, int size, const QString& folder)
{
    return PictureList::drawPicture(kind, source, size, folder).convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// A picture is drawn when its pixels are first asked for, once for all the
// copies of its icon; whether there is one is known without drawing.
TEST(PictureListTest, PicturesAreDrawnWhenFirstShownAndOnlyOnce)
{
    TempFolder folder;
    const QString dir = folder.path() + QLatin1Char('/');
    // Each row holds index, kind and source, separated by tabs, and stands for one case: a good
    // drawing, a file that does not exist, a file without a drawing, a swatch, which needs no file
    // here, and a kind that is not known.
    folder.write(QStringLiteral("imagelist.txt"),
                 "0\ttheme\tshape\n1\ttheme\tmissing\n2\ttheme\tbroken\n3\tswatch\t2\n4\tnosuch\t1\n");
    folder.write(QStringLiteral("shape.svg"), themeDrawing(R"(<rect x="3" y="3" width="16" height="6"/>)"));
    folder.write(QStringLiteral("broken.svg"), "no drawing");
    PictureList list(dir);
    // The three null cases are a missing file, an unknown kind and an index the table does not
    // have.
    EXPECT_TRUE(list.icon(1).isNull());
    EXPECT_TRUE(list.icon(4).isNull());
    EXPECT_TRUE(list.icon(5).isNull());
    EXPECT_FALSE(list.icon(3).isNull());
    // A file that is there but holds no drawing: an icon that paints nothing.
    const QIcon broken = list.icon(2);
    EXPECT_FALSE(broken.isNull());
    // The failure to draw shows only here, when pixels are asked for; until then the icon counts
    // as present because its file exists.
    EXPECT_TRUE(broken.pixmap(QSize(20, 20), 1.0).isNull());

    // The icon shows the drawing its file holds when it is first shown...
    const QIcon first = list.icon(0);
    ASSERT_FALSE(first.isNull());
    // The rectangle is replaced by a circle after the icon was taken but before any pixels were
    // asked for. An icon drawn on creation would still show the rectangle and fail below. The null
    // check above must not cause drawing either.
    folder.write(QStringLiteral("shape.svg"), themeDrawing(R"(<circle cx="11" cy="11" r="7"/>)"));
    // Both references have to be taken now, while the file holds the circle, because it is
    // overwritten once more further down.
    const QImage small = drawn(QStringLiteral("theme"), QStringLiteral("shape"), 20, dir);
    const QImage large = drawn(QStringLiteral("theme"), QStringLiteral("shape"), 40, dir);
    // This is the first request for pixels, and it asks only for 20. The 40-pixel picture must
    // nevertheless be fixed by it, since the file has changed again by the time that size is
    // compared.
    EXPECT_EQ(pictureOf(first, 20), small);
    // ... and keeps it for every button that carries the picture.
    folder.write(QStringLiteral("shape.svg"), themeDrawing(R"(<rect x="3" y="13" width="16" height="6"/>)"));
    // Asking the list again must give an icon that shares the drawing already made. Drawing afresh
    // would show the lower rectangle now in the file.
    EXPECT_EQ(pictureOf(list.icon(0), 40), large);
    EXPECT_EQ(pictureOf(first, 40), large);
}

// An icon shows what drawPicture draws at both sizes, and its other modes
// and screen densities as Qt makes them from the two pictures.
TEST(PictureListTest, IconsShowTheirPicturesAtBothSizesAndInEveryMode)
{
    TempFolder folder;
    const QString dir = folder.path() + QLatin1Char('/');
    // One picture read from a file and one that needs none, so both kinds go through the same
    // checks.
    folder.write(QStringLiteral("imagelist.txt"), "0\ttheme\tshape\n1\tswatch\t0\n");
    folder.write(QStringLiteral("shape.svg"),
                 themeDrawing(R"(<path d="M3 3 L19 10 L3 19 Z" fill="#2f7fe0"/>)"));
    PictureList list(dir);
    const std::vector<std::pair<QString, QString>> rows = {{QStringLiteral("theme"), QStringLiteral("shape")},
                                                           {QStringLiteral("swatch"), QStringLiteral("0")}};
    // The position in rows is also the index in the table written above, so the two must keep the
    // same order.
    for (int index = 0; index < int(rows.size()); ++index) {
        const auto& [kind, source] = rows[size_t(index)];
        const QIcon icon = list.icon(index);
        // The same two pictures drawn up front.
        QIcon upFront;
        for (int size : {20, 40}) {
            EXPECT_EQ(pictureOf(icon, size), drawn(kind, source, size, dir)) << kind.toStdString() << size;
            // Qt's ordinary icon gets both sizes for the normal mode only and derives the rest
            // itself, which makes it the model for the list's own icon.
            upFront.addPixmap(QPixmap::fromImage(PictureList::drawPicture(kind, source, size, dir)));
        }
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
            for (const qreal ratio : {1.0, 2.0}) {
                // At ratio 2.0 a request for 20 x 20 wants 40 device pixels, so the larger picture
                // comes into use. The disabled and selected modes make Qt alter the normal
                // picture.
                const QPixmap shown = icon.pixmap(QSize(20, 20), ratio, mode);
                const QPixmap expected = upFront.pixmap(QSize(20, 20), ratio, mode);
                EXPECT_EQ(shown.toImage(), expected.toImage()) << kind.toStdString() << mode << ratio;
                EXPECT_EQ(shown.devicePixelRatio(), expected.devicePixelRatio());
            }
        // One size below the smaller picture, one between the two and one above the larger. Qt
        // does not enlarge an icon's pixmaps, so the last case tests the upper limit.
        for (const int size : {16, 30, 64})
            EXPECT_EQ(icon.actualSize(QSize(size, size)), upFront.actualSize(QSize(size, size))) << size;
        EXPECT_EQ(icon.availableSizes(), upFront.availableSizes());
        // Painted disabled and centred in a larger box.
        const auto paintedDisabled = [](const QIcon& from) {
            // The box of 44 x 30 is not square, so a wrong alignment would move the picture. The
            // opaque white ground brings the blending of half-transparent pixels into the
            // comparison as well.
            QImage image(48, 48, QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            from.paint(&painter, QRect(2, 2, 44, 30), Qt::AlignCenter, QIcon::Disabled);
            return image;
        };
        EXPECT_EQ(paintedDisabled(icon), paintedDisabled(upFront)) << kind.toStdString();
    }
}

TEST_F(LookTest, ButtonsOfTheMainWindowAndItsToolWindowsCarryTheirPictures)
{
    expectButtonPictures(&main(), kMainButtons);
    // The toolbar shows pictures only; the position-format buttons keep
    // their captions.
    auto* toolBar = main().findChild<QToolBar*>(QStringLiteral("TWMain"));
    ASSERT_NE(toolBar, nullptr);
    auto* open = toolBar->findChild<QToolButton*>(QStringLiteral("SBMViewRueda"));
    EXPECT_EQ(open->toolButtonStyle(), Qt::ToolButtonIconOnly);
    auto* format = toolBar->findChild<QToolButton*>(QStringLiteral("SBMViewPosTxt00"));
    // This button is the counterpart to the picture buttons: no icon at all, and its text is what
    // the user sees.
    EXPECT_TRUE(format->icon().isNull());
    EXPECT_EQ(format->text(), QStringLiteral("-"));

    // A picture button without a hint of its own shows its caption, in the
    // language chosen after it got its picture.
    controls(main().setupPanel()).CBLanguage->setCurrentIndex(1);
    main().CBLanguageChange(1);
    auto* save = main().findChild<QToolButton*>(QStringLiteral("SBEventSaveFM"));
    ASSERT_NE(save, nullptr);
    // A precondition for the rest: with a tooltip of its own the button would show that, and the
    // fallback to the caption would not be tested.
    ASSERT_TRUE(save->toolTip().isEmpty());
    // The event carries the same point in the button's and in the screen's coordinates. Sending it
    // directly is synchronous, so the test need not move the mouse or wait for the hover delay.
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), save->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(save, &help);
    // In a caption the ampersand marks the shortcut letter and is not shown, so a caption "&Save"
    // must appear as "Save" in the tip.
    EXPECT_EQ(QToolTip::text(), QString(save->text()).remove(QLatin1Char('&')));
    // Without this the previous check could pass with the language unchanged, since tip and
    // caption would still agree.
    EXPECT_NE(QToolTip::text(), QStringLiteral("Guardar"));
}

TEST_F(LookTest, DialogButtonsCarryTheirPictures)
{
    // The dialogs live on the stack although they have a parent. They are destroyed at the end of
    // the test, before the fixture's window, and Qt then takes them off the parent's list of
    // children, so nothing is deleted twice.
    TFormItemPersona person(&main());
    expectButtonPictures(&person, {{"SBAsc", 8},
                                   {"SBDesc", 9},
                                   {"SBDateNow", 11},
                                   {"SBDateNowCero", 12},
                                   {"SBDateCero", 13},
                                   {"SBGruposPersona", 21},
                                   {"SBGruposEvento", 21},
                                   {"SBEventFree", 53},
                                   {"SBEventFromMain", 64}});
    // The group buttons keep their captions beside the picture.
    auto* groups = person.findChild<QToolButton*>(QStringLiteral("SBGruposPersona"));
    // This style is also what exempts the button from the icon-only rule in expectButtonPictures.
    EXPECT_EQ(groups->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_TRUE(groups->text().endsWith(QStringLiteral("...")));

    saveShot(&person, QStringLiteral("look_person"));
    TFormItemEvento event(&main());
    expectButtonPictures(&event, {{"SBDateNow", 11},
                                  {"SBDateNowCero", 12},
                                  {"SBDateCero", 13},
                                  {"SBGruposEvento", 21},
                                  {"SBEventFromMain", 64}});
    TFormItemLugarGeo place(&main());
    expectButtonPictures(&place, {{"SBAddPais", 5}});
    TFormImportLugarGeo import(&main());
    expectButtonPictures(&import, {{"SBOpen", 0}});
    // From here on several windows belong to the main window and are only borrowed as pointers;
    // the helper's null check covers one that is not there.
    expectButtonPictures(main().filterWindow(), {{"SBAssignGrupoPersona", 21}, {"SBAssignGrupoEvento", 21}});
    expectButtonPictures(main().aspectSetupWindow(), {{"SBTemplateAspSave", 42},
                                                      {"SBTemplateAspSaveAS", 66},
                                                      {"SBViewDrawAspect", 6},
                                                      {"SBDeleteAspect", 7}});
    expectButtonPictures(main().reportEditor(), {{"SBFileOpen", 0},
                                                 {"SBFileNew", 19},
                                                 {"SBFileSaveAs", 42},
                                                 {"SBFileDelete", 7},
                                                 {"SBCondicionesAdd", 5},
                                                 {"SBCondicionesSave", 10},
                                                 {"SBCondicionesDel", 7},
                                                 {"SBCondicionesEsc", 14}});
    expectButtonPictures(main().reportWindow(), {{"SBClearRVF", 19},
                                                 {"SpeedButton4", 7},
                                                 {"SBFileSaveRVF", 10},
                                                 {"SBFileSaveAsRVF", 42},
                                                 {"SBPrint", 30},
                                                 {"SBPrintPreview", 29},
                                                 {"SBViewSetupHeader", 33},
                                                 {"SBFileRVFDel", 7},
                                                 {"SBCancelRunReporte", 14}});
    saveShot(main().reportWindow(), QStringLiteral("look_report"));
    saveShot(main().reportEditor(), QStringLiteral("look_reporteditor"));
    saveShot(main().aspectSetupWindow(), QStringLiteral("look_aspects"));
    TfrmPreview preview(&main());
    expectButtonPictures(&preview, {{"SBMClose", 37}, {"SBMPrint", 30}});

    // The set-up action has to run before the window is asked for, so that the checks see it as
    // the program opens it.
    main().areas().hosted->ActionControlSetUpKSTRExecute();
    expectButtonPictures(main().setUpWindow(), {{"SBFileAsqAdd", 5},
                                                {"SBFileAsqDel", 7},
                                                {"SBFileAsqSaveAs", 42},
                                                {"SBFileAsqSave", 10},
                                                {"SBFileRdxAdd", 5},
                                                {"SBFileRdxDel", 7},
                                                {"SBFileRdxSave", 10},
                                                {"SBFileRdxSaveAs", 42},
                                                {"SBFileRdxUndo", 14},
                                                {"SBTemplateCopy", 42},
                                                {"SBTemplateDel", 7},
                                                {"SBTemplateAssign", 55},
                                                {"SBCTExport", 56},
                                                {"SBCTImport", 57},
                                                {"SBTempAstroNew", 5},
                                                {"SBTempAstroEdit", 6},
                                                {"SBTempAstroSave", 10},
                                                {"SBTempAstroDel", 7}});
    saveShot(main().setUpWindow(), QStringLiteral("look_setup"));
    // The cursor choices show the cursors they stand for.
    auto* cursor5 = main().setUpWindow()->findChild<QToolButton*>(QStringLiteral("SBCursor05"));
    ASSERT_NE(cursor5, nullptr);
    // 32 pixels is the size of the program's cursor pictures, so the icon is compared without any
    // scaling.
    EXPECT_EQ(pictureOf(cursor5->icon(), 32),
              ProgramCursorPixmap(5).toImage().convertToFormat(QImage::Format_ARGB32));
}

TEST_F(LookTest, OwnerDrawnListsPaintTheirColours)
{
    // These colours must stay at least 60 apart in some channel or pixelsNear would confuse them.
    // Navy and blue differ by 127 in blue, and so do grey and blue.
    const QColor navy(0, 0, 128), blue(0, 0, 255), magenta(255, 0, 255), grey(128, 128, 128);
    Ui::SetupPanel& s = controls(main().setupPanel());
    struct Case {
        QAbstractItemView* View;
        int Row;
        QColor Text;
    };
    const Case cases[] = {
        {s.CBDataNatal0->view(), 0, blue},   {s.CBDataNatal3->view(), 8, blue},
        {s.CBDataProg0->view(), 0, magenta}, {s.CBDataProg2->view(), 4, magenta},
        {s.LBAstroTempFM, 0, navy},          {s.LBTemplateAstroFM, 0, navy},
    };
    for (const Case& c : cases) {
        // Row 8, for example, needs nine entries. Stopping here keeps paintEntry from being given
        // an index that does not exist.
        ASSERT_GT(c.View->model()->rowCount(), c.Row) << c.View->objectName().toStdString();
        const QImage entry = paintEntry(c.View, c.Row);
        EXPECT_GT(pixelsNear(entry, c.Text), 3) << c.View->objectName().toStdString() << " text colour";
        // More than 1000 of the 3200 pixels must be background, while a few pixels are enough for
        // the thin strokes of the text.
        EXPECT_GT(pixelsNear(entry, Qt::white), 1000) << "white background";
    }
    // A selected combo entry: red on the marks background ColorsApp[1].
    const QImage selected = paintEntry(s.CBDataNatal0->view(), 1, true);
    EXPECT_GT(pixelsNear(selected, Qt::red), 3);
    EXPECT_GT(pixelsNear(selected, ColorApp(1)), 1000);
    // The closed combo shows its entry in the same colour.
    EXPECT_EQ(s.CBDataProg1->palette().color(QPalette::ButtonText), magenta);

    // Check lists: checked points bold in blue, the others grey, on ColorsApp[0].
    QListWidget* items = s.RxLBViewItemsFM;
    // Both states are set here, so the result does not depend on which points the loaded settings
    // have checked.
    items->item(0)->setCheckState(Qt::Checked);
    items->item(1)->setCheckState(Qt::Unchecked);
    const QImage on = paintEntry(items, 0);
    const QImage off = paintEntry(items, 1);
    EXPECT_GT(pixelsNear(on, blue), 3);
    // Zero is a fair demand: the grey text has 128 in the blue channel, 127 away from pure blue
    // and well outside the limit of 60.
    EXPECT_EQ(pixelsNear(off, blue), 0);
    EXPECT_GT(pixelsNear(off, grey), 3);
    EXPECT_GT(pixelsNear(on, ColorApp(0)), 1000);

    // Page tabs: the caption in blue.
    QTabBar* tabs = s.PCAstro->tabBar();
    // Gives the bar the size it asks for, so that the grab covers its tabs even if the page has
    // not been laid out yet.
    tabs->resize(tabs->sizeHint());
    const QImage tabImage = tabs->grab().toImage();
    EXPECT_GT(pixelsNear(tabImage, blue), 10);
}

TEST_F(LookTest, TheProgramsCursorsAndTheFreehandPencil)
{
    // Holds the raw pixels of each cursor. Equal pictures collapse into one element, so the final
    // size matches the count only if all of them differ.
    std::set<QByteArray> pictures;
    for (int k = 1; k <= kProgramCursorCount; ++k) {
        QPoint hot;
        const QImage picture = ProgramCursorPixmap(k, &hot).toImage();
        ASSERT_EQ(picture.size(), QSize(32, 32)) << k;
        EXPECT_GT(paintedPixels(picture), 8) << "cursor " << k;
        EXPECT_TRUE(QRect(0, 0, 32, 32).contains(hot));
        // The hot spot lies on the drawing (or within the crosshair's gap).
        pictures.insert(
            QByteArray(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes()));
        EXPECT_EQ(ScreenCursor(k).shape(), Qt::BitmapCursor);
    }
    EXPECT_EQ(pictures.size(), size_t(kProgramCursorCount)) << "every cursor has a picture of its own";
    // Numbers outside the program's own range, which starts at 1, map to Qt's standard shapes
    // instead of a bitmap.
    EXPECT_EQ(ScreenCursor(-21).shape(), Qt::PointingHandCursor);
    EXPECT_EQ(ScreenCursor(0).shape(), Qt::ArrowCursor);
    // A number without a picture gives a null pixmap. 18 must therefore lie beyond
    // kProgramCursorCount, or the size check in the loop would fail for it.
    EXPECT_TRUE(ProgramCursorPixmap(18).isNull());

    // Freehand drawing: the wheel shows the pencil, its tip the hot spot.
    main().areas().wheel->ActionDrawExecute();
    const QCursor pen = controls(main().wheelArea()).PaintBoxRueda->cursor();
    // Must hold before the next lines, because a cursor of a standard shape has no pixmap to
    // compare.
    ASSERT_EQ(pen.shape(), Qt::BitmapCursor);
    EXPECT_EQ(pen.pixmap().toImage(), ProgramCursorPixmap(kFreehandCursor).toImage());
    // In the 32 x 32 picture this is two pixels from the left edge and two from the bottom, so a
    // drawn line starts at the lower left of the cursor.
    EXPECT_EQ(pen.hotSpot(), QPoint(2, 29));
}
