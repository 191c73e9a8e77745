/*
 * Writes composed summaries into info boxes and shows them. ShowInfoSummary turns a summary into
 * coloured lines of a text box, and SetupInfo then sizes the window from that text, so the order
 * is compose, write, set up, show. Modal questions and comparisons go through showModalSummary and
 * come back as 1 or 3; ShowCurrentItemInfo adds the result 2. The popup returns at once, and its
 * ">>" leads back through showPopupAgain, which replaces the box with a new one placed from the
 * old one's corner.
 */
#include "contacts/forms/RLV_InfoPanels.h"

#include "contacts/Comun_Data.h"
#include "contacts/RLV_Formatting.h"
#include "contacts/RLV_ItemLists.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_Info.h"
#include "platform/CommandGuard.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace {

// The lines a box holds since ClearInfo: an empty first line leaves the
// document as empty as no line at all, so the box counts them itself.
constexpr const char* kLineCountProperty = "kestruneInfoLines";

QColor valueColour(const QTextEdit* edit, int color)
{
    // kInfoWindowText is a marker, not a colour value, so it is tested before the conversion and
    // gives the box's own text colour.
    return color == kInfoWindowText ? edit->palette().color(QPalette::Text) : WinColorToQColor(color);
}

int modalResult(const TFormInfoRLV& box)
{
    // Whatever is not an explicit OK, the 0 of an unanswered box included, counts as Cancel.
    return box.Result() == TFormInfoRLV::kResultOk ? TFormInfoRLV::kResultOk : TFormInfoRLV::kResultCancel;
}

// Shows summary in a new info box with the header title, modally, and
// returns 1 or 3.
int showModalSummary(const InfoSummary& summary, const QString& title, int kind, QWidget* parent = nullptr)
{
    CloseInfoPopup();
    TFormInfoRLV box(parent);
    // The text goes in before SetupInfo, which measures it to size the box.
    ShowInfoSummary(box.REInfo, summary);
    box.setWindowTitle(title);
    box.SetupInfo(TFormInfoRLV::kLayoutBoth, title, kind);
    box.exec();
    return modalResult(box);
}

// Where a popup of size opens for point: above it when it would reach the
// bottom edge of area, and left of it by 1.45 of its width when it would
// reach the right edge.
QPoint popupPosition(QPoint point, const QSize& size, const QRect& area)
{
    // The sum is the first pixel past the popup, so a popup that just touches the edge is moved
    // too. With the area ending at 800, a point at y 700 and a height of 200 give 900, and the
    // popup opens at y 500. Sideways, a width of 310 moves it left by 449 (449.5 truncated).
    if (point.y() + size.height() >= area.y() + area.height())
        point.ry() -= size.height();
    if (point.x() + size.width() >= area.x() + area.width())
        point.rx() -= int(std::trunc(size.width() * 1.45));
    return point;
}

QRect placementArea(const QPoint& point, QWidget* mainWindow)
{
    // Without a main window the screen under the point counts, then the primary one. With no
    // screen at all the area is made so large that ordinary positions stay as they are.
    if (mainWindow)
        return mainWindow->window()->frameGeometry();
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(QPoint(0, 0), QSize(1 << 20, 1 << 20));
}

// The popup again at point, after ">>" or ToggleInfoDetail. Runs from the
// event loop: an error is shown, not thrown through it.
void showPopupAgain(const QPoint& point, QWidget* mainWindow)
{
    try {
        ShowCurrentItemInfo(point, kInfoFlagPopup, mainWindow);
    } catch (const KestruneError& error) {
        CloseInfoPopup();
        Notifier().notify(NoticeKind::Error, error.text());
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Lines

void ClearInfo(QTextEdit* edit, int tabStop)
{
    edit->clear();
    edit->setTabStopDistance(ScaleForLargeFonts(tabStop));
    // A stored 0 differs from a property that was never set: AddInfoLine then judges by the
    // document instead.
    edit->setProperty(kLineCountProperty, 0);
}

void AddInfoLine(QTextEdit* edit, const QString& label, const QString& value, int color)
{
    QTextDocument* doc = edit->document();
    const QVariant counted = edit->property(kLineCountProperty);
    const int lines = counted.isValid() ? counted.toInt() : (doc->isEmpty() ? 0 : 1);
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    // After ClearInfo a first line with empty label and value leaves the document empty but the
    // count at 1, so the second line still starts a new block and the blank line is kept.
    if (lines > 0)
        cursor.insertBlock();
    QTextCharFormat format;
    if (!label.isEmpty()) {
        format.setForeground(ColorApp(2));
        cursor.insertText(label + QLatin1Char('\t'), format);
    }
    QString shown = value;
    // The pairs are replaced before the single carriage returns; the other way round "a\r\nb"
    // would end up with two line breaks.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    format.setForeground(valueColour(edit, color));
    cursor.insertText(shown, format);
    // Counts calls, not visible lines: a value of three lines adds 1, which is enough because only
    // zero or more than zero matters.
    edit->setProperty(kLineCountProperty, lines + 1);
}

void ShowInfoSummary(QTextEdit* edit, const InfoSummary& summary)
{
    ClearInfo(edit, summary.TabStop);
    // The values stand in one column: where a label in the box's font is
    // wider than the tab stop, the stop moves out past the widest label.
    const QFontMetricsF metrics(edit->document()->defaultFont());
    qreal widest = 0;
    for (const InfoLine& line : summary.Lines)
        widest = std::max(widest, metrics.horizontalAdvance(line.Label));
    const qreal gap = 2 * metrics.horizontalAdvance(QLatin1Char(' '));
    // With a scaled stop of 100, a widest label of 120 and a blank 4 wide, 120 + 8 exceeds 100 and
    // the stop moves to 128. A summary without labels keeps its own stop.
    if (widest > 0 && widest + gap > edit->tabStopDistance())
        edit->setTabStopDistance(std::ceil(widest + gap));
    for (const InfoLine& line : summary.Lines)
        AddInfoLine(edit, line.Label, line.Value, line.Color);
    // The lines were inserted through separate cursors; this brings the view back to the top of a
    // long summary.
    edit->moveCursor(QTextCursor::Start);
}

int ComposeCurrentItemSummary(QTextEdit* edit)
{
    // Composed before edit is touched, so an error leaves the text it showed before.
    const InfoSummary summary = ComposeCurrentItemSummary();
    ShowInfoSummary(edit, summary);
    return summary.Count;
}

// ---------------------------------------------------------------------------
// The current record

int ShowCurrentItemInfo(const QPoint& point, int flags, QWidget* mainWindow)
{
    CloseInfoPopup();
    const InfoSummary summary = ComposeCurrentItemSummary();
    // The confirm flag changes the title alone; whether the box waits for an answer depends on
    // kInfoFlagModal.
    const QString title = ItemInfoTitle(CurrentKind(), (flags & kInfoFlagConfirm) != 0);

    if (flags & kInfoFlagModal) {
        const int result = showModalSummary(summary, title, kMessageAsk, mainWindow);
        // OK with a count of 0 gives 1, OK with a count of 4 gives 2, and Cancel gives 3 whatever
        // the count is. A caller that tests only for 1 therefore leaves records in use alone.
        return result == TFormInfoRLV::kResultOk && summary.Count > 0 ? kInfoResultInUse : result;
    }

    // The popup: it lives until it is closed, and goes with its window.
    auto* box = new TFormInfoRLV(mainWindow);
    // The box frees itself when closed, so no pointer to it may be kept beyond that; FormInfoRLV()
    // finds the open one.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ShowInfoSummary(box->REInfo, summary);
    box->setWindowTitle(title);
    box->SetupInfo(TFormInfoRLV::kLayoutPopup, title, kMessageInformation);
    // The size is final only after SetupInfo, and the move comes before show so that the popup
    // does not appear elsewhere first.
    box->move(popupPosition(point, box->size(), placementArea(point, mainWindow)));
    const QPointer<QWidget> owner(mainWindow);
    // Position and owner are read before the call, which closes this very box. The box has already
    // flipped the detail flag itself, so the summary is only composed again here.
    connectCommand(box, &TFormInfoRLV::detailToggled, box,
                   [box, owner] { showPopupAgain(box->pos(), owner.data()); });
    box->show();
    return 0;
}

void ToggleInfoDetail()
{
    TFormInfoRLV* box = FormInfoRLV();
    if (!box)
        return;
    // The flag is flipped before the summary is composed again. The old corner passes through
    // popupPosition once more, so a taller summary can still be moved up.
    DM().DataSetUp.ContactDetails = !DM().DataSetUp.ContactDetails;
    showPopupAgain(box->pos(), box->parentWidget());
}

// ---------------------------------------------------------------------------
// Events and places

int ShowEventInfoDialog(const TEvento& event)
{
    CloseInfoPopup();
    BindItemTable(GetCurrentItemId());
    return showModalSummary(ComposeEventSummary(event), EventInfoTitle(), kMessageAsk);
}

int ShowEventComparison(const TEvento& first, const TEvento& second)
{
    // Summary and title are built as arguments, before showModalSummary closes an open popup, so
    // an error while composing leaves that popup standing.
    return showModalSummary(ComposeEventComparison(first, second), EventComparisonTitle(second), kMessageAsk);
}

int ShowEventComparisons(const std::vector<std::pair<TEvento, TEvento>>& changes)
{
    if (changes.size() == 1)
        return ShowEventComparison(changes.front().first, changes.front().second);
    InfoSummary all;
    QStringList persons;
    for (const auto& [stored, edited] : changes) {
        const QString person = GetPersonFullName(edited.Id_Persona, edited.IdEvento, true);
        persons << person;
        // Two blank lines separate the pairs; the first pair gets none above it.
        if (!all.Lines.empty()) {
            all.addEmpty();
            all.addEmpty();
        }
        all.add(InfoLabel(47), person, kInfoNavy);
        all.addEmpty();
        const InfoSummary one = ComposeEventComparison(stored, edited);
        // Only the lines are taken over, not the pair's tab stop: ShowInfoSummary widens the
        // common stop to the widest label of all pairs.
        all.Lines.insert(all.Lines.end(), one.Lines.begin(), one.Lines.end());
    }
    // The three texts are filled in by one arg call, so a percent sign with a digit inside a
    // person's name is not taken for a placeholder.
    const QString title =
        QStringLiteral("%1 %2 %3")
            .arg(GetLangTextContacts(82), persons.join(QStringLiteral(", ")), GetLangTextContacts(10));
    return showModalSummary(all, title, kMessageAsk);
}

int ShowPlaceComparison(const TLugarGeo& first, const TLugarGeo& second)
{
    return showModalSummary(ComposePlaceComparison(first, second), GetLangTextContacts(90),
                            kMessageInformation);
}

void ShowPlaceInfo(int id, const TLugarGeo& place, QTextEdit* edit)
{
    ShowInfoSummary(edit, ComposePlaceInfo(id, place));
}
