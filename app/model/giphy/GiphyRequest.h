#pragma once

// One question to the GIPHY web service: which kind of media, in which
// language and content rating, and the search text (none: the trending
// items; emoji ignore it). Immutable: the with* operations give copies.

#include <QString>

#include <optional>

namespace giphy {

enum class GiphyType { gifs, stickers, emoji };

class GiphyRequest
{
public:
    GiphyRequest() = default;
    GiphyRequest(GiphyType type, QString lang, QString rating, std::optional<QString> searchQuery = std::nullopt);

    // Trending GIFs in English, rated "g": what the picker first shows.
    static GiphyRequest trendingGifs();

    GiphyType type() const { return m_type; }
    const QString &lang() const { return m_lang; }
    const QString &rating() const { return m_rating; }
    const std::optional<QString> &searchQuery() const { return m_searchQuery; }
    // Whether the service is asked to search (a query is set and the type is not emoji).
    bool isSearch() const { return m_searchQuery.has_value() && m_type != GiphyType::emoji; }

    GiphyRequest withType(GiphyType type) const;
    GiphyRequest withSearchQuery(std::optional<QString> searchQuery) const;

    bool operator==(const GiphyRequest &other) const = default;

private:
    GiphyType m_type = GiphyType::gifs;
    QString m_lang = QStringLiteral("en");
    QString m_rating = QStringLiteral("g");
    std::optional<QString> m_searchQuery;
};

} // namespace giphy
