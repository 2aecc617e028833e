#pragma once
#include <QString>
#include <QUrl>

namespace AlarmOps::Models {

// One picture of a theme: its file name within the theme and where its picture is read from.
// Image is empty when the picture cannot be had (the entry is still listed). Views decode it at
// their own display size (QML Image sourceSize), never at the file's.
struct ThemeImage {
    QString FileName;
    QUrl Image;
    bool operator==(const ThemeImage&) const = default;
};

} // namespace AlarmOps::Models
