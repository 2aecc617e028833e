/*
 * Decodes pictures from memory or from files, scales them, and returns either encoded bytes or a
 * QImage. Both byte-returning resize functions go through scaleEncoded, which decodes, scales and
 * encodes again in the source's format. Failures throw, except in ResizeImageFile, which logs a
 * warning and answers nullopt.
 */
#include "Helpers/Utilities/ImageUtil.h"

#include "Helpers/Utilities/DataUtil.h"
#include "Platform/Log.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <stdexcept>

namespace Helpers::Utilities::ImageUtil {
namespace {
QByteArray scaleEncoded(const QByteArray& bytes, double ratio)
{
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    QImageReader reader(&in);
    reader.setAutoTransform(true);
    // Asked before read(), while the buffer still stands at the start of the picture, because the
    // format is detected from the bytes ahead.
    const QByteArray format = reader.format();
    QImage image = reader.read();
    if (image.isNull()) throw std::runtime_error("not a picture: " + reader.errorString().toStdString());
    // Truncation can reduce a thin side to nothing: a height of 1 at ratio 0.5 becomes 0, which
    // the check below refuses, as it does for a zero or negative ratio.
    const int w = int(image.width() * ratio);
    const int h = int(image.height() * ratio);
    if (w <= 0 || h <= 0) throw std::runtime_error("the scaled picture would be empty");
    image = image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray out;
    QBuffer outBuffer(&out);
    outBuffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&outBuffer, format);
    if (!writer.write(image)) throw std::runtime_error("cannot encode the picture: " + writer.errorString().toStdString());
    return out;
}
} // namespace

QCoro::Task<QByteArray> GetImageByteArrayFromStream(QIODevice* stream)
{
    co_return co_await DataUtil::GetByteArrayFromStream(stream);
}

QCoro::Task<QByteArray> GetResizedImageStreamFromStream(QByteArray imageStream, double resizeRatio)
{
    co_return scaleEncoded(imageStream, resizeRatio);
}

QCoro::Task<QByteArray> GetResizedImageStreamFromFile(QString file, quint32 heightThreshold, quint32 widthThreshold,
                                                      double resizeRatio)
{
    // This reads the size without applying the orientation, so a photo stored as 4000 × 3000 but
    // shown upright is still tested with height 3000.
    const QSize recorded = QImageReader(file).size();
    QByteArray bytes = co_await DataUtil::GetByteArrayFromFile(file);
    // One small side is enough: with both thresholds at 200, a 1000 × 150 picture is returned
    // untouched. When the size cannot be determined, the bytes go on to scaleEncoded, which throws
    // if they do not decode.
    if (recorded.isValid() && (quint32(recorded.height()) < heightThreshold || quint32(recorded.width()) < widthThreshold))
        co_return bytes;
    co_return scaleEncoded(bytes, resizeRatio);
}

QCoro::Task<QImage> GetBitmapImageFromStream(QByteArray stream)
{
    QImage image = QImage::fromData(stream);
    if (image.isNull()) throw std::runtime_error("not a picture");
    co_return image;
}

QCoro::Task<std::optional<QImage>> ResizeImageFile(QString file, quint32 width, quint32 height)
{
    QImageReader reader(file);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull() || width == 0 || height == 0) {
        qCWarning(Platform::Log::Shell(), "cannot resize %s: %s", qPrintable(file), qPrintable(reader.errorString()));
        co_return std::nullopt;
    }
    co_return image.scaled(int(width), int(height), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace Helpers::Utilities::ImageUtil
