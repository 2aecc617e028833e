/*
 * Loads a picture on a worker thread at the item's pixel size and hands it to the scene graph as a
 * texture. A change of source or size goes through queueLoad, which gathers changes into one load
 * per turn of the event loop; load starts Decode and takes its result back on the UI thread.
 * m_request numbers the changes so that an outdated result is dropped, and m_imageChanged tells
 * updatePaintNode that a new image, or none, is waiting.
 */
#include "Velmora/Views/BackgroundPicture.h"

#include "Platform/Log.h"

#include <QFutureWatcher>
#include <QImageReader>
#include <QPointer>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

BackgroundPicture::BackgroundPicture(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void BackgroundPicture::SetSource(const QUrl& source)
{
    if (source == m_source) return;
    m_source = source;
    emit sourceChanged();
    queueLoad();
}

void BackgroundPicture::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Whole pixels, so a layout change from 799.6 to 800.2 stays at 800 and decodes nothing.
    const QSize size(qMax(0, qRound(newGeometry.width())), qMax(0, qRound(newGeometry.height())));
    if (size == m_size) return;
    m_size = size;
    emit sourceSizeChanged();
    if (!m_source.isEmpty()) queueLoad();
    update();
}

void BackgroundPicture::setStatus(Status status)
{
    if (status == m_status) return;
    m_status = status;
    emit statusChanged();
}

// Changes that come together (a new source and a new size while the window opens) decode once.
void BackgroundPicture::queueLoad()
{
    // Any decode still running becomes outdated here, also when the source is cleared, so its
    // picture cannot appear afterwards.
    ++m_request;
    if (m_source.isEmpty()) {
        m_image = QImage();
        m_imageChanged = true;
        setImplicitSize(0, 0);
        setStatus(Null);
        update();
        return;
    }
    setStatus(Loading);
    if (m_loadQueued) return;
    m_loadQueued = true;
    QTimer::singleShot(0, this, &BackgroundPicture::load);
}

void BackgroundPicture::load()
{
    m_loadQueued = false;
    // A source may be set before the item has a size. The status then stays Loading, and
    // geometryChange queues the load again once there is one.
    if (m_source.isEmpty() || m_size.isEmpty()) return;
    const quint64 request = m_request;
    // QImageReader takes file paths, not URLs: qrc:/a/b.png becomes :/a/b.png.
    const QString path = m_source.isLocalFile()                         ? m_source.toLocalFile()
                         : m_source.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + m_source.path()
                                                                     : m_source.toString();
    const QSize size = m_size;
    // The watcher is a child of the item, so no result is delivered to a destroyed item; the
    // worker holds only copies of the path and the size.
    auto* watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, request, path] {
        watcher->deleteLater();
        if (request != m_request) return;   // replaced meanwhile
        const QImage image = watcher->result();
        if (image.isNull()) {
            qCWarning(Platform::Log::Faces(), "Background picture %s cannot be shown", qPrintable(path));
            m_image = QImage();
            setImplicitSize(0, 0);
            setStatus(Error);
        } else {
            m_image = image;
            setImplicitSize(image.width(), image.height());
            setStatus(Ready);
        }
        m_imageChanged = true;
        update();
    });
    watcher->setFuture(QtConcurrent::run([path, size] { return Decode(path, size); }));
}

QImage BackgroundPicture::Decode(const QString& path, const QSize& size)
{
    if (size.isEmpty()) return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize full = reader.size();
    if (full.isValid()) {
        // Quarter-turned pictures are stored the other way round.
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const QSize target = turned ? size.transposed() : size;
        // Halvings the decoder does itself (a large photo is never decoded at full size), as long
        // as the result still covers the item.
        QSize scaled = full;
        while (scaled.width() / 2 >= target.width() && scaled.height() / 2 >= target.height()) scaled /= 2;
        if (scaled != full) reader.setScaledSize(scaled);
    }
    QImage image = reader.read();
    if (image.isNull()) return {};
    // Both formats take four bytes a pixel, which the offset into the centre part below relies on.
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.size() != size) {
        // The largest area of the item's shape inside the picture: 800 x 480 in 1500 x 1000 gives
        // 1500 x 900, starting 50 rows down.
        const QSize crop = size.scaled(image.size(), Qt::KeepAspectRatio);
        const QPoint at((image.width() - crop.width()) / 2, (image.height() - crop.height()) / 2);
        if (crop == size) {
            // Already at the item's size: only cut (scaled() would hand back the borrowed buffer).
            image = image.copy(QRect(at, crop));
        } else {
            // The centre of the decoded picture, scaled without copying it first.
            const QImage centre(image.constBits() + at.y() * image.bytesPerLine() + at.x() * 4, crop.width(),
                                crop.height(), image.bytesPerLine(), image.format());
            // The centre borrows the pixels of image, so the scaled copy must be complete before
            // the assignment releases them.
            image = centre.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    return image;
}

QSGNode* BackgroundPicture::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGImageNode*>(old);
    if (m_imageChanged) {
        m_imageChanged = false;
        if (m_image.isNull()) {
            delete node;
            return nullptr;
        }
        if (!node) {
            node = window()->createImageNode();
            // The node deletes its old texture when a new one is set or the node itself goes.
            node->setOwnsTexture(true);
            node->setFiltering(QSGTexture::Linear);
        }
        node->setTexture(window()->createTextureFromImage(m_image));
        // The renderer holds the pixels now.
        m_image = QImage();
    }
    if (!node) return nullptr;
    // Until a new decode arrives, the previous texture is stretched to the item's current bounds.
    node->setRect(boundingRect());
    node->setSourceRect(QRectF(QPointF(0, 0), node->texture()->textureSize()));
    return node;
}
