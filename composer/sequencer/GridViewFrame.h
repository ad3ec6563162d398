#pragma once
// The sequencer window ("All Tracks"): the column headings above the track table on the left, and on
// the right the room of the time ruler above the track lanes. The left column is as wide as the table.
// Its keys: Del deletes the selected track, Home and End select the first and last track, Up and Down
// the previous and next one, Left and Right move the cursor by the slow step.

#include "composer/frame/ChildFrame.h"

#include <map>

class CGridHdrView;
class CGridView;
class CSeqTimelinePane;
class QSplitter;
struct ComposerOptions;

class CGridViewFrame : public CChildFrame {
    Q_OBJECT

public:
    CGridViewFrame(CMainFrame& mainFrame, CVLDoc& document, ComposerOptions& options);

    CGridView* Table() const { return m_table; }
    CGridHdrView* Headings() const { return m_headings; }
    QSplitter* Splitter() const { return m_splitter; }
    // The right column, where the ruler and the lanes go.
    QWidget* TimelineArea() const { return m_timelineArea; }
    // The ruler and the lanes in that column.
    CSeqTimelinePane* Timeline() const { return m_timeline; }

    const CommandHandler* FindCommand(int id) const override;

private:
    void AddKey(const QKeySequence& key, int command);
    void FitLeftColumn(int tableWidth);

    CGridHdrView* m_headings;
    CGridView* m_table;
    QSplitter* m_splitter;
    QWidget* m_timelineArea;
    CSeqTimelinePane* m_timeline = nullptr;
    std::map<int, CommandHandler> m_commands;
};
