// Subscriptions: a calendar on the web that a web server of the test's own serves (FeedServer.py)
// brought into the data folder, as every copy, an older one too, shows it, replaced when the
// feed changes and left as it is when the feed breaks.
#include "sync/Subscription.h"
#include "OlderCopy.h"
#include "SpawnedProcess.h"
#include "TestFiles.h"
#include "sync/SubscriptionScheduler.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Exit = Subscriptions::RefreshResult::Exit;
using Kind = Subscriptions::Decision::Kind;

TEST(SubscriptionRules, AddressesNamesAndWhatAnAnswerLeadsTo)
{
    const struct {
        QString given;
        QString url;
    } addresses[] = {
        {"webcal://example.org/school.ics", "https://example.org/school.ics"},
        {" https://example.org/a b.ics ", "https://example.org/a%20b.ics"},
        {"http://127.0.0.1:8080/feed", "http://127.0.0.1:8080/feed"},
        {"ftp://example.org/x.ics", ""},
        {"https://user:secret@example.org/x.ics", ""}, // a login the feed would get everywhere
        {"file:///etc/passwd", ""},
        {"example.org/x.ics", ""},
    };
    for (const auto& row : addresses) {
        QString why;
        EXPECT_EQ(Subscriptions::feedUrl(row.given, &why), row.url) << qPrintable(row.given);
        EXPECT_EQ(why.isEmpty(), !row.url.isEmpty()) << qPrintable(row.given);
    }
    EXPECT_EQ(Subscriptions::idOf(" Schulferien Baden-Württemberg! "),
              "schulferien-baden-w-rttemberg");
    EXPECT_EQ(Subscriptions::idOf("../.."), "");

    Subscription before;
    before.url = "https://example.org/x.ics";
    Subscription brought = before;
    brought.files = {"y2026/m1/d5/1.nv3"};
    const struct {
        const Subscription* before;
        long status;
        QString parseError;
        int events;
        Kind kind;
    } answers[] = {
        {&brought, 304, {}, 0, Kind::Unchanged},
        {&brought, 200, {}, 3, Kind::Import},
        {&before, 200, {}, 0, Kind::Import},
        {&brought, 200, {}, 0, Kind::Refused},
        {&brought, 200, "no VCALENDAR", 0, Kind::Refused},
        {&brought, 404, {}, 0, Kind::Refused},
        {&brought, 500, {}, 0, Kind::Refused},
        {&brought, 0, {}, 0, Kind::Refused},
    };
    for (const auto& row : answers)
        EXPECT_EQ(
            Subscriptions::decide(*row.before, row.status, "no answer", row.parseError, row.events)
                .kind,
            row.kind)
            << row.status << ' ' << row.events;
    EXPECT_EQ(Subscriptions::stale({"a", "b", "c", "b"}, {"c", "d"}), QStringList({"a", "b"}));
}

QByteArray calendar(const QList<std::pair<QString, QDate>>& events)
{
    QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//tests//feed//EN\r\n";
    for (const auto& [summary, day] : events)
        ics += "BEGIN:VEVENT\r\nUID:" + summary.left(1).toUtf8() +
               "@feed\r\nDTSTAMP:20260101T000000Z\r\n"
               "DTSTART;VALUE=DATE:" +
               day.toString("yyyyMMdd").toUtf8() + "\r\nSUMMARY:" + summary.toUtf8() +
               "\r\nEND:VEVENT\r\n";
    return ics + "END:VCALENDAR\r\n";
}

class SubscriptionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFile::exists("/usr/bin/python3"))
            GTEST_SKIP() << "python3 is not installed";
        ASSERT_TRUE(m_server.start("/usr/bin/python3", {NORVANE_FEED_SERVER, m_feeds.path()}))
            << qPrintable(m_server.error());
        // The server writes its ports once both listen.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return QFile::exists(m_feeds.filePath("ports")); }, 10000))
            << "the feed server did not start";
        const QList<QByteArray> ports = TestFiles::readBytes(m_feeds.filePath("ports")).split(' ');
        ASSERT_EQ(ports.size(), 2);
        m_base = QStringLiteral("http://127.0.0.1:%1/").arg(ports[0].trimmed().toInt());
        m_subscription.name = "School holidays";
        m_subscription.id = Subscriptions::idOf(m_subscription.name);
        m_subscription.url = m_base + "feed.ics";
        m_options.stallTimeout = std::chrono::seconds(2);
        m_options.deadline = std::chrono::seconds(3);
        m_options.today = m_today;
    }
    void serve(const QByteArray& feed)
    {
        ASSERT_TRUE(TestFiles::writeBytes(m_feeds.filePath("feed.ics"), feed));
    }
    Subscriptions::RefreshResult refresh(const QString& url = {})
    {
        Subscription s = Subscriptions::find(m_data.path(), ThreadFileAccess(), "school holidays")
                             .value_or(m_subscription);
        if (!url.isEmpty())
            s.url = url;
        return Subscriptions::refresh(m_data.path(), s, m_options);
    }
    // Every file of the folder with a hash of its bytes: what a refresh wrote.
    QStringList folderState() const
    {
        QStringList state;
        for (QDirIterator it(m_data.path(), QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString file = it.next();
            state << file + ' ' +
                         QCryptographicHash::hash(TestFiles::readBytes(file),
                                                  QCryptographicHash::Md5)
                             .toHex();
        }
        state.sort();
        return state;
    }
    QMap<QDate, QStringList> olderCopyShows() const
    {
        return OlderCopy::shown(m_data.path(), m_today, m_today.addDays(10));
    }

    const QDate m_today{2026, 12, 11};
    QTemporaryDir m_feeds;
    QTemporaryDir m_data;
    SpawnedProcess m_server;
    QString m_base;
    Subscription m_subscription;
    Subscriptions::RefreshOptions m_options;
};

TEST_F(SubscriptionTest, TheFeedIsBroughtReplacedWhenItChangesAndKeptWhenItBreaks)
{
    const QDate d1 = m_today.addDays(1), d2 = m_today.addDays(2), d3 = m_today.addDays(3);
    serve(calendar({{"Autumn break", d1}, {"Bridge day", d2}, {"Conference", d3}}));
    Subscriptions::RefreshResult r = refresh();
    ASSERT_EQ(r.exit, Exit::Updated) << qPrintable(r.message);
    EXPECT_EQ(r.written, 3);
    const QMap<QDate, QStringList> first{
        {d1, {"Autumn break"}}, {d2, {"Bridge day"}}, {d3, {"Conference"}}};
    EXPECT_EQ(olderCopyShows(), first);
    const std::optional<Subscription> kept =
        Subscriptions::find(m_data.path(), ThreadFileAccess(), "School Holidays");
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->files.size(), 3);
    EXPECT_TRUE(TestFiles::readBytes(m_data.filePath(kept->files[0]))
                    .contains("Subscription=school-holidays\r\n"));
    EXPECT_FALSE(QDir(m_data.filePath("ImportRecords")).exists() &&
                 !QDir(m_data.filePath("ImportRecords")).isEmpty(QDir::Files));

    // Unchanged: one request, nothing written.
    const QStringList before = folderState();
    r = refresh();
    EXPECT_EQ(r.exit, Exit::Unchanged) << qPrintable(r.message);
    EXPECT_EQ(r.requests, 1);
    EXPECT_EQ(folderState(), before);

    // Empty, broken, gone or endless: nothing changes, and the reason is told.
    const struct {
        QByteArray feed;
        QString path;
        Exit exit;
        const char* why;
    } broken[] = {
        {calendar({}), "feed.ics", Exit::Refused, "holds no events"},
        {"<html>Maintenance</html>", "feed.ics", Exit::Refused, "no calendar"},
        {calendar({{"Autumn break", d1}}), "missing.ics", Exit::Refused, "404"},
        {calendar({{"Autumn break", d1}}), "loop", Exit::Failed, "more than 5 times"},
        {calendar({{"Autumn break", d1}}), "insecure", Exit::Failed, "no web address"},
        {calendar({{"Autumn break", d1}}), "endless", Exit::Failed,
         "did not finish its answer within 3 seconds"},
    };
    for (const auto& row : broken) {
        serve(row.feed);
        r = refresh(m_base + row.path);
        EXPECT_EQ(r.exit, row.exit) << qPrintable(row.path + ": " + r.message);
        EXPECT_TRUE(r.message.contains(row.why)) << qPrintable(r.message);
        EXPECT_FALSE(r.message.contains("sync")) << qPrintable(r.message);
        EXPECT_EQ(folderState(), before) << qPrintable(row.path);
    }

    // Changed, through a redirect to another server: what it dropped goes, the rest follows.
    serve(calendar({{"Autumn break (moved)", d2}, {"Conference", d3}, {"Dentist day", d3}}));
    r = refresh(m_base + "moved");
    ASSERT_EQ(r.exit, Exit::Updated) << qPrintable(r.message);
    EXPECT_EQ(r.removed, 2) << "the dropped one, and the moved one's old day";
    const QMap<QDate, QStringList> second{{d2, {"Autumn break (moved)"}},
                                          {d3, {"Conference", "Dentist day"}}};
    EXPECT_EQ(olderCopyShows(), second);
    const QString log = QString::fromUtf8(TestFiles::readBytes(m_feeds.filePath("log")));
    EXPECT_TRUE(log.contains("/feed.ics 200")) << qPrintable(log);
}

// The command line: subscribe, refuse a change of what the feed brought, refresh, unsubscribe.
TEST_F(SubscriptionTest, TheCommandLineSubscribesRefusesEditsAndUnsubscribes)
{
    serve(calendar({{"Autumn break", m_today.addDays(1)}}));
    const auto cli = [&](const QStringList& args) {
        QProcess p;
        p.start(NORVANE_CLI_PATH, args + QStringList{"--folder", m_data.path()});
        p.waitForFinished(60000);
        return std::make_pair(
            p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()));
    };
    const QString url = m_base + "feed.ics";
    EXPECT_EQ(cli({"subscribe", url}).first, 2);
    EXPECT_EQ(cli({"subscribe", "gopher://x/y", "--name", "x"}).first, 2);
    EXPECT_EQ(cli({"subscribe", m_base + "missing.ics", "--name", "Nothing"}).first, 1);
    EXPECT_FALSE(Subscriptions::find(m_data.path(), ThreadFileAccess(), "Nothing"))
        << "a feed that could not be had leaves no subscription";
    const auto made = cli({"subscribe", url, "--name", "School holidays", "--color", "3"});
    ASSERT_EQ(made.first, 0) << qPrintable(made.second);
    EXPECT_EQ(cli({"subscribe", url, "--name", "school holidays"}).first, 1);

    const std::optional<Subscription> s =
        Subscriptions::find(m_data.path(), ThreadFileAccess(), "School holidays");
    ASSERT_TRUE(s && s->files.size() == 1);
    const QString file = m_data.filePath(s->files[0]);
    const QByteArray bytes = TestFiles::readBytes(file);
    EXPECT_TRUE(bytes.contains("Color=3\r\n"));
    const auto edit = cli({"edit", file, "--text", "Mine now"});
    EXPECT_EQ(edit.first, 1);
    EXPECT_TRUE(edit.second.contains("comes from the subscription \"School holidays\""))
        << qPrintable(edit.second);
    EXPECT_EQ(cli({"delete", file}).first, 1);
    EXPECT_EQ(TestFiles::readBytes(file), bytes);

    const auto again = cli({"refresh"});
    EXPECT_EQ(again.first, 0);
    EXPECT_TRUE(again.second.contains("unchanged")) << qPrintable(again.second);
    EXPECT_EQ(cli({"refresh", "Other"}).first, 1);
    const auto ended = cli({"unsubscribe", "School holidays"});
    EXPECT_EQ(ended.first, 0) << qPrintable(ended.second);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(Subscriptions::find(m_data.path(), ThreadFileAccess(), "School holidays"));
}

// The window refreshes as often as the settings file says, every hour unless it says otherwise.
TEST(SubscriptionSchedulerTest, TheIntervalIsTheSettingsFiles)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Norvane4.ini");
    SubscriptionScheduler scheduler([&] {
        return SubscriptionScheduler::Target{dir.path(), file};
    });
    for (const auto& [content, minutes] : {std::pair<QByteArray, int>{"", 60},
                                           {"[Subscriptions]\r\nRefreshMinutes=240\r\n", 240},
                                           {"[Subscriptions]\r\nRefreshMinutes=0\r\n", 0},
                                           {"[Subscriptions]\r\nRefreshMinutes=-5\r\n", 0}}) {
        ASSERT_TRUE(TestFiles::writeBytes(file, content));
        scheduler.reload();
        EXPECT_TRUE(QTest::qWaitFor([&] { return scheduler.intervalMinutes() == minutes; }, 5000))
            << content.toStdString();
    }
}

} // namespace
