#include "soundeng/EngineMessages.h"

#include "interfaces/framework/Messages.h"

#include <cstdio>

void ShowEngineWarning(const std::string& text)
{
    // The sink interface has no call for a text outside the string table, so the engine asks for
    // the installed sink by putting it back at once.
    MessageSink* sink = SetMessageSink(nullptr);
    SetMessageSink(sink);
    if (sink)
        sink->Show(0, text, MessageIcon::Warning, MessageButtons::Ok);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}
