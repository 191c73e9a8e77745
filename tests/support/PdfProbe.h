#pragma once

// Looking into a printed PDF with poppler-utils: what pdfinfo says of it,
// its text, its first page as a picture, and how much of a picture is inked.

#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRect>
#include <QString>

// What pdfinfo says of a file: "Pages", "Title", "Page size" ...
inline QMap<QString, QString> PdfInfo(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    QMap<QString, QString> info;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            info.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    return info;
}

// The text of every page of pdf, as pdftotext reads it (UTF-8).
inline QString PdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The first page of pdf rendered at dpi into pngBase + ".png" and read
// back (a null image when it cannot be rendered).
inline QImage RenderPdfPage(const QString& pdf, const QString& pngBase, int dpi)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, pngBase});
    p.waitForFinished(30000);
    return QImage(pngBase + QStringLiteral(".png"));
}

// Pixels of image inside rect that are not white.
inline int Ink(const QImage& image, const QRect& rect)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += image.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}
