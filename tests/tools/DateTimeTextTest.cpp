#include "tools/DateTimeText.h"

#include "platform/DayCount.h"

#include <gtest/gtest.h>

namespace {

// Patterns of the tools' labels, grids and file names, with the English
// names of the C locale.
TEST(DateTimeText, Patterns)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // 2024-03-20 15:06:24.5, a Wednesday.
    const double moment = EncodeDayCount({2024, 3, 20, 15, 6, 24, 500});
    // 1899-12-29 06:00: a stored value below 0 counts its time away from zero.
    const double before1900 = -1.25;
    struct Row {
        const char* pattern;
        double stored;
        const char* expected;
    };
    const Row rows[] = {
        {"mmm-dd-yyyy, hh:mm am/pm", moment, "Mar-20-2024, 03:06 pm"},
        {"yyyy-mm-dd [hh:mm]", moment, "2024-03-20 [15:06]"},
        {"mmm-d-yyyy", moment, "Mar-20-2024"},
        {"yyyy,mmm dd, hh:nn", moment, "2024,Mar 20, 15:06"},
        {"yy-mmm-dd", moment, "24-Mar-20"},
        {"dddd, mmm d yyy", moment, "Wednesday, Mar 20 2024"},
        {"dddd, yyyy-mmm-dd", moment, "Wednesday, 2024-Mar-20"},
        {"hh\"h\" nn\"m\" ss\"s\"", moment, "15h 06m 24s"},
        {"yyyy_mm_dd_hh_nn_ss", moment, "2024_03_20_15_06_24"},
        {"h:n:s.zzz a/p", moment, "3:6:24.500 p"},
        {"m/d 'mm' mmmm", moment, "3/20 mm March"},
        {"yyyy-mm-dd hh:nn", before1900, "1899-12-29 06:00"},
        {"hh:mm am/pm", EncodeDayCount({2024, 1, 1, 0, 5, 0, 0}), "12:05 am"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(r.pattern), r.stored, english),
                  QString::fromUtf8(r.expected))
            << r.pattern;
}

} // namespace
