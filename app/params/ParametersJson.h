// The parameter table as JSON, for the web page's panel: the list of
// every parameter with its current value, one value, and a set from a
// JSON value. The page builds its panel from the list alone, so a
// parameter added to the table appears there with no change to the page.
#pragma once

#include <string>

#include "app/params/Parameters.h"

// [{"name", "kind", "min", "max", "step", "start", "value", "folder",
// "label"}, ...] in the table's order; colours, positions and directions
// have arrays of three numbers as start and value, toggles true or false.
std::string ParametersListJson();
// The value as JSON, or "null" for an unknown name.
std::string ParameterValueJson(const std::string& name);
// Sets from a JSON value (true, false, a number or an array of three
// numbers): "" on success, otherwise the reason nothing changed.
std::string SetParameterFromJson(const std::string& name, const std::string& json);

// One JSON value of those shapes, with nothing but blanks around it;
// false for anything else (also for numbers JSON does not have, such as
// NaN, and for a number too large for a double, which the JSON reader
// refuses).
bool ParseParamValueJson(const std::string& json, ParamValue& value);
std::string ParamValueJson(const ParamValue& value);
