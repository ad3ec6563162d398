/*
 * Stacks the time ruler over the track lanes and wires them to their surroundings. Horizontal
 * movement starts at the lanes' scroll bar and is followed by the ruler; vertical movement passes
 * both ways between the lanes and the track table. Loop drags and dialog requests coming from the
 * lanes are turned into calls on the main frame, and the editing commands are gathered in a map
 * for the owning window to copy once the constructor is done.
 */
#include "SeqTimelinePane.h"

#include "composer/document/VLDoc.h"
#include "composer/editing/RulerView.h"
#include "composer/frame/CommandIds.h"
#include "composer/frame/MainFrame.h"
#include "composer/playback/PlaybackController.h"
#include "composer/sequencer/GridView.h"
#include "composer/sequencer/SeqView.h"
#include "scorekit/options/ComposerOptions.h"

#include <QScrollBar>
#include <QVBoxLayout>

CSeqTimelinePane::CSeqTimelinePane(CMainFrame& frame, CVLDoc& document, const ComposerOptions& options,
                                   CGridView& table, const CGridHdrView& headings, QWidget& area)
    : QWidget(&area), m_ruler(new CSeqRulerView(document, options.m_horizontalZoom, this)),
      m_lanes(new CSeqView(document, frame, options, this))
{
    auto* outer = new QVBoxLayout(&area);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The ruler stands as high as the headings beside it, so that the lanes start level with the rows.
    m_ruler->setFixedHeight(std::max(headings.height(), m_ruler->Metrics().height));
    layout->addWidget(m_ruler);
    layout->addWidget(m_lanes, 1);
    m_ruler->Follow(m_lanes->horizontalScrollBar(), m_lanes);

    // One vertical scroll bar, the lanes', for the table and the lanes.
    table.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The lanes keep their horizontal bar permanently as well; a bar at the foot of both sides
    // keeps their visible heights, and so their vertical ranges, comparable.
    table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QScrollBar* lanesBar = m_lanes->verticalScrollBar();
    QScrollBar* tableBar = table.verticalScrollBar();
    // The pair of connections cannot run in a circle: setValue emits valueChanged only when the
    // value really changes, so the echo ends at the bar that moved first.
    connect(lanesBar, &QScrollBar::valueChanged, tableBar, &QScrollBar::setValue);
    connect(tableBar, &QScrollBar::valueChanged, lanesBar, &QScrollBar::setValue);

    connect(m_lanes, &CSeqView::loopPointsDragged, &frame,
            [&frame](int begin, int end) { frame.Playback().OnLoopPointsChanged(begin, end, true); });
    connect(m_lanes, &CSeqView::loopDialogRequested, &frame, [&frame] { frame.RunCommand(cmd::kSetLoopPoints); });

    document.AddView(m_ruler);
    document.AddView(m_lanes);

    const auto trackSelected = [&document] { return document.GetCurrentTrack() != nullptr; };
    m_commands[cmd::kEditCopy] = {trackSelected, [this] { m_lanes->Copy(); }};
    m_commands[cmd::kEditCut] = {trackSelected, [this] { m_lanes->Cut(); }};
    // Pasting depends on the clipboard alone, so unlike its neighbours it needs no selected track.
    m_commands[cmd::kEditPaste] = {[this] { return m_lanes->CanPaste(); }, [this] { m_lanes->Paste(); }};
    m_commands[cmd::kAddNote] = {trackSelected, [this] { m_lanes->AddNote(nullptr); }};
}
