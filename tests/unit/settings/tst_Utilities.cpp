// The image, font, data, math, string, ancestor and store-page utilities, with the corrected
// results (182 cm is 6 ft 0 in; "Semi Light" is weight 350).
#include "Helpers/AppStore/AppStore.h"
#include "Helpers/UI/XamlTools.h"
#include "Helpers/Utilities/DataUtil.h"
#include "Helpers/Utilities/FontUtil.h"
#include "Helpers/Utilities/ImageUtil.h"
#include "Helpers/Utilities/MathUtil.h"
#include "Helpers/Utilities/StringUtil.h"
#include "Platform/AppData.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QImageReader>
#include <QImageWriter>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <limits>

using namespace Helpers::Utilities;
using TestSupport::Await;

namespace {
// Has its own type and meta-object, so a lookup by exact type can tell it from a plain QQuickItem.
class DerivedItem : public QQuickItem {
    Q_OBJECT
};

// Stands in for the browser: the addresses it was asked to open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Has to be a slot: QDesktopServices finds the handler's method by its name, "open".
    void open(const QUrl& url) { urls.append(url); }
};

// Encodes a plain picture of the given size in memory, so the scaling tests need no image files of
// their own.
QByteArray png(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "PNG");
    return bytes;
}

QSize sizeOf(const QByteArray& bytes)
{
    QBuffer b;
    // The data goes in before open(), because QBuffer ignores setData() on an open device.
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    // Asks the reader for the size alone; bytes it cannot recognise give an invalid QSize, which
    // matches none of the expected sizes.
    return QImageReader(&b).size();
}
} // namespace

class tst_Utilities : public QObject {
    Q_OBJECT
private slots:
    void feetAndInches_data()
    {
        QTest::addColumn<double>("cms");
        QTest::addColumn<int>("feet");
        QTest::addColumn<int>("inches");
        QTest::newRow("182.88") << 182.88 << 6 << 0;
        // 170 / 2.54 is 66.93 inches, rounded to 67, which is 5 * 12 + 7.
        QTest::newRow("170") << 170.0 << 5 << 7;
        // 182 / 2.54 is 71.65 inches. Taking out 5 feet first leaves 11.65, which would round to
        // "5 ft 12 in"; the total has to be rounded to 72 before it is split.
        QTest::newRow("182 carries into a foot") << 182.0 << 6 << 0;
        QTest::newRow("0") << 0.0 << 0 << 0;
    }
    void feetAndInches()
    {
        QFETCH(double, cms);
        QFETCH(int, feet);
        QFETCH(int, inches);
        // Neither -1 is a possible answer, so an output left unwritten fails even in the row that
        // expects 0 and 0.
        int gotFeet = -1, gotInches = -1;
        MathUtil::ConvertCmsToFeetInches(cms, gotFeet, gotInches);
        QCOMPARE(gotFeet, feet);
        QCOMPARE(gotInches, inches);
    }

    void conversions()
    {
        // The weights are expected at two decimals: 45.359 becomes 45.36, and 2.2046 on the next
        // line becomes 2.20. QCOMPARE's tolerance for doubles is far too small to hide a third
        // decimal.
        QCOMPARE(MathUtil::ConvertPoundsToKgs(100), 45.36);
        QCOMPARE(MathUtil::ConvertKgsToPounds(1), 2.20);
        QCOMPARE(MathUtil::ConvertFeetInchesToCms(5, 10), 177.80);
        QCOMPARE(MathUtil::ConvertCelciusToFahrenheit(100), 212.0);
        QCOMPARE(MathUtil::ConvertCelciusToFahrenheit(-40), -40.0);
        QCOMPARE(MathUtil::ConvertFahrenheitToCelcius(-40), -40.0);
        QCOMPARE(MathUtil::ConvertFahrenheitToCelcius(212), 100.0);
        QCOMPARE(MathUtil::RoundHalfEven(2.125, 2), 2.12);   // 2.125 is exact in binary: ties go to even
        // This tie tells the rounding modes apart: half away from zero would give 1 here, while
        // 1.5 gives 2 in both.
        QCOMPARE(MathUtil::RoundHalfEven(0.5, 0), 0.0);
        QCOMPARE(MathUtil::RoundHalfEven(1.5, 0), 2.0);
    }

    void fontWeights_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("name");
        // 300 and 350 share one name, so turning a weight into a name and back does not always
        // return the same number.
        QTest::newRow("300") << 300 << "Semi Light";
        QTest::newRow("350") << 350 << "Semi Light";
        QTest::newRow("400") << 400 << "Normal";
        QTest::newRow("950") << 950 << "Extra Black";
        // A weight between the named ones falls back to "Normal" and is not moved to the nearest
        // name.
        QTest::newRow("450 unknown") << 450 << "Normal";
    }
    void fontWeights()
    {
        QFETCH(int, weight);
        QFETCH(QString, name);
        // The cast is needed because braces refuse a narrowing conversion from int.
        QCOMPARE(FontUtil::ConvertFontWeightToString(FontWeight{quint16(weight)}), name);
    }

    void fontWeightNames()
    {
        QCOMPARE(FontUtil::ConvertStringToFontWeight("Semi Light"), FontWeights::SemiLight);
        QCOMPARE(FontUtil::ConvertStringToFontWeight("Semi Light").Weight, quint16(350));
        // Names are matched with their case; an unmatched or null string gives Normal.
        QCOMPARE(FontUtil::ConvertStringToFontWeight("semi light"), FontWeights::Normal);
        QCOMPARE(FontUtil::ConvertStringToFontWeight("Black"), FontWeights::Black);
        QCOMPARE(FontUtil::ConvertStringToFontWeight(QString()), FontWeights::Normal);
        // The numeric lookup treats 300 like the name lookup does and returns SemiLight, which is
        // 350.
        QCOMPARE(FontUtil::GetFontWeight(300), FontWeights::SemiLight);
        QCOMPARE(FontUtil::GetFontWeight(700), FontWeights::Bold);
        QCOMPARE(FontUtil::GetFontWeight(1), FontWeights::Normal);
        const QStringList offered = FontUtil::GetFontWeightsList();
        QCOMPARE(offered.size(), 8);
        QCOMPARE(offered.first(), QStringLiteral("Thin"));
        QCOMPARE(offered.last(), QStringLiteral("Extra Bold"));
        // "Black" can be converted, as checked above, yet is not in the offered list, so the list
        // is narrower than the set of accepted names.
        QVERIFY(!offered.contains("Black"));
    }

    void ratingPictures_data()
    {
        QTest::addColumn<double>("rating");
        QTest::addColumn<QString>("name");
        // The rating is rounded to hundredths first and then taken down to a quarter: 4.749
        // becomes 4.75 and keeps 475, while 4.74 drops to 450.
        QTest::newRow("4.749") << 4.749 << "475.png";
        QTest::newRow("4.74") << 4.74 << "450.png";
        QTest::newRow("5.3") << 5.3 << "500.png";
        QTest::newRow("0.2") << 0.2 << "000.png";
        QTest::newRow("-1") << -1.0 << "000.png";
        QTest::newRow("0.25") << 0.25 << "025.png";
        // NaN is false in every ordered comparison, so limiting with less-than and greater-than
        // alone does not catch it.
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << "000.png";
        QTest::newRow("5.0") << 5.0 << "500.png";
        QTest::newRow("4.99") << 4.99 << "475.png";
        // Rounding to hundredths reaches 5.00 before the step down to a quarter; 4.99 in the row
        // above stays 4.99 and drops to 475.
        QTest::newRow("4.999 rounds to 5") << 4.999 << "500.png";
        QTest::newRow("+infinity") << std::numeric_limits<double>::infinity() << "500.png";
        QTest::newRow("-infinity") << -std::numeric_limits<double>::infinity() << "000.png";
        // Times 100 this is 1e19, above the largest 64-bit signed integer (about 9.22e18), so the
        // limit of 5 has to apply before any conversion to an integer.
        QTest::newRow("1e17, past llround's range") << 1e17 << "500.png";
        // Multiplying this by 100 overflows to infinity, which the result must survive as well.
        QTest::newRow("largest double") << std::numeric_limits<double>::max() << "500.png";
        QTest::newRow("-1e300") << -1e300 << "000.png";
    }
    void ratingPictures()
    {
        QFETCH(double, rating);
        QFETCH(QString, name);
        QCOMPARE(DataUtil::RatingImageName(rating), name);
    }

    void ratingPictureAddress()
    {
        // An installed asset, addressed as every installed file is.
        QCOMPARE(DataUtil::GetRatingImage("Assets/Rating/", 3.5), QUrl("ms-appx:///Assets/Rating/350.png"));
        QCOMPARE(DataUtil::GetRatingImage("Assets/Rating/", 5.0), QUrl("ms-appx:///Assets/Rating/500.png"));
        QCOMPARE(DataUtil::GetRatingImage("Assets/Rating/", std::numeric_limits<double>::infinity()),
                 QUrl("ms-appx:///Assets/Rating/500.png"));
        QCOMPARE(DataUtil::GetRatingImage("Assets/Rating/", std::numeric_limits<double>::quiet_NaN()),
                 QUrl("ms-appx:///Assets/Rating/000.png"));
        // It names a file under the installed folder.
        QCOMPARE(Platform::AppUri::ToLocalPath(DataUtil::GetRatingImage("Assets/Rating/", 3.5).toString()).value_or(QString()),
                 Platform::AppData::AssetsFolder() + "/Rating/350.png");
    }

    // Qt reads GIF but has no GIF encoder: scaling keeps the format, so the encoder's refusal
    // fails the operation with its own error, and nothing partial comes back.
    void scalingAGifFailsWithTheEncodersError()
    {
        // A one-pixel GIF89a (written by hand: Qt cannot write one).
        QByteArray gif = QByteArray::fromHex("47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");
        QBuffer probe(&gif);
        probe.open(QIODevice::ReadOnly);
        QImageReader reader(&probe);
        QCOMPARE(reader.format(), QByteArray("gif"));
        // Proves that the bytes decode, so the failure expected below cannot come from a bad input
        // picture.
        QVERIFY2(!reader.read().isNull(), qPrintable(reader.errorString()));
        // The test rests on this: with a plugin that writes GIF the scaling could succeed, and
        // this line would say why the test no longer applies.
        QVERIFY(!QImageWriter::supportedImageFormats().contains("gif"));
        try {
            Await(ImageUtil::GetResizedImageStreamFromStream(gif, 2.0));
            // QFAIL records the failure and returns; it does not throw, so the catch below does
            // not swallow it.
            QFAIL("a GIF was scaled although no encoder can write it");
        } catch (const std::exception& e) {
            const QString message = QString::fromUtf8(e.what());
            // Checks the text because a decoding error would also land in this catch.
            QVERIFY2(message.contains("Unsupported image format", Qt::CaseInsensitive), qPrintable(message));
        }
    }

    void fileNameStems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("wpl");
        // Only the last extension is cut; the earlier dot belongs to the stem.
        QTest::newRow("two dots") << "my.list.m3u" << "my.list" << "my.list.wpl";
        QTest::newRow("no dot") << "song" << "song" << "song.wpl";
        // The stem may be empty, and the new extension is still added to it.
        QTest::newRow("only an extension") << ".m3u" << "" << ".wpl";
    }
    void fileNameStems()
    {
        QFETCH(QString, name);
        QFETCH(QString, stem);
        QFETCH(QString, wpl);
        QCOMPARE(StringUtil::GetFilenameWithoutExtension(name), stem);
        QCOMPARE(StringUtil::GetFilenameWithWPLExtension(name), wpl);
    }

    void bytesFromStreamsAndFiles()
    {
        QBuffer memory;
        memory.setData("abcdef");
        memory.open(QIODevice::ReadOnly);
        // Moves the position off the start: a read from here would return only "ef".
        memory.seek(4);
        QCOMPARE(Await(DataUtil::GetByteArrayFromStream(&memory)), QByteArray("abcdef"));   // from the start
        auto copy = Await(DataUtil::ConvertMemStreamToRandomAccessStream(memory));
        QCOMPARE(copy->data(), QByteArray("abcdef"));
        QTemporaryDir dir;
        const QString path = dir.filePath("f.bin");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("xyz");
        // Closing flushes the buffered bytes to disk before the file is read through a separate
        // handle.
        f.close();
        QCOMPARE(Await(DataUtil::GetByteArrayFromFile(path)), QByteArray("xyz"));
        // The failure inside the task comes out of Await as an exception in the test.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, Await(DataUtil::GetByteArrayFromFile(dir.filePath("missing"))));
    }

    void scaling()
    {
        // Odd sides show the rounding: 500.5 by 300.5 becomes 500 by 300, where rounding halves up
        // would give 501 by 301.
        QCOMPARE(sizeOf(Await(ImageUtil::GetResizedImageStreamFromStream(png(1001, 601), 0.5))), QSize(500, 300));
        QVERIFY_THROWS_EXCEPTION(std::exception, Await(ImageUtil::GetResizedImageStreamFromStream("not a picture", 0.5)));

        QTemporaryDir dir;
        const QString path = dir.filePath("p.png");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(png(800, 600));
        f.close();
        QCOMPARE(sizeOf(Await(ImageUtil::GetResizedImageStreamFromFile(path, 600, 800, 0.5))), QSize(400, 300));
        QCOMPARE(sizeOf(Await(ImageUtil::GetResizedImageStreamFromFile(path, 601, 800, 0.5))), QSize(800, 600));

        const auto resized = Await(ImageUtil::ResizeImageFile(path, 30, 90));
        QVERIFY(resized);
        // The sides are taken as given: 800 by 600 becomes 30 by 90, without keeping the
        // proportions.
        QCOMPARE(resized->size(), QSize(30, 90));
        // A missing file gives an empty result here, unlike GetByteArrayFromFile, which throws.
        QVERIFY(!Await(ImageUtil::ResizeImageFile(dir.filePath("missing.png"), 30, 90)));
        QCOMPARE(Await(ImageUtil::GetBitmapImageFromStream(png(7, 5))).size(), QSize(7, 5));
    }

    void ancestorOfExactType()
    {
        QQuickItem root;
        DerivedItem middle;
        // Sets the QObject parent, not the visual parent item. Each parent is declared before its
        // child, so the locals are destroyed child first and no parent tries to delete an object
        // on the stack.
        middle.setParent(&root);
        QQuickItem child;
        child.setParent(&middle);
        // The nearest QQuickItem ancestor is root: the DerivedItem in between is not exactly T.
        QCOMPARE(Helpers::UI::XamlTools::GetParentElement<QQuickItem>(&child), &root);
        QCOMPARE(Helpers::UI::XamlTools::GetParentElement<DerivedItem>(&child), &middle);
        QObject notAnItem;
        QQuickItem orphan;
        orphan.setParent(&notAnItem);
        // The search runs out of parents without meeting an item and gives null; a null start does
        // the same.
        QCOMPARE(Helpers::UI::XamlTools::GetParentElement<QQuickItem>(&orphan), nullptr);
        QCOMPARE(Helpers::UI::XamlTools::GetParentElement<QQuickItem>(nullptr), nullptr);
    }

    void storePage()
    {
        using Helpers::AppStore::PublishedApp;
        TestSupport::TempDataDir data;
        // Clears a value inherited from the environment of the test run, which would otherwise
        // decide the next check.
        qunsetenv("VELMORA_STORE_URL");
        QVERIFY(Helpers::AppStore::StorePageUrl(PublishedApp::Velmora).isEmpty());   // none configured
        qputenv("VELMORA_STORE_URL", "https://apps.example.org/app/{PFN}");
        // {PFN} in the template is replaced by the app's package name.
        QCOMPARE(Helpers::AppStore::StorePageUrl(PublishedApp::Lexorb),
                 QUrl("https://apps.example.org/app/BrennickSoftware.Lexorb_q4xk27p1z8wdn"));
        qputenv("VELMORA_STORE_URL", "https://apps.example.org/page");
        // Without the placeholder the name is added as a query. The value 7 has no package name,
        // so the query stays empty.
        QCOMPARE(Helpers::AppStore::StorePageUrl(PublishedApp(7)), QUrl("https://apps.example.org/page?PFN="));
        qputenv("VELMORA_STORE_URL", "ms-store:PDP");
        QVERIFY(Helpers::AppStore::StorePageUrl(PublishedApp::Velmora).isEmpty());   // not a web page
        // Opening goes to the browser; with nothing configured nothing is opened.
        OpenedUrls opened;
        // Handlers are registered per scheme for the whole process; from here on, opening a web
        // address reaches the local recorder and no browser starts.
        QDesktopServices::setUrlHandler("https", &opened, "open");
        QDesktopServices::setUrlHandler("http", &opened, "open");
        qunsetenv("VELMORA_STORE_URL");
        Await(Helpers::AppStore::GoToAppInAppStore(PublishedApp::Velmora));
        QCOMPARE(opened.urls, QList<QUrl>());
        qputenv("VELMORA_STORE_URL", "https://apps.example.org/app/{PFN}");
        Await(Helpers::AppStore::GoToAppInAppStore(PublishedApp::Sundrift));
        qunsetenv("VELMORA_STORE_URL");
        // The handlers point at a local object, so they are removed before it goes out of scope,
        // and ahead of the last comparison because a failing QCOMPARE returns at once.
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("http");
        QCOMPARE(opened.urls, QList<QUrl>{QUrl("https://apps.example.org/app/BrennickSoftware.Sundrift_q4xk27p1z8wdn")});
    }
};

// Unlike QTEST_GUILESS_MAIN, this creates a GUI application object, which the Quick items and the
// desktop services used above rely on.
QTEST_MAIN(tst_Utilities)
#include "tst_Utilities.moc"
