// JSON of the parameter table, written and read through nlohmann-json with
// the demo's one rule (json/JsonText.h). Numbers are written with enough
// digits that a value read back by the page and sent again is the same
// double, whole ones without a fraction.
#include "app/params/ParametersJson.h"

#include "json/JsonText.h"

namespace {

Json ValueJson(const ParamValue& value)
{
    switch (value.shape) {
        case ParamValue::Shape::Flag:
            return Json(value.IsOn());
        case ParamValue::Shape::Scalar:
            return JsonNumber(value.v[0]);
        case ParamValue::Shape::Triple:
            break;
    }
    return Json{JsonNumber(value.v[0]), JsonNumber(value.v[1]), JsonNumber(value.v[2])};
}

// A number of the JSON text; NaN and infinities are none, but a number too
// large for a double reads as infinity.
bool ReadNumber(const Json& json, double& x)
{
    if (!json.is_number()) {
        return false;
    }
    x = json.get<double>();
    return true;
}

bool ReadValue(const Json& json, ParamValue& value)
{
    if (json.is_boolean()) {
        value = ParamValue::Flag(json.get<bool>());
        return true;
    }
    double v[3] = {0.0, 0.0, 0.0};
    if (json.is_array()) {
        if (json.size() != 3) {
            return false;
        }
        for (std::size_t i = 0; i < 3; i++) {
            if (!ReadNumber(json[i], v[i])) {
                return false;
            }
        }
        value = ParamValue::Triple(v[0], v[1], v[2]);
        return true;
    }
    if (!ReadNumber(json, v[0])) {
        return false;
    }
    value = ParamValue::Scalar(v[0]);
    return true;
}

}  // namespace

bool ParseParamValueJson(const std::string& json, ParamValue& value)
{
    const Json parsed = ParseJson(json);
    ParamValue read;
    if (parsed.is_discarded() || !ReadValue(parsed, read)) {
        return false;
    }
    value = read;
    return true;
}

std::string ParamValueJson(const ParamValue& value)
{
    return JsonText(ValueJson(value));
}

std::string ParametersListJson()
{
    Json list = Json::array();
    for (int i = 0; i < NumParameters(); i++) {
        const ParamInfo& p = ParameterAt(i);
        list.push_back(Json{
            {"name", p.name},
            {"kind", ParamKindName(p.kind)},
            {"min", JsonNumber(p.min)},
            {"max", JsonNumber(p.max)},
            {"step", JsonNumber(p.step)},
            {"start", ValueJson(p.start)},
            {"value", ValueJson(ParameterValueAt(i))},
            {"folder", p.folder},
            {"label", p.label},
            {"group", p.group},
            {"inverted", p.inverted},
            {"logarithmic", p.logarithmic},
            {"displayMin", JsonNumber(p.displayMin)},
            {"displayMax", JsonNumber(p.displayMax)},
        });
    }
    return JsonText(list);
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
