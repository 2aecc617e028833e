#pragma once
#include <QString>

namespace Agent {

// What a notification shows and plays, read from an alarm toast's XML.
struct ToastContent {
    QString Title;
    QString Body;
    QString ImageSrc;        // as written in the toast
    QString ImagePath;       // the local file, empty when the URI names no existing file
    int SnoozeMinutes = 5;   // the snooze choice offered by the toast
    QString SnoozeLabel;     // that choice's caption ("5 minutes")
    QString AudioSrc;
    QString SoundPath;       // the file to loop, empty when none is found
    bool Valid = false;

    static ToastContent Parse(const QString& xml);
    // The alarm sound file for a toast audio URI: the alarm's own file, or the numbered system
    // sound ("Sound N" in Assets/Sounds), falling back to the first sound found.
    static QString ResolveSound(const QString& audioSrc);
};

} // namespace Agent
