// Runs the built taskloom-cli as a process, the way a script would.
#include "radicaleserver.h"
#include "testfiles.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using taskloom::test::bytesOf;
using taskloom::test::put;
using taskloom::test::RadicaleServer;

namespace {

// clang-format off
const QByteArray Csv = "Subject,Start Date,Start Time,End Date,End Time,All Day Event,Description,Location,Private\r\n";
const QByteArray Table = "Task\tStart Date\tEnd Date\tTask Duration\n";
const QByteArray Tasks = "Paint + 3 days\r\nTile, grout + 2\n//Call \"Bob\" + 2.5\n";
// Starts on a Friday; the working week applies. Each run finds it as out/Kitchen.v2.TASKLOOM
// (more than one dot, capitals). everyday.taskloom: the same, every day counts.
const QByteArray Kitchen = QByteArray("{'format':'taskloom-project','version':1,'project':'Kitchen','id':'3f2b8c1e-0d4a-4c3e-"
    "9a57-1b2c3d4e5f60','tasks':['Clear + 2','//Order + 1','Lay +4'],'start':'2026-12-11','adjustToWorkingWeek':true,'more':[1]}")
    .replace('\'', '"');
// clang-format on

} // namespace

class TestCli : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir; // task files, settings; out/ for each run
    RadicaleServer m_server;
    int m_calendars = 0;

    // `args`: one run, or several with "||" between; each may start with NAME=VALUE for its
    // environment. $DIR: the temporary folder; $URL: a new calendar on the server. `out`:
    // standard output of the last run, then the files --csv and --ics name. `err`: part of
    // each line of standard error, one line a part (a usage error adds the line that points
    // to --help). `made`: the project --save-project wrote, or a part of the picture
    // --chart drew or of the events the calendar holds after a publish.
    void row(const char* name, int exitCode, const QString& args, const QByteArray& in,
             const QByteArray& out, const char* err = "", const QByteArray& made = {})
    {
        QTest::newRow(name)
            << QString(args).replace("$DIR", m_dir.path()) << in << exitCode << out
            << QString(err).replace("$DIR", m_dir.path()) +
                   (exitCode == 2 ? "\nTry 'taskloom-cli --help' for more information." : "")
            << QByteArray(made).replace("$DIR", m_dir.path().toUtf8()).replace('\'', '"');
    }

private Q_SLOTS:
    // The calendar server, task files of exactly 64 MiB and one byte more ("A + 1" and zero
    // bytes, sparse), the user's holidays, a closure list with a slip, and one named .ICS.
    void initTestCase()
    {
        QCOMPARE(m_server.start(), QString());
        qputenv("TASKLOOM_TODAY", "2026-12-07");    // a Monday
        qputenv("SOURCE_DATE_EPOCH", "1796601600"); // 2026-12-07 00:00 UTC
        // No display, password or keychain, whatever the desktop running the tests has.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR",
                                 "TASKLOOM_CALDAV_PASSWORD"})
            qunsetenv(name);
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/taskloom");
        // clang-format off
        for (const auto& [name, bytes] : QList<std::pair<const char*, QByteArray>>{
                 {"tasks.txt", Tasks}, {"exact.txt", "A + 1"}, {"huge.txt", "A + 1"},
                 {"workingweek.txt", "1\n0\n1\n"}, {"closure.txt", "2026-12-28 Stocktake\nsoon\n"}, {"Closure.ICS", "2026-12-28\n"},
                 {"daysoff.txt", "2026-12-24 Christmas Eve\n2026-12-25 Christmas Day\n"},
                 {"everyday.taskloom", QByteArray(Kitchen).replace("true", "false")}, {"bad.taskloom", Tasks}})
            QVERIFY(put(m_dir.filePath(name), bytes));
        // clang-format on
        QVERIFY(QFile::resize(m_dir.filePath("exact.txt"), 64 * 1024 * 1024));
        QVERIFY(QFile::resize(m_dir.filePath("huge.txt"), 64 * 1024 * 1024 + 1));
    }

    void init()
    {
        QVERIFY(QDir(m_dir.filePath("out")).removeRecursively() &&
                put(m_dir.filePath("out/Kitchen.v2.TASKLOOM"), Kitchen));
    }

    void run_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QByteArray>("made");
        // clang-format off
        const QByteArray table = Table + "My Project: Paint \t2026-12-07\t2026-12-09\t3\nMy Project: Tile, grout \t2026-12-10\t"
                                         "2026-12-11\t2\nMy Project: Call \"Bob\" \t2026-12-10\t2026-12-14\t2.5\n";
        // A table of one task, from its first day to its last.
        const auto one = [](const char* task, const char* first, const char* last, const char* days) {
            return Table + QStringLiteral("My Project: %1\t%2\t%3\t%4\n").arg(task, first, last, days).toUtf8();
        };
        row("task file, shipped week; other rows read standard input", 0, "$DIR/tasks.txt", "", table);
        row("CSV file, project, every day, start, hours", 0, "--csv $DIR/out/p.csv --project X --every-day --start 2026-12-12 "
            "--settings $DIR/none --starts-at \"7:00 AM\" --ends-at 15:00 -", "P + 2",
            Csv + "X: P ,12/12/2026,7:00 AM,12/13/2026,15:00,False,P ,Home,True\r\n");
        // The table needs no hour files nor SOURCE_DATE_EPOCH; the damaged week is told and its
        // missing days are off.
        row("table, damaged week, no hour files", 0, "SOURCE_DATE_EPOCH=soon --settings $DIR", "P + 2",
            one("P ", "2026-12-07", "2026-12-09", "2"), "Error: workingweek.txt is damaged (lines 4, 5, 6 and 7).");
        row("iCalendar, \"-\": timed", 0,
            "--ics - --project X --every-day --start 2026-12-12 --starts-at \"9:00 AM\" --ends-at \"6:00 PM\"", "P + 2",
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Taskloom//Taskloom 1.4//EN\r\nCALSCALE:GREGORIAN\r\nX-WR-CALNAME:X\r\n"
            "BEGIN:VEVENT\r\nUID:f3861873-aa8b-5dbe-b460-b1a75b6a9672@taskloom\r\nDTSTAMP:20261207T000000Z\r\n"
            "DTSTART:20261212T090000\r\nDTEND:20261212T180000\r\nRRULE:FREQ=DAILY;COUNT=2\r\nSUMMARY:X: P \r\nDESCRIPTION:P \r\n"
            "LOCATION:Home\r\nCLASS:PRIVATE\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        // Wednesday 12/23, then Christmas Eve and Day off, then Monday and Tuesday.
        row("daysoff.txt of the settings folder", 0, "--settings $DIR --week 1111100 --start 2026-12-23", "A +3",
            one("A ", "2026-12-23", "2026-12-29", "3"));
        row("--no-days-off", 0, "--no-days-off --settings $DIR --week 1111100 --start 2026-12-24", "A +2",
            one("A ", "2026-12-24", "2026-12-25", "2"));
        row("--days-off instead of daysoff.txt, a damaged line told", 0, "--days-off $DIR/closure.txt --settings $DIR --week "
            "1111100 --start 2026-12-24", "A +3", one("A ", "2026-12-24", "2026-12-29", "3"), "closure.txt line 2 is not a date");
        row("--days-off of dates named .ICS: a calendar that is none", 1, "--days-off $DIR/Closure.ICS", "A", "",
            "Closure.ICS is not an iCalendar file");
        row("--days-off missing", 1, "--days-off $DIR/none.txt", "A", "", "Cannot read $DIR/none.txt: ");
        row("--days-off, --no-days-off", 2, "--days-off $DIR/closure.txt --no-days-off", "A", "", "not both");
        row("task file of 64 MiB", 0, "$DIR/exact.txt", "", one("A ", "2026-12-07", "2026-12-07", "1"));
        row("task file past 64 MiB", 1, "$DIR/huge.txt", "", "", "Cannot read $DIR/huge.txt: it holds more than 64 MiB of task text.");
        row("CSV into a pipe (/dev/stdout): written as a stream", 0, "--csv /dev/stdout --starts-at 8:00 --ends-at 16:00", "P",
            Csv + "My Project: P,12/07/2026,8:00,12/07/2026,16:00,False,P,Home,True\r\n");
        row("CSV hours missing", 1, "--csv - --settings $DIR", Tasks, "", "workingweek.txt is damaged\nworkingday_starts_at.txt "
            "file not found.\ngive --starts-at.\nworkingday_ends_at.txt file not found.\ngive --ends-at.");
        row("empty project name", 1, "--project= --csv - --starts-at 8:00 --ends-at 16:00", "P", "", "Please enter a project name.");
        row("CSV below a file", 1, "--csv $DIR/tasks.txt/p.csv", Tasks, "", "Cannot write $DIR/tasks.txt/p.csv: ");
        // A project file, and each option over it: the December days Clear starts and
        // ends (the "//" task Order lasts its first day), then Lay's.
        const auto kitchen = [](const char* name, const QString& days) {
            const QStringList d = days.split(' ');
            return Table + QStringLiteral("%1: Clear \t2026-12-%2\t2026-12-%3\t2\n%1: Order \t2026-12-%2\t2026-12-%2\t1\n"
                                          "%1: Lay \t2026-12-%4\t2026-12-%5\t4\n").arg(name, d[0], d[1], d[2], d[3]).toUtf8();
        };
        const QString k = "$DIR/out/Kitchen.v2.TASKLOOM";
        row("every day in the file, no week read", 0, "--settings $DIR/none $DIR/everyday.taskloom", "", kitchen("Kitchen", "11 12 12 15"));
        // Saturday works, Sunday does not.
        row("--week turns the week on", 0, "--week 1111110 $DIR/everyday.taskloom", "", kitchen("Kitchen", "11 12 12 16"));
        // --save-project writes the inputs given, then the run goes on as usual. Over the
        // project file read, it keeps its id and the keys it does not know; saved as another
        // file, a copy: a project of its own, with a new id.
        row("saved over the project file read", 0, "--save-project " + k + ' ' + k, "", kitchen("Kitchen", "11 14 14 17"), "", Kitchen);
        row("--right-away and --project over it, saved as a copy", 0, k + " --right-away --project K2 --save-project $DIR/out/p.taskloom",
            "", kitchen("K2", "07 08 08 11"), "", QByteArray(Kitchen).replace("\"Kitchen\"", "\"K2\"")
                .replace("\"2026-12-11\"", "\"right-away\"").replace("\"id\":\"3f2b8c1e-0d4a-4c3e-9a57-1b2c3d4e5f60\",", ""));
        // A project followed through time (Monday to Friday): saved on 7 December to start on
        // the 14th; on the 21st A and B are done and the rest re-planned; on 4 January it is
        // re-planned again (C and D move, the file keeps the 21st's progress).
        const QString week = "--week 1111100 --no-days-off ", saved = " $DIR/out/p.taskloom";
        row("followed through time", 0, "TASKLOOM_TODAY=2026-12-07 " + week + "--start 2026-12-14 --project K --save-project" + saved +
                " -||TASKLOOM_TODAY=2026-12-21 " + week + "--done 1,2 --replan --save-project" + saved + saved +
                "||TASKLOOM_TODAY=2027-01-04 " + week + "--replan" + saved, "A + 2\nB + 3\n//C + 2\nD + 4\n",
            Table + "K: A \t2026-12-14\t2026-12-15\t2\nK: B \t2026-12-16\t2026-12-18\t3\n"
                    "K: C \t2027-01-04\t2027-01-05\t2\nK: D \t2027-01-06\t2027-01-11\t4\n", "",
            "{'format':'taskloom-project','version':1,'project':'K','tasks':['A + 2','B + 3','//C + 2','D + 4'],'start':'2026-12-14',"
            "'adjustToWorkingWeek':true,'replannedOn':'2026-12-21','done':[{'task':'A','occurrence':1,'start':'2026-12-14',"
            "'end':'2026-12-15'},{'task':'B','occurrence':1,'start':'2026-12-16','end':'2026-12-18'}]}");
        // Done on its first day, A ends today; B follows, and the project stops moving with
        // the clock. The last task may be named: B is not done, as it was not.
        row("right away, done early: pinned", 0, week + "--right-away --done 1 --not-done 2 --save-project" + saved + " -",
            "A + 2\nB + 3\n", Table + "My Project: A \t2026-12-07\t2026-12-07\t2\nMy Project: B \t2026-12-08\t2026-12-10\t3\n", "",
            "{'format':'taskloom-project','version':1,'project':'My Project','tasks':['A + 2','B + 3'],'start':'2026-12-07',"
            "'adjustToWorkingWeek':true,'done':[{'task':'A','occurrence':1,'start':'2026-12-07','end':'2026-12-07'}]}");
        row("a refused build with --done saves nothing", 1, "--start 2026-12-06 --done 1 --save-project" + saved, Tasks, "",
            "Your project is set to start on a past date.");
        row("--done 0", 2, "--done 0", Tasks, "", "--done takes task numbers from 1, separated by commas, not \"0\".");
        row("--not-done 1,,2", 2, "--not-done 1,,2", Tasks, "", "not an empty item.");
        row("a task in both lists", 2, "--done 1,2 --not-done 2", Tasks, "", "Task 2 is in both --done and --not-done.");
        row("--done naming no task", 2, "--done 2", "A", "", "--done names task 2, but the plan has 1 task.");
        row("damaged project file", 1, "$DIR/bad.taskloom", "", "", "Cannot read $DIR/bad.taskloom: The file is not a Taskloom project");
        row("--start, --right-away", 2, "--start 2026-12-08 --right-away", Tasks, "", "not both");
        row("bad --start", 2, "--start 2026-13-01", Tasks, "", "--start takes a date");
        row("bad --week", 2, "--week 11111x0", Tasks, "", "--week takes seven characters");
        row("--week of eight", 2, "--week 11111000", Tasks, "", "--week takes seven characters");
        row("--week, --every-day", 2, "--week 1111100 --every-day", Tasks, "", "not both");
        row("two task files", 2, "a.txt b.txt", "", "", "at most one");
        row("CSV and iCalendar both \"-\"", 2, "--csv - --ics -", Tasks, "", "Only one of");
        row("SOURCE_DATE_EPOCH not a time", 2, "SOURCE_DATE_EPOCH=soon --ics -", Tasks, "", "SOURCE_DATE_EPOCH must be a whole number");

        // Pictures, with no display and with one that cannot be reached: the program draws
        // offscreen either way. Three rows under a 44-pixel header, 22 each; the format told
        // by the last dot's extension in any case.
        const QString unreachable = "DISPLAY=:987 QT_QPA_PLATFORM=xcb ";
        row("SVG named plan.v2.SVG, no display", 0, "--chart $DIR/out/plan.v2.SVG", Tasks, "", "", "viewBox=\"0 0 1600 110\"");
        row("PNG 400 wide, the least, unreachable display", 0, unreachable + "--chart $DIR/out/p.png --chart-width 400", Tasks, "", "",
            QByteArray::fromHex("49484452000001900000006e"));
        row("PDF on A3, unreachable display", 0, unreachable + "--chart $DIR/out/p.pdf --chart-paper A3", Tasks, "", "",
            "/MediaBox [0 0 1191.000000 842.000000]");
        // 800 rows: 44 + 800 x 22 pixels high.
        // Every output is checked before any is written: no CSV beside a refused picture.
        row("CSV and a PNG too tall: neither written", 1, "--csv $DIR/out/p.csv --starts-at 8:00 --ends-at 16:00 --chart $DIR/out/p.png",
            QByteArray("T\n").repeated(800), "", "The picture would be 1,600 × 17,644 pixels");
        // The hours are read only for the calendar files, and only as hours.
        row("an hour that is no hour", 2, "--csv - --starts-at none", Tasks, "",
            "--starts-at takes an hour such as 9:00 AM or 17:30 (or nothing, for no hours), not \"none\".");
        row("an end no later than the start", 2, "--ics - --starts-at \"9:00 AM\" --ends-at 9:00", Tasks, "",
            "Your 'Ends At' Hour should be higher.");
        row("other extension", 2, "--chart p.jpg", "", "", "ending in .svg, .png or .pdf");
        row("width for a PDF", 2, "--chart p.pdf --chart-width 900", "", "", "--chart-width is for SVG and PNG");
        row("paper for an SVG", 2, "--chart p.svg --chart-paper a3", "", "", "--chart-paper is for PDF");
        row("other paper", 2, "--chart p.pdf --chart-paper a5", "", "", "a4 or a3");
        row("too narrow", 2, "--chart p.png --chart-width 399", "", "", "pixels from 400, not \"399\"");
        row("width alone", 2, "--chart-width 900", "", "", "go with --chart");

        // Publishing to Radicale: two tasks of one run each, so two events.
        const QString publish = QString("\"TASKLOOM_CALDAV_PASSWORD=") + RadicaleServer::Password +
                                "\" --project Kitchen --publish $URL --user ann";
        const QByteArray paint = "Paint + 3\nTile + 2\n";
        // Paint from Monday 7, in the shipped hours.
        row("first publish", 0, publish, paint, "2 events published, 0 updated, 0 removed, 0 unchanged.\n", "",
            "DTSTART:20261207T090000\r\nDTEND:20261207T180000\r\n");
        // The saved file says where the window will publish it next; renamed, it keeps its events.
        row("saved, renamed, from the file: the same events", 0, publish + " --save-project" + saved + "||" +
                QString(publish).replace("Kitchen", "Renamed") + saved, paint, "0 events published, 2 updated, 0 removed, 0 unchanged.\n",
            "", "{'format':'taskloom-project','version':1,'project':'Kitchen','tasks':['Paint + 3','Tile + 2'],'start':'right-away',"
            "'adjustToWorkingWeek':true,'calendarUrl':'$URL','calendarUser':'ann'}");
        row("wrong password", 1, QString(publish).replace(RadicaleServer::Password, "wrong"), paint, "",
            "The server did not accept the user name or password (HTTP 401).");
        // No keychain to ask is not "no password" but a keychain that failed.
        row("no password, no keychain", 1, "--project Kitchen --publish $URL --user ann", paint, "", "set TASKLOOM_CALDAV_PASSWORD, or "
            "publish once from the window with \"Remember in the system keychain\" ticked. (No system keychain is available.)");
        row("no user", 2, "--publish $URL", paint, "", "--publish and --user go together.");
        // The address is checked before anything is written: no password reaches the file.
        row("a password in the address", 1, "--publish https://ann:Secret@dav.example/cal/ --user ann --save-project" + saved, paint, "",
            "\"https://dav.example/cal/\" is not a calendar address.");
        row("summary and CSV to standard output", 2, publish + " --csv -", paint, "", "--publish prints its summary on standard output");
        // clang-format on
    }

    void run()
    {
        QFETCH(QString, arguments);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        QFETCH(QByteArray, made);
        QString calendar;
        if (arguments.contains("$URL")) {
            calendar = QStringLiteral("ann/cli%1/").arg(++m_calendars);
            QCOMPARE(m_server.makeCalendar(calendar), QString());
            const QString url = m_server.url(calendar).toString();
            arguments.replace("$URL", url);
            made.replace("$URL", url.toUtf8());
        }
        QProcess cli;
        QStringList args;
        // The file an option of the last run names, if any.
        const auto given = [&args](const char* option) {
            return args.contains(option) ? args.at(args.indexOf(option) + 1) : QString();
        };
        QString saved; // the project file any run wrote
        for (const QString& command : arguments.split("||")) {
            args = QProcess::splitCommand(command);
            saved = args.contains("--save-project") ? given("--save-project") : saved;
            // The program after the NAME=VALUE settings, as env runs it.
            qsizetype program = 0;
            while (!args.value(program).startsWith('-') && args.value(program).contains('='))
                ++program;
            args.insert(program, QCoreApplication::applicationDirPath() + "/taskloom-cli");
            cli.start("env", args);
            cli.write(input);
            cli.closeWriteChannel();
            QVERIFY(cli.waitForFinished(20000));
        }
        QCOMPARE(cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1, exitCode);
        QTEST(cli.readAllStandardOutput() + bytesOf(given("--csv")) + bytesOf(given("--ics")),
              "out");
        const QStringList parts = err.isEmpty() ? QStringList() : err.split('\n');
        QStringList lines = QString::fromUtf8(cli.readAllStandardError()).split('\n');
        bool told = lines.takeLast().isEmpty() && lines.size() == parts.size();
        for (qsizetype i = 0; told && i < lines.size(); ++i)
            told = lines[i].startsWith("taskloom-cli: ") && lines[i].contains(parts[i]);
        QVERIFY2(told, qPrintable(lines.join('\n')));

        QByteArray drawn = bytesOf(given("--chart"));
        if (!calendar.isEmpty()) { // what the server holds, instead
            const QList<QByteArray> events = m_server.storedFiles(calendar).values();
            QCOMPARE(events.size(), exitCode == 0 ? 2 : 0);
            drawn = QByteArrayList(events).join();
        }
        QVERIFY(!saved.isEmpty() || (made.isEmpty() ? drawn.isEmpty() : drawn.contains(made)));
        if (!saved.isEmpty()) { // its id: the one expected, else a new one
            QJsonObject file = QJsonDocument::fromJson(bytesOf(saved)).object();
            QJsonObject expected = QJsonDocument::fromJson(made).object();
            const QString id = file.take("id").toString(), kept = expected.take("id").toString();
            QCOMPARE(file, expected);
            QVERIFY(exitCode != 0 || (kept.isEmpty() ? !QUuid::fromString(id).isNull() &&
                                                           !Kitchen.contains(id.toUtf8())
                                                     : id == kept));
        }
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
