// The probe's answer as JSON text: what `--probe X,Y` prints and what the
// page will return from glintara_probe.
#pragma once

#include <string>

#include "app/views/Probe.h"

// One line of JSON, no line end. Numbers that are not finite become null
// (the model never gives one; the guard keeps the text valid JSON anyway).
std::string ProbeJsonText(const ProbeResult& result);
