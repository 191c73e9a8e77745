#pragma once

// fixtures/sun_series.tsv (made by fixtures/make_sun_series.py with
// swetest): the Sun's longitude at 00:00 UT on every day from 2024-01-01 to
// 2025-01-01.

#include <QFile>
#include <QString>
#include <QStringList>

#include <vector>

struct ReferenceDay {
    QString Date; // yyyy-mm-dd
    double Lon = 0;
};

inline std::vector<ReferenceDay> ReadSunSeries()
{
    QFile file(QStringLiteral(KESTRUNE_TEST_DATA_DIR "/sun_series.tsv"));
    std::vector<ReferenceDay> days;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return days;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList f = line.split(u'\t');
        days.push_back({f[0], f[1].toDouble()});
    }
    return days;
}
