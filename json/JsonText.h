// The one way the demo turns JSON into text and back, without exceptions
// (the web build has none): invalid UTF-8 in a string becomes U+FFFD,
// control bytes are escaped, and a text that is no JSON reads as discarded.
#pragma once

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

// Keys keep the order they are written in, as a reader of the text expects.
using Json = nlohmann::ordered_json;

// `value` as compact JSON: any bytes of any string give parseable text.
inline std::string JsonText(const Json& value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// `text` read as JSON; is_discarded() when it is not JSON.
inline Json ParseJson(const std::string& text)
{
    return Json::parse(text, nullptr, false);
}

// A double as the page reads it: a whole number written without ".0"
// (1, not 1.0), any other the shortest text that reads back the same.
inline Json JsonNumber(double x)
{
    const double limit = 9007199254740992.0;  // 2^53: every integer below is exact
    if (std::isfinite(x) && std::floor(x) == x && std::fabs(x) < limit &&
        !(x == 0.0 && std::signbit(x))) {
        return Json(static_cast<std::int64_t>(x));
    }
    return Json(x);
}
