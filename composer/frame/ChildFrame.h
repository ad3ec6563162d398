#pragma once
// A child window of the main window: one of the four kinds of window on the open composition.

#include "composer/document/WindowKind.h"

#include <QMdiSubWindow>

#include <functional>

class CMainFrame;
class CVLDoc;
class CVLView;

// A command that a child window handles in its own way while it is the active window.
struct CommandHandler {
    std::function<bool()> enabled;
    std::function<void()> run;
};

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT

public:
    CChildFrame(CMainFrame& mainFrame, CVLDoc& document, WindowKind kind);

    WindowKind Kind() const { return m_kind; }
    CVLDoc& Document() const { return m_document; }
    // This window's own handling of `id`, or null when the main window's applies.
    virtual const CommandHandler* FindCommand(int /*id*/) const { return nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override;
    CMainFrame& m_mainFrame;

private:
    CVLDoc& m_document;
    WindowKind m_kind;
};
