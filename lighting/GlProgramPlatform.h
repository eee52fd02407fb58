// Whether GL calls may name a program object. Desktop GL answers a call on
// program 0 (a failed link) with a GL error, which the application's error
// check reports; WebGL throws a TypeError instead, which would end the
// page's script, so the web build makes no call on program 0 at all.
#pragma once

bool PlatformTakesProgramCalls(unsigned int program);
