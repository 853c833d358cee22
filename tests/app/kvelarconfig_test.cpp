// The configuration file: lines, names, encodings and line ends survive a rewrite.
#include "dberror.h"
#include "kvelarconfig.h"
#include "localusers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Tests the configuration file class by writing raw bytes to a file in a temporary directory,
// loading it, optionally setting LastLogin and saving, and then comparing the file's bytes
// exactly. That makes line ends, the byte order mark, the encoding and bytes that don't decode all
// part of each expectation. The fixture's write() and read() always use the same file name inside
// a directory that goes away with the fixture. Failures are DbError exceptions, and the tests
// check their messages. The size tests rely on KvelarConfig::MaxSize and on load stopping early.
class KvelarConfigTest : public ::testing::Test
{
protected:
    // Opening in WriteOnly truncates the file, so each call replaces the previous contents. QFile
    // closes the file when f goes out of scope, before the path is returned.
    QString write(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("Kvelar.cfg"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    QByteArray read()
    {
        QFile f(dir.filePath(QStringLiteral("Kvelar.cfg")));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // Loads `before`, sets LastLogin, saves; returns the bytes written.
    QByteArray rewrite(const QByteArray &before, const QString &login)
    {
        // A new object for each rewrite, so no values carry over from an earlier case.
        KvelarConfig cfg;
        cfg.load(write(before));
        cfg.setValue(QStringLiteral("LastLogin"), login);
        cfg.save();
        return read();
    }
    QTemporaryDir dir;
};

TEST_F(KvelarConfigTest, MissingFileIsAnErrorNamingIt)
{
    KvelarConfig cfg;
    try {
        // Nothing was written, so the file does not exist; load must throw, and FAIL() runs only
        // if it doesn't.
        cfg.load(dir.filePath(QStringLiteral("Kvelar.cfg")));
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Kvelar.cfg")));
    }
}

TEST_F(KvelarConfigTest, RewritesOfLastLogin)
{
    const QString ivan = QStringLiteral("Иван");
    const QByteArray ivan1251("\xC8\xE2\xE0\xED");
    const QByteArray ivanUtf8 = ivan.toUtf8();
    // The UTF-8 byte order mark, which the case below expects to be kept.
    const QByteArray bom("\xEF\xBB\xBF");
    const struct
    {
        const char *name;
        QByteArray before;
        QString login;
        QByteArray after;
    } cases[] = {
        {"empty file gets one line", "", QStringLiteral("petr"), "LastLogin=petr\n"},
        {"other lines survive, value replaced in place", "a=1\nLASTLOGIN=old\n[x]\nb\n", QStringLiteral("petr"),
         "a=1\nLastLogin=petr\n[x]\nb\n"},
        {"appended at the end", "a=1\nb=2", QStringLiteral("petr"), "a=1\nb=2\nLastLogin=petr\n"},
        {"empty value removes the line", "a=1\nLastLogin=old\nb=2\n", QString(), "a=1\nb=2\n"},
        {"CRLF kept", "a=1\r\nLastLogin=old\r\n", QStringLiteral("petr"), "a=1\r\nLastLogin=petr\r\n"},
        {"8-bit file stays WIN1251", "Name=" + ivan1251 + "\n", ivan, "Name=" + ivan1251 + "\nLastLogin=" + ivan1251 + "\n"},
        {"ASCII file takes WIN1251", "a=1\n", ivan, "a=1\nLastLogin=" + ivan1251 + "\n"},
        {"UTF-8 without BOM stays UTF-8", "Name=" + ivanUtf8 + "\n", ivan, "Name=" + ivanUtf8 + "\nLastLogin=" + ivanUtf8 + "\n"},
        {"UTF-8 with BOM keeps it", bom + "LastLogin=x\n", ivan, bom + "LastLogin=" + ivanUtf8 + "\n"},
        {"undecodable byte of an unknown line kept", "Odd=\x98\x81\nLastLogin=x\n", QStringLiteral("y"),
         "Odd=\x98\x81\nLastLogin=y\n"},
    };
    for (const auto &c : cases) {
        // Names the case in any failure message.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rewrite(c.before, c.login), c.after);
    }
}

TEST_F(KvelarConfigTest, NamesIgnoreCaseAndValuesKeepTheirText)
{
    KvelarConfig cfg;
    // The literal is UTF-8 text with CRLF line ends. Everything after the first '=' is the value,
    // spaces and the second '=' included.
    cfg.load(write("lastlogin=Пётр = 2\r\nDatabase=host:/srv/db.gdb\r\n"));
    EXPECT_EQ(cfg.encoding(), KvelarConfig::Encoding::Utf8);
    EXPECT_EQ(cfg.value(QStringLiteral("LASTLOGIN")), QStringLiteral("Пётр = 2"));
    EXPECT_EQ(cfg.value(QStringLiteral("database")), QStringLiteral("host:/srv/db.gdb"));
    // An absent name gives an empty value.
    EXPECT_TRUE(cfg.value(QStringLiteral("DbPassword")).isEmpty());
}

TEST_F(KvelarConfigTest, LoginOutsideTheCodePageOfAWin1251FileIsRefused)
{
    KvelarConfig cfg;
    cfg.load(write("a=1\n"));
    cfg.setValue(QStringLiteral("LastLogin"), QStringLiteral("用户"));
    // The login cannot be written in the file's code page, so save throws and leaves the file's
    // bytes untouched.
    EXPECT_THROW(cfg.save(), DbError);
    EXPECT_EQ(read(), QByteArray("a=1\n"));
}

}   // namespace

TEST_F(KvelarConfigTest, AFileLargerThanAConfigurationIsRefusedWithoutReadingItAll)
{
    const QString path = dir.filePath(QStringLiteral("Kvelar.cfg"));
    const QString refused =
        QStringLiteral("Не удается прочитать файл \"%1\". Файл настроек не может быть больше 1 МБ.").arg(path);
    QByteArray big(KvelarConfig::MaxSize, 'x');
    big.prepend("LastLogin=ivan\n");
    // The prepended line is 15 bytes, so chopping 15 leaves exactly MaxSize bytes in the file.
    big.chop(15);

    KvelarConfig cfg;
    cfg.load(write(big));
    EXPECT_EQ(cfg.value(QStringLiteral("LastLogin")), QStringLiteral("ivan")) << "1 MiB exactly is still read";

    // One byte more than MaxSize is refused with the exact message.
    write(big + "x");
    try {
        cfg.load(path);
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), refused);
    }

    // A configuration that never ends.
    QFile::remove(path);
    // A link to /dev/zero never reaches end of file, so load has to stop once it passes the size
    // limit.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
    try {
        cfg.load(path);
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), refused);
    }
}

TEST_F(KvelarConfigTest, ARewriteKeepsTheFileReadableByItsOwnerOnly)
{
    const QString path = write("LastLogin=petr\nDbPassword=secret\n");
    // Owner read and write only, that is mode 0600, before the rewrite.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    KvelarConfig cfg;
    cfg.load(path);
    cfg.setValue(QStringLiteral("LastLogin"), QStringLiteral("ivan"));
    cfg.save();
    EXPECT_EQ(read(), QByteArray("LastLogin=ivan\nDbPassword=secret\n"));
    // Saving must not widen the permissions, and the password line must come through unchanged.
    EXPECT_EQ(modeOf(path), 0600u);
}

TEST(ProgramFolderLayout, TheConfigurationIsReadableByItsOwnerOnly)
{
    // It may hold DbPassword.
    const QString cfg = QStringLiteral(BRANTEL_BIN_DIR "/Kvelar.cfg");
    ASSERT_TRUE(QFile::exists(cfg));
    EXPECT_EQ(modeOf(cfg), 0600u);
}
