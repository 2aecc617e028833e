#pragma once
#include <QImage>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// A picture that fills the item, cropped to the item's shape about its centre: decoded once at
// the item's size, off the UI thread, so the renderer only ever copies it pixel for pixel (a
// picture scaled on every frame costs the software renderer dearly). A new size decodes again.
// It answers the image properties the page and the faces read: source, sourceSize and status.
class BackgroundPicture : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ Source WRITE SetSource NOTIFY sourceChanged)
    Q_PROPERTY(QSize sourceSize READ SourceSize NOTIFY sourceSizeChanged)
    Q_PROPERTY(Status status READ GetStatus NOTIFY statusChanged)
public:
    // The values of Image.Status.
    enum Status { Null, Ready, Loading, Error };
    Q_ENUM(Status)

    explicit BackgroundPicture(QQuickItem* parent = nullptr);

    QUrl Source() const { return m_source; }
    void SetSource(const QUrl& source);
    // The size the picture is decoded at: the item's own, in whole pixels.
    QSize SourceSize() const { return m_size; }
    Status GetStatus() const { return m_status; }

    // The picture in the file, covering `size` and cropped to it about its centre; a null image
    // when the file cannot be read as a picture.
    static QImage Decode(const QString& path, const QSize& size);

signals:
    void sourceChanged();
    void sourceSizeChanged();
    void statusChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void queueLoad();
    void load();
    void setStatus(Status status);

    QUrl m_source;
    QSize m_size;
    Status m_status = Null;
    QImage m_image;          // decoded, not yet handed to the renderer
    bool m_imageChanged = false;
    bool m_loadQueued = false;
    quint64 m_request = 0;   // the newest decode; older results are dropped
};
