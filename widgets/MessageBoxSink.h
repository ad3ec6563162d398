#pragma once
// Shows the libraries' messages and questions in modal message boxes over the program's active
// window, with the icon and buttons they name.

#include "interfaces/framework/Messages.h"

#include <QString>

class MessageBoxSink final : public MessageSink {
public:
    // Installs itself for its lifetime; `title` heads every box.
    explicit MessageBoxSink(QString title);
    ~MessageBoxSink() override;
    MessageBoxSink(const MessageBoxSink&) = delete;
    MessageBoxSink& operator=(const MessageBoxSink&) = delete;

    MessageAnswer Show(int resourceId, const std::string& text, MessageIcon icon, MessageButtons buttons) override;

private:
    QString m_title;
    MessageSink* m_previous;
};
