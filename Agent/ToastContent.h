#pragma once
#include <QString>

namespace Agent {

// What a notification shows and plays, read from an alarm toast's XML.
struct ToastContent {
    QString Title;
    QString Body;
    QString ImageSrc;        // as written in the toast
    QString ImagePath;       // the local file: the toast's own picture, else the default one
    int SnoozeMinutes = 5;   // the snooze choice offered by the toast
    QString SnoozeLabel;     // that choice's caption ("5 minutes")
    QString AudioSrc;
    QString SoundPath;       // the file to loop, empty when none is found
    bool Valid = false;

    static ToastContent Parse(const QString& xml);
    // The alarm sound file for a toast audio URI: the alarm's own file, or the numbered system
    // sound ("Sound N" in Assets/Sounds), falling back to the first sound found.
    static QString ResolveSound(const QString& audioSrc);
    // The picture file for a toast image URI: the named file when it exists, else the default picture.
    static QString ResolveImage(const QString& imageSrc);
};

} // namespace Agent
