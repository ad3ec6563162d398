/*
 * Passes each message for the user to one process-wide sink, which SetMessageSink swaps and
 * ShowText calls.
 */
#include "Messages.h"

#include "StringTable.h"

#include <atomic>
#include <cstdio>

namespace {

class StderrSink final : public MessageSink {
public:
    MessageAnswer Show(int, const std::string& text, MessageIcon, MessageButtons buttons) override
    {
        std::fprintf(stderr, "%s\n", text.c_str());
        switch (buttons) {
        case MessageButtons::Ok:
        case MessageButtons::OkCancel:
            return MessageAnswer::Ok;
        case MessageButtons::YesNo:
        case MessageButtons::YesNoCancel:
            break;
        }
        // Reached for both button sets that start with Yes.
        return MessageAnswer::Yes;
    }
};

StderrSink g_defaultSink;
// Atomic so that a swap and a message on different threads do not race on the pointer. The sink is
// not owned, so it must outlive its time here.
std::atomic<MessageSink*> g_sink{&g_defaultSink};

} // namespace

MessageSink* SetMessageSink(MessageSink* sink)
{
    MessageSink* previous = g_sink.exchange(sink ? sink : &g_defaultSink);
    // Reports the built-in sink as null, so handing the result back to SetMessageSink restores it.
    return previous == &g_defaultSink ? nullptr : previous;
}

MessageAnswer ShowText(int resourceId, const std::string& text, MessageIcon icon, MessageButtons buttons)
{
    return g_sink.load()->Show(resourceId, text, icon, buttons);
}

MessageAnswer ShowMessage(int resourceId, MessageIcon icon, MessageButtons buttons,
                          std::initializer_list<std::string_view> args)
{
    return ShowText(resourceId, FormatMessage(resourceId, args), icon, buttons);
}
