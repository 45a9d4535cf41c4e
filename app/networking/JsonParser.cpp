#include "networking/JsonParser.h"

#include "networking/JsonListSink.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The SAX events of nlohmann's parser, building the value bottom-up: the
// members of an open object or array wait in a list of their own, which moves
// them when it grows, and become the Json value when it closes. The elements
// of the sink's list go to the sink instead, each once it is complete.
class Builder
{
public:
    explicit Builder(JsonListSink *sink)
        : m_sink(sink)
    {
    }

    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    Json result() { return std::move(m_result); }

    bool null() { return add(Json(nullptr)); }
    bool boolean(bool value) { return add(Json(value)); }
    bool number_integer(number_integer_t value) { return add(Json(value)); }
    bool number_unsigned(number_unsigned_t value) { return add(Json(value)); }
    bool number_float(number_float_t value, const string_t &) { return add(Json(value)); }
    bool string(string_t &value) { return add(Json(std::move(value))); }
    bool binary(binary_t &value) { return add(Json::binary(std::move(value))); }

    bool start_object(std::size_t)
    {
        m_open.push_back(Open{true, false, {}, {}});
        return true;
    }

    bool key(string_t &name)
    {
        if (atSinkKey() && name == m_sink->key())
            m_sink->restart();
        m_open.back().members.emplace_back(std::move(name), Json());
        return true;
    }

    bool end_object()
    {
        Open open = std::move(m_open.back());
        m_open.pop_back();
        Json object = Json::object();
        auto &members = object.get_ref<Json::object_t &>();
        members.reserve(open.members.size());
        for (auto &[name, value] : open.members) {
            const auto [at, added] = members.emplace(std::move(name), std::move(value));
            if (!added)
                at->second = std::move(value);
        }
        return add(std::move(object));
    }

    bool start_array(std::size_t)
    {
        const bool streamed = atSinkKey() && m_open.back().members.back().first == m_sink->key();
        if (streamed)
            m_sink->begin();
        m_open.push_back(Open{false, streamed, {}, {}});
        return true;
    }

    bool end_array()
    {
        Open open = std::move(m_open.back());
        m_open.pop_back();
        Json array = Json::array();
        array.get_ref<Json::array_t &>() = std::move(open.elements);
        return add(std::move(array));
    }

    template <typename Exception>
    bool parse_error(std::size_t, const std::string &, const Exception &error)
    {
        throw error;
    }

private:
    struct Open
    {
        bool object;
        bool streamed; // the sink's list: its elements go to the sink
        std::vector<std::pair<std::string, Json>> members;
        std::vector<Json> elements;
    };

    // Inside the top-level object, where the sink's key may come.
    bool atSinkKey() const { return m_sink && m_open.size() == 1 && m_open.back().object; }

    bool add(Json value)
    {
        if (m_open.empty()) {
            m_result = std::move(value);
        } else if (m_open.back().object) {
            m_open.back().members.back().second = std::move(value);
        } else {
            Open &array = m_open.back();
            if (array.streamed) {
                if (m_sink->take(value))
                    return true;
                array.streamed = false;
            }
            array.elements.push_back(std::move(value));
        }
        return true;
    }

    JsonListSink *m_sink;
    std::vector<Open> m_open;
    Json m_result;
};

} // namespace

Json JsonParser::parse(QByteArrayView text, JsonListSink *sink)
{
    Builder builder(sink);
    Json::sax_parse(text.begin(), text.end(), &builder);
    return builder.result();
}
