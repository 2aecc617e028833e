// The variable-size grid: items stating ColSpan and RowSpan get tiles of that size; items
// without both get one cell.
#include "Helpers/ExtendedControls/VariableGridView.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtTest>

namespace {
// Checks the spans read from a single item and the tile sizes that follow from them in a live QML
// grid. The two small QObject classes supply items with both span properties or with just ColSpan,
// which the data rows hand to SpansOf as QVariants next to maps and a bare number. The grid test
// then loads real QML, finds tiles by object name and compares their pixel sizes with span times
// cell size.
class SpanItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(int ColSpan MEMBER colSpan)
    Q_PROPERTY(int RowSpan MEMBER rowSpan)
public:
    SpanItem(int c, int r) : colSpan(c), rowSpan(r) {}
    int colSpan;
    int rowSpan;
};
class ColOnly : public QObject {
    Q_OBJECT
    Q_PROPERTY(int ColSpan MEMBER colSpan)
public:
    int colSpan = 2;
};
} // namespace

using Helpers::ExtendedControls::VariableGridView::SpansOf;

static QQuickItem* tile(QQuickItem* grid, int index)
{
    // Looks at direct children only and gives nullptr while the tile does not exist yet, so
    // callers can poll with it.
    for (QQuickItem* child : grid->childItems())
        if (child->objectName() == QStringLiteral("VariableGridTile%1").arg(index)) return child;
    return nullptr;
}

class tst_VariableGridView : public QObject {
    Q_OBJECT
private slots:
    void spans_data()
    {
        QTest::addColumn<QVariant>("item");
        QTest::addColumn<QSize>("spans");
        // Static because the rows keep only the addresses, and spans() reads them after this
        // function has returned.
        static SpanItem twoByThree(2, 3);
        static ColOnly colOnly;
        static QObject plain;
        static SpanItem zero(0, 2);
        QTest::newRow("object 2x3") << QVariant::fromValue<QObject*>(&twoByThree) << QSize(2, 3);
        QTest::newRow("object with ColSpan only") << QVariant::fromValue<QObject*>(&colOnly) << QSize(1, 1);
        QTest::newRow("object without spans") << QVariant::fromValue<QObject*>(&plain) << QSize(1, 1);
        // One unusable span discards the other as well: 0 by 2 gives 1x1, not 1x2.
        QTest::newRow("a span of 0") << QVariant::fromValue<QObject*>(&zero) << QSize(1, 1);
        QTest::newRow("map 3x1") << QVariant(QVariantMap{{"ColSpan", 3}, {"RowSpan", 1}}) << QSize(3, 1);
        QTest::newRow("map with text spans") << QVariant(QVariantMap{{"ColSpan", "wide"}, {"RowSpan", 1}}) << QSize(1, 1);
        QTest::newRow("a number") << QVariant(5) << QSize(1, 1);
    }
    void spans()
    {
        QFETCH(QVariant, item);
        QFETCH(QSize, spans);
        QCOMPARE(SpansOf(item), spans);
    }

    void tilesInTheGrid()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent c(&engine);
        c.setData("import QtQuick\nimport Velmora\n"
                  "VariableGridView { columns: 4; cellWidth: 50; cellHeight: 40;"
                  "  model: [ {ColSpan: 2, RowSpan: 3}, {ColSpan: 2}, {}, {ColSpan: 1, RowSpan: 1} ];"
                  "  delegate: Rectangle { color: 'red' } }",
                  QUrl(QStringLiteral("qrc:/grid.qml")));
        std::unique_ptr<QObject> root(c.create());
        QVERIFY2(root, qPrintable(c.errorString()));
        auto* grid = qobject_cast<QQuickItem*>(root.get());
        grid->setWidth(grid->implicitWidth());
        grid->setHeight(grid->implicitHeight());
        // Waits for the last of the four tiles, since the checks on tiles 1 and 2 do not retry.
        QTRY_VERIFY(tile(grid, 3));
        // 2 columns of 50 by 3 rows of 40 make 100x120.
        QTRY_COMPARE(tile(grid, 0)->size(), QSizeF(100, 120));
        const QSizeF one(50, 40);
        QCOMPARE(tile(grid, 1)->size(), one);   // ColSpan without RowSpan
        QCOMPARE(tile(grid, 2)->size(), one);   // no spans
        QCOMPARE(tile(grid, 2)->childItems().size(), 1);   // its content is there
    }
};

QTEST_MAIN(tst_VariableGridView)
#include "tst_VariableGridView.moc"
