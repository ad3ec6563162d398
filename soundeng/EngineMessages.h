#pragma once
// The engine's messages to the user. They go through the process's MessageSink like every other
// message of the libraries; the string table has no entries for them, so they carry resource 0.

#include <string>

void ShowEngineWarning(const std::string& text);
