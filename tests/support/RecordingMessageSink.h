#pragma once
// A MessageSink for tests: installs itself for its lifetime, records every message the libraries show
// and answers questions from a queue the test fills. With the queue empty it gives the first button's
// answer, as the default sink does.

#include "interfaces/framework/Messages.h"

#include <deque>
#include <string>
#include <vector>

class RecordingMessageSink final : public MessageSink {
public:
    struct Shown {
        int resourceId;
        std::string text;
        MessageIcon icon;
        MessageButtons buttons;
    };

    RecordingMessageSink() : m_previous(SetMessageSink(this)) {}
    ~RecordingMessageSink() override { SetMessageSink(m_previous); }
    RecordingMessageSink(const RecordingMessageSink&) = delete;
    RecordingMessageSink& operator=(const RecordingMessageSink&) = delete;

    // Queues the answer to the next question.
    void Answer(MessageAnswer answer) { m_answers.push_back(answer); }

    MessageAnswer Show(int resourceId, const std::string& text, MessageIcon icon,
                       MessageButtons buttons) override
    {
        m_shown.push_back({resourceId, text, icon, buttons});
        if (!m_answers.empty()) {
            const MessageAnswer answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        }
        return buttons == MessageButtons::Ok || buttons == MessageButtons::OkCancel ? MessageAnswer::Ok
                                                                                     : MessageAnswer::Yes;
    }

    const std::vector<Shown>& Messages() const { return m_shown; }
    // The resource numbers shown so far, in order: the usual thing a test compares.
    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (const Shown& shown : m_shown)
            ids.push_back(shown.resourceId);
        return ids;
    }
    std::size_t UnusedAnswers() const { return m_answers.size(); }
    void Clear() { m_shown.clear(); }

private:
    MessageSink* m_previous;
    std::vector<Shown> m_shown;
    std::deque<MessageAnswer> m_answers;
};
