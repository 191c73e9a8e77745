#pragma once

// Small pieces the report tests share: a chart for the condition variables
// given sign by sign, a picture provider that records what it was asked
// for, and a report-text database filled row by row.

#include "reports/ReportComposer.h"
#include "reports/ReportDocument.h"
#include "reports/ReportTextStore.h"

#include "tests/support/TestSupport.h"

#include <QTextBlock>
#include <QTextCursor>

#include <array>
#include <utility>
#include <vector>

// Points by index: sign (0-11) and house (1-12); a point not set is hidden.
class FixtureConditionChart : public IConditionChart {
public:
    FixtureConditionChart()
    {
        m_sign.fill(0);
        m_house.fill(1);
        m_shown.fill(false);
        for (int c = 0; c < kCuspCount; ++c)
            m_cusps[size_t(c)] = c;
    }
    FixtureConditionChart& point(int index, int sign, int house)
    {
        m_sign[size_t(index)] = sign;
        m_house[size_t(index)] = house;
        m_shown[size_t(index)] = true;
        return *this;
    }
    FixtureConditionChart& cusp(int house0, int sign)
    {
        m_cusps[size_t(house0)] = sign;
        return *this;
    }
    int displayIndex(int i) const override { return i; }
    int displaySign(int i) const override { return m_sign[size_t(i)]; }
    int displayHouse(int i) const override { return m_house[size_t(i)]; }
    bool pointShown(int i) const override { return m_shown[size_t(i)]; }
    int cuspIndex(int c) const override { return c; }
    int cuspSign(int c) const override { return m_cusps[size_t(c)]; }
    int dignityCode(int, int) const override { return 0; }

private:
    std::array<int, kPointCount> m_sign{};
    std::array<int, kPointCount> m_house{};
    std::array<bool, kPointCount> m_shown{};
    std::array<int, kCuspCount> m_cusps{};
};

// Pictures of one colour per request, each request remembered.
class RecordingPictures : public IReportPictures {
public:
    QImage storedChartPicture(const QString& parametro) override
    {
        calls << QStringLiteral("g:") + parametro;
        return parametro == QLatin1String("NA") ? QImage() : solid(250, Qt::green);
    }
    QImage mainChartPicture(int size) override
    {
        calls << QStringLiteral("r:%1").arg(size);
        return solid(size, Qt::blue);
    }
    void beginGraphs() override { calls << QStringLiteral("begin"); }
    QImage statisticsGraph(const QString& chart, int graphType, int labelStyle) override
    {
        calls << QStringLiteral("e:%1:%2:%3").arg(chart).arg(graphType).arg(labelStyle);
        return solid(100, Qt::red);
    }
    void endGraphs(bool restore) override { calls << QStringLiteral("end:%1").arg(restore); }
    GlyphLook pointGlyph(int index) override { return {QString(QChar(0x41 + index % 26)), Qt::darkRed}; }
    QColor signGlyphColor(int) override { return Qt::darkGreen; }

    static QImage solid(int size, Qt::GlobalColor colour)
    {
        QImage image(size, size, QImage::Format_RGB32);
        image.fill(colour);
        image.setPixel(size / 2, size / 2, qRgb(1, 2, 3)); // not the corner's colour: stays opaque
        return image;
    }
    QStringList calls;
};

// A report-text database in a temporary folder.
class FixtureTexts {
public:
    FixtureTexts() { store.createFile(folder.path(QStringLiteral("prueba.bdt"))); }
    FixtureTexts& condition(const QString& id, const QString& condicion, const QString& descripcion)
    {
        store.insertRow(QStringLiteral("Condiciones"),
                        {{"Identificador", id}, {"Condicion", condicion}, {"Descripcion", descripcion}});
        return *this;
    }
    FixtureTexts& constant(const QString& id, const QString& text)
    {
        store.insertRow(QStringLiteral("Constantes"), {{"Identificador", id}, {"Descripcion", text}});
        return *this;
    }
    FixtureTexts& variable(const QString& id, const QString& reporte, int isRtf)
    {
        store.insertRow(QStringLiteral("Variables"),
                        {{"Identificador", id}, {"Reporte", reporte}, {"IsRTF", isRtf}, {"Descripcion", ""}});
        return *this;
    }
    FixtureTexts& picture(const QString& id, const QString& parametro)
    {
        store.insertRow(QStringLiteral("Imagenes"), {{"Identificador", id}, {"Parametro", parametro}});
        return *this;
    }
    TempFolder folder;
    ReportTextStore store;
};

// A document of plain paragraphs (one per line of text).
inline void SetPlainParagraphs(QTextDocument& doc, const QString& text)
{
    doc.clear();
    QTextCursor(&doc).insertText(text);
}

// The texts of the pictures in doc, in order: the resource names' images'
// sizes as "WxH".
inline QStringList PictureSizes(const QTextDocument& doc)
{
    QStringList sizes;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat())
                sizes
                    << QStringLiteral("%1x%2").arg(f.toImageFormat().width()).arg(f.toImageFormat().height());
        }
    return sizes;
}
