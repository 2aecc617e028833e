#pragma once
#include <QList>
#include <QString>
#include <optional>

namespace RSS::Lists {

// A news-headline category: the topic name sent to the news service.
struct NewsCategory {
    qint32 Id = 0;
    QString Title;
    QString SearchKeyword;
    QString CountryCode;   // filled by the caller before a request

    // The eight categories, built anew on every call.
    static QList<NewsCategory> GetAllNewsCategories();
    static std::optional<NewsCategory> GetCategoryById(qint32 id);
};

} // namespace RSS::Lists
