#include "Velmora/Views/BackgroundPicture.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

// Pictures are decoded at the window's size and cut to it; the result owns its pixels.
class TestBackgroundDecode : public QObject {
    Q_OBJECT
private slots:
    void cutAndScaled_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("window");
        QTest::newRow("wider window: cut only") << QSize(1920, 1200) << QSize(1920, 1080);
        QTest::newRow("taller window: cut only") << QSize(1200, 1920) << QSize(1080, 1920);
        QTest::newRow("smaller window: scaled") << QSize(1920, 1200) << QSize(1280, 720);
        QTest::newRow("same size") << QSize(800, 600) << QSize(800, 600);
    }
    void cutAndScaled()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, window);
        QTemporaryDir dir;
        QImage source(picture, QImage::Format_RGB32);
        // Left/top half red, the rest blue, so a cut from the centre keeps both colours.
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                source.setPixel(x, y, (x < source.width() / 2) ? qRgb(200, 0, 0) : qRgb(0, 0, 200));
        const QString path = dir.filePath(QStringLiteral("p.png"));
        QVERIFY(source.save(path));

        QImage decoded = BackgroundPicture::Decode(path, window);
        QCOMPARE(decoded.size(), window);
        // Fresh allocations of the decoded size would reuse a freed buffer; the pixels stay.
        std::vector<QImage> pressure;
        for (int i = 0; i < 4; ++i) pressure.emplace_back(window, QImage::Format_RGB32).fill(Qt::green);
        QCOMPARE(QColor(decoded.pixel(5, window.height() / 2)), QColor(200, 0, 0));
        QCOMPARE(QColor(decoded.pixel(window.width() - 5, window.height() / 2)), QColor(0, 0, 200));
    }
};

QTEST_MAIN(TestBackgroundDecode)
#include "tst_BackgroundDecode.moc"
