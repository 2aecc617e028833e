// The message hub: type matching (base and derived), weak subscribers, unsubscription forms,
// changes made by handlers during a publication, failures reaching the publisher.
#include "Helpers/PubSub/Hub.h"

#include <QtTest>
#include <memory>
#include <stdexcept>

using Helpers::PubSub::Hub;
namespace Ext = Helpers::PubSub::PubSubExtensions;

namespace {
// Other has the same member as Base but no relation to it, so it shows that matching follows the
// type and not the layout.
struct Base { int Value = 0; };
struct Derived : Base { QString Text; };
struct Other { int Value = 0; };
} // namespace

// Most tests build their own Hub, so no subscription carries over between them. The handlers write
// to a local list or counter, and the tests compare its content and order after Publish returns,
// which works because handlers run inside the Publish call. The last test uses the extension
// functions, which take no hub, and so has to remove its own subscriptions.
class tst_PubSub : public QObject {
    Q_OBJECT
private slots:
    void matchesByTypeAndBase()
    {
        Hub hub;
        QObject a, b;
        QStringList got;
        hub.Subscribe<Base>(&a, [&](const Base& m) { got << "base:" + QString::number(m.Value); });
        hub.Subscribe<Derived>(&b, [&](const Derived& m) { got << "derived:" + m.Text; });
        hub.Subscribe<Other>(&b, [&](const Other&) { got << "other"; });

        Derived d;
        d.Value = 7;
        d.Text = "x";
        hub.Publish<Derived>(nullptr, d);
        // One message of type Derived reaches both handlers in the order they subscribed; the Base
        // handler reads the 7 from the base part.
        QCOMPARE(got, QStringList({"base:7", "derived:x"}));

        got.clear();
        hub.Publish<Base>(nullptr, Base{3});
        QCOMPARE(got, QStringList({"base:3"}));   // a derived-type handler ignores a base message

        got.clear();
        Hub empty;
        empty.Publish<Base>(nullptr);   // no subscription: nothing happens
        QVERIFY(got.isEmpty());
    }

    void sameHandlerTwiceIsCalledTwice()
    {
        Hub hub;
        QObject a;
        int calls = 0;
        // Kept in a variable so that both subscriptions receive the same function object; the hub
        // must not merge them.
        std::function<void(const int&)> h = [&](const int&) { ++calls; };
        hub.Subscribe<int>(&a, h);
        hub.Subscribe<int>(&a, h);
        // The publisher is also the subscriber here and still gets its own message.
        hub.Publish<int>(&a, 1);
        QCOMPARE(calls, 2);
    }

    void destroyedSubscriberIsDropped()
    {
        Hub hub;
        int calls = 0;
        auto gone = std::make_unique<QObject>();
        QObject stays;
        hub.Subscribe<int>(gone.get(), [&](const int&) { ++calls; });
        hub.Subscribe<int>(&stays, [&](const int&) { calls += 10; });
        gone.reset();
        hub.Publish<int>(nullptr, 5);
        // The steps of 1 and 10 tell the handlers apart: 11 would mean that the destroyed
        // subscriber was called as well.
        QCOMPARE(calls, 10);
        // Counted after a publication, so the test does not fix the moment at which the dead entry
        // is removed.
        QCOMPARE(hub.SubscriptionCount(), 1);
    }

    void unsubscribeForms()
    {
        Hub hub;
        QObject a, b;
        QStringList got;
        const auto h1 = hub.Subscribe<int>(&a, [&](const int&) { got << "a-int-1"; });
        hub.Subscribe<int>(&a, [&](const int&) { got << "a-int-2"; });
        hub.Subscribe<Base>(&a, [&](const Base&) { got << "a-base"; });
        hub.Subscribe<int>(&b, [&](const int&) { got << "b-int"; });

        hub.Unsubscribe<int>(&a, h1);   // only that handler
        hub.Publish<int>(nullptr, 0);
        hub.Publish<Base>(nullptr);
        // The int message is published first, so a-base comes last although it was subscribed
        // before b-int.
        QCOMPARE(got, QStringList({"a-int-2", "b-int", "a-base"}));

        got.clear();
        hub.Unsubscribe<int>(&a);   // a's int subscriptions, not its Base one
        hub.Publish<int>(nullptr, 0);
        hub.Publish<Base>(nullptr);
        QCOMPARE(got, QStringList({"b-int", "a-base"}));

        got.clear();
        hub.Unsubscribe<Base>(&b);   // exact type: b has none, a keeps its own
        hub.Unsubscribe(&a);         // everything of a
        hub.Publish<int>(nullptr, 0);
        // A Derived message would also reach a handler for Base, so an empty result here shows
        // that a's Base subscription is gone.
        hub.Publish<Derived>(nullptr);
        QCOMPARE(got, QStringList({"b-int"}));
    }

    void handlerChangesApplyFromTheNextPublication()
    {
        Hub hub;
        QObject a, b;
        QStringList got;
        hub.Subscribe<int>(&a, [&](const int&) {
            got << "a";
            // The running handler still uses its captures on the next line, so the hub has to keep
            // the function alive until it returns.
            hub.Unsubscribe(&a);   // unsubscribes itself: still called for this publication only
            hub.Subscribe<int>(&b, [&](const int&) { got << "b"; });
        });
        hub.Subscribe<int>(&b, [&](const int& n) {
            got << "b0";
            if (n == 1) hub.Publish<Other>(nullptr);   // publishing from a handler does not deadlock
        });
        hub.Publish<int>(nullptr, 1);
        // The set of handlers is fixed when the publication starts: a still counts and the new b
        // does not yet.
        QCOMPARE(got, QStringList({"a", "b0"}));
        got.clear();
        hub.Publish<int>(nullptr, 2);
        // Now a is gone and b, subscribed during the first round, comes after b0. With n at 2
        // nothing is published from inside.
        QCOMPARE(got, QStringList({"b0", "b"}));
    }

    void handlerFailureEndsThePublication()
    {
        Hub hub;
        QObject a;
        int after = 0;
        hub.Subscribe<int>(&a, [](const int&) { throw std::runtime_error("boom"); });
        hub.Subscribe<int>(&a, [&](const int&) { ++after; });
        // The exception passes through Publish to the caller, and the handler subscribed second is
        // not reached.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, hub.Publish<int>(nullptr, 1));
        QCOMPARE(after, 0);
    }

    void existsComparesSubscribersByIdentity()
    {
        QObject a, twin;   // same class, same text form: still two subscribers
        Ext::Subscribe<Base>(&a, [](const Base&) {});
        QVERIFY(Ext::Exists<Base>(&a));
        QVERIFY(!Ext::Exists<Base>(&twin));
        // Unlike Publish, which also serves base types, Exists does not count a Base subscription
        // for Derived.
        QVERIFY(!Ext::Exists<Derived>(&a));   // exact type only
        int got = 0;
        Ext::Subscribe<int>(&twin, [&](const int& n) { got = n; });
        Ext::Publish<int>(&a, 4);
        QCOMPARE(got, 4);
        // One call without a type and one with it remove both subscriptions again.
        Ext::Unsubscribe(&a);
        Ext::Unsubscribe<int>(&twin);
        QVERIFY(!Ext::Exists<Base>(&a));
        QVERIFY(!Ext::Exists<int>(&twin));
    }
};

QTEST_GUILESS_MAIN(tst_PubSub)
#include "tst_PubSub.moc"
