#pragma once
#include "Platform/Errors.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <type_traits>
#include <utility>
#include <vector>

namespace Helpers {

namespace ListManagerDetail {
template <class T> bool IsNull(const T& v)
{
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) return v == nullptr;
    else if constexpr (std::is_same_v<T, QString>) return v.isNull();
    else if constexpr (requires { v == nullptr; }) return v == nullptr;   // smart pointers
    else if constexpr (requires { v.has_value(); }) return !v.has_value();
    else return false;
}
template <class C> qsizetype IndexOf(const C& list, const typename C::value_type& item)
{
    const auto it = std::find(list.begin(), list.end(), item);
    return it == list.end() ? -1 : qsizetype(it - list.begin());
}
} // namespace ListManagerDetail

// Wrap-around navigation and shuffling over QList / std::vector (element equality: operator==,
// so pointer elements compare by identity). A "null" current is a null pointer, a null QString
// or an empty optional.
class ListManager {
public:
    // The element after the first occurrence of current; the first element when current is null,
    // last, or absent. Throws Platform::ArgumentOutOfRangeError on an empty list.
    template <class C> static typename C::value_type GetNextInList(const C& list, const typename C::value_type& current)
    {
        requireNonEmpty(list);
        if (ListManagerDetail::IsNull(current)) return list[0];
        const qsizetype i = ListManagerDetail::IndexOf(list, current);
        const qsizetype next = i + 1;
        return next >= qsizetype(list.size()) ? list[0] : list[next];
    }

    // The element before the first occurrence of current; the last element when current is first
    // or absent; the first element when current is null. Throws on an empty list.
    template <class C>
    static typename C::value_type GetPreviousInList(const C& list, const typename C::value_type& current)
    {
        requireNonEmpty(list);
        if (ListManagerDetail::IsNull(current)) return list[0];
        const qsizetype i = ListManagerDetail::IndexOf(list, current);
        return i <= 0 ? list[qsizetype(list.size()) - 1] : list[i - 1];
    }

    // Position of the item's first occurrence plus one equals the count.
    template <class C> static bool IsItemLastInList(const C& list, const typename C::value_type& item)
    {
        return ListManagerDetail::IndexOf(list, item) + 1 == qsizetype(list.size());
    }

    // A shuffled copy: each element draws one integer, the copy is sorted by the draws (stable).
    template <class C> static C RandomizeList(const C& list)
    {
        std::mt19937 rng(std::random_device{}() ^ quint32(QDateTime::currentMSecsSinceEpoch()));
        std::vector<std::pair<quint32, qsizetype>> keys;
        keys.reserve(size_t(list.size()));
        for (qsizetype i = 0; i < qsizetype(list.size()); ++i) keys.emplace_back(rng(), i);
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        C out;
        out.reserve(list.size());
        for (const auto& k : keys) out.push_back(list[k.second]);
        return out;
    }

    template <class C> static C RandomizeObservableCollection(const C& list) { return RandomizeList(list); }

private:
    template <class C> static void requireNonEmpty(const C& list)
    {
        if (list.empty()) throw Platform::ArgumentOutOfRangeError(QStringLiteral("index"), QStringLiteral("The list is empty."));
    }
};

} // namespace Helpers
