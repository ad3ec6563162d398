/*
 * A child window that asks the main window before it closes.
 */
#include "ChildFrame.h"

#include "composer/frame/MainFrame.h"

#include <QCloseEvent>

CChildFrame::CChildFrame(CMainFrame& mainFrame, CVLDoc& document, WindowKind kind)
    : m_mainFrame(mainFrame), m_document(document), m_kind(kind)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    if (!m_mainFrame.CanCloseFrame(*this)) {
        // Ignoring the event keeps the window open, so WA_DeleteOnClose does not delete it.
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
