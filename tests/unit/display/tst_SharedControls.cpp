/*
 * Creates the shared controls from short QML texts and checks them both through their C++
 * accessors and through the named child elements that the user sees. Property text handed to
 * create() sets a control's starting state; the tests then click, write or read. The converters
 * are checked from markup as well, to cover the types that QML gets back. The engine is shared by
 * all tests and needs its import path before the first control is created.
 */
#include "Velmora/Views/CustomControls/NumericUpDown.h"
#include "Velmora/Views/CustomControls/SubViewHeader.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

class TestSharedControls : public QObject {
    Q_OBJECT
    QQmlEngine engine;

    // Ownership moves in two steps: the object is held as a QObject first and released only after
    // the cast to T succeeds. If the cast fails, the object is deleted here and the caller gets
    // null, as it does when the markup does not compile.
    template <class T> std::unique_ptr<T> create(const QString& file, const QByteArray& props = {})
    {
        QQmlComponent c(&engine);
        // The properties are pasted between the braces as QML text. With the default empty value
        // the control keeps its own defaults.
        c.setData("import Velmora\n" + file.toUtf8() + " { " + props + " }", QUrl(QStringLiteral("qrc:/test.qml")));
        std::unique_ptr<QObject> o(c.create());
        if (!o) qWarning() << c.errors();
        T* t = qobject_cast<T*>(o.get());
        if (t) o.release();
        return std::unique_ptr<T>(t);
    }
    static QString text(QObject* control, const char* name)
    {
        return control->findChild<QObject*>(QLatin1String(name))->property("text").toString();
    }

private slots:
    void initTestCase() { engine.addImportPath(QStringLiteral("qrc:/")); }

    // Each row starts from 58 with a range of 1 to 60 and a step of 5. Up would give 63, which is
    // dropped and not cut down to 60; down gives 53.
    void numericUpDownRange_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("expected");
        QTest::newRow("up beyond max is ignored") << "up" << 58;
        QTest::newRow("down by increment") << "down" << 53;
        QTest::newRow("write below min is ignored") << "set0" << 58;
        QTest::newRow("write within range") << "set60" << 60;
        // Here 100 is above the maximum of 60 and is still stored, so a caller of SetValue has to
        // keep to the range itself.
        QTest::newRow("SetValue skips the range test") << "setvalue100" << 100;
    }
    void numericUpDownRange()
    {
        QFETCH(QString, action);
        QFETCH(int, expected);
        auto n = create<NumericUpDown>("NumericUpDown", "minValue: 1; maxValue: 60; increment: 5; numValue: 58");
        QVERIFY(n);
        QCOMPARE(n->NumValue(), 58);
        QCOMPARE(text(n.get(), "txtNum"), QStringLiteral("58"));
        // Invoking "clicked" emits the button's signal, so the handler attached in the control
        // runs just as for a real click.
        if (action == "up") QMetaObject::invokeMethod(n->findChild<QObject*>("cmdUp"), "clicked");
        else if (action == "down") QMetaObject::invokeMethod(n->findChild<QObject*>("cmdDown"), "clicked");
        else if (action == "set0") n->SetNumValue(0);
        else if (action == "set60") n->SetNumValue(60);
        else if (action == "setvalue100") n->SetValue(100);
        QCOMPARE(n->NumValue(), expected);
        // The shown text must follow the stored number, also when a change was refused.
        QCOMPARE(text(n.get(), "txtNum"), QString::number(expected));
    }

    void numericUpDownDefaults()
    {
        auto n = create<NumericUpDown>("NumericUpDown");
        QVERIFY(n);
        QCOMPARE(n->MinValue(), 0);
        QCOMPARE(n->MaxValue(), 2147483647);
        QCOMPARE(n->Increment(), 1);
        QCOMPARE(text(n.get(), "txtNum"), QStringLiteral("0"));
        // The largest 32-bit int is also the default maximum. Adding the step of 1 would overflow,
        // so the limit must be tested without first computing a wrapped, negative sum.
        n->SetNumValue(2147483647);
        n->cmdUp_Click(); // no overflow past MaxValue
        QCOMPARE(n->NumValue(), 2147483647);
    }

    void subViewHeaderStartsCollapsed()
    {
        auto h = create<SubViewHeader>("SubViewHeader", "headerTitle: \"Alarms\"");
        QVERIFY(h);
        QCOMPARE(text(h.get(), "TbSectionHeaderTitle"), QStringLiteral("Alarms"));
        QVERIFY(!h->ShowActionButton());
        QVERIFY(!h->ShowHelpButton());
        QVERIFY(h->ShowSeparator());
        // An icon that was not set is a null string, which is stricter than merely an empty one.
        QVERIFY(h->ActionButtonIcon().isNull());
        h->SetShowSeparator(false);
        QVERIFY(!h->findChild<QObject*>("Separator")->property("visible").toBool());
        h->SetActionButtonIcon(QStringLiteral("+"));
        h->SetActionButtonTitle(QStringLiteral("Add clock"));
        QCOMPARE(h->ActionButtonIcon(), QStringLiteral("+"));
        QCOMPARE(h->ActionButtonTitle(), QStringLiteral("Add clock"));
    }

    // Each converter result is stored in an untyped property, so the test sees exactly what a
    // binding would get.
    void convertersFromMarkup()
    {
        QQmlComponent c(&engine);
        c.setData("import QtQml\nimport Velmora\nQtObject {\n"
                  " property var a: Converters.boolToVisibility(true)\n"
                  " property var b: Converters.boolToReverseVisibility(null)\n"
                  " property var c: Converters.numberToTwoDigitsString(7)\n"
                  " property var d: Converters.timeSpanToSliderPosition(\"00:01:30\")\n"
                  " property var e: Converters.sliderPositionToTimeSpan(90)\n"
                  " property var f: Converters.boolToVisibility(\"yes\")\n"
                  " property var g: Converters.stringToUpperCase(\"am\")\n"
                  "}",
                  QUrl(QStringLiteral("qrc:/conv.qml")));
        std::unique_ptr<QObject> o(c.create());
        QVERIFY2(o, qPrintable(c.errorString()));
        // Visibility reaches QML as a plain bool. The second value is true because a null input
        // counts as false and the converter reverses it.
        QCOMPARE(o->property("a"), QVariant(true));
        QCOMPARE(o->property("b"), QVariant(true));
        QCOMPARE(o->property("c").toString(), QStringLiteral("07"));
        // One minute and thirty seconds make 60 + 30 = 90; the next property turns 90 back into
        // the same text.
        QCOMPARE(o->property("d").toDouble(), 90.0);
        QCOMPARE(o->property("e").toString(), QStringLiteral("00:01:30"));
        QVERIFY(!o->property("f").isValid()); // refused: the binding's fallback applies
        QCOMPARE(o->property("g").toString(), QStringLiteral("AM"));
    }

    void subViewHeaderEvents()
    {
        auto h = create<SubViewHeader>("SubViewHeader");
        QVERIFY(h);
        QSignalSpy close(h.get(), &SubViewHeader::CloseClicked);
        QSignalSpy action(h.get(), &SubViewHeader::ActionButtonClicked);
        QMetaObject::invokeMethod(h->findChild<QObject*>("BtnClose"), "clicked");
        // The action button is hidden by default, but emitting its signal directly does not depend
        // on visibility.
        QMetaObject::invokeMethod(h->findChild<QObject*>("BtnAction"), "clicked");
        QCOMPARE(close.count(), 1);
        QCOMPARE(action.count(), 1);
    }
};

QTEST_MAIN(TestSharedControls)
#include "tst_SharedControls.moc"
