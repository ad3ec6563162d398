#pragma once
// Shows a text that is not in the string table, such as the system's description of a failed file
// operation, through the process's message sink.

#include "interfaces/framework/Messages.h"

#include <string>

MessageAnswer ShowSystemText(const std::string& text, MessageIcon icon = MessageIcon::Warning);
