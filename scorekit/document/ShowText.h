#pragma once
// Shows a text that the string table does not hold as it stands: the system's description of a
// failed file operation, or a question put together from several string resources.

#include "interfaces/framework/Messages.h"

#include <string>

// `resourceId` is the string resource the text starts with, 0 for the system's own text.
MessageAnswer ShowText(int resourceId, const std::string& text, MessageIcon icon = MessageIcon::Warning,
                       MessageButtons buttons = MessageButtons::Ok);
