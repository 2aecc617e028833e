/*
 * Checks how setting writes behave while another connection holds SQLite's write lock. Each test
 * opens a temporary store, lets a second connection take the lock with BEGIN IMMEDIATE, writes
 * through the settings and then commits to free the lock. A single-key write on the main thread is
 * queued, a transaction there fails with BusyError, and a write on another thread waits. The
 * second connection also reads the table directly, which tells stored values from those still in
 * the queue. It must be opened after the temporary directory, since that decides the path.
 */
#include "Platform/AppData.h"
#include "Platform/Database.h"
#include "Platform/Errors.h"
#include "Platform/LocalSettings.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QtTest>
#include <sqlite3.h>
#include <thread>

using namespace Platform;

namespace {

// A second connection to the store, as another process would hold it.
class ForeignConnection {
public:
    ForeignConnection()
    {
        // A constructor cannot return a failure, and without this connection no test means
        // anything, so the run ends here.
        if (sqlite3_open(AppData::SettingsDatabasePath().toUtf8().constData(), &m_db) != SQLITE_OK) qFatal("cannot open");
        // This connection waits up to five seconds for a lock held by the settings, so its own
        // statements do not fail over a short overlap.
        sqlite3_busy_timeout(m_db, 5000);
    }
    // Closing rolls back an open transaction, so a test that ends early still gives up the lock.
    ~ForeignConnection() { sqlite3_close(m_db); }
    bool Exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // The value of key as this connection reads it, null when absent.
    QString Value(const char* key)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(m_db, "SELECT value FROM settings WHERE key = ?1", -1, &st, nullptr);
        // SQLITE_STATIC means SQLite keeps the pointer without copying, so key has to live until
        // the statement is finalized below.
        sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
        QString v;
        // Without a row v stays a null string, which differs from a stored empty text; the tests
        // use isNull() to see that a key is gone.
        if (sqlite3_step(st) == SQLITE_ROW) v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        // An unfinalized statement would keep its read open and make sqlite3_close refuse to
        // close.
        sqlite3_finalize(st);
        return v;
    }
private:
    sqlite3* m_db = nullptr;
};

} // namespace

class TestDatabaseBusy : public QObject {
    Q_OBJECT
private slots:
    // The handler set in the last test captures a local list by reference, so it must not outlive
    // that test.
    void cleanup() { LocalSettings::SetWriteFailedHandler({}); }

    // On the main thread a write of one key under another process's write lock returns at once,
    // reads answer it meanwhile, and it lands when the lock goes.
    void mainThreadSingleKeyWriteIsQueued()
    {
        TestSupport::TempDataDir dir;
        auto& s = LocalSettings::Current();
        s.Insert("Kept", PropertyValue::FromString("old"));
        s.Insert("Gone", PropertyValue::FromString("x"));
        ForeignConnection other;
        QVERIFY(other.Exec("BEGIN IMMEDIATE"));
        QElapsedTimer t;
        t.start();
        s.Insert("Kept", PropertyValue::FromString("first"));
        // The first write may use up the short wait. The limit of 900 ms below covers all four
        // writes together, so the later ones cannot each wait again.
        QVERIFY2(t.elapsed() < 600, qPrintable(QString::number(t.elapsed())));
        s.Insert("Kept", PropertyValue::FromString("second"));
        s.Insert("New", PropertyValue::FromInt32(5));
        QVERIFY(s.Remove("Gone"));
        QVERIFY2(t.elapsed() < 900, qPrintable(QString::number(t.elapsed())));
        QVERIFY(LocalSettings::HasPendingWrites());
        QCOMPARE(s.At("Kept").GetString(), QString("second"));
        QCOMPARE(s.At("New").GetInt32(), 5);
        QVERIFY(!s.HasKey("Gone"));
        // Reads merge the queue with the table: "New" is listed though not stored yet, and "Gone"
        // is left out though its row still exists.
        QCOMPARE(s.Keys(), QStringList({"Kept", "New"}));
        QCOMPARE(s.Size(), 2);
        // "Gone" contains an "e" as well; only its queued removal keeps the count at 2.
        QCOMPARE(s.EntriesWithKeyContaining({"e"}).size(), 2);
        // The table still holds the old value, so the answers above came from the queue.
        QCOMPARE(other.Value("Kept"), QString("old"));
        QVERIFY(other.Exec("COMMIT"));
        // The wait runs the event loop, which lets the queue drain on this thread. Of the two
        // queued values for "Kept", the later one must be stored.
        QTRY_VERIFY_WITH_TIMEOUT(!LocalSettings::HasPendingWrites(), 5000);
        QCOMPARE(other.Value("Kept"), QString("second"));
        QCOMPARE(other.Value("New"), QString("5"));
        QVERIFY(other.Value("Gone").isNull());
        QCOMPARE(s.At("Kept").GetString(), QString("second"));
    }

    // Several writes that must land together meet the lock as an error after the short wait.
    void mainThreadTransactionThrowsBusy()
    {
        TestSupport::TempDataDir dir;
        auto& s = LocalSettings::Current();
        s.Insert("A", PropertyValue::FromInt32(1));
        ForeignConnection other;
        QVERIFY(other.Exec("BEGIN IMMEDIATE"));
        QElapsedTimer t;
        t.start();
        // Inside a transaction the inserts are not queued one by one, since they could then land
        // separately. The whole call fails, and the checks below find A still 1 and no B.
        QVERIFY_THROWS_EXCEPTION(BusyError, s.Transaction([&] {
            s.Insert("A", PropertyValue::FromInt32(2));
            s.Insert("B", PropertyValue::FromInt32(3));
        }));
        QVERIFY_THROWS_EXCEPTION(BusyError, Database::Write([](sqlite3* db) { SqlStatement(db, "DELETE FROM settings").Run(); }));
        QVERIFY2(t.elapsed() < 900, qPrintable(QString::number(t.elapsed())));
        // The exception must also end the state of being in a write, or later writes would be
        // taken for nested ones.
        QVERIFY(!Database::InWrite());
        QVERIFY(other.Exec("COMMIT"));
        QVERIFY(!LocalSettings::HasPendingWrites());
        QCOMPARE(s.At("A").GetInt32(), 1);
        QVERIFY(!s.HasKey("B"));
    }

    // Off the main thread a write waits for the lock for longer than the short wait.
    void otherThreadWaitsForTheLock()
    {
        TestSupport::TempDataDir dir;
        LocalSettings::Current().Insert("A", PropertyValue::FromInt32(1));
        ForeignConnection other;
        QVERIFY(other.Exec("BEGIN IMMEDIATE"));
        bool ok = false;
        std::thread writer([&] {
            // An exception that left the thread function would end the program, so it is logged
            // here and the missing ok fails the test.
            try {
                LocalSettings::Current().Transaction([] { LocalSettings::Current().Insert("A", PropertyValue::FromInt32(2)); });
                ok = true;
            } catch (const std::exception& e) {
                qWarning("writer: %s", e.what());
            }
        });
        QTest::qSleep(Database::ShortBusyMs * 3);   // longer than the main thread would wait
        QVERIFY(other.Exec("COMMIT"));
        // Joining comes before ok is read, so the two threads never touch it at the same time.
        writer.join();
        QVERIFY(ok);
        QCOMPARE(other.Value("A"), QString("2"));
    }

    // A queued write that then fails for another reason is logged and reported, not retried.
    void queuedWriteFailureIsReported()
    {
        TestSupport::TempDataDir dir;
        auto& s = LocalSettings::Current();
        s.Insert("A", PropertyValue::FromInt32(1));
        QStringList reported;
        LocalSettings::SetWriteFailedHandler([&](const QString& key, const QString& message) { reported << key + ": " + message; });
        ForeignConnection other;
        QVERIFY(other.Exec("BEGIN IMMEDIATE"));
        s.Insert("Refused", PropertyValue::FromInt32(7));
        QVERIFY(LocalSettings::HasPendingWrites());
        // Created inside the open transaction, the trigger takes effect with the COMMIT that frees
        // the lock. The queued write therefore meets a refusal and not a busy store.
        QVERIFY(other.Exec("CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'Refused' "
                           "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
        // Has to be announced before the message comes; the test also fails if it never does.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Setting 'Refused' could not be stored: .*refused by the test"));
        QVERIFY(other.Exec("COMMIT"));
        QTRY_COMPARE_WITH_TIMEOUT(reported.size(), 1, 5000);
        QVERIFY(reported[0].startsWith("Refused: "));
        QVERIFY(reported[0].contains("refused by the test"));
        QVERIFY(!LocalSettings::HasPendingWrites());
        // Once refused, the value leaves the queue, so reads no longer answer 7, and the earlier A
        // is untouched.
        QVERIFY(!s.HasKey("Refused"));
        QCOMPARE(s.At("A").GetInt32(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDatabaseBusy)
#include "tst_DatabaseBusy.moc"
