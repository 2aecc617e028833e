/*
 * A fixed table of eight headline categories and a linear search over it by id; both hand out
 * fresh copies, so a caller can set CountryCode on one without affecting later calls.
 */
#include "RSS/Lists/NewsCategory.h"

namespace RSS::Lists {

QList<NewsCategory> NewsCategory::GetAllNewsCategories()
{
    return {
        {1, QStringLiteral("Top News"), QStringLiteral("NATION"), {}},
        {2, QStringLiteral("World News"), QStringLiteral("WORLD"), {}},
        {3, QStringLiteral("Business"), QStringLiteral("BUSINESS"), {}},
        {4, QStringLiteral("Technology"), QStringLiteral("TECHNOLOGY"), {}},
        {5, QStringLiteral("Sports"), QStringLiteral("SPORTS"), {}},
        {6, QStringLiteral("Entertainment"), QStringLiteral("ENTERTAINMENT"), {}},
        {7, QStringLiteral("Science"), QStringLiteral("SCIENCE"), {}},
        {8, QStringLiteral("Health"), QStringLiteral("HEALTH"), {}},
    };
}

std::optional<NewsCategory> NewsCategory::GetCategoryById(qint32 id)
{
    // The match is copied into the result before the temporary list goes away. Ids run from 1 to
    // 8, so 0 or 9 gives nullopt.
    for (const NewsCategory& c : GetAllNewsCategories())
        if (c.Id == id) return c;
    return std::nullopt;
}

} // namespace RSS::Lists
