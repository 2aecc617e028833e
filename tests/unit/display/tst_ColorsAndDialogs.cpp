/*
 * Covers three display helpers: colour lookup by name or hex string, the building of two-button
 * message dialogs, and the typed search through a tree of visual items. The colour tests pin down
 * the exact channels and the failures, since a bad name or string throws unless a fallback name is
 * given. The dialog tests check the order of the commands and the default index that points into
 * it. The search test builds a small item tree by hand and needs no QML.
 */
#include "Helpers/ColorUtil.h"
#include "Helpers/Dialogs.h"
#include "Helpers/UIElementUtil.h"
#include "Platform/Errors.h"

#include <QQuickItem>
#include <QtTest>

using Helpers::ColorUtil;
using Helpers::Dialogs;

// A type of its own, so that the search can pick these items out from the plain QQuickItems around
// them.
class Marker : public QQuickItem {
    Q_OBJECT
};

class TestColorsAndDialogs : public QObject {
    Q_OBJECT
private slots:
    void namedColours_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("color");
        QTest::newRow("White") << QStringLiteral("White") << QColor(255, 255, 255);
        QTest::newRow("DarkOrange") << QStringLiteral("DarkOrange") << QColor(0xFF, 0x8C, 0x00);
        // Green has a half-strength channel of 0x80; full 0xFF would be Lime.
        QTest::newRow("Green is not Lime") << QStringLiteral("Green") << QColor(0x00, 0x80, 0x00);
        // White with zero alpha, not black with zero alpha, so the colour channels matter even
        // though nothing is visible.
        QTest::newRow("Transparent") << QStringLiteral("Transparent") << QColor(255, 255, 255, 0);
    }
    void namedColours()
    {
        QFETCH(QString, name);
        QFETCH(QColor, color);
        QCOMPARE(ColorUtil::GetColorFromName(name).rgba(), color.rgba());
    }

    void tableOrderAndCase()
    {
        const auto& all = ColorUtil::NamedColors();
        QCOMPARE(all.size(), 141);
        QCOMPARE(all.first().Name, QStringLiteral("AliceBlue"));
        QCOMPARE(all.last().Name, QStringLiteral("YellowGreen"));
        // Strictly ascending neighbours prove two things at once: the table is sorted and no name
        // occurs twice.
        for (qsizetype i = 1; i < all.size(); ++i) QVERIFY2(all[i - 1].Name < all[i].Name, qPrintable(all[i].Name));
        // Lookup is case-sensitive: "White" is in the table, "white" throws.
        QVERIFY_THROWS_EXCEPTION(Platform::NotFoundError, ColorUtil::GetColorFromName(QStringLiteral("white")));
    }

    void unknownNameFallsBack()
    {
        QCOMPARE(ColorUtil::GetColorFromName(QStringLiteral("NoSuchColour"), QStringLiteral("DodgerBlue")),
                 ColorUtil::GetColorFromName(QStringLiteral("DodgerBlue")));
        // A known name must ignore the fallback.
        QCOMPARE(ColorUtil::GetColorFromName(QStringLiteral("Red"), QStringLiteral("DodgerBlue")), QColor(255, 0, 0));
        // When neither name can be found, the result is white and not an exception.
        QCOMPARE(ColorUtil::GetColorFromName(QString(), QString()), QColor(Qt::white));
    }

    void hexStrings_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QColor>("color");
        // Alpha comes first: FF is the alpha, followed by 10, 20 and 30 for red, green and blue.
        QTest::newRow("opaque") << QStringLiteral("#FF102030") << true << QColor(0x10, 0x20, 0x30, 0xFF);
        // Hash signs are dropped wherever they stand, leaving 80FF0000, which is red at alpha
        // 0x80.
        QTest::newRow("half alpha, several hashes") << QStringLiteral("#80#FF0000") << true << QColor(0xFF, 0, 0, 0x80);
        // Six digits are not read as an opaque colour; all eight are required.
        QTest::newRow("too short") << QStringLiteral("#FF1020") << false << QColor();
        QTest::newRow("not hex") << QStringLiteral("#FFZZ2030") << false << QColor();
    }
    void hexStrings()
    {
        QFETCH(QString, hex);
        QFETCH(bool, ok);
        QFETCH(QColor, color);
        if (!ok) {
            QVERIFY_THROWS_EXCEPTION(Platform::FormatError, ColorUtil::GetColorFromHexString(hex));
            return;
        }
        QCOMPARE(ColorUtil::GetColorFromHexString(hex).rgba(), color.rgba());
    }

    void dialogCommandOrder_data()
    {
        QTest::addColumn<bool>("okCancel");
        QTest::addColumn<bool>("affirmativeDefault");
        QTest::newRow("yes/no, yes default") << false << true;
        QTest::newRow("yes/no, no default") << false << false;
        QTest::newRow("ok/cancel, ok default") << true << true;
        QTest::newRow("ok/cancel, cancel default") << true << false;
    }
    void dialogCommandOrder()
    {
        QFETCH(bool, okCancel);
        QFETCH(bool, affirmativeDefault);
        // Filled in by the dialog call, so the caller can later compare the chosen command with
        // these pointers.
        Helpers::UICommandPtr yes, no;
        const QString a = okCancel ? QStringLiteral("OK") : QStringLiteral("Yes");
        const QString n = okCancel ? QStringLiteral("Cancel") : QStringLiteral("No");
        const auto d = okCancel
            ? Dialogs::GetOkCancelMessageDialog(QStringLiteral("T"), QStringLiteral("C"), a, n, affirmativeDefault, yes, no)
            : Dialogs::GetYesNoMessageDialog(QStringLiteral("T"), QStringLiteral("C"), a, n, affirmativeDefault, yes, no);
        QCOMPARE(d.Title, QStringLiteral("T"));
        QCOMPARE(d.Content, QStringLiteral("C"));
        QCOMPARE(d.Commands.size(), 2);
        // The negative command comes first in every row. Choosing another default moves the index,
        // not the commands.
        QCOMPARE(d.Commands[0], no);
        QCOMPARE(d.Commands[1], yes);
        QCOMPARE(no->Label, n);
        QCOMPARE(no->Id, n);
        QCOMPARE(yes->Label, a);
        // The index refers to the order above: 1 is the affirmative command, 0 the negative one.
        QCOMPARE(d.DefaultCommandIndex, affirmativeDefault ? 1 : 0);
        QVERIFY(!d.CancelCommandIndex.has_value());
    }

    void findVisualChildrenDepthFirst()
    {
        QQuickItem root;
        auto* panel = new QQuickItem(&root);
        panel->setParentItem(&root);
        auto* border = new QQuickItem(panel);
        border->setParentItem(panel);
        auto* inner = new Marker;
        inner->setParentItem(border);
        auto* second = new Marker;
        second->setParentItem(panel);
        QList<Marker*> found;
        for (Marker* m : Helpers::UIElementUtil::FindVisualChildren<Marker>(&root)) found.append(m);
        // The tree is root > panel > (border > inner, second). Depth first finishes the border
        // branch before its sibling, so inner comes first although it lies deeper.
        QCOMPARE(found, (QList<Marker*>{inner, second}));
        int n = 0;
        // A null root yields an empty sequence, so callers can loop without a check.
        for (QQuickItem* i : Helpers::UIElementUtil::FindVisualChildren<QQuickItem>(nullptr)) { Q_UNUSED(i); ++n; }
        QCOMPARE(n, 0);
        // The root is a QQuickItem too, yet the search returns only what lies below it.
        for (QQuickItem* i : Helpers::UIElementUtil::FindVisualChildren<QQuickItem>(&root)) QVERIFY(i != &root);
    }
};

QTEST_MAIN(TestColorsAndDialogs)
#include "tst_ColorsAndDialogs.moc"
