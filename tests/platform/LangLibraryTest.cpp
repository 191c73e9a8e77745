/*
 * Parses small catalogues, given as strings or as files, in which a line holds a number, a tab and
 * a text, and checks both the lookups and the error messages for bad input.
 */
#include "platform/LangLibrary.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(LangLibrary, ListsLanguagesUpToTheFirstMissingBase)
{
    const auto lib = LangLibrary::parse(QString::fromUtf8(
        "# catalogue\n1000\tEspañol\n1001\tSí\\nNo\n1002\tC:\\\\x\n2000\tEnglish\n2001\tYes\n"
        "\n4000\tOrphan\n"));
    // Bases go up in steps of 1000. With no 3000 the list ends at 2000, so 4000 is not a language
    // although its text is still stored.
    EXPECT_EQ(lib.languages(), (QList<int>{1000, 2000}));
    EXPECT_EQ(lib.text(1000), QString::fromUtf8("Español"));
    EXPECT_EQ(lib.text(1001), QString::fromUtf8("Sí\nNo"));
    EXPECT_EQ(lib.text(1002), QStringLiteral("C:\\x"));
    EXPECT_EQ(lib.find(2002), std::nullopt);
    EXPECT_TRUE(lib.contains(4000));
}

TEST(LangLibrary, EmptyTextIsStillAText)
{
    const auto lib = LangLibrary::parse(QStringLiteral("1000\tX\r\n1005\t\r\n"));
    // An entry with nothing after its tab gives an empty string, not the nullopt of a missing
    // number.
    EXPECT_EQ(lib.find(1005), QString());
}

TEST(LangLibrary, BadFilesAreRefusedWithAReason)
{
    EXPECT_TRUE(ErrorTextOf([] {
                    LangLibrary::parse(QStringLiteral("1000\tok\nnot a line\n"));
                }).contains(QStringLiteral("line 2")));
    TempFolder dir;
    EXPECT_TRUE(ErrorTextOf([&] {
                    LangLibrary::load(dir.path(QStringLiteral("missing.dll")));
                }).contains(QStringLiteral("missing.dll")));
    const QString bad = dir.write(QStringLiteral("bad.dll"), "1000\tuno\nx\n");
    // load puts the file's path before the parser's own message, so the user learns both file and
    // line.
    EXPECT_TRUE(ErrorTextOf([&] { LangLibrary::load(bad); }).startsWith(bad + QStringLiteral(": line 2")));
    const QString path = dir.write(QStringLiteral("ok.dll"), "1000\tuno\n");
    EXPECT_EQ(LangLibrary::load(path).text(1000), QStringLiteral("uno"));
}

} // namespace
