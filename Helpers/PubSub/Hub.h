#pragma once
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>
#include <optional>
#include <typeindex>
#include <vector>

namespace Helpers::PubSub {

// An in-process message hub. A handler subscribed for type H receives every message published
// with a type T that is H or derives from it (publicly). Subscribers are held weakly: the
// subscription of a destroyed subscriber is dropped when a publication or an unsubscription
// meets it. Handlers run outside the lock, on the publisher's thread, in subscription order;
// a handler may subscribe, unsubscribe or publish, and such changes apply from the next
// publication. An exception from a handler ends the publication and reaches the publisher.
class Hub {
public:
    // Identifies one subscribed handler, for Unsubscribe<T>(sender, handler).
    using HandlerId = quint64;

    template <typename T>
    HandlerId Subscribe(QObject* sender, std::function<void(const T&)> handler)
    {
        Entry e;
        e.Id = ++m_nextId;
        e.Sender = sender;
        e.Type = std::type_index(typeid(T));
        // Matching is by C++ exception matching: a thrown const T* is caught as const H* exactly
        // when H is T or a public unambiguous base of T.
        e.Deliver = [handler](const std::function<void()>& throwMessage) -> std::function<void()> {
            const T* message = nullptr;
            try {
                throwMessage();
            } catch (const T* m) {
                message = m;
            } catch (...) {
                return {};
            }
            return [handler, message] { handler(*message); };
        };
        QMutexLocker lock(&m_lock);
        m_handlers.push_back(std::move(e));
        return m_handlers.back().Id;
    }

    template <typename T>
    void Publish(QObject* /*sender: not used for matching*/, const T& data = T())
    {
        std::vector<std::function<void()>> calls;
        {
            QMutexLocker lock(&m_lock);
            calls.reserve(m_handlers.size());
            const T* message = &data;
            const std::function<void()> throwMessage = [message] { throw message; };
            for (auto it = m_handlers.begin(); it != m_handlers.end();) {
                if (!it->Sender) {
                    it = m_handlers.erase(it);
                    continue;
                }
                if (auto call = it->Deliver(throwMessage)) calls.push_back(std::move(call));
                ++it;
            }
        }
        for (const auto& call : calls) call();
    }

    // Removes every subscription of sender, and those of destroyed subscribers.
    void Unsubscribe(QObject* sender)
    {
        QMutexLocker lock(&m_lock);
        std::erase_if(m_handlers, [sender](const Entry& e) { return !e.Sender || e.Sender.data() == sender; });
    }

    // Removes sender's subscriptions for exactly T (only the given handler's when one is named),
    // and those of destroyed subscribers.
    template <typename T>
    void Unsubscribe(QObject* sender, std::optional<HandlerId> handler = std::nullopt)
    {
        const std::type_index type(typeid(T));
        QMutexLocker lock(&m_lock);
        std::erase_if(m_handlers, [&](const Entry& e) {
            if (!e.Sender) return true;
            return e.Sender.data() == sender && e.Type == type && (!handler || e.Id == *handler);
        });
    }

    // A live subscription of this very subscriber for exactly T exists.
    template <typename T>
    bool Exists(QObject* sender)
    {
        const std::type_index type(typeid(T));
        QMutexLocker lock(&m_lock);
        for (const Entry& e : m_handlers)
            if (e.Sender && e.Sender.data() == sender && e.Type == type) return true;
        return false;
    }

    qsizetype SubscriptionCount()
    {
        QMutexLocker lock(&m_lock);
        return qsizetype(m_handlers.size());
    }

private:
    struct Entry {
        HandlerId Id = 0;
        QPointer<QObject> Sender;
        std::type_index Type = std::type_index(typeid(void));
        // Answers the call to make for a message (empty when the message's type does not match).
        std::function<std::function<void()>(const std::function<void()>&)> Deliver;
    };
    QMutex m_lock;
    std::vector<Entry> m_handlers;
    std::atomic<HandlerId> m_nextId{0};
};

// The same operations against one process-wide hub, with the calling object as the sender.
namespace PubSubExtensions {
Hub& SharedHub();

template <typename T>
void Publish(QObject* obj, const T& data = T()) { SharedHub().Publish<T>(obj, data); }
template <typename T>
Hub::HandlerId Subscribe(QObject* obj, std::function<void(const T&)> handler) { return SharedHub().Subscribe<T>(obj, std::move(handler)); }
inline void Unsubscribe(QObject* obj) { SharedHub().Unsubscribe(obj); }
template <typename T>
void Unsubscribe(QObject* obj, std::optional<Hub::HandlerId> handler = std::nullopt) { SharedHub().Unsubscribe<T>(obj, handler); }
template <typename T>
bool Exists(QObject* obj) { return SharedHub().Exists<T>(obj); }
} // namespace PubSubExtensions

} // namespace Helpers::PubSub
