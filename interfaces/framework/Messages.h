#pragma once
// How the GUI-free libraries speak to the user. They never block on a window: they call the process's
// MessageSink, which the programs connect to message boxes and tests to a recorder.

#include <initializer_list>
#include <string>
#include <string_view>

enum class MessageIcon { Warning, Information, Stop, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // `resourceId` is the string-table number of the text (0 for a text of no table entry).
    virtual MessageAnswer Show(int resourceId, const std::string& text, MessageIcon icon,
                               MessageButtons buttons) = 0;
};

// Installs the sink of this process (null restores the default, which prints to stderr and gives the
// first button's answer). Returns the previous sink.
MessageSink* SetMessageSink(MessageSink* sink);

// Shows a text the string table does not hold as it stands: the system's description of a failed file
// operation, or a question put together from several resources. `resourceId` is the resource the text
// starts with, 0 for the system's own text.
MessageAnswer ShowText(int resourceId, const std::string& text, MessageIcon icon = MessageIcon::Warning,
                       MessageButtons buttons = MessageButtons::Ok);

// Shows string resource `resourceId` with %1, %2 … replaced by `args`.
MessageAnswer ShowMessage(int resourceId, MessageIcon icon = MessageIcon::Warning,
                          MessageButtons buttons = MessageButtons::Ok,
                          std::initializer_list<std::string_view> args = {});
