#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QCoroTask>
#include <QIODevice>
#include <QString>
#include <QUrl>
#include <memory>

namespace Helpers::Utilities::DataUtil {
// The rating picture for a rating rounded to two decimals (half to even): the largest step of
// 0.25 it reaches, "025.png" … "500.png" (every larger number, +infinity too, gives "500.png");
// below 0.25 (or not a number) "000.png". The picture is an installed asset: filePath carries its
// own trailing separator, so "Assets/Rating/" and 3.5 give ms-appx:///Assets/Rating/350.png.
QUrl GetRatingImage(const QString& filePath, double rating);
QString RatingImageName(double rating);
// The whole content of a memory buffer (independent of its position) as a new buffer.
QCoro::Task<std::unique_ptr<QBuffer>> ConvertMemStreamToRandomAccessStream(const QBuffer& memoryStream);
// The whole content of a stream from its start; an unreadable stream throws.
QCoro::Task<QByteArray> GetByteArrayFromStream(QIODevice* stream);
// The whole content of a file; an unreadable file throws.
QCoro::Task<QByteArray> GetByteArrayFromFile(QString storageFile);
} // namespace Helpers::Utilities::DataUtil
