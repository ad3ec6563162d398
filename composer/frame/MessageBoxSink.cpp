/*
 * Turns a message request into a modal Qt box and the button pressed back into a MessageAnswer.
 * Construction swaps this object in as the current sink and keeps the one it replaced. Destruction
 * puts that one back, so nested sinks must be destroyed in reverse order of creation.
 */
#include "MessageBoxSink.h"

#include <QApplication>
#include <QMessageBox>

MessageBoxSink::MessageBoxSink() : m_previous(SetMessageSink(this)) {}

MessageBoxSink::~MessageBoxSink() { SetMessageSink(m_previous); }

// Blocks in box.exec() until the user answers. The resource id is ignored, since the text arrives
// already composed.
MessageAnswer MessageBoxSink::Show(int, const std::string& text, MessageIcon icon, MessageButtons buttons)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QStringLiteral("Velora"));
    box.setText(QString::fromStdString(text));
    switch (icon) {
    case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::Stop:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // The composer's yes-or-no questions ask before something is deleted or stopped: No is the
        // answer Enter gives.
        if (icon == MessageIcon::Question)
            box.setDefaultButton(QMessageBox::No);
        break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    default:
        // OK lands here, as does a result without a case above. A YesNo box has no OK to report,
        // so it falls back to No.
        return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    }
}
