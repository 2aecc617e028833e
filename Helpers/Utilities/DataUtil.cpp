/*
 * Turns a rating into the address of its picture, and copies buffers, streams and files whole into
 * memory. The three coroutines await nothing, so their I/O blocks the calling thread, and a
 * failure reaches the caller as an exception when the task is awaited.
 */
#include "Helpers/Utilities/DataUtil.h"

#include "Helpers/Utilities/MathUtil.h"
#include "Platform/AppData.h"
#include "Platform/Errors.h"

#include <QFile>
#include <cmath>

namespace Helpers::Utilities::DataUtil {

QString RatingImageName(double rating)
{
    int step = 0;
    // NaN compares false with everything, so without its own test it would fall through to the
    // rounding branch.
    if (std::isnan(rating) || rating < 0) step = 0;
    else if (rating >= 5) step = 500;   // also +infinity: every larger number is capped
    else {
        // Below 5 the hundredths fit any integer type.
        const double hundredths = MathUtil::RoundHalfEven(rating, 2) * 100;
        const long long h = std::llround(hundredths);
        // Integer division drops the remainder: 3.87 gives 387, then 15 * 25 = 375.
        if (h >= 25) step = int(std::min<long long>(500, h / 25 * 25));
    }
    return QStringLiteral("%1.png").arg(step, 3, 10, QLatin1Char('0'));
}

QUrl GetRatingImage(const QString& filePath, double rating)
{
    return QUrl(Platform::AppUri::InstalledUri(filePath + RatingImageName(rating)));
}

QCoro::Task<std::unique_ptr<QBuffer>> ConvertMemStreamToRandomAccessStream(const QBuffer& memoryStream)
{
    auto out = std::make_unique<QBuffer>();
    // QBuffer ignores setData while open, so the content must be set before opening.
    out->setData(memoryStream.data());
    if (!out->open(QIODevice::ReadWrite)) throw std::runtime_error("cannot open the memory stream");
    co_return out;
}

QCoro::Task<QByteArray> GetByteArrayFromStream(QIODevice* stream)
{
    if (!stream || !stream->isReadable()) throw std::runtime_error("the stream is not readable");
    if (!stream->isSequential() && !stream->seek(0)) throw std::runtime_error("cannot rewind the stream");
    co_return stream->readAll();
}

QCoro::Task<QByteArray> GetByteArrayFromFile(QString storageFile)
{
    QFile file(storageFile);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + storageFile.toStdString() + ": " + file.errorString().toStdString());
    // readAll returns no error status, so only the error check afterwards tells a failed read from
    // a short or empty file.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error("cannot read " + storageFile.toStdString() + ": " + file.errorString().toStdString());
    co_return bytes;
}

} // namespace Helpers::Utilities::DataUtil
