/*
 * Registers GET routes on a FakeBackend: a weather forecast computed from the lat and lon query,
 * an autocomplete and a details route that answer from a fixed list of places, and one PNG route
 * per icon code from FakeWeatherIcons. The forecast path runs forecast(), which asks celsiusAt,
 * skyAt, airIndexAt and isDaytime about each moment and wraps the results in weatherItem. All four
 * read only the moment and a Place, so an answer depends on nothing but the clock and the
 * coordinates. Both place routes share places(), which is built once, and hasKey, which makes them
 * answer with a denied status when no key is given.
 */
#include "FakeBackend.h"
#include "FakeWeatherIcons.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

// The weather forecast of the API server, and stand-ins for the Places web
// service and the weather icon server, each under the path of the real one
// (the app reaches the last two through ULVO_PLACES_BASE_URL and
// ULVO_WEATHER_ICON_BASE_URL, which the demo and the tests point here).
//
// The forecast is computed, not random: a seasonal and daily temperature
// curve for the latitude and longitude asked for, with day-to-day variation
// and weather kinds drawn from a hash of the day and the place, so the same
// question gives the same answer within the hour. Temperatures are kelvin
// texts and times are UTC, "yyyy-MM-dd HH:mm:ss", as the back end writes them.

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;

// --- Forecast -------------------------------------------------------------------

std::uint64_t mixBits(std::uint64_t x)
{
    // Scrambles a 64-bit value with an add and then xor-shifts and multiplies, so inputs that
    // differ in one bit give unrelated outputs; unsigned arithmetic wraps modulo 2^64, so the
    // overflow is well defined.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A number in [0, 1) fixed by its inputs.
double unit(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t salt)
{
    // Each input is folded in by xor before another round of mixing, so changing any one of them
    // gives a new number; the salts 1, 2 and 3 that callers pass keep the temperature, sky and air
    // draws apart for the same block and place.
    std::uint64_t h = mixBits(std::uint64_t(a) ^ mixBits(std::uint64_t(b) ^ mixBits(std::uint64_t(c) ^ mixBits(std::uint64_t(salt)))));
    // The top 53 bits fill a double's mantissa exactly, so the result is a multiple of 2^-53 and
    // stays below 1.
    return double(h >> 11) / double(1ull << 53);
}

struct Place
{
    double lat;
    double lon;
    // Rounds to tenths of a degree, e.g. 51.5072 gives 515, so points closer than about 0.05
    // degrees share the same draws.
    std::int64_t key1() const { return std::llround(lat * 10); }
    std::int64_t key2() const { return std::llround(lon * 10); }
};

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    // Floors instead of truncating for negative a, e.g. floorDiv(-1, 3600) is -((1 + 3599) / 3600)
    // = -1, where -1 / 3600 would be 0; b must be positive.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int dayOfYear(std::int64_t t)
{
    const std::time_t time = std::time_t(t);
    std::tm parts{};
    gmtime_r(&time, &parts);
    // tm_yday counts from 0 on 1 January, so the result runs from 0 to 365.
    return parts.tm_yday;
}

// Degrees Celsius at a moment (UTC seconds) and place.
double celsiusAt(std::int64_t t, const Place &place)
{
    // The seasonal term flips sign south of the equator; its sine peaks when the day of year is
    // 105 + 91, in July, and bottoms out in mid-January.
    const double hemisphere = place.lat >= 0 ? 1.0 : -1.0;
    // London: about 5 °C in midwinter and 17 °C in midsummer, on average.
    const double seasonal = 6.0 * hemisphere * std::sin(2 * kPi * (dayOfYear(t) - 105) / 365.0);
    // The mean falls 0.45 °C for each degree of latitude away from 51.5, e.g. latitude 57.15 gives
    // 11 - 0.45 × 5.65 ≈ 8.5 °C before the seasonal term; abs makes southern latitudes mirror
    // northern ones.
    const double mean = 11.0 - 0.45 * (std::abs(place.lat) - 51.5) + seasonal;
    // Local solar hour is the UTC hour of the day plus 1 hour per 15° of longitude; adding 48
    // keeps the fmod argument positive for any longitude down to -180, e.g. 12:00 UTC at lon -0.13
    // gives 59.99 mod 24 = 11.99.
    const double solarHour = std::fmod(double(t % kDay) / kHour + place.lon / 15.0 + 48.0, 24.0);
    // Daily swing of ±3.5 °C, warmest at solar hour 15 and coldest at solar hour 3.
    const double daily = 3.5 * std::cos(2 * kPi * (solarHour - 15.0) / 24.0);
    // Day-to-day variation, eased between one day's value and the next.
    const double days = double(t) / kDay;
    const std::int64_t day = std::int64_t(std::floor(days));
    const double f = days - double(day);
    // Smoothstep: the blend weight is 0 at one UTC midnight and 1 at the next, with zero slope at
    // both ends so the curve has no kink; f = 0.25 gives 0.0625 × 2.5 ≈ 0.156.
    const double ease = f * f * (3 - 2 * f);
    // v0 and v1 are offsets in [-2.5, 2.5) °C for this UTC day and the next, both drawn with salt
    // 1.
    const double v0 = unit(day, place.key1(), place.key2(), 1) * 5 - 2.5;
    const double v1 = unit(day + 1, place.key1(), place.key2(), 1) * 5 - 2.5;
    return mean + daily + v0 + (v1 - v0) * ease;
}

std::string kelvinText(double celsius)
{
    char text[32];
    // Kelvin with two decimals, e.g. 11.5 °C gives "284.65"; the value goes out as text, not as a
    // number.
    std::snprintf(text, sizeof text, "%.2f", celsius + 273.15);
    return text;
}

std::string utcText(std::int64_t t)
{
    const std::time_t time = std::time_t(t);
    std::tm parts{};
    // gmtime_r fills UTC fields, so the text does not depend on the host's time zone.
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// Whether the sun is up: the solar hour against the half day length that the
// sun's declination gives at the latitude.
bool isDaytime(std::int64_t t, const Place &place)
{
    const double solarHour = std::fmod(double(t % kDay) / kHour + place.lon / 15.0 + 48.0, 24.0);
    // Solar declination in radians, swinging ±23.44° over the year and near zero at the equinoxes.
    const double declination = 23.44 * kPi / 180 * std::sin(2 * kPi * (284 + dayOfYear(t)) / 365.0);
    // Clamping keeps acos in its domain where the sun never sets or never rises: at -1 acos gives
    // π, a 12-hour half day, so it is day at every solar hour except exactly midnight; at 1 it
    // gives 0 and it is always night.
    const double cosine = std::clamp(-std::tan(place.lat * kPi / 180) * std::tan(declination), -1.0, 1.0);
    // At an equinox the cosine is 0 and acos is π/2, giving 6 hours, so daylight runs from solar
    // hour 6 to 18.
    const double halfDayHours = std::acos(cosine) * 180 / kPi / 15.0;
    return std::abs(solarHour - 12.0) < halfDayHours;
}

struct Sky
{
    const char *type;
    const char *icon; // without the d/n
};

// The weather of the three-hour block that holds t.
Sky skyAt(std::int64_t t, const Place &place)
{
    // One draw per three-hour UTC block with salt 2, e.g. 09:00 to 11:59 all share it.
    const double u = unit(floorDiv(t, 3 * kHour), place.key1(), place.key2(), 2);
    // The temperature is taken at t itself, so within one block a wet kind can switch between Snow
    // and Drizzle or Rain as t crosses 1 °C.
    const bool cold = celsiusAt(t, place) < 1.0;
    // The thresholds give shares of 20% Clear, 52% Clouds across three icons, 8% Drizzle, 12% Rain
    // (both Snow when cold), 2% Thunderstorm and 6% Mist.
    if (u < 0.20)
        return {"Clear", "01"};
    if (u < 0.36)
        return {"Clouds", "02"};
    if (u < 0.54)
        return {"Clouds", "03"};
    if (u < 0.72)
        return {"Clouds", "04"};
    if (u < 0.80)
        return cold ? Sky{"Snow", "13"} : Sky{"Drizzle", "09"};
    if (u < 0.92)
        return cold ? Sky{"Snow", "13"} : Sky{"Rain", "10"};
    if (u < 0.94)
        return {"Thunderstorm", "11"};
    return {"Mist", "50"};
}

// Indexed by the air index minus 1, so index 1 reads "Good" and index 5 reads "Very Poor".
const std::array<const char *, 5> kAirTexts = {"Good", "Fair", "Moderate", "Poor", "Very Poor"};

// The air-quality index (1 to 5) of the six-hour block that holds t.
int airIndexAt(std::int64_t t, const Place &place)
{
    // One draw per six-hour UTC block; the thresholds give 38% index 1, 34% index 2, 18% index 3,
    // 7% index 4 and 3% index 5.
    const double u = unit(floorDiv(t, 6 * kHour), place.key1(), place.key2(), 3);
    if (u < 0.38)
        return 1;
    if (u < 0.72)
        return 2;
    if (u < 0.90)
        return 3;
    if (u < 0.97)
        return 4;
    return 5;
}

// The lowest and highest temperature of the UTC day that holds t.
std::pair<double, double> dayRange(std::int64_t t, const Place &place)
{
    // Start of the UTC day; floorDiv keeps it at or before t for negative t too.
    const std::int64_t start = floorDiv(t, kDay) * kDay;
    // Sentinels that any real temperature replaces on the first sample.
    double low = 1e9, high = -1e9;
    // Samples the 24 whole hours of the day, so low and high are the hourly extremes.
    for (int hour = 0; hour < 24; ++hour) {
        const double c = celsiusAt(start + hour * kHour, place);
        low = std::min(low, c);
        high = std::max(high, c);
    }
    return {low, high};
}

// Builds one forecast entry: temp, low and high arrive in °C and go out as kelvin texts, while
// sky, icon and air are drawn for t.
FakeJson weatherItem(std::int64_t t, const Place &place, double temp, double low, double high, bool withAir)
{
    const Sky sky = skyAt(t, place);
    const int air = airIndexAt(t, place);
    FakeJson item = FakeJson::object();
    item["date"] = utcText(t);
    item["weatherType"] = sky.type;
    // Icon code plus d or n, e.g. "10" at night gives "10n".
    item["icon"] = std::string(sky.icon) + (isDaytime(t, place) ? "d" : "n");
    item["temp"] = kelvinText(temp);
    item["temp_min"] = kelvinText(low);
    item["temp_max"] = kelvinText(high);
    // kAirTexts[air - 1] stays in range because airIndexAt returns only 1 to 5; when withAir is
    // false, both air fields are JSON null.
    item["air"] = withAir ? FakeJson(kAirTexts[air - 1]) : FakeJson(nullptr);
    item["airKey"] = withAir ? FakeJson(std::to_string(air)) : FakeJson(nullptr);
    return item;
}

FakeJson weatherMeta(int code, const std::string &message)
{
    // Only code 1 reads as Success; the paging and search fields are fixed zeros and nulls.
    return FakeJson{{"message", message}, {"status", code == 1 ? "Success" : "Failed"},
                    {"code", code},       {"total", 0},
                    {"searchby", 0},      {"search", nullptr},
                    {"per_page", 0},      {"current_page", 0},
                    {"filter", nullptr}};
}

// Yields the coordinate only when the parameter is present, parses as a number that uses the whole
// text, is finite and lies within ±limit.
std::optional<double> parseCoordinate(const httplib::Request &request, const char *key, double limit)
{
    if (!request.has_param(key))
        return std::nullopt;
    const std::string text = request.get_param_value(key);
    try {
        size_t used = 0;
        // stod throws for text that holds no number, such as an empty value, and for values out of
        // double's range; both cases land in the catch.
        const double value = std::stod(text, &used);
        // Rejects trailing text such as "51.5x" (used is 4 of 5), NaN or infinity, and values past
        // the limit such as lat 91.
        if (used != text.size() || !std::isfinite(value) || std::abs(value) > limit)
            return std::nullopt;
        return value;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

FakeJson forecast(const Place &place, std::int64_t now)
{
    const std::int64_t today = floorDiv(now, kDay) * kDay;
    // Always the next whole hour, even when now falls exactly on one: both 10:00 and 10:20 give
    // 11:00.
    const std::int64_t nextHour = floorDiv(now, kHour) * kHour + kHour;

    const auto [todayLow, todayHigh] = dayRange(now, place);
    FakeJson dataToday = FakeJson::array();
    // dataToday holds a single entry for the current second, with today's hourly low and high.
    dataToday.push_back(weatherItem(now, place, celsiusAt(now, place), todayLow, todayHigh, true));

    // The rest of today hour by hour (at least six hours).
    FakeJson forcastToday = FakeJson::array();
    // Runs to UTC midnight but never stops with fewer than six entries: at 10:20 it gives 11:00 to
    // 23:00, 13 entries; at 21:30 it gives 22:00 and 23:00 and goes on to 03:00 the next day.
    for (std::int64_t t = nextHour; t < today + kDay || forcastToday.size() < 6; t += kHour) {
        const double c = celsiusAt(t, place);
        // Hourly entries use a fixed band of ±0.6 °C as their min and max.
        forcastToday.push_back(weatherItem(t, place, c, c - 0.6, c + 0.6, true));
    }

    // Tomorrow in three-hour steps.
    FakeJson forcasttomorrow = FakeJson::array();
    const std::int64_t tomorrow = today + kDay;
    // Eight steps of three hours cover tomorrow from 00:00 to 21:00 UTC, each with a band of ±1.1
    // °C.
    for (int step = 0; step < 8; ++step) {
        const std::int64_t t = tomorrow + step * 3 * kHour;
        const double c = celsiusAt(t, place);
        forcasttomorrow.push_back(weatherItem(t, place, c, c - 1.1, c + 1.1, true));
    }

    // Five days from today, at midday; the air-quality forecast reaches four days.
    FakeJson forcastfiveday = FakeJson::array();
    for (int day = 0; day < 5; ++day) {
        const std::int64_t t = today + day * kDay + 12 * kHour;
        const auto [low, high] = dayRange(t, place);
        // day < 4 sends air fields for the first four days and nulls for the fifth.
        forcastfiveday.push_back(weatherItem(t, place, celsiusAt(t, place), low, high, day < 4));
    }

    FakeJson answer = FakeJson::object();
    answer["dataToday"] = dataToday;
    answer["forcastToday"] = forcastToday;
    answer["forcasttomorrow"] = forcasttomorrow;
    answer["forcastfiveday"] = forcastfiveday;
    answer["meta"] = weatherMeta(1, "Success");
    return answer;
}

// --- Places --------------------------------------------------------------------

struct Component
{
    std::string longName;
    std::string shortName;
    std::vector<std::string> types;
};

struct FakePlace
{
    std::string placeId;
    std::string description;
    std::vector<Component> components;
    std::vector<std::string> types;
    // With hasGeometry false, details leaves out the geometry key; with hasGeometry true and
    // hasLocation false, it sends an empty geometry object; lat and lng are read only when both
    // flags are true.
    bool hasGeometry = true;
    bool hasLocation = true;
    double lat = 0;
    double lng = 0;
};

std::vector<Component> cityComponents(const std::string &city, const std::string &county, const std::string &nation)
{
    // The component order is what details relies on: the first names the place, and the second
    // (postal_town) becomes the vicinity.
    return {{city, city, {"locality", "political"}},
            {city, city, {"postal_town"}},
            {county, county, {"administrative_area_level_2", "political"}},
            {nation, nation, {"administrative_area_level_1", "political"}},
            {"United Kingdom", "GB", {"country", "political"}}};
}

FakePlace city(const std::string &id, const std::string &name, const std::string &county, const std::string &nation,
               double lat, double lng)
{
    // The description is the name plus ", UK"; detailsResult strips those four characters off
    // again.
    return {id, name + ", UK", cityComponents(name, county, nation), {"locality", "political"}, true, true, lat, lng};
}

const std::vector<FakePlace> &places()
{
    // The lambda builds the list once, on the first call; every later call returns the same list.
    static const std::vector<FakePlace> all = [] {
        // Autocomplete tests entries in this order and stops at five matches, so the order decides
        // which places come back.
        std::vector<FakePlace> list = {
            city("ChIJdd4hrwug2EcRmSrV3Vo6llI", "London", "Greater London", "England", 51.5072178, -0.1275862),
            city("ChIJ2_UmUkxNekgRqmv-BDgUvtk", "Manchester", "Greater Manchester", "England", 53.4807593, -2.2426305),
            city("ChIJc3FBGy2UcEgRmHnurvD-gco", "Birmingham", "West Midlands", "England", 52.4862, -1.8904),
            city("ChIJIyaYpQC4h0gRJxfnfHsU8mQ", "Edinburgh", "City of Edinburgh", "Scotland", 55.953252, -3.188267),
            city("ChIJ685WIFYViEgRHlHvBbiD5nE", "Glasgow", "Glasgow City", "Scotland", 55.864237, -4.251806),
            city("ChIJt2BwZIrfekgRAW4XP28E3EI", "Liverpool", "Merseyside", "England", 53.4083714, -2.9915726),
            city("ChIJmb1k2ko-eUgRqdwTFHTxBqw", "Leeds", "West Yorkshire", "England", 53.8007554, -1.5490774),
            city("ChIJYdizgWaDcUgRH9eaSy6y5I4", "Bristol", "City of Bristol", "England", 51.454513, -2.58791),
            city("ChIJ9VPsNNQCbkgRDmeGZdsGNBQ", "Cardiff", "Cardiff", "Wales", 51.481581, -3.17909),
            city("ChIJO4rQ1_3_YEgRMcXH7ywWVy4", "Belfast", "Belfast", "Northern Ireland", 54.597285, -5.93012),
            city("ChIJrx_ErYAzcUgRAnRUy6jbIMg", "Oxford", "Oxfordshire", "England", 51.7520209, -1.2577263),
            city("ChIJLQEq84ld2EcRIT1eo-Ego2M", "Cambridge", "Cambridgeshire", "England", 52.2053, 0.1218),
            city("ChIJ3SXRGbKFdUgRIdzGfZgzAQE", "Brighton", "Brighton and Hove", "England", 50.8229, -0.1363),
            city("ChIJ8WWY4UDDeEgR0eRUiomrdEc", "York", "York", "England", 53.9599651, -1.0872979),
            city("ChIJzWRvDH6FfUgRkWGncrBS4gs", "Newcastle upon Tyne", "Tyne and Wear", "England", 54.978252, -1.61778),
            city("ChIJSXXXH0wFhEgRcsT0XNoFu-g", "Aberdeen", "Aberdeen City", "Scotland", 57.149717, -2.094278),
            city("ChIJm6hm5Ux8cUgRe8l4AVaTAgo", "Bath", "Bath and North East Somerset", "England", 51.380001, -2.358999),
            city("ChIJYV5WhhKoeUgR1-pgj2e0DNA", "Sheffield", "South Yorkshire", "England", 53.381129, -1.470085),
            city("ChIJ3RCEwA5GeEgRcIU4_mB1xGc", "Nottingham", "Nottinghamshire", "England", 52.954783, -1.158109),
        };
        // Entries that are not cities list their own components; each still has at least one
        // component and a description ending in ", UK", which detailsResult needs.
        list.push_back({"ChIJRxzRQcUEdkgRGVaKyzmkgvg", "10 Downing Street, London, UK",
                        {{"10", "10", {"street_number"}},
                         {"Downing Street", "Downing St", {"route"}},
                         {"London", "London", {"postal_town"}},
                         {"Greater London", "Greater London", {"administrative_area_level_2", "political"}},
                         {"England", "England", {"administrative_area_level_1", "political"}},
                         {"United Kingdom", "GB", {"country", "political"}}},
                        {"premise"}, true, true, 51.5033635, -0.1276248});
        list.push_back({"ChIJEYJiM9sadkgRc0vlC8WUQkM", "221B Baker Street, London, UK",
                        {{"221B", "221B", {"street_number"}},
                         {"Baker Street", "Baker St", {"route"}},
                         {"London", "London", {"postal_town"}},
                         {"United Kingdom", "GB", {"country", "political"}}},
                        {"street_address"}, true, true, 51.523767, -0.1585557});
        list.push_back({"ChIJmeHMCCsbdkgRPGAYqaI3vDQ", "Oxford Street, London, UK",
                        {{"Oxford Street", "Oxford St", {"route"}},
                         {"London", "London", {"postal_town"}},
                         {"United Kingdom", "GB", {"country", "political"}}},
                        {"route"}, true, true, 51.5149255, -0.1445019});
        // Two places the service describes without a usable position.
        list.push_back({"fake-no-geometry-avalon", "Isle of Avalon, Glastonbury, UK",
                        {{"Isle of Avalon", "Avalon", {"locality", "political"}},
                         {"United Kingdom", "GB", {"country", "political"}}},
                        {"locality", "political"}, false, false, 0, 0});
        // This one has geometry but no location, so details sends an empty geometry object.
        list.push_back({"fake-no-location-lyonesse", "Lyonesse, Cornwall, UK",
                        {{"Lyonesse", "Lyonesse", {"locality", "political"}},
                         {"United Kingdom", "GB", {"country", "political"}}},
                        {"locality", "political"}, true, false, 0, 0});
        return list;
    }();
    return all;
}

std::string lowerWeatherText(std::string text)
{
    // The cast to unsigned char keeps bytes above 127 valid input for tolower; only ASCII letters
    // change.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string trim(const std::string &text)
{
    // Trims spaces and tabs only; text made of nothing but those gives an empty string.
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Where the typed text starts a word of the description, or npos.
size_t wordPrefixAt(const std::string &description, const std::string &typed)
{
    const std::string haystack = lowerWeatherText(description);
    // typed must already be lower case; each search restarts one past the last hit, so every
    // occurrence is tried.
    for (size_t at = haystack.find(typed); at != std::string::npos; at = haystack.find(typed, at + 1)) {
        // A hit counts at the start or after a non-alphanumeric byte, e.g. "lon" matches "London"
        // at 0, while "ord" in "Oxford Street" follows "f" and is skipped, giving npos.
        if (at == 0 || !std::isalnum(static_cast<unsigned char>(haystack[at - 1])))
            return at;
    }
    return std::string::npos;
}

FakeJson componentJson(const Component &component)
{
    return FakeJson{{"long_name", component.longName}, {"short_name", component.shortName}, {"types", component.types}};
}

FakeJson locationJson(double lat, double lng)
{
    return FakeJson{{"lat", lat}, {"lng", lng}};
}

FakeJson detailsResult(const FakePlace &place)
{
    FakeJson components = FakeJson::array();
    for (const Component &component : place.components)
        components.push_back(componentJson(component));
    FakeJson result = FakeJson::object();
    result["address_components"] = components;
    // Uses the first component, which for every entry is the place's own name.
    result["adr_address"] = "<span class=\"locality\">" + place.components.front().longName + "</span>";
    // Drops the trailing ", UK" (four characters), e.g. "Leeds, UK" becomes "Leeds, United
    // Kingdom".
    result["formatted_address"] = place.description.substr(0, place.description.size() - 4) + ", United Kingdom";
    if (place.hasGeometry) {
        FakeJson geometry = FakeJson::object();
        if (place.hasLocation) {
            geometry["location"] = locationJson(place.lat, place.lng);
            // The viewport is a fixed box of ±0.05° latitude and ±0.08° longitude around the
            // location.
            geometry["viewport"] = FakeJson{{"northeast", locationJson(place.lat + 0.05, place.lng + 0.08)},
                                            {"southwest", locationJson(place.lat - 0.05, place.lng - 0.08)}};
        }
        result["geometry"] = geometry;
    }
    result["icon"] = "https://maps.gstatic.com/mapfiles/place_api/icons/v1/png_71/geocode-71.png";
    result["icon_background_color"] = "#7B9EB0";
    result["icon_mask_base_uri"] = "https://maps.gstatic.com/mapfiles/place_api/icons/v2/generic_pinlet";
    result["name"] = place.components.front().longName;
    result["place_id"] = place.placeId;
    result["reference"] = place.placeId;
    result["types"] = place.types;
    result["url"] = "https://maps.google.com/?q=" + place.placeId;
    result["utc_offset"] = 0;
    // The second component's long name, e.g. the postal town for a city, or "Downing Street" for
    // the entry at number 10.
    result["vicinity"] = place.components.size() > 1 ? place.components[1].longName : place.components.front().longName;
    return result;
}

bool hasKey(const httplib::Request &request)
{
    // Any non-empty key passes; its value is not checked.
    return request.has_param("key") && !request.get_param_value("key").empty();
}

FakeJson deniedAnswer()
{
    return FakeJson{{"error_message", "You must use an API key to authenticate each request to Google Maps Platform APIs."},
                    {"html_attributions", FakeJson::array()},
                    {"status", "REQUEST_DENIED"}};
}

} // namespace

void registerWeatherRoutes(FakeBackend &backend)
{
    backend.get("/WeatherForecast/weather", [](const httplib::Request &request, httplib::Response &response) {
        const std::optional<double> lat = parseCoordinate(request, "lat", 90);
        const std::optional<double> lon = parseCoordinate(request, "lon", 180);
        if (!lat || !lon) {
            // Missing or malformed coordinates give meta code 0, status Failed, and HTTP 400.
            FakeBackend::sendJson(response, weatherMeta(0, "lat and lon must be numbers"), 400);
            return;
        }
        // Whole seconds since the epoch; forecast takes every slot from this one instant.
        const std::int64_t now
            = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
        FakeBackend::sendJson(response, forecast(Place{*lat, *lon}, now));
    });

    backend.get("/maps/api/place/autocomplete/json", [](const httplib::Request &request, httplib::Response &response) {
        if (!hasKey(request)) {
            FakeJson denied = deniedAnswer();
            // The autocomplete denial carries predictions in place of html_attributions.
            denied.erase("html_attributions");
            denied["predictions"] = FakeJson::array();
            FakeBackend::sendJson(response, denied);
            return;
        }
        // Trimmed and lowered once, so wordPrefixAt compares it with lowered descriptions.
        const std::string typed = lowerWeatherText(trim(request.get_param_value("input")));
        FakeJson predictions = FakeJson::array();
        if (!typed.empty()) {
            for (const FakePlace &place : places()) {
                const size_t at = wordPrefixAt(place.description, typed);
                if (at == std::string::npos)
                    continue;
                // offset is where the match starts in the description, and length is the length of
                // the trimmed text.
                predictions.push_back(FakeJson{
                    {"description", place.description},
                    {"matched_substrings", FakeJson::array({FakeJson{{"length", typed.size()}, {"offset", at}}})},
                    {"place_id", place.placeId},
                    {"reference", place.placeId},
                    {"structured_formatting",
                     FakeJson{{"main_text", place.components.front().longName}, {"secondary_text", "UK"}}},
                    {"terms", FakeJson::array()},
                    {"types", place.types}});
                // At most five predictions, taken in list order.
                if (predictions.size() == 5)
                    break;
            }
        }
        // Empty input comes first: it gives INVALID_REQUEST even though predictions is then empty
        // too.
        const char *status = typed.empty() ? "INVALID_REQUEST" : predictions.empty() ? "ZERO_RESULTS" : "OK";
        FakeBackend::sendJson(response, FakeJson{{"predictions", predictions}, {"status", status}});
    });

    backend.get("/maps/api/place/details/json", [](const httplib::Request &request, httplib::Response &response) {
        if (!hasKey(request)) {
            FakeBackend::sendJson(response, deniedAnswer());
            return;
        }
        // The id is matched by exact, case-sensitive comparison; an unknown or missing id falls
        // through to NOT_FOUND.
        const std::string id = request.get_param_value("placeid");
        for (const FakePlace &place : places()) {
            if (place.placeId == id) {
                FakeBackend::sendJson(response, FakeJson{{"html_attributions", FakeJson::array()},
                                                         {"result", detailsResult(place)},
                                                         {"status", "OK"}});
                return;
            }
        }
        FakeBackend::sendJson(response, FakeJson{{"html_attributions", FakeJson::array()}, {"status", "NOT_FOUND"}});
    });

    for (const std::string &code : FakeWeatherIcons::codes()) {
        // One route per code, each lambda capturing its own copy of the code.
        backend.get("/img/wn/" + code + "@2x.png", [code](const httplib::Request &, httplib::Response &response) {
            // Lets clients keep an icon for one day.
            response.set_header("Cache-Control", "max-age=86400");
            response.set_content(FakeWeatherIcons::png(code), "image/png");
        });
    }
}
