// JSON of the parameter table. Numbers are written with enough digits
// that a value read back by the page and sent again is the same double; names and labels are the
// table's own and need escaping only of quotes and backslashes, which the writer does all the same.
#include "app/params/ParametersJson.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

// The shortest of 15 or 17 significant digits that reads back as the same
// double: 0.4, not 0.40000000000000002.
std::string Number(double x)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", x);
    if (std::strtod(text, nullptr) != x) {
        std::snprintf(text, sizeof text, "%.17g", x);
    }
    return text;
}

std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A reader of the few JSON values a parameter takes.
class Reader {
public:
    explicit Reader(const std::string& text) : s(text) {}

    void SkipBlanks()
    {
        while (at < s.size() && (s[at] == ' ' || s[at] == '\t' || s[at] == '\n' || s[at] == '\r')) {
            at++;
        }
    }
    bool AtEnd() const { return at == s.size(); }
    bool Take(char c)
    {
        SkipBlanks();
        if (at < s.size() && s[at] == c) {
            at++;
            return true;
        }
        return false;
    }
    bool TakeWord(const char* word)
    {
        SkipBlanks();
        const std::string w = word;
        if (s.compare(at, w.size(), w) == 0) {
            at += w.size();
            return true;
        }
        return false;
    }
    // JSON's number grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    bool TakeNumber(double& x)
    {
        SkipBlanks();
        const std::size_t begin = at;
        if (Peek() == '-') {
            at++;
        }
        if (Peek() == '0') {
            at++;
        } else if (!TakeDigits()) {
            return false;
        }
        if (Peek() == '.') {
            at++;
            if (!TakeDigits()) {
                return false;
            }
        }
        if (Peek() == 'e' || Peek() == 'E') {
            at++;
            if (Peek() == '+' || Peek() == '-') {
                at++;
            }
            if (!TakeDigits()) {
                return false;
            }
        }
        x = std::strtod(s.substr(begin, at - begin).c_str(), nullptr);
        return true;
    }

private:
    char Peek() const { return at < s.size() ? s[at] : '\0'; }
    bool TakeDigits()
    {
        const std::size_t begin = at;
        while (std::isdigit(static_cast<unsigned char>(Peek()))) {
            at++;
        }
        return at > begin;
    }

    const std::string& s;
    std::size_t at = 0;
};

bool ReadValue(Reader& r, ParamValue& value)
{
    if (r.TakeWord("true")) {
        value = ParamValue::Flag(true);
        return true;
    }
    if (r.TakeWord("false")) {
        value = ParamValue::Flag(false);
        return true;
    }
    if (r.Take('[')) {
        double v[3];
        for (int i = 0; i < 3; i++) {
            if ((i > 0 && !r.Take(',')) || !r.TakeNumber(v[i])) {
                return false;
            }
        }
        value = ParamValue::Triple(v[0], v[1], v[2]);
        return r.Take(']');
    }
    double x = 0.0;
    if (!r.TakeNumber(x)) {
        return false;
    }
    value = ParamValue::Scalar(x);
    return true;
}

}  // namespace

bool ParseParamValueJson(const std::string& json, ParamValue& value)
{
    Reader r(json);
    ParamValue read;
    if (!ReadValue(r, read)) {
        return false;
    }
    r.SkipBlanks();
    if (!r.AtEnd()) {
        return false;
    }
    value = read;
    return true;
}

std::string ParamValueJson(const ParamValue& value)
{
    switch (value.shape) {
        case ParamValue::Shape::Flag:
            return value.IsOn() ? "true" : "false";
        case ParamValue::Shape::Scalar:
            return Number(value.v[0]);
        case ParamValue::Shape::Triple:
            break;
    }
    return "[" + Number(value.v[0]) + "," + Number(value.v[1]) + "," + Number(value.v[2]) + "]";
}

std::string ParametersListJson()
{
    std::string out = "[";
    for (int i = 0; i < NumParameters(); i++) {
        const ParamInfo& p = ParameterAt(i);
        if (i > 0) {
            out += ",";
        }
        out += "{\"name\":" + Quoted(p.name) + ",\"kind\":\"" + ParamKindName(p.kind) +
               "\",\"min\":" + Number(p.min) + ",\"max\":" + Number(p.max) +
               ",\"step\":" + Number(p.step) + ",\"start\":" + ParamValueJson(p.start) +
               ",\"value\":" + ParamValueJson(ParameterValueAt(i)) +
               ",\"folder\":" + Quoted(p.folder) + ",\"label\":" + Quoted(p.label) + "}";
    }
    return out + "]";
}

std::string ParameterValueJson(const std::string& name)
{
    ParamValue value;
    if (!GetParameter(name, value)) {
        return "null";
    }
    return ParamValueJson(value);
}

std::string SetParameterFromJson(const std::string& name, const std::string& json)
{
    ParamValue value;
    if (FindParameter(name) < 0) {
        return "there is no parameter " + name;
    }
    if (!ParseParamValueJson(json, value)) {
        return name + " takes true, false, a number or an array of three numbers, not " + json;
    }
    std::string reason;
    SetParameter(name, value, reason);
    return reason;
}
