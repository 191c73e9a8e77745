/*
 * Checks the helpers that turn names into paths, open targets, start programs, convert colours and
 * load fonts, with the stress on what they refuse. Failures are mostly judged by their error text,
 * which has to name the target. Some tests work on state outside themselves, namely the program
 * folder and the documents override, and put it back before they end.
 */
#include "platform/Paths.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* name;
    bool ok;
};

// A leading dot alone is fine, as ".hidden" shows, but "." and ".." are folders themselves. The
// backslash is refused along with the slash, and so are control characters such as line breaks and
// tabs.
const NameCase kNames[] = {
    {"fendrow", true},      {"Mi set 2", true}, {"", false},         {"   ", false},
    {".", false},           {"..", false},      {"a/b", false},      {"a\\b", false},
    {"../up", false},       {"/etc", false},    {".hidden", true},   {"ñandú", true},
    {"dos\nlineas", false}, {"fin\r", false},   {"con\ttab", false},
};

class CheckedChildPathTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(CheckedChildPathTest, NamesStayInsideTheirFolder)
{
    TempFolder dir;
    const QString name = QString::fromUtf8(GetParam().name);
    const auto path = CheckedChildPath(dir.path(), name);
    EXPECT_EQ(path.has_value(), GetParam().ok) << GetParam().name;
    // The two functions must agree: where CheckedChildPath gives no path, RequireChildPath must
    // throw with a message.
    if (path)
        EXPECT_EQ(QFileInfo(*path).absolutePath(), QDir(dir.path()).absolutePath());
    else
        EXPECT_FALSE(ErrorTextOf([&] { RequireChildPath(dir.path(), name); }).isEmpty()) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Table, CheckedChildPathTest, ::testing::ValuesIn(kNames));

TEST(Paths, FoldersEndWithASlash)
{
    EXPECT_TRUE(ProgramFolder().endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo(ProgramFolder()).isDir());
    SetDocumentsFolderOverride(QStringLiteral("/tmp/docs"));
    EXPECT_EQ(DocumentsFolder(), QStringLiteral("/tmp/docs/"));
    // The override lasts beyond this test's calls, so it is reset here; otherwise later callers in
    // the process would still get /tmp/docs/.
    SetDocumentsFolderOverride(QString());
    EXPECT_TRUE(DocumentsFolder().endsWith(QLatin1Char('/')));
}

TEST(Paths, ShellOpenRefusesOtherSchemesAndMissingFiles)
{
    for (const char* target : {"javascript:alert(1)", "ftp://example.org/x", "/no/such/file.txt"})
        EXPECT_TRUE(
            ErrorTextOf([&] { ShellOpen(QString::fromUtf8(target)); }).contains(QString::fromUtf8(target)))
            << target;
}

// Files of the program folder (the user's guide) by their path in it: only
// regular files that are there and stay inside the folder, links too.
TEST(Paths, ProgramFolderFilesStayInsideTheProgramFolder)
{
    // Made inside the real program folder, since that is where ProgramFolderFile looks, so the
    // test needs write access there. The folder goes when dir is destroyed.
    QTemporaryDir dir(ProgramFolder() + QStringLiteral("paths-test-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString sub = QFileInfo(dir.path()).fileName();
    QFile guide(dir.filePath(QStringLiteral("guide.html")));
    ASSERT_TRUE(guide.open(QIODevice::WriteOnly));
    guide.close();
    TempFolder outside;
    const QString elsewhere = outside.write(QStringLiteral("secret.html"), QByteArray("x"));
    ASSERT_TRUE(QFile::link(elsewhere, dir.filePath(QStringLiteral("out.html"))));
    ASSERT_TRUE(QFile::link(guide.fileName(), dir.filePath(QStringLiteral("in.html"))));

    const auto found = ProgramFolderFile(sub + QStringLiteral("/guide.html"));
    ASSERT_TRUE(found.has_value());
    // The result is the canonical path, so the link in.html below gives the same answer as the
    // guide itself.
    EXPECT_EQ(*found, QFileInfo(guide.fileName()).canonicalFilePath());
    EXPECT_EQ(ProgramFolderFile(sub + QStringLiteral("/in.html")), found) << "a link that stays inside";
    // An empty name and the folder itself are no regular files, and out.html leads outside. The
    // path through ".." and the absolute path both reach the real guide, yet are refused for their
    // form.
    for (const QString& name :
         {QString(), sub, sub + QStringLiteral("/missing.html"), sub + QStringLiteral("/out.html"),
          sub + QStringLiteral("/../") + sub + QStringLiteral("/guide.html"),
          QFileInfo(guide).absoluteFilePath(), sub + QStringLiteral("\\guide.html"),
          QStringLiteral("file:") + sub + QStringLiteral("/guide.html")})
        EXPECT_FALSE(ProgramFolderFile(name).has_value()) << name.toStdString();
}

TEST(Paths, StartProgramReportsAMissingProgram)
{
    EXPECT_TRUE(ErrorTextOf([] {
                    StartProgram(QStringLiteral("/no/such/Convert_RLO_RLV"), {});
                }).contains(QStringLiteral("Convert_RLO_RLV")));
    EXPECT_TRUE(ErrorTextOf([] {
                    StartProgram(QStringLiteral("no-such-program-kestrune"), {});
                }).contains(QStringLiteral("no-such-program-kestrune")));
}

TEST(Paths, WindowsColourValues)
{
    EXPECT_EQ(WinColorToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(WinColorToQColor(0xFF0000), QColor(0, 0, 255));
    // Red sits in the lowest byte: 16251643 is 0xF7FAFB, so red is FB, green FA and blue F7.
    EXPECT_EQ(WinColorToQColor(16251643), QColor(0xFB, 0xFA, 0xF7));
    EXPECT_EQ(QColorToWinColor(QColor(0x12, 0x34, 0x56)), 0x563412);
    // Grey reads the same in either byte order, so this checks the round trip and not the order.
    EXPECT_EQ(QColorToWinColor(WinColorToQColor(0xC0C0C0)), 0xC0C0C0);
}

TEST(Paths, MissingFontFileIsSkipped)
{
    EXPECT_EQ(AddFontFile(QStringLiteral("/no/such/encode.dll")), -1);
    // The -1 of a failed load may be handed back here, so a caller need not check for it first.
    RemoveFontFile(-1);
}

} // namespace
