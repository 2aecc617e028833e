#pragma once
#include <QDate>
#include <QString>
#include <QTime>

namespace Platform {

// One ringing of one alarm record: the record's storage key and the wall date and time it
// names for that ringing (hh:mm:00 for a regular alarm, the exact snooze-until time for a
// snoozed copy). An occurrence rings once, whichever process rings it.
struct Occurrence {
    QString Key;
    QDate Date;
    QTime Time;
    bool IsValid() const { return !Key.isEmpty() && Date.isValid() && Time.isValid(); }
    bool operator==(const Occurrence&) const = default;
};

} // namespace Platform
