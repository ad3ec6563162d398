#pragma once
// What every loader's fuzz target sets up once: the library's messages go nowhere (a fuzzer meets
// thousands of refused files a second), and loaders that check instruments get the bundled table.

#include "interfaces/framework/Messages.h"
#include "interfaces/sharedtab/Instruments.h"

#include <cstdlib>

enum class FuzzNeeds { Messages, MessagesAndInstruments };

inline void PrepareFuzzing(FuzzNeeds needs)
{
    class SilentSink final : public MessageSink {
    public:
        MessageAnswer Show(int, const std::string&, MessageIcon, MessageButtons) override { return MessageAnswer::Ok; }
    };
    static SilentSink sink;
    SetMessageSink(&sink);
    if (needs == FuzzNeeds::MessagesAndInstruments && !LoadInstruments())
        std::abort();
}
