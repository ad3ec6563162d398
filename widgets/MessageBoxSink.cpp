/*
 * Stands in as the message sink while it lives and turns each message into a modal box whose
 * button becomes the answer. Show blocks until the box is closed, and the sink that was there
 * before is put back on destruction.
 */
#include "MessageBoxSink.h"

#include <QApplication>
#include <QMessageBox>

MessageBoxSink::MessageBoxSink(QString title) : m_title(std::move(title)), m_previous(SetMessageSink(this)) {}

// Sinks that overlap must be destroyed in reverse order of creation, or a destroyed one could be
// put back.
MessageBoxSink::~MessageBoxSink() { SetMessageSink(m_previous); }

MessageAnswer MessageBoxSink::Show(int, const std::string& text, MessageIcon icon, MessageButtons buttons)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(m_title);
    box.setText(QString::fromStdString(text));
    // Indexed by the enum's number, so the order must match MessageIcon; a new enumerator needs an
    // entry here.
    static constexpr QMessageBox::Icon kIcons[] = {QMessageBox::Warning, QMessageBox::Information,
                                                   QMessageBox::Critical, QMessageBox::Question};
    box.setIcon(kIcons[static_cast<int>(icon)]);
    // Likewise in the order of MessageButtons.
    static constexpr QMessageBox::StandardButtons kButtons[] = {
        QMessageBox::Ok, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Yes | QMessageBox::No,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel};
    box.setStandardButtons(kButtons[static_cast<int>(buttons)]);
    // Yes-or-no questions ask before something is deleted or stopped: No is the answer Enter gives.
    if (buttons == MessageButtons::YesNo && icon == MessageIcon::Question)
        box.setDefaultButton(QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    default:
        // A box closed with Escape answers its last button.
        return buttons == MessageButtons::YesNo ? MessageAnswer::No
               : buttons == MessageButtons::Ok  ? MessageAnswer::Ok
                                                : MessageAnswer::Cancel;
    }
}
