#include "reports/ReportPages.h"

#include "platform/KestruneError.h"

#include "reports/ReportDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>

#include <cmath>

PageNumberText PageNumberFor(int page, int pageCount, bool numberFirstPage, bool firstFromSecond)
{
    PageNumberText t;
    t.Shown = page != 1 || numberFirstPage;
    const bool shift = !numberFirstPage && firstFromSecond;
    t.Number = shift ? page - 1 : page;
    t.Total = shift ? pageCount - 1 : pageCount;
    return t;
}

QPoint PageNumberPosition(int position, const QRect& page, int textWidth)
{
    const int left = page.left();
    const int right = page.left() + page.width();
    const int bottom = page.top() + page.height();
    const int top = static_cast<int>(std::trunc(0.05 * bottom));
    const int low = static_cast<int>(std::trunc(0.95 * bottom));
    const int centred = (right - left) / 2 - textWidth / 2;
    switch (position) {
    case 1: return {static_cast<int>(std::trunc(1.5 * left)), top};
    case 2: return {centred, top};
    case 3: return {static_cast<int>(std::trunc(0.85 * right)), top};
    case 4: return {static_cast<int>(std::trunc(1.2 * left)), low};
    case 5: return {centred, low};
    case 6: return {static_cast<int>(std::trunc(0.85 * right)), low};
    default: return {};
    }
}

struct ReportPager::Private {
    QPagedPaintDevice& device;
    ReportPageSetup setup;
    std::unique_ptr<QTextDocument> body;
    std::unique_ptr<QTextDocument> header;
    std::unique_ptr<QTextDocument> footer;
    QRect page;       // the whole page, device units
    QRect text;       // the text area
    double mm = 1;    // device units per millimetre
    double scale = 1; // device units per document pixel (documents are laid out at 96 per inch)

    explicit Private(QPagedPaintDevice& d) : device(d) {}

    // A copy of doc laid out width document pixels wide (and, for the body,
    // cut in pages height pixels high). Documents keep their screen
    // measures (96 pixels per inch) and are scaled to the device when
    // drawn, so that fonts, indents, spacing and pictures keep their sizes.
    std::unique_ptr<QTextDocument> layOut(const QTextDocument& doc, double width, double height)
    {
        auto copy = std::make_unique<ReportDocument>();
        CopyImageResources(doc, *copy);
        copy->setDefaultFont(doc.defaultFont());
        QTextCursor(copy.get()).insertFragment(QTextDocumentFragment(&doc));
        copy->setDocumentMargin(0);
        // Pictures wider than the text area are made to fit it.
        const double widthPx96 = width;
        QTextCursor c(copy.get());
        for (QTextBlock b = copy->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (!f.charFormat().isImageFormat())
                    continue;
                QTextImageFormat imf = f.charFormat().toImageFormat();
                if (imf.width() <= widthPx96)
                    continue;
                const double scale = widthPx96 / imf.width();
                imf.setWidth(widthPx96);
                if (imf.height() > 0)
                    imf.setHeight(imf.height() * scale);
                c.setPosition(f.position());
                c.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
                c.setCharFormat(imf);
            }
        copy->setPageSize(QSizeF(width, height > 0 ? height : 1e7));
        return copy;
    }

    // Draws the part clip (document pixels) of doc with its top-left corner
    // at at (device units).
    void drawDocument(QPainter& p, QTextDocument& doc, const QPointF& at, const QRectF& clip)
    {
        p.save();
        p.translate(at);
        p.scale(scale, scale);
        p.translate(-clip.topLeft());
        p.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        context.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&p, context);
        p.restore();
    }

    void drawWatermark(QPainter& p, int pageNumber)
    {
        if (!setup.Watermark || setup.WatermarkImage.isNull())
            return;
        const QImage& image = setup.WatermarkImage;
        // The picture at its own size on paper (96 pixels per inch).
        const QSize size(qRound(image.width() * device.logicalDpiX() / 96.0),
                         qRound(image.height() * device.logicalDpiY() / 96.0));
        p.save();
        p.setClipRect(text);
        switch (setup.WatermarkPlacement) {
        case 0: p.drawImage(text, image); break;
        case 1:
        case 2: {
            // Tiles from the text area's corner; "with the text" continues the
            // pattern from page to page as the document scrolls.
            const int offset =
                setup.WatermarkPlacement == 2 ? ((pageNumber - 1) * text.height()) % size.height() : 0;
            for (int y = text.top() - offset; y < text.bottom(); y += size.height())
                for (int x = text.left(); x < text.right(); x += size.width())
                    p.drawImage(QRect(QPoint(x, y), size), image);
            break;
        }
        case 3:
            p.drawImage(QRect(text.center() - QPoint(size.width() / 2, size.height() / 2), size), image);
            break;
        case 4: p.drawImage(QRect(text.topLeft(), size), image); break;
        case 5: p.drawImage(QRect(QPoint(text.right() - size.width(), text.top()), size), image); break;
        case 6: p.drawImage(QRect(QPoint(text.left(), text.bottom() - size.height()), size), image); break;
        case 7:
            p.drawImage(QRect(text.bottomRight() - QPoint(size.width(), size.height()), size), image);
            break;
        default: break;
        }
        p.restore();
    }
};

ReportPager::ReportPager(const QTextDocument& body, const QTextDocument* header, const QTextDocument* footer,
                         ReportPageSetup setup, QPagedPaintDevice& device)
    : d(std::make_unique<Private>(device))
{
    d->setup = std::move(setup);
    // The painter works on the whole sheet; the margins are ours.
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    d->page = QRect(0, 0, device.width(), device.height());
    d->mm = device.logicalDpiX() / 25.4;
    d->scale = device.logicalDpiX() / 96.0;
    const QMarginsF& m = d->setup.MarginsMm;
    d->text = QRect(qRound(m.left() * d->mm), qRound(m.top() * d->mm),
                    d->page.width() - qRound((m.left() + m.right()) * d->mm),
                    d->page.height() - qRound((m.top() + m.bottom()) * d->mm));
    const double width = d->text.width() / d->scale;
    d->body = d->layOut(body, width, d->text.height() / d->scale);
    if (header && !header->isEmpty())
        d->header = d->layOut(*header, width, 0);
    if (footer && !footer->isEmpty())
        d->footer = d->layOut(*footer, width, 0);
}

ReportPager::~ReportPager() = default;

int ReportPager::pageCount() const { return d->body->pageCount(); }

void ReportPager::paintPage(QPainter& painter, int page)
{
    const QRect& text = d->text;
    const double scale = d->scale;
    d->drawWatermark(painter, page);
    const QSizeF pageSize = d->body->pageSize();
    const QRectF clip(0, (page - 1) * pageSize.height(), pageSize.width(), pageSize.height());
    d->drawDocument(painter, *d->body, text.topLeft(), clip);
    // The header in the top margin, the footer in the bottom one.
    if (d->header) {
        const QSizeF size = d->header->documentLayout()->documentSize();
        const double room = (text.top() - 5 * d->mm) / scale;
        d->drawDocument(painter, *d->header, QPointF(text.left(), 5 * d->mm),
                        QRectF(0, 0, size.width(), std::min(size.height(), room)));
    }
    if (d->footer) {
        const QSizeF size = d->footer->documentLayout()->documentSize();
        const double room = (d->page.height() - text.bottom() - 5 * d->mm) / scale;
        const double h = std::min(size.height(), room);
        d->drawDocument(painter, *d->footer, QPointF(text.left(), d->page.height() - 5 * d->mm - h * scale),
                        QRectF(0, 0, size.width(), h));
    }
    const PageNumberText number =
        PageNumberFor(page, pageCount(), d->setup.NumberFirstPage, d->setup.FirstFromSecond);
    if (d->setup.NumberPosition > 0 && number.Shown) {
        painter.save();
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(9);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QString label = number.text();
        const QFontMetrics metrics(font, &d->device);
        const QPoint at =
            PageNumberPosition(d->setup.NumberPosition, d->page, metrics.horizontalAdvance(label));
        painter.drawText(QRect(at, QSize(metrics.horizontalAdvance(label) + 2, metrics.height())),
                         Qt::AlignLeft | Qt::AlignTop, label);
        painter.restore();
    }
}

void ReportPager::print(int from, int to, int copies)
{
    // A device that cannot be painted on (no printer, a file that cannot be
    // written) stops the job here: nothing is drawn on a painter that is
    // not active.
    QPainter painter;
    if (!painter.begin(&d->device))
        throw KestruneError(QStringLiteral("No se pudo imprimir."));
    print(painter, from, to, copies);
}

void ReportPager::print(QPainter& painter, int from, int to, int copies)
{
    const int count = pageCount();
    const int first = from > 0 ? std::min(from, count) : 1;
    const int last = to > 0 ? std::min(to, count) : count;
    bool started = false;
    for (int c = 0; c < std::max(1, copies); ++c)
        for (int p = first; p <= last; ++p) {
            if (started)
                d->device.newPage();
            started = true;
            paintPage(painter, p);
        }
}
