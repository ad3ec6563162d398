#pragma once
// Shows the libraries' messages and questions in modal message boxes over the program's active
// window, with the icon and buttons they name.

#include "interfaces/framework/Messages.h"

class MessageBoxSink final : public MessageSink {
public:
    // Installs itself for its lifetime.
    MessageBoxSink();
    ~MessageBoxSink() override;
    MessageBoxSink(const MessageBoxSink&) = delete;
    MessageBoxSink& operator=(const MessageBoxSink&) = delete;

    MessageAnswer Show(int resourceId, const std::string& text, MessageIcon icon, MessageButtons buttons) override;

private:
    MessageSink* m_previous;
};
