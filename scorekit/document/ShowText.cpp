#include "scorekit/document/ShowText.h"

#include <cstdio>

MessageAnswer ShowText(int resourceId, const std::string& text, MessageIcon icon, MessageButtons buttons)
{
    // The message interface formats string-table texts only, so the installed sink is looked up by
    // swapping it out and straight back in; null means the default sink, which prints to stderr and
    // gives the first button's answer.
    MessageSink* sink = SetMessageSink(nullptr);
    SetMessageSink(sink);
    if (sink)
        return sink->Show(resourceId, text, icon, buttons);
    std::fprintf(stderr, "%s\n", text.c_str());
    return buttons == MessageButtons::Ok || buttons == MessageButtons::OkCancel ? MessageAnswer::Ok
                                                                                 : MessageAnswer::Yes;
}
