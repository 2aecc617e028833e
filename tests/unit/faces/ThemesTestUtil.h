#pragma once
// Shared pieces of the theme tests: pictures written on the fly, user theme folders, time passing.
#include "AlarmOps/Models/C.h"
#include "Platform/AppData.h"
#include "Platform/Clock.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTime>

namespace ThemesTest {

inline QString userThemeFolder(const QString& theme)
{
    return Platform::AppData::LocalFolder() + QLatin1Char('/') + AlarmOps::Models::C::ThemesFolder + QLatin1Char('/') + theme;
}

// A user theme folder (and the "Themes" folder) made directly on disk.
inline QString makeUserTheme(const QString& theme)
{
    const QString folder = userThemeFolder(theme);
    QDir().mkpath(folder);
    return folder;
}

inline bool writePicture(const QString& path, QSize size = QSize(64, 48), QColor color = Qt::darkGreen)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(color);
    return img.save(path);
}

// A file named like a picture that holds none.
inline bool writeBroken(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("this is not a picture\n") > 0;
}

// Lets whole seconds pass on the manual clock until the wall time reaches `end`.
inline void runUntil(Platform::ManualClock& clock, const QTime& end)
{
    while (clock.Now().time() < end) {
        clock.Advance(1000);
        QCoreApplication::processEvents();
    }
}

} // namespace ThemesTest
