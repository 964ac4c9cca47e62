#include "plan/daysofffile.h"
#include "plan/plandocument.h"
#include "testfiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace taskloom;
using taskloom::test::bytesOf;
using taskloom::test::put;

namespace {

const QString Abcd = "A + 2\nB + 3\n//C + 2\nD + 4\n";

// The rows as "A 12-14..12-15" ("✓" when done), one a row.
QString rowsOf(const PlanDocument& plan)
{
    QStringList rows;
    for (const ScheduleRow& row : plan.schedule().rows)
        rows << row.task.section(": ", 1).trimmed() + ' ' + row.start.toString("MM-dd") + ".." +
                    row.end.toString("MM-dd") + (row.done ? "✓" : "");
    return rows.join(" | ");
}

PlanChoices onDate(const QString& tasks, QDate start)
{
    return {tasks, "K", StartOption::OnPickedDate, start, true};
}

} // namespace

class TestPlan : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    // A project followed through time, Monday to Friday, no dates off. Steps, one after
    // another: "on YYYY-MM-DD" (today), "build", "done N" / "not done N" (a row, from 1),
    // "replan", "reopen" (saved, then opened in a new plan), "tasks TEXT", "right away".
    void progress_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("rows");
        const QString saved = "on 2026-12-07|build|reopen";
        // clang-format off
        QTest::newRow("saved before the start") << saved << "A 12-14..12-15 | B 12-16..12-18 | C 12-16..12-17 | D 12-18..12-23";
        QTest::newRow("opened after the start: as it was") << saved + "|on 2026-12-21" << "A 12-14..12-15 | B 12-16..12-18 | C 12-16..12-17 | D 12-18..12-23";
        QTest::newRow("A and B done, re-planned") << saved + "|on 2026-12-21|build|done 1|done 2|replan" << "A 12-14..12-15✓ | B 12-16..12-18✓ | C 12-21..12-22 | D 12-23..12-28";
        QTest::newRow("reopened later: the same") << saved + "|on 2026-12-21|build|done 1|done 2|replan|reopen|on 2027-01-04" << "A 12-14..12-15✓ | B 12-16..12-18✓ | C 12-21..12-22 | D 12-23..12-28";
        QTest::newRow("re-planned again") << saved + "|on 2026-12-21|build|done 1|done 2|replan|reopen|on 2027-01-04|build|replan" << "A 12-14..12-15✓ | B 12-16..12-18✓ | C 01-04..01-05 | D 01-06..01-11";
        QTest::newRow("A, B and C done") << saved + "|on 2026-12-21|build|done 1|done 2|done 3|replan" << "A 12-14..12-15✓ | B 12-16..12-18✓ | C 12-16..12-17✓ | D 12-21..12-24";
        // Marked on Monday the 14th, its first day, A ends that day and pulls the rest in.
        QTest::newRow("done early pulls the next in") << saved + "|on 2026-12-14|build|done 1" << "A 12-14..12-14✓ | B 12-15..12-17 | C 12-15..12-16 | D 12-17..12-22";
        // Marked on Saturday the 19th, before D started: it ends on Friday the 18th.
        QTest::newRow("done before it started") << saved + "|on 2026-12-19|build|done 4" << "A 12-14..12-15 | B 12-16..12-18 | C 12-16..12-17 | D 12-18..12-18✓";
        QTest::newRow("not done again") << saved + "|on 2026-12-21|build|done 1|replan|build|not done 1" << "A 12-21..12-22 | B 12-23..12-25 | C 12-23..12-24 | D 12-25..12-30";
        // A task is known by its name and which of that name it is, not by its line.
        QTest::newRow("a line inserted above") << saved + "|on 2026-12-21|build|done 2|tasks Z + 1\n" + Abcd << "Z 12-14..12-14 | A 12-15..12-16 | B 12-16..12-18✓ | C 12-16..12-17 | D 12-18..12-23";
        QTest::newRow("renamed: not done") << saved + "|on 2026-12-21|build|done 1|tasks A2 + 2\nB + 3" << "A2 12-14..12-15 | B 12-16..12-18";
        QTest::newRow("the second of a name") << "on 2026-12-07|tasks X + 1\nX + 1\nX + 1|build|done 2" << "X 12-14..12-14 | X 12-07..12-07✓ | X 12-08..12-08";
        // Right away: marked on the 7th, A ends that day and the project is pinned to it.
        QTest::newRow("right away, pinned") << "on 2026-12-07|right away|tasks A + 2\nB + 3|build|done 1|reopen|on 2026-12-09" << "A 12-07..12-07✓ | B 12-08..12-10";
        // Built on the 7th, marked on the 9th: pinned to the start the plan showed, not that day.
        QTest::newRow("right away, marked later: pinned to its start") << "on 2026-12-07|right away|tasks Z + 1\nA + 2|build|on 2026-12-09|done 2|reopen" << "Z 12-07..12-07 | A 12-08..12-09✓";
        // clang-format on
    }
    void progress()
    {
        QFETCH(QString, steps);
        const QString file = m_dir.filePath("k.taskloom");
        auto plan = std::make_unique<PlanDocument>();
        plan->setWeek(WorkingWeek::mondayToFriday());
        PlanChoices choices = onDate(Abcd, QDate(2026, 12, 14));
        QDate today;
        for (const QString& step : steps.split('|')) {
            if (step.startsWith("on "))
                today = QDate::fromString(step.mid(3), Qt::ISODate);
            else if (step == "build")
                QCOMPARE(plan->build(choices, today), std::nullopt);
            else if (step.startsWith("done ") || step.startsWith("not done "))
                choices = plan->setDone(step.section(' ', -1).toInt() - 1, step.startsWith("done"),
                                        choices, today);
            else if (step == "replan")
                plan->replan(today);
            else if (step.startsWith("tasks "))
                choices.taskText = step.mid(6);
            else if (step == "right away")
                choices.startOption = StartOption::RightAway;
            else if (step == "reopen") {
                QCOMPARE(plan->save(file, choices), std::nullopt);
                plan = std::make_unique<PlanDocument>();
                plan->setWeek(WorkingWeek::mondayToFriday());
                QVERIFY(plan->open(file).project);
                const Project opened = ProjectFile::read(file).project.value();
                choices = {opened.taskText(), opened.name, opened.startOption, opened.startDate,
                           opened.adjustToWorkingWeek};
            }
            // Marked or re-planned, the schedule on hand is no longer the one to export.
            if (step == "replan" || step.startsWith("done") || step.startsWith("not done"))
                QVERIFY(!plan->isBuiltFrom(choices));
        }
        QCOMPARE(plan->build(choices, today), std::nullopt);
        QTEST(rowsOf(*plan), "rows");
    }

    // Only the project's own start may lie in the past; a refused build keeps what was built.
    void pastStart()
    {
        PlanDocument plan;
        plan.setWeek(WorkingWeek::mondayToFriday());
        const QDate today(2026, 12, 21);
        QCOMPARE(plan.build(onDate("A", QDate(2026, 12, 22)), today), std::nullopt);
        const std::optional<Problem> past = plan.build(onDate("B", QDate(2026, 12, 14)), today);
        QCOMPARE(past.value_or(Problem()).text,
                 "Your project is set to start on a past date. Please fix this.");
        QCOMPARE(rowsOf(plan), "A 12-22..12-22");
        const QString file = m_dir.filePath("past.taskloom");
        QVERIFY(put(file, R"({"format": "taskloom-project", "version": 1, "project": "K",
            "tasks": ["B"], "start": "2026-12-14", "adjustToWorkingWeek": true})"));
        QVERIFY(plan.open(file).project);
        QCOMPARE(plan.build(onDate("B", QDate(2026, 12, 14)), today), std::nullopt);
        QVERIFY(plan.build(onDate("B", QDate(2026, 12, 15)), today).has_value());
    }

    // The export checks, tasks first; the calendar key: the id once there is one, else the name.
    void exportChecksAndKey()
    {
        PlanDocument plan;
        plan.setWeek(WorkingWeek::mondayToFriday());
        const QDate today(2026, 12, 7);
        QCOMPARE(plan.build({"\n\n", "", StartOption::RightAway, today, true}, today),
                 std::nullopt);
        QCOMPARE(plan.exportCheck("").value_or(Problem()).text,
                 "Please add some tasks to your project.");
        QCOMPARE(plan.build({"A", "", StartOption::RightAway, today, true}, today), std::nullopt);
        QCOMPARE(plan.exportCheck("").value_or(Problem()).text, "Please enter a project name.");
        QCOMPARE(plan.exportCheck(" "), std::nullopt);
        QCOMPARE(plan.calendarKey("Kitchen"), "Kitchen");
        QCOMPARE(plan.save(m_dir.filePath("key.taskloom"), {"A", "Kitchen"}), std::nullopt);
        QVERIFY(!QUuid::fromString(plan.calendarKey("Kitchen")).isNull());
    }

    // Saving: the task lines as the build reads them, no user or password in an address, a
    // copy under another name a project of its own; a task list gives tasks and name only.
    void files()
    {
        PlanDocument plan;
        const QString kitchen = m_dir.filePath("Kitchen.taskloom");
        QVERIFY(plan.setCalendarTarget("https://ann:Secret@dav.example/cal/", "ann"));
        QCOMPARE(plan.save(kitchen, {"A + 2\r\n\r\n", "Kitchen"}), std::nullopt);
        const QJsonObject saved = QJsonDocument::fromJson(bytesOf(kitchen)).object();
        QCOMPARE(saved["tasks"].toArray(), QJsonArray{"A + 2"});
        QCOMPARE(saved["calendarUrl"].toString(), "https://dav.example/cal/");
        QVERIFY(!saved.contains("done") && !saved.contains("replannedOn"));
        const QString id = plan.id();
        QCOMPARE(plan.save(m_dir.filePath("./Kitchen.taskloom"), {"B", "Kitchen"}), std::nullopt);
        QCOMPARE(plan.id(), id);
        QCOMPARE(plan.save(m_dir.filePath("Copy.taskloom"), {"B", "Kitchen"}), std::nullopt);
        QVERIFY(plan.id() != id && !QUuid::fromString(plan.id()).isNull());

        QVERIFY(put(m_dir.filePath("Kitchen v2.plan.txt"), "Paint + 3\n"));
        const ProjectFile::Load list = plan.open(m_dir.filePath("Kitchen v2.plan.txt"));
        QVERIFY(list.tasksOnly);
        QCOMPARE(list.project->name, "Kitchen v2.plan");
        QCOMPARE(plan.id() + plan.filePath() + plan.calendarUrl(), QString());
    }

    // A file of dates off: a calendar by its name or its content, else dates; the years
    // a calendar's recurring days cover, from the year before to thirty after, both whole
    // (every 31st year from 1994: 2025 and 2056 only).
    void daysOffFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("read"); // the dates, or the error
        const QByteArray yearly = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//T//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:y\r\nDTSTART;VALUE=DATE:19940704\r\n"
                                  "RRULE:FREQ=YEARLY;INTERVAL=31\r\nSUMMARY:Fourth\r\n"
                                  "END:VEVENT\r\nEND:VCALENDAR\r\n";
        QTest::newRow("calendar named .txt") << "c.txt" << yearly << "2025-07-04 2056-07-04";
        QTest::newRow("dates named .ICS") << "d.ICS" << QByteArray("2026-12-24\n")
                                          << "Error: d.ICS is not an iCalendar file: it must hold "
                                             "a whole calendar, from BEGIN:VCALENDAR to "
                                             "END:VCALENDAR.";
        QTest::newRow("dates") << "d.txt" << QByteArray("2026-12-24 Eve\n") << "2026-12-24";
    }
    void daysOffFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QVERIFY(put(m_dir.filePath(name), bytes));
        const DaysOffFile::Read read = DaysOffFile::read(m_dir.filePath(name), QDate(2026, 3, 1));
        QStringList dates;
        for (const DayOff& day : read.daysOff)
            dates << day.date.toString(Qt::ISODate);
        QTEST(read.error.value_or(dates.join(' ')), "read");
        QCOMPARE(read.years.first, 2025);
        QCOMPARE(read.years.last, 2056);
    }
};

QTEST_GUILESS_MAIN(TestPlan)
#include "test_plan.moc"
