// Publishing against a real CalDAV server (Radicale, started by the fixture)
// and, for answers Radicale never gives, a local server with canned answers.
#include "caldav/calendaraddress.h"
#include "caldav/calendarpublisher.h"
#include "caldav/resourcename.h"
#include "cannedserver.h"
#include "engine/schedulebuilder.h"
#include "export/calendarics.h"
#include "plan/calendaritems.h"
#include "radicaleserver.h"
#include "testfiles.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslServer>
#include <QTest>

using namespace taskloom;
using taskloom::test::CannedServer;
using taskloom::test::RadicaleServer;
using Kind = DavError::Kind;
using namespace Qt::StringLiterals;

namespace {

const QString Kitchen = QStringLiteral("Kitchen");

// The plan's events as the iCalendar export makes them at 8:00 UTC, or at stamp: Monday to
// Friday from Monday 12/7/2026, 9:00 AM to 6:00 PM.
QList<CalendarItem> plan(const QString& tasks, const QString& project = Kitchen,
                         QTime stamp = QTime(8, 0))
{
    // clang-format off
    const BuildInputs inputs{tasks, project, StartOption::RightAway, {}, QDate(2026, 12, 7),
                             WorkingWeek::mondayToFriday(), true, "9:00 AM", "6:00 PM"};
    // clang-format on
    const CalendarIcs ics(project, project, QDateTime(QDate(2026, 12, 7), stamp, Qt::UTC));
    return CalendarItems::of(ScheduleBuilder::build(inputs).schedule(), ics);
}

// Each stored Kitchen event as "SUMMARY|DTSTART|RRULE", "misnamed" before one whose file name
// its UID does not give.
QStringList readBack(const QMap<QString, QByteArray>& files)
{
    static const QRegularExpression line("\r\n(SUMMARY|DTSTART|RRULE|UID):([^\r]*)");
    QStringList events;
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        QMap<QString, QString> event;
        for (const QRegularExpressionMatch& match : line.globalMatch(file.value()))
            event.insert(match.captured(1), match.captured(2));
        if (event["SUMMARY"].startsWith("Kitchen: "))
            events << (ResourceName::forUid(Kitchen, event["UID"]) == file.key() ? ""
                                                                                 : "misnamed ") +
                          event["SUMMARY"] + '|' + event["DTSTART"] + '|' + event["RRULE"];
    }
    events.sort();
    return events;
}

QByteArray http(const QByteArray& status, const QByteArray& body = {}, const QByteArray& extra = {})
{
    return CannedServer::http(status, body, extra);
}

// One resource of a 207 answer and its properties, as the status says.
QByteArray response(const QByteArray& href, const QByteArray& props,
                    const QByteArray& status = "200 OK")
{
    return "<response><href>" + href + "</href><propstat><prop>" + props +
           "</prop><status>HTTP/1.1 " + status + "</status></propstat></response>";
}

QByteArray multistatus(const QByteArray& responses)
{
    return "<?xml version='1.0'?><multistatus xmlns='DAV:' "
           "xmlns:C='urn:ietf:params:xml:ns:caldav'>" +
           responses + "</multistatus>";
}

// The listing of the calendar at path holding these resources.
QByteArray listed(const QByteArray& path, const QByteArray& members = {})
{
    return http(
        "207 Multi-Status",
        multistatus(response(path, "<resourcetype><C:calendar/></resourcetype>") + members));
}

} // namespace

class TestCalDav : public QObject {
    Q_OBJECT
    RadicaleServer m_server;
    QNetworkAccessManager m_network;
    QString m_calendar; // a new one on Radicale for each test and row
    int m_calendars = 0;

    // Publishes and waits for the one result; cancelled once `cancelAfter` requests were
    // answered, when given.
    PublishResult publish(const QUrl& url, const QList<CalendarItem>& items,
                          const QString& key = Kitchen,
                          const DavAccount& who = {RadicaleServer::User, RadicaleServer::Password},
                          int cancelAfter = 0)
    {
        CalendarPublisher publisher(&m_network);
        connect(&publisher, &CalendarPublisher::progress, this, [&](int done, int, const QString&) {
            if (cancelAfter > 0 && done >= cancelAfter)
                publisher.cancel();
        });
        QSignalSpy finished(&publisher, &CalendarPublisher::finished);
        publisher.start(url, who, key, items);
        PublishResult result;
        result.created = -1; // never finished
        if (finished.wait(30000) && finished.size() == 1)
            result = finished.at(0).at(0).value<PublishResult>();
        return result;
    }
    // A project's tasks published to the test's calendar.
    PublishResult publish(const QString& tasks, const QString& project = Kitchen)
    {
        return publish(m_server.url(m_calendar), plan(tasks, project), project);
    }
    QMap<QString, QByteArray> stored() const { return m_server.storedFiles(m_calendar); }

private Q_SLOTS:
    void initTestCase()
    {
        const QString problem = m_server.start();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void init()
    {
        m_calendar = QStringLiteral("ann/calendar%1/").arg(++m_calendars);
        QCOMPARE(m_server.makeCalendar(m_calendar), QString());
    }

    // A project's resources start with the first 8 hex digits of its key's SHA-1, taken of
    // its UTF-8 (`printf Küche | sha1sum`); the canned publishes below pin Kitchen's.
    void resourceName()
    {
        QCOMPARE(ResourceName::forUid("Küche", "abc@taskloom"), "taskloom-a5e64103-abc.ics");
    }

    // A publish of "Paint" against canned answers, the listing's first: the requests sent
    // ("VERB path" and the ETag they hold to, "*" for a new resource, each with the
    // credentials), and the report. A failure of one event lets the others go on; one that
    // every further request would meet stops the publish.
    void canned_data()
    {
        QTest::addColumn<QString>("path"); // the calendar's on the server, or an address typed
        QTest::addColumn<QList<QByteArray>>("answers"); // none: no server; empty: no answer
        QTest::addColumn<QString>("requests");
        QTest::addColumn<QString>("report");
        // Its UID, a name-based UUID of "Kitchen\nPaint\n1\n1", made by Python's uuid5.
        const QString paint = "taskloom-018618c0-949be620-cfda-5ad2-a235-627ef672af24.ics",
                      put = "PROPFIND /cal/\nPUT /cal/" + paint + " *";
        const QByteArray p = "/cal/" + paint.toUtf8(), l = "/cal/";
        const QByteArray injecting = "<getetag>\"1\"&#13;&#10;X-Injected: yes</getetag>";
        const QByteArray taken = "<error xmlns='DAV:' xmlns:C='urn:ietf:params:xml:ns:caldav'>"
                                 "<C:no-uid-conflict/></error>";
        QByteArray exact = multistatus(response(l, "<resourcetype><C:calendar/></resourcetype>"));
        exact.insert(exact.size() - 14, QByteArray((64 << 20) - exact.size(), ' '));
        const QList<QByteArray> changed{
            listed(l, response(p, "<getetag>\"1\"</getetag>")), http("412 Precondition Failed"),
            http("207 Multi-Status", multistatus(response(p, "<getetag>\"2\"</getetag>")))};
        const QString again = "PROPFIND /cal/\nREPORT /cal/\nPUT " + p + " \"1\"\nPROPFIND " + p;
        const QString skipped = "Skipped: the server lists it with an ETag holding control "
                                "characters, which Taskloom never sends back, so it was neither "
                                "rewritten nor removed. Ask the server's administrator to look "
                                "into it.";
        const QString none = "0 events published, 0 updated, 0 removed, 0 unchanged.",
                      one = "1 event published, 0 updated, 0 removed, 0 unchanged.",
                      notSent = "1 event could not be published. Nothing was removed from the "
                                "calendar; publish again to finish.\n\n",
                      stopped = "\n\nNothing was removed from the calendar; publish again to "
                                "finish.\n\n" +
                                none,
                      notRead = "The server's answer was too large (over 64 MiB), far beyond any "
                                "calendar's: Taskloom stopped reading it.";
        // clang-format off
        QTest::newRow("%2F in a folder's name; whole addresses, encoded names, a status alone; a sub-collection and another folder left; DELETE 404 is done")
            << "/cal/a%2Fb/" << QList{listed("/cal/a%2Fb/",
                response("https://dav.example.com/cal/a%2Fb/taskloom-018618c0-a%20b.ics", "<getetag>W/\"2\"</getetag>", "200") +
                response("/cal/a%2Fb/taskloom-018618c0-sub/", "<resourcetype><collection/></resourcetype>") +
                response("/cal/a/b/taskloom-018618c0-other.ics", "<getetag>\"3\"</getetag>")), http("201 Created"), http("404 Not Found")}
            << "PROPFIND /cal/a%2Fb/\nPUT /cal/a%2Fb/" + paint + " *\nDELETE /cal/a%2Fb/taskloom-018618c0-a%20b.ics W/\"2\"" << "1 event published, 0 updated, 1 removed, 0 unchanged.";
        QTest::newRow("ETags holding a line break, listed") << "/cal/" << QList{listed(l, response(p, injecting) + response("/cal/taskloom-018618c0-stale.ics", injecting))} << "PROPFIND /cal/"
            << "1 event could not be published. 1 event could not be removed. Nothing was removed from the calendar; publish again to finish.\n\n" + skipped + "\n• Kitchen: Paint\n\n" + skipped + "\n• taskloom-018618c0-stale.ics\n\n" + none;
        QTest::newRow("an ETag holding a line break, read back") << "/cal/"
            << QList{listed(l, response(p, "<getetag>\"1\"</getetag>")), http("207 Multi-Status", multistatus(response(p, injecting + "<C:calendar-data>edited</C:calendar-data>")))}
            << "PROPFIND /cal/\nREPORT /cal/" << notSent + skipped + "\n• Kitchen: Paint\n\n" + none;
        QTest::newRow("REPORT 405: written as listed; changed meanwhile: sent again with the new ETag") << "/cal/"
            << QList{changed[0], http("405 Method Not Allowed"), changed[1], changed[2], http("204 No Content")}
            << again + "\nPUT " + p + " \"2\"" << "0 events published, 1 updated, 0 removed, 0 unchanged.";
        QTest::newRow("REPORT 403; changed again: not a third time") << "/cal/" << QList{changed[0], http("403 Forbidden"), changed[1], changed[2], changed[1]} << again + "\nPUT " + p + " \"2\""
            << notSent + "Changed on the server while publishing (HTTP 412): publish again.\n• Kitchen: Paint\n\n" + none;
        QTest::newRow("REPORT 501; the new ETag holding a line break: not sent") << "/cal/"
            << QList{changed[0], http("501 Not Implemented"), changed[1], http("207 Multi-Status", multistatus(response(p, injecting)))}
            << again << notSent + skipped + "\n• Kitchen: Paint\n\n" + none;
        QTest::newRow("PUT 403, the UID taken: that event fails alone") << "/cal/" << QList{listed(l), http("403 Forbidden", taken)} << put
            << notSent + "Already in the calendar under another name, most likely from an .ics file imported earlier: remove the imported copies from the calendar, or publish to another calendar.\n• Kitchen: Paint\n\n" + none;
        // Radicale's answer; after a failure, nothing is removed.
        QTest::newRow("PUT 409, the UID taken: nothing removed") << "/cal/"
            << QList{listed(l, response("/cal/taskloom-018618c0-stale.ics", "<getetag>\"1\"</getetag>")), http("409 Conflict", taken)} << put
            << notSent + "Already in the calendar under another name, most likely from an .ics file imported earlier: remove the imported copies from the calendar, or publish to another calendar.\n• Kitchen: Paint\n\n" + none;
        QTest::newRow("PUT 500, escapes in the reason phrase: that event fails alone") << "/cal/" << QList{listed(l), http("500 \x1b]0;pwned\x07\x1b[31mBoom")}
            << put << notSent + "Refused by the server (HTTP 500 \\x1B]0;pwned\\x07\\x1B[31mBoom).\n• Kitchen: Paint\n\n" + none;
        QTest::newRow("PUT 207, 500 inside without a reason phrase: that event fails alone") << "/cal/"
            << QList{listed(l), http("207 Multi-Status", multistatus(response(p, "", "500")))} << put << notSent + "Refused by the server (HTTP 500).\n• Kitchen: Paint\n\n" + none;
        QTest::newRow("PUT 403: stops") << "/cal/" << QList{listed(l), http("403 Forbidden")} << put << "The server did not accept the user name or password (HTTP 403)." + stopped;
        QTest::newRow("PUT 207, 507 inside: stops") << "/cal/" << QList{listed(l), http("207 Multi-Status", multistatus(response(p, "", "507 Insufficient Storage")))}
            << put << "The calendar has no room left: the server's storage quota is full (HTTP 507)." + stopped;
        QTest::newRow("PUT moved: not followed, stops") << "/cal/" << QList{listed(l), http("301 Moved Permanently", {}, "Location: https://elsewhere.example/cal/\r\n")}
            << put << "The server says the calendar is at another address (HTTP 301): publish to https://elsewhere.example/cal/." + stopped;
        QTest::newRow("PUT unanswered: stops") << "/cal/" << QList{listed(l), QByteArray()} << put << "The server did not answer within 0.3 seconds." + stopped;
        QTest::newRow("DELETE 207, 424 inside; escapes in a name") << "/cal/"
            << QList{listed(l, response("/cal/taskloom-018618c0-%1B[31m.ics", "<getetag>\"1\"</getetag>")), http("201 Created"), http("207 Multi-Status", multistatus(response("/cal/x", "", "424 Failed Dependency")))}
            << put + "\nDELETE /cal/taskloom-018618c0-%1B%5B31m.ics \"1\"" << "1 event could not be removed.\n\nRefused by the server (HTTP 424 Failed Dependency).\n• taskloom-018618c0-\\x1B[31m.ics\n\n" + one;
        QTest::newRow("listing: a web page") << "/cal/" << QList{http("200 OK", "<html/>")} << "PROPFIND /cal/"
            << "The address is not a calendar on this server (HTTP 200). Check it: it is the calendar's own address, such as https://example.com/calendars/ann/work/.";
        QTest::newRow("listing: 207, not WebDAV") << "/cal/" << QList{http("207 Multi-Status", "<html/>")} << "PROPFIND /cal/" << "The server's answer could not be read (not a WebDAV listing).";
        QTest::newRow("listing: 64 MiB, read") << "/cal/" << QList{http("207 Multi-Status", exact), http("201 Created")} << put << one;
        QTest::newRow("listing: over 64 MiB announced") << "/cal/" << QList{"HTTP/1.1 207 Multi-Status\r\nContent-Length: 67108865\r\n\r\n<"_ba} << "PROPFIND /cal/" << notRead;
        QTest::newRow("listing: over 64 MiB sent") << "/cal/" << QList{"HTTP/1.1 207 Multi-Status\r\nConnection: close\r\n\r\n" + QByteArray(65 << 20, ' ')} << "PROPFIND /cal/" << notRead;
        QTest::newRow("listing unanswered") << "/cal/" << QList{QByteArray()} << "PROPFIND /cal/" << "The server did not answer within 0.3 seconds.";
        QTest::newRow("listing dripping, the deadline") << "/cal/" << QList{http("207 Multi-Status", QByteArray(100000, ' '))} << "PROPFIND /cal/" << "The server did not answer within 0.9 seconds.";
        QTest::newRow("listing: a folder, not a calendar") << "/cal/" << QList{http("207 Multi-Status", multistatus(response(l, "<resourcetype><collection/></resourcetype>")))}
            << "PROPFIND /cal/" << "The address is not a calendar on this server: it names a folder that holds no calendar events. Check it: it is the calendar's own address, such as https://example.com/calendars/ann/work/.";
        // Addresses as typed: the front ends take them through CalendarAddress.
        QTest::newRow("typed: blanks, a capital scheme, no final slash") << " HTTP://127.0.0.1:%1/cal " << QList{listed(l), http("201 Created")} << put << one;
        QTest::newRow("plain http to a localhost lookalike: nothing sent") << "http://localhost.example.com/cal/" << QList{listed(l)} << ""
            << "Taskloom sends your password only over an encrypted connection: the address must start with https://. Plain http:// is for a server on this computer only (localhost or 127.0.0.1).";
        QTest::newRow("no scheme") << "dav.example.com/ann/" << QList{listed(l)} << ""
            << "\"dav.example.com/ann/\" is not a calendar address. Give the calendar's own address, such as https://example.com/calendars/ann/work/.";
        QTest::newRow("a password inside, not repeated") << "https://ann:Secret@dav.example.com/" << QList{listed(l)} << ""
            << "\"https://dav.example.com/\" is not a calendar address. Give the calendar's own address, such as https://example.com/calendars/ann/work/.";
        QTest::newRow("no server") << "/cal/" << QList<QByteArray>() << "" << "The server could not be reached: Connection refused.";
        // clang-format on
    }

    void canned()
    {
        QFETCH(QString, path);
        QFETCH(QList<QByteArray>, answers);
        const bool dripping = QByteArray(QTest::currentDataTag()).contains("dripping");
        CannedServer server(answers, dripping ? 20 : 0);
        const QString port = QString::number(server.serverPort());
        const QString typed = path.startsWith('/') ? "http://127.0.0.1:" + port + path
                                                   : QString(path).replace("%1", port);
        if (answers.isEmpty())
            server.close();
        const int timeout = dripping || answers.contains(QByteArray()) ? 300 : 20000;
        QElapsedTimer clock;
        clock.start();
        QTEST(publish(CalendarAddress::fromUserInput(typed), plan("Paint"), Kitchen,
                      {"ann", "pw", timeout})
                  .report(),
              "report");
        QVERIFY(timeout > 300 || clock.elapsed() < 3000);
        static const QRegularExpression sent(
            "([A-Z]+ \\S+) HTTP/1\\.1\\r|\\nIf-(?:None-)?Match: ([^\\r]*)");
        QStringList requests;
        for (const QRegularExpressionMatch& match :
             sent.globalMatch(QString::fromUtf8(server.received)))
            match.hasCaptured(1) ? requests.append(match.captured(1))
                                 : void(requests.last() += ' ' + match.captured(2));
        QTEST(requests.join('\n'), "requests");
        QCOMPARE(server.received.count("\r\nAuthorization: Basic YW5uOnB3\r\n"),
                 requests.size()); // ann:pw
    }

    // A server with a certificate of its own making: nothing is sent to it, so a request,
    // or the password, that reached it would end otherwise than as this failure.
    void untrustedCertificate()
    {
        QSslServer tlsServer;
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(test::bytesOf(DATA_DIR "/selfsigned.crt")));
        tls.setPrivateKey(QSslKey(test::bytesOf(DATA_DIR "/selfsigned.key"), QSsl::Rsa));
        tlsServer.setSslConfiguration(tls);
        QVERIFY(tlsServer.listen(QHostAddress::LocalHost));
        const PublishResult result =
            publish(QStringLiteral("https://127.0.0.1:%1/ann/work/").arg(tlsServer.serverPort()),
                    plan("Paint"));
        QCOMPARE(result.stopped.kind, Kind::Tls);
        QCOMPARE(result.report(), result.stopped.message());
    }

    // First publish; again unchanged, an hour later; then after someone moved an event in the
    // calendar and a task was lengthened: the plan's own events, read back from the server's
    // files with libical. Only events that differ from the plan are written; the lengthened
    // task keeps its events' names. Someone else's event and another project's stay.
    void publishThenKeepInStep()
    {
        const QByteArray dentist = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Ann//EN\r\n"
                                   "BEGIN:VEVENT\r\nUID:dentist@example.com\r\nDTSTAMP:20261201T08"
                                   "0000Z\r\nDTSTART:20261208T100000\r\nSUMMARY:Dentist\r\n"
                                   "END:VEVENT\r\nEND:VCALENDAR\r\n";
        QCOMPARE(m_server.request("PUT", m_calendar + "dentist.ics", dentist), 201);
        QVERIFY(publish("Dig\nSow", "Garden").succeeded());

        const QString tasks = "Clear the room + 2\nOrder tiles + 1\nLay the tiles + 3";
        QCOMPARE(publish(tasks).report(), "4 events published, 0 updated, 0 removed, 0 unchanged.");
        // Monday to Friday from Monday 12/7: Thursday, Friday and Monday are two runs.
        QMap<QString, QByteArray> files = stored();
        QCOMPARE(readBack(files),
                 QStringList({"Kitchen: Clear the room |20261207T090000|FREQ=DAILY;COUNT=2",
                              "Kitchen: Lay the tiles  (2)|20261214T090000|",
                              "Kitchen: Lay the tiles |20261210T090000|FREQ=DAILY;COUNT=2",
                              "Kitchen: Order tiles |20261209T090000|"}));
        QCOMPARE(files.size(), 7);
        QCOMPARE(publish(m_server.url(m_calendar), plan(tasks, Kitchen, QTime(9, 0))).report(),
                 "0 events published, 0 updated, 0 removed, 4 unchanged.");
        QCOMPARE(stored(), files); // a rewrite would change at least DTSTAMP, and the ETag

        const QString clear = ResourceName::forUid(Kitchen, plan(tasks)[0].uid);
        QCOMPARE(m_server.request("PUT", m_calendar + clear,
                                  QByteArray(files[clear]).replace("T09", "T07")),
                 201);
        QCOMPARE(publish("Clear the room + 2\nOrder tiles + 1\nLay the tiles + 4").report(),
                 "0 events published, 2 updated, 0 removed, 2 unchanged.");
        // The moved event is back as first stored; of the rest, only the lengthened run differs.
        QMap<QString, QByteArray> now = stored();
        const QString lastRun = ResourceName::forUid(Kitchen, plan(tasks)[3].uid);
        QVERIFY(now.take(lastRun).contains("COUNT=2") && files.remove(lastRun) == 1);
        QCOMPARE(now, files);
    }

    void interruptedThenFinished()
    {
        QVERIFY(publish("Stale").succeeded());
        const QString tasks = QString("Task\n").repeated(12);

        // Cancelled once the listing and two events were answered.
        PublishResult result = publish(m_server.url(m_calendar), plan(tasks), Kitchen,
                                       {RadicaleServer::User, RadicaleServer::Password}, 3);
        QVERIFY(result.cancelled);
        QVERIFY(result.created >= 2 && result.created < 12);
        QVERIFY(stored().contains(ResourceName::forUid(Kitchen, plan("Stale")[0].uid)));

        result = publish(tasks);
        QVERIFY2(result.succeeded(), qPrintable(result.report()));
        QCOMPARE(result.removed, 1);
        QCOMPARE(stored().size(), 12);
    }

    // Ten events named, then how many more.
    void reportOfManyFailures()
    {
        PublishResult result{PublishResult::Stage::Sending};
        for (int n = 1; n <= 12; ++n)
            result.failures.append({QStringLiteral("Task %1").arg(n), false, {Kind::Server, 500}});
        QCOMPARE(result.report(),
                 "12 events could not be published. Nothing was removed from the calendar; "
                 "publish again to finish.\n\nRefused by the server (HTTP 500).\n• Task 1\n"
                 "• Task 2\n• Task 3\n• Task 4\n• Task 5\n• Task 6\n• Task 7\n• Task 8\n"
                 "• Task 9\n• Task 10\n• … and 2 more\n\n0 events published, 0 updated, 0 removed, "
                 "0 unchanged.");
    }
};

QTEST_GUILESS_MAIN(TestCalDav)
#include "test_caldav.moc"
