// Whole-file replacement: the mode of new and replaced files, symbolic
// links, temporary files left by a crash, and readers that meet a named pipe.

#include "platform/FileUtil.h"

#include "platform/IniFile.h"
#include "platform/KestruneError.h"
#include "platform/LangLibrary.h"
#include "platform/SqliteDb.h"

#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

mode_t modeOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

void setMode(const QString& path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// Sets the process's umask for the scope.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_previous(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

// Moves a file's modification time into the past.
void age(const QString& path, int seconds)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime));
}

// The two ways a whole file is written: a text, and a database built in
// the temporary file.
void writeText(const QString& path) { WriteFileAtomically(path, "[S]\nk=v\n"); }
void buildDatabase(const QString& path)
{
    ReplacementFile replacement(path);
    {
        SqliteDb db;
        db.open(replacement.path(), SqliteDb::OpenMode::ReadWriteCreate);
        db.exec(QStringLiteral("CREATE TABLE t (x)"));
    }
    replacement.commit();
}

struct ModeCase {
    const char* name;
    void (*write)(const QString&);
    mode_t umask;
    int existingMode; // -1: no file there before
    mode_t expected;
};

const ModeCase kModeCases[] = {
    {"text_new_022", writeText, 022, -1, 0644},
    {"text_new_027", writeText, 027, -1, 0640},
    {"text_replaced_keeps_0604", writeText, 022, 0604, 0604},
    {"text_replaced_keeps_0600", writeText, 022, 0600, 0600},
    {"database_new_022", buildDatabase, 022, -1, 0644},
    {"database_new_002", buildDatabase, 002, -1, 0664},
    {"database_replaced_keeps_0640", buildDatabase, 022, 0640, 0640},
};

class ReplacementModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ReplacementModeTest, NewFilesFollowTheUmaskAndReplacedOnesKeepTheirMode)
{
    const ModeCase& c = GetParam();
    TempFolder dir;
    const QString path = dir.path(QStringLiteral("f"));
    if (c.existingMode >= 0) {
        dir.write(QStringLiteral("f"), "old");
        setMode(path, mode_t(c.existingMode));
    }
    {
        ScopedUmask mask(c.umask);
        c.write(path);
    }
    EXPECT_EQ(modeOf(path), c.expected) << std::oct << modeOf(path);
    EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("f")});
}

INSTANTIATE_TEST_SUITE_P(Table, ReplacementModeTest, ::testing::ValuesIn(kModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileUtil, ALinkedPathHasItsTargetReplacedAndStaysALink)
{
    TempFolder dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString real = dir.write(QStringLiteral("real/settings.ini"), "old");
    setMode(real, 0640);
    // A relative link, and a link to that link.
    const QString link = dir.path(QStringLiteral("settings.ini"));
    const QString outer = dir.path(QStringLiteral("outer.ini"));
    ASSERT_TRUE(QFile::link(QStringLiteral("real/settings.ini"), link));
    ASSERT_TRUE(QFile::link(link, outer));

    WriteFileAtomically(outer, "new");
    EXPECT_TRUE(QFileInfo(outer).isSymLink());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadFileBytes(real), QByteArray("new"));
    EXPECT_EQ(modeOf(real), mode_t(0640));
    // The temporary file was made beside the real file, and is gone.
    EXPECT_EQ(FilesIn(dir.path(QStringLiteral("real"))), QStringList{QStringLiteral("settings.ini")});

    // A link whose file does not exist yet: the file is made where it points.
    const QString dangling = dir.path(QStringLiteral("nuevo.ini"));
    ASSERT_TRUE(QFile::link(QStringLiteral("real/nuevo.ini"), dangling));
    WriteFileAtomically(dangling, "x");
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    EXPECT_EQ(ReadFileBytes(dir.path(QStringLiteral("real/nuevo.ini"))), QByteArray("x"));

    // A loop of links is refused, and nothing is written.
    const QString a = dir.path(QStringLiteral("a.ini"));
    const QString b = dir.path(QStringLiteral("b.ini"));
    ASSERT_TRUE(QFile::link(b, a));
    ASSERT_TRUE(QFile::link(a, b));
    EXPECT_THROW(WriteFileAtomically(a, "x"), KestruneError);
}

TEST(FileUtil, StaleTemporaryFilesGoWhenTheFolderIsNextWritten)
{
    TempFolder dir;
    // Left by a crash an hour ago: a text's temporary file, a database's
    // with its journal, and a journal alone.
    const QStringList stale = {
        dir.write(QStringLiteral("s.ini.kst-Ab12Cd.tmp"), "half"),
        dir.write(QStringLiteral("c.rlv.kst-xY34zW.tmp"), "half"),
        dir.write(QStringLiteral("c.rlv.kst-xY34zW.tmp-journal"), "journal"),
        dir.write(QStringLiteral("c.rlv.kst-Qq99Rr.tmp-journal"), "journal"),
    };
    for (const QString& path : stale)
        age(path, 3600);
    // Not ours, or not stale: a user's file, one just made (its writer may
    // not hold it yet), and one a writer holds however old it is.
    const QString users = dir.write(QStringLiteral("notas.backup.tmp"), "mine");
    age(users, 3600);
    const QString fresh = dir.write(QStringLiteral("p.ini.kst-Fresh1.tmp"), "just made");
    ReplacementFile held(dir.path(QStringLiteral("held.ini")));
    age(held.path(), 3600);

    WriteFileAtomically(dir.path(QStringLiteral("s.ini")), "[S]\n");

    for (const QString& path : stale)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_EQ(ReadFileBytes(users), QByteArray("mine"));
    EXPECT_TRUE(QFileInfo::exists(fresh));
    EXPECT_TRUE(QFileInfo::exists(held.path()));
    EXPECT_EQ(ReadFileBytes(dir.path(QStringLiteral("s.ini"))), QByteArray("[S]\n"));
}

TEST(FileUtil, ReadersRefuseANamedPipeAtOnce)
{
    TempFolder dir;
    const QString pipe = dir.path(QStringLiteral("pipe.ini"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Nothing writes into the pipe: each of these would wait for ever if it
    // opened it.
    EXPECT_THROW(ReadWholeFile(pipe), KestruneError);
    EXPECT_TRUE(IniFile(pipe).ReadSections().isEmpty());
    const QString error = ErrorTextOf([&] { LangLibrary::load(pipe); });
    EXPECT_TRUE(error.contains(pipe)) << error.toStdString();
    // A folder is no file either; a regular file reads.
    EXPECT_THROW(ReadWholeFile(dir.path()), KestruneError);
    EXPECT_EQ(ReadWholeFile(dir.write(QStringLiteral("a.txt"), "texto")), QByteArray("texto"));
}

} // namespace
