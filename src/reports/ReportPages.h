#pragma once

// Printed pages of a report: the document laid out on the page's text area
// (margins 15 mm left and right, 20 mm top and bottom), the page header and
// footer documents in the top and bottom margins, the page number and the
// watermark. The same painting serves the printer, PDF files and the print
// preview.

#include <QImage>
#include <QMarginsF>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

// The page set-up of the report window.
struct ReportPageSetup {
    int NumberPosition = 0;       // 0 none, 1 top left, 2 top centre, 3 top right, 4-6 the same at the bottom
    bool NumberFirstPage = true;  // page 1 shows its number
    bool FirstFromSecond = false; // numbering starts at the second page (only without NumberFirstPage)
    bool Watermark = false;
    QImage WatermarkImage;
    int WatermarkPlacement =
        1; // 0 stretched, 1 tiled, 2 tiled with the text, 3 centred, 4-7 corners TL TR BL BR
    QMarginsF MarginsMm{15, 20, 15, 20};
};

// The number and total a page shows, or nothing.
struct PageNumberText {
    bool Shown = false;
    int Number = 0;
    int Total = 0;
    QString text() const { return QStringLiteral("%1 de %2").arg(Number).arg(Total); }
};
// Page page (1-based) of pageCount: page 1 is numbered only with
// numberFirstPage; with firstFromSecond (and not numberFirstPage) the number
// and the total are both one less.
PageNumberText PageNumberFor(int page, int pageCount, bool numberFirstPage, bool firstFromSecond);

// Where the page number's text starts (its top-left corner) for a position
// 1-6, on the whole page page (device units, margins included). x =
// trunc(1.5 left), (right - left) / 2 - width / 2, trunc(0.85 right) at the
// top, trunc(1.2 left), the same centre, trunc(0.85 right) at the bottom;
// y = trunc(0.05 bottom) at the top, trunc(0.95 bottom) at the bottom.
QPoint PageNumberPosition(int position, const QRect& page, int textWidth);

// A report laid out for one paged device.
class ReportPager {
public:
    // body is copied (the original is not touched); header and footer may
    // be null. Pictures wider than the text area are scaled down to it.
    ReportPager(const QTextDocument& body, const QTextDocument* header, const QTextDocument* footer,
                ReportPageSetup setup, QPagedPaintDevice& device);
    ~ReportPager();

    int pageCount() const;
    // Paints page (1-based) with painter (active on the device).
    void paintPage(QPainter& painter, int page);
    // Prints pages from-to (1-based, inclusive; 0 for all) and copies.
    void print(int from = 0, int to = 0, int copies = 1);
    // The same with painter, already active on the device.
    void print(QPainter& painter, int from, int to, int copies);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
