#pragma once
#include <QByteArray>
#include <QCoroTask>
#include <QIODevice>
#include <QImage>
#include <QString>
#include <optional>

// Decoding, scaling and re-encoding pictures; a scaled picture keeps its source's format.
namespace Helpers::Utilities::ImageUtil {
QCoro::Task<QByteArray> GetImageByteArrayFromStream(QIODevice* stream);
// Both sides times resizeRatio (truncated), from the picture as it is shown (EXIF orientation
// applied). A stream that is not a picture throws.
QCoro::Task<QByteArray> GetResizedImageStreamFromStream(QByteArray imageStream, double resizeRatio);
// The file's own bytes when its recorded height is below heightThreshold or its width below
// widthThreshold; otherwise as GetResizedImageStreamFromStream.
QCoro::Task<QByteArray> GetResizedImageStreamFromFile(QString file, quint32 heightThreshold, quint32 widthThreshold,
                                                      double resizeRatio);
QCoro::Task<QImage> GetBitmapImageFromStream(QByteArray stream);
// The picture scaled to exactly width × height; nullopt on any failure.
QCoro::Task<std::optional<QImage>> ResizeImageFile(QString file, quint32 width, quint32 height);
} // namespace Helpers::Utilities::ImageUtil
