#pragma once
// The right column of the sequencer window: the time ruler above the track lanes. The ruler follows
// the lanes horizontally, and the lanes and the track table beside them scroll vertically as one, so
// that every lane stays level with its row. The lanes' commands (clipboard, Add Note) are handed to
// the window, which offers them while it is active.

#include "composer/frame/ChildFrame.h"

#include <QWidget>

#include <map>

class CGridHdrView;
class CGridView;
class CMainFrame;
class CSeqRulerView;
class CSeqView;
class CVLDoc;
struct ComposerOptions;

class CSeqTimelinePane : public QWidget {
    Q_OBJECT

public:
    // Fills `area` (the window's right column) and joins the ruler and the lanes to the document.
    CSeqTimelinePane(CMainFrame& frame, CVLDoc& document, const ComposerOptions& options, CGridView& table,
                     const CGridHdrView& headings, QWidget& area);

    CSeqView* Lanes() const { return m_lanes; }
    CSeqRulerView* Ruler() const { return m_ruler; }
    // The window commands the lanes carry out.
    const std::map<int, CommandHandler>& Commands() const { return m_commands; }

private:
    CSeqRulerView* m_ruler;
    CSeqView* m_lanes;
    std::map<int, CommandHandler> m_commands;
};
