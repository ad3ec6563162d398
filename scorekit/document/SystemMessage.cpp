#include "scorekit/document/SystemMessage.h"

#include <cstdio>

MessageAnswer ShowSystemText(const std::string& text, MessageIcon icon)
{
    // The message interface offers only string-table texts, so the installed sink is looked up by
    // swapping it out and straight back in; null means the default sink, which prints to stderr.
    MessageSink* sink = SetMessageSink(nullptr);
    SetMessageSink(sink);
    if (sink)
        return sink->Show(0, text, icon, MessageButtons::Ok);
    std::fprintf(stderr, "%s\n", text.c_str());
    return MessageAnswer::Ok;
}
