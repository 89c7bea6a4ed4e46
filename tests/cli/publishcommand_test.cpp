// SPDX-License-Identifier: GPL-2.0-or-later
// gallivex-cli publish as a real process against real servers on 127.0.0.1: vsftpd (publish,
// publish again, a changed file, a dry run, a folder of something else), pyftpdlib with faults
// (a full disk, an echoed password), pure-ftpd over TLS (refused, then trusted by its key) and
// sshd's SFTP; and the command lines and album folders it must refuse.
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include "platform/settings.h"
#include "tests/cli/clifixture.h"
#include "tests/support/ftpservers.h"

namespace
{

#define SKIP_UNLESS_RUNNING(server)                                                                \
    if (!(server).skipReason().isEmpty())                                                          \
    GTEST_SKIP() << (server).skipReason().toStdString()

class PublishCliTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Few quick retries: the failures these tests cause need not be waited out for long.
        Settings settings;
        settings.writeInt("Settings", "FTPNumberOfRetries", 2);
        settings.writeInt("Settings", "FTPRetryDelay", 50);
        settings.writeInt("Settings", "FTPConnectionTimeout", 10000);
        settings.writeInt("Settings", "FTPOperationsTimeout", 10000);
        makeAlbum();
    }

    // A generated album's shape: pages, pictures in a folder, thumbnails one deeper.
    void makeAlbum()
    {
        work.write("album/index.html", "<html><body><a href=\"pages/p1.html\">1</a></body></html>");
        work.write("album/pages/p1.html",
                   "<html><body><img src=\"../photos/a.jpg\"></body></html>");
        work.write("album/style.css", "body { background: #222; }");
        copy("photos/exs-Canon_40D.jpg", "album/photos/a.jpg");
        copy("photos/et-IPTC.jpg", "album/photos/b.jpg");
        copy("photos/ex2-Reagan.jpg", "album/photos/thumbs/a.jpg");
    }
    void copy(const QString& data, const QString& relative)
    {
        QDir().mkpath(QFileInfo(work.file(relative)).absolutePath());
        ASSERT_TRUE(QFile::copy(sharedTestData(data), work.file(relative)));
    }
    QString album() const { return work.file("album"); }
    QString passwordFile(const QString& password)
    {
        return work.write("secret.txt", password.toUtf8() + "\n");
    }

    CliResult publish(const QStringList& arguments, const QStringList& environment = {}) const
    {
        return home.run("gallivex-cli", QStringList{"publish"} + arguments, environment);
    }
    // Publishes the album to the server's folder as its user.
    CliResult publishTo(const TestFtpServer& server, QStringList more = {})
    {
        return publish(QStringList{album(), server.url(), "--user", server.user(),
                                   "--password-file", passwordFile(server.password())} +
                       more);
    }

    QByteArray log() const
    {
        QDirIterator it(home.dataFolder(), {"gallivex-cli.ftp.log"}, QDir::Files,
                        QDirIterator::Subdirectories);
        return it.hasNext() ? bytesOf(it.next()) : QByteArray();
    }

    // Every file of the album is on the server with the same bytes, and nothing half-sent.
    void expectPublished(const QString& root) const
    {
        QDirIterator it(album(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString local = it.next();
            const QString relative = QDir(album()).relativeFilePath(local);
            EXPECT_EQ(bytesOf(root + "/" + relative), bytesOf(local)) << relative.toStdString();
        }
        QDirIterator all(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (all.hasNext())
            EXPECT_FALSE(all.next().endsWith(".part")) << "a temporary file was left";
    }

    CliHome home;
    TestFolder work;
};

// --- vsftpd ------------------------------------------------------------------------------------

TEST_F(PublishCliTest, PublishingAgainSendsOnlyTheListAndThenWhatChanged)
{
    Vsftpd server;
    SKIP_UNLESS_RUNNING(server);
    const CliResult first = publishTo(server);
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString() << log().toStdString();
    EXPECT_TRUE(first.out.contains("7 file(s) sent, 0 unchanged")) << first.out.toStdString();
    expectPublished(server.root());
    EXPECT_TRUE(QFileInfo::exists(server.root() + "/filelist.xml"));
    EXPECT_EQ(bytesOf(server.root() + "/filelist.xml"), bytesOf(album() + "/filelist.xml"));

    const CliResult again = publishTo(server);
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains("1 file(s) sent, 6 unchanged")) << again.out.toStdString();

    work.write("album/pages/p1.html", "<html><body>changed</body></html>");
    const CliResult changed = publishTo(server);
    ASSERT_EQ(changed.exitCode, 0) << changed.err.toStdString();
    EXPECT_TRUE(changed.out.contains("2 file(s) sent, 5 unchanged")) << changed.out.toStdString();
    expectPublished(server.root());

    const QByteArray written = log();
    EXPECT_TRUE(written.contains("Transfer finished successfully"));
    EXPECT_FALSE(written.contains(server.password().toUtf8()));
}

TEST_F(PublishCliTest, DryRunListsTheFilesWithTheListLastAndSendsNothing)
{
    Vsftpd server;
    SKIP_UNLESS_RUNNING(server);
    const CliResult run = publishTo(server, {"--dry-run"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.trimmed().split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines.first().startsWith("Would send 7 file(s)")) << run.out.toStdString();
    EXPECT_TRUE(lines[lines.size() - 2].contains("filelist.xml  (the file list, sent last)"));
    EXPECT_TRUE(run.out.contains("  photos/thumbs/a.jpg\n"));
    EXPECT_EQ(entriesOf(server.root()), QStringList());
}

TEST_F(PublishCliTest, FolderOfSomethingElseNeedsYes)
{
    Vsftpd server;
    SKIP_UNLESS_RUNNING(server);
    server.put("site/index.html", "someone else's page");
    const QString url = server.url() + "site/";
    const QStringList login{"--user", server.user(), "--password-file",
                            passwordFile(server.password())};
    const CliResult refused = publish(QStringList{album(), url} + login);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("give --yes")) << refused.err.toStdString();
    EXPECT_EQ(bytesOf(server.root() + "/site/index.html"), QByteArray("someone else's page"));

    const CliResult forced = publish(QStringList{album(), url, "--yes"} + login);
    ASSERT_EQ(forced.exitCode, 0) << forced.err.toStdString();
    expectPublished(server.root() + "/site");
    // Published once, the folder holds our list: publishing again needs no --yes.
    EXPECT_EQ(publish(QStringList{album(), url} + login).exitCode, 0);
}

TEST_F(PublishCliTest, UserInTheAddressAndPasswordFromTheEnvironment)
{
    Vsftpd server;
    SKIP_UNLESS_RUNNING(server);
    const QString url = QString(server.url()).replace("ftp://", "ftp://" + server.user() + "@");
    const CliResult run = publish({album(), url + "trip/", "--password-env", "GV_SECRET"},
                                  {"GV_SECRET=" + server.password()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    expectPublished(server.root() + "/trip");
}

TEST_F(PublishCliTest, RefusedLoginIsSaidAndNothingIsSent)
{
    Vsftpd server;
    SKIP_UNLESS_RUNNING(server);
    const CliResult run = publish({album(), server.url(), "--user", server.user(),
                                   "--password-file", passwordFile("wrong-password")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("cannot connect to ftp://127.0.0.1:")) << run.err.toStdString();
    EXPECT_EQ(entriesOf(server.root()), QStringList());
    EXPECT_FALSE(log().contains("wrong-password"));
}

TEST_F(PublishCliTest, FolderOfTheAddressIsBelowTheLoginFolderWhereThereIsNoTop)
{
    Vsftpd::Options options;
    options.chroot = false;
    Vsftpd server(options);
    SKIP_UNLESS_RUNNING(server);
    const QString url = QString("ftp://127.0.0.1:%1/trip/").arg(server.port());
    const CliResult run = publish({album(), url, "--user", server.user(), "--password-file",
                                   passwordFile(server.password())});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    expectPublished(server.root() + "/trip");
    EXPECT_FALSE(QFileInfo::exists("/trip"));
}

// --- pyftpdlib with faults ---------------------------------------------------------------------

TEST_F(PublishCliTest, FullDiskFailsWithoutSendingTheList)
{
    PyFtpServer server;
    SKIP_UNLESS_RUNNING(server);
    server.setFaults(
        FtpFaults().add(FtpFault::replyWith("STOR", "452 Insufficient storage space.", 0)));
    const CliResult run = publishTo(server, {"--passive"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Can not transfer album data to \"/\" folder."))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("The log is in"));
    EXPECT_FALSE(QFileInfo::exists(server.root() + "/filelist.xml"));
    EXPECT_FALSE(QFileInfo::exists(server.root() + "/index.html"));
}

TEST_F(PublishCliTest, PasswordEchoedByTheServerNeverReachesTheLog)
{
    PyFtpServer::Options options;
    options.faults.echoLastArgument = true;
    PyFtpServer server(options);
    SKIP_UNLESS_RUNNING(server);
    // The server's refusal repeats the password given, and the refusal is logged.
    const QString given = "Given-Secret-31";
    const CliResult refused = publish({album(), server.url(), "--user", server.user(),
                                       "--password-file", passwordFile(given), "--passive"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_FALSE(log().contains(given.toUtf8())) << log().toStdString();
    EXPECT_FALSE(refused.err.contains(given)) << refused.err.toStdString();

    const CliResult run = publishTo(server, {"--passive"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray written = log();
    EXPECT_TRUE(written.contains("(hidden)"));
    EXPECT_FALSE(written.contains(server.password().toUtf8()));
    EXPECT_FALSE(run.out.contains(server.password()) || run.err.contains(server.password()));
}

TEST_F(PublishCliTest, CtrlCStopsTheTransferAndTakesItsTemporaryFileAway)
{
    PyFtpServer::Options options;
    // The third upload is taken in part and then never finished: the publish waits there.
    options.faults.add(FtpFault::stall("STOR", 3, 1));
    PyFtpServer server(options);
    SKIP_UNLESS_RUNNING(server);
    // The FTP library reads the final reply of an upload without asking the pump, so the
    // cancel may wait for the operation's time-out there.
    Settings().writeInt("Settings", "FTPOperationsTimeout", 5000);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.dataFolder() + "/home");
    environment.insert("XDG_CONFIG_HOME", home.configFolder());
    environment.insert("XDG_DATA_HOME", home.dataFolder());
    process.setProcessEnvironment(environment);
    process.start(binFolder() + "/gallivex-cli",
                  {"publish", album(), server.url(), "--user", server.user(), "--password-file",
                   passwordFile(server.password()), "--passive"});
    ASSERT_TRUE(process.waitForStarted());
    const QDeadlineTimer deadline(30000);
    while (server.commandCount("STOR") < 3 && !deadline.hasExpired() &&
           process.state() == QProcess::Running)
        QThread::msleep(20);
    ASSERT_EQ(server.commandCount("STOR"), 3) << process.readAllStandardError().toStdString();
    QThread::msleep(200); // into the wait for the server's answer
    kill(static_cast<pid_t>(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(err.contains("The transfer was cancelled.")) << err.toStdString();
    QDirIterator all(server.root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (all.hasNext())
        EXPECT_FALSE(all.next().endsWith(".part")) << "the temporary file was left";
    EXPECT_FALSE(QFileInfo::exists(server.root() + "/filelist.xml"));
}

TEST_F(PublishCliTest, UnreachableServerIsSaid)
{
    quint16 port = 0;
    {
        PyFtpServer gone;
        SKIP_UNLESS_RUNNING(gone);
        port = gone.port();
    }
    const CliResult run = publish({album(), QString("ftp://127.0.0.1:%1/").arg(port)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("cannot connect to ftp://127.0.0.1:")) << run.err.toStdString();
}

// --- FTPS and SFTP -----------------------------------------------------------------------------

TEST_F(PublishCliTest, FtpsIsRefusedUntilItsKeyIsTrusted)
{
    PureFtpd server;
    SKIP_UNLESS_RUNNING(server);
    const QString key = QString::fromLatin1(server.publicKeySha256().toBase64());
    const CliResult refused = publishTo(server);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("--trust-key " + key)) << refused.err.toStdString();
    EXPECT_EQ(entriesOf(server.root()), QStringList());

    const QString otherKey = QString::fromLatin1(
        QCryptographicHash::hash("another key", QCryptographicHash::Sha256).toBase64());
    EXPECT_EQ(publishTo(server, {"--trust-key", otherKey}).exitCode, 1);

    const CliResult trusted = publishTo(server, {"--trust-key", key});
    ASSERT_EQ(trusted.exitCode, 0) << trusted.err.toStdString() << log().toStdString();
    expectPublished(server.root());
    // The choice is remembered, as the dialog remembers it; a key that fails does not replace it.
    EXPECT_EQ(publishTo(server).exitCode, 0);
    EXPECT_EQ(publishTo(server, {"--trust-key", otherKey}).exitCode, 1);
    EXPECT_EQ(publishTo(server).exitCode, 0);
}

TEST_F(PublishCliTest, SftpPublishesAndThenSendsOnlyTheList)
{
    SftpServer server;
    SKIP_UNLESS_RUNNING(server);
    const CliResult first = publishTo(server);
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString() << log().toStdString();
    expectPublished(server.root());
    const CliResult again = publishTo(server);
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains("1 file(s) sent, 6 unchanged")) << again.out.toStdString();
}

// --- what is refused before anything goes out -------------------------------------------------

TEST_F(PublishCliTest, CommandLinesThatAreRefused)
{
    const struct {
        QStringList arguments;
        int exitCode;
        const char* said;
    } cases[] = {
        {{album()}, 2, "needs an album folder and an address"},
        {{album(), ""}, 2, "is not a usable address"},
        {{album(), "ftp://example.org:0/"}, 2, "is not a usable address"},
        {{album(), "ftp://example.org:99999/"}, 2, "is not a usable address"},
        {{album(), "ftp://me:secret@example.org/"}, 2, "--password-file or --password-env"},
        {{album(), "ftp://example.org/", "--password-env", "GV_NOT_SET_ANYWHERE"},
         1,
         "GV_NOT_SET_ANYWHERE is not set"},
        {{album(), "ftp://example.org/", "--password-file", "/nonexistent/secret"},
         1,
         "cannot read the password file"},
        {{album(), "ftp://me@example.org/", "--password-file", "a", "--password-env", "B"},
         2,
         "either with --password-file or --password-env"},
        {{album(), "ftp://me@example.org/", "--user", "you"}, 2, "names the user \"me\""},
        {{album(), "ftps://example.org/", "--trust-key", "not-base64!"}, 2, "--trust-key needs"},
        {{album(), "ftp://example.org/", "--password"}, 2, "unknown option --password"},
    };
    for (const auto& c : cases) {
        const CliResult run = publish(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.said)) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("secret\n")) << "a password is never repeated";
    }
}

TEST_F(PublishCliTest, AlbumFoldersThatAreRefused)
{
    const CliResult missing = publish({work.file("nothing-here"), "ftp://127.0.0.1:9/"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("there is no album folder")) << missing.err.toStdString();

    QDir().mkpath(work.file("empty/sub"));
    const CliResult empty = publish({work.file("empty"), "ftp://127.0.0.1:9/"});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_TRUE(empty.err.contains("holds no files")) << empty.err.toStdString();

    const CliResult file = publish({work.file("album/index.html"), "ftp://127.0.0.1:9/"});
    EXPECT_EQ(file.exitCode, 1);
    EXPECT_TRUE(file.err.contains("is not a folder")) << file.err.toStdString();
}

TEST_F(PublishCliTest, NameThatCannotBeSentStopsBeforeAnythingIsSent)
{
    PyFtpServer server;
    SKIP_UNLESS_RUNNING(server);
    // A line break would end the FTP command early and name another file.
    work.write("album/pages/p2.html\nDELE index.html", "hostile name");
    const CliResult run = publishTo(server, {"--passive"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("p2.html")) << run.err.toStdString();
    EXPECT_EQ(server.commandCount("STOR"), 0);
    EXPECT_EQ(server.commandCount("DELE"), 0);
}

TEST_F(PublishCliTest, UnreadableFileStopsBeforeAnythingIsSent)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every file";
    PyFtpServer server;
    SKIP_UNLESS_RUNNING(server);
    QFile::setPermissions(work.file("album/style.css"), QFile::WriteOwner);
    const CliResult run = publishTo(server, {"--passive"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("\"style.css\" cannot be read")) << run.err.toStdString();
    EXPECT_EQ(entriesOf(server.root()), QStringList());
}

} // namespace
