// The contacts side's language catalogue as the build installs it
// (program folder + "dll/langRLV.dll"), checked against the table of the text
// numbers the program uses (data/lang/langRLV-numbers.tsv).

#include "contacts/RLV_Data.h"
#include "platform/LangLibrary.h"
#include "platform/Paths.h"

#include "tests/contacts/QtPrinters.h"

#include <QFile>
#include <gtest/gtest.h>

#include <map>

namespace {

// Upper bound of the text numbers. The table is checked against it, and the search for unlisted
// texts stops at it.
constexpr int kTextCount = kLangTextCountRLV;

// number -> purpose, from the table in data/.
std::map<int, QString> readNumberTable(QString* error)
{
    std::map<int, QString> table;
    QFile file(QStringLiteral(KESTRUNE_SOURCE_DATA_DIR "/lang/langRLV-numbers.tsv"));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        // An empty map is the sign of failure and *error holds the reason. A table without entries
        // also comes back empty, but then with no error text.
        return table;
    }
    // Counts blank and "#" lines too, so the number in an error message is the one an editor
    // shows.
    int lineNumber = 0;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        ++lineNumber;
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        bool ok = false;
        // value(0) and the ok flag turn a first field that is no number into an error instead of
        // number 0.
        const int number = fields.value(0).toInt(&ok);
        if (!ok || fields.size() < 2 || fields[1].trimmed().isEmpty()) {
            *error = QStringLiteral("line %1 is not \"number<TAB>purpose\"").arg(lineNumber);
            return {};
        }
        // emplace leaves an existing entry alone and reports false, which is how a repeated number
        // is noticed.
        if (!table.emplace(number, fields[1]).second) {
            *error = QStringLiteral("number %1 is listed twice").arg(number);
            return {};
        }
    }
    return table;
}

class LangRLVCatalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        numbers = readNumberTable(&error);
        // A fatal failure in SetUp keeps the test body from running, so no test passes merely
        // because it loops over an empty table.
        ASSERT_FALSE(numbers.empty()) << error.toStdString();
        catalogue = LangLibrary::load(ProgramFolder() + QStringLiteral("dll/langRLV.dll"));
    }
    std::map<int, QString> numbers;
    LangLibrary catalogue;
};

TEST_F(LangRLVCatalogue, OffersSpanishAndEnglish)
{
    EXPECT_EQ(catalogue.languages(), (QList<int>{1000, 2000}));
    EXPECT_EQ(catalogue.text(1000), QString::fromUtf8("Español"));
    EXPECT_EQ(catalogue.text(2000), QStringLiteral("English"));
}

TEST_F(LangRLVCatalogue, EveryUsedNumberHasASpanishAndAnEnglishText)
{
    for (const auto& [number, purpose] : numbers) {
        ASSERT_TRUE(number >= 1 && number <= kTextCount) << number;
        for (const int base : {1000, 2000}) {
            // Each language is a block starting at its base: number 5 is looked up as 1005 in
            // Spanish and 2005 in English.
            const auto text = catalogue.find(base + number);
            EXPECT_TRUE(text && !text->trimmed().isEmpty())
                << "text " << number << " (" << purpose.toStdString() << ") missing in language " << base;
        }
    }
}

TEST_F(LangRLVCatalogue, HoldsNoTextOutsideTheTable)
{
    // A text without a purpose is a number nobody reads, or a typing error.
    for (const int base : {1000, 2000}) {
        for (int number = 1; number <= kTextCount; ++number) {
            if (catalogue.contains(base + number)) {
                EXPECT_TRUE(numbers.count(number)) << "text " << base + number << " is not in the table";
            }
        }
    }
    // Two language names, at 1000 and 2000, plus two texts per table entry: 10 numbers would give
    // 22. The total also catches texts outside both scanned ranges.
    EXPECT_EQ(catalogue.size(), 2 + 2 * int(numbers.size()));
}

} // namespace
