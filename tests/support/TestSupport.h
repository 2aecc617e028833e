#pragma once
#include <QDateTime>
#include <QString>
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

// Path of a file under tests/fixtures.
QString FixturePath(const QString& relative);

} // namespace TestSupport
