/*
 * Builds GiphyRequest values; each with* operation copies the whole request and changes one field,
 * leaving the original as it was.
 */
#include "model/giphy/GiphyRequest.h"

namespace giphy {

GiphyRequest::GiphyRequest(GiphyType type, QString lang, QString rating, std::optional<QString> searchQuery)
    : m_type(type)
    , m_lang(std::move(lang))
    , m_rating(std::move(rating))
    , m_searchQuery(std::move(searchQuery))
{
}

GiphyRequest GiphyRequest::trendingGifs()
{
    // With no search query, this request asks for the trending items.
    return GiphyRequest(GiphyType::gifs, QStringLiteral("en"), QStringLiteral("g"));
}

GiphyRequest GiphyRequest::withType(GiphyType type) const
{
    GiphyRequest copy = *this;
    copy.m_type = type;
    return copy;
}

GiphyRequest GiphyRequest::withSearchQuery(std::optional<QString> searchQuery) const
{
    GiphyRequest copy = *this;
    // Passing nullopt turns a search back into a trending request.
    copy.m_searchQuery = std::move(searchQuery);
    return copy;
}

} // namespace giphy
