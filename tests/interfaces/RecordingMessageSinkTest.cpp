/*
 * Shows that a RecordingMessageSink on the stack receives what ShowMessage is given, hands back
 * queued answers first, and on destruction gives its place to the sink constructed before it.
 */
#include "tests/support/RecordingMessageSink.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordingMessageSink, RecordsMessagesAndAnswersFromItsQueue)
{
    RecordingMessageSink sink;
    sink.Answer(MessageAnswer::No);
    EXPECT_EQ(ShowMessage(42068, MessageIcon::Question, MessageButtons::YesNo), MessageAnswer::No);
    // Queue empty: the first button's answer.
    EXPECT_EQ(ShowMessage(42038, MessageIcon::Stop, MessageButtons::OkCancel, {"a.vlc"}), MessageAnswer::Ok);
    EXPECT_EQ(ShowMessage(42068, MessageIcon::Question, MessageButtons::YesNoCancel), MessageAnswer::Yes);

    ASSERT_EQ(sink.Ids(), (std::vector<int>{42068, 42038, 42068}));
    EXPECT_EQ(sink.Messages()[1].text, "a.vlc is not a valid Velora file");
    EXPECT_EQ(sink.Messages()[1].icon, MessageIcon::Stop);
    EXPECT_EQ(sink.Messages()[0].buttons, MessageButtons::YesNo);
}

TEST(RecordingMessageSink, NestedSinksRestoreTheOuterOne)
{
    RecordingMessageSink outer;
    {
        RecordingMessageSink inner;
        ShowMessage(42037);
        EXPECT_EQ(inner.Ids(), std::vector<int>{42037});
    }
    // The inner sink is gone here, so the message must reach outer; 42055 standing alone in its
    // list also proves that 42037 went to inner only.
    ShowMessage(42055);
    EXPECT_EQ(outer.Ids(), std::vector<int>{42055});
}

} // namespace
