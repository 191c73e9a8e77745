/*
 * Checks a drawn image against the stored PNG of the same name and lets a bounded share of the
 * pixels differ. With KESTRUNE_UPDATE_REFERENCES set it stores the image as the new reference
 * instead and compares nothing.
 */
#include "tests/drawing/DrawingFixtures.h"

#include <gtest/gtest.h>

#include <QDir>

void ExpectMatchesReference(const QImage& image, const QString& name, double maxShare)
{
    const QString file = QStringLiteral(KESTRUNE_TEST_DATA_DIR "/reference/") + name + QStringLiteral(".png");
    // Saved before either branch and before the first assertion, so the picture can be looked at
    // after a failure too.
    image.save(QDir::temp().filePath(QStringLiteral("kestrune-") + name + QStringLiteral(".png")));
    if (qEnvironmentVariableIsSet("KESTRUNE_UPDATE_REFERENCES")) {
        // A palette of 256 colours keeps the files small; the comparison's
        // tolerance covers the difference.
        const QImage small =
            image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
        ASSERT_TRUE(small.save(file)) << file.toStdString();
        return;
    }
    QImage reference(file);
    ASSERT_FALSE(reference.isNull()) << "missing reference " << file.toStdString();
    reference = reference.convertToFormat(QImage::Format_RGB32);
    const QImage actual = image.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(reference.size(), actual.size()) << name.toStdString();
    qint64 differing = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            // A channel that is off by 48 still passes and one off by 49 counts. A pixel counts
            // once, however many of its channels are off.
            if (std::abs(qRed(a[x]) - qRed(b[x])) > 48 || std::abs(qGreen(a[x]) - qGreen(b[x])) > 48 ||
                std::abs(qBlue(a[x]) - qBlue(b[x])) > 48)
                ++differing;
        }
    }
    const double share = double(differing) / (double(actual.width()) * actual.height());
    EXPECT_LE(share, maxShare) << name.toStdString() << ": " << differing << " pixels differ";
}
