#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace Platform { class ManualClock; }

namespace TestSupport {

// A fresh, empty data root for one test (settings database and local folder), removed afterwards.
class TempDataDir {
public:
    TempDataDir();
    ~TempDataDir();
    QString Path() const { return m_dir.path(); }
private:
    QTemporaryDir m_dir;
};

// Installs a ManualClock at the given local time for the lifetime of the object.
class ScopedManualClock {
public:
    explicit ScopedManualClock(const QDateTime& start);
    ~ScopedManualClock();
    Platform::ManualClock& operator*() { return *m_clock; }
    Platform::ManualClock* operator->() { return m_clock.get(); }
private:
    std::unique_ptr<Platform::ManualClock> m_clock;
};

// The 47 keys of the stored preferences in the order the writer stores them (the last three,
// the home location, are left out while they hold no text).
extern const QStringList PreferenceKeysInTableOrder;

// Path of a file under tests/fixtures.
QString FixturePath(const QString& relative);

} // namespace TestSupport
