/*
 * Assembles the sequencer window: headings over the track table in the left half of a splitter,
 * and a bare area on the right that the timeline pane fills with its own widgets. The headings and
 * the table are built first, since the pane ties its scrolling and ruler height to them. Commands
 * meet here too: the pane's handlers are copied into the window's map, Delete is added to them,
 * and FindCommand looks up the result, while the key actions go out through the main frame's
 * RunCommand.
 */
#include "GridViewFrame.h"

#include "composer/document/VLDoc.h"
#include "composer/frame/CommandIds.h"
#include "composer/frame/MainFrame.h"
#include "composer/sequencer/GridView.h"
#include "composer/sequencer/SeqTimelinePane.h"

#include <QAction>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

CGridViewFrame::CGridViewFrame(CMainFrame& mainFrame, CVLDoc& document, ComposerOptions& options)
    : CChildFrame(mainFrame, document, WindowKind::Sequencer),
      m_headings(new CGridHdrView(document)),
      m_table(new CGridView(document, options)),
      m_splitter(new QSplitter(Qt::Horizontal)),
      m_timelineArea(new QWidget)
{
    setWindowTitle(QStringLiteral("All Tracks"));
    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    leftLayout->addWidget(m_headings);
    leftLayout->addWidget(m_table, 1);
    m_table->SetHeadings(m_headings);
    m_timelineArea->setObjectName(QStringLiteral("timelineArea"));
    m_timelineArea->setMinimumWidth(160);
    m_splitter->addWidget(left);
    m_splitter->addWidget(m_timelineArea);
    // Stretch 0 and 1 send extra width to the timeline when the window grows, so the table column
    // keeps the width FitLeftColumn gave it.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setChildrenCollapsible(false);
    setWidget(m_splitter);
    document.AddView(m_headings);
    document.AddView(m_table);
    m_timeline = new CSeqTimelinePane(mainFrame, document, options, *m_table, *m_headings, *m_timelineArea);
    // This is a copy, so the Delete entry added further down stays in the window's map and leaves
    // the pane's untouched.
    m_commands = m_timeline->Commands();
    connect(m_table, &CGridView::tableWidthChanged, this, &CGridViewFrame::FitLeftColumn);
    // The signal reports later changes only; the first fit has to be made by hand.
    FitLeftColumn(m_table->TableWidth());

    const int titleHeight = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    resize(m_table->TableWidth() + 400, titleHeight + 2 * border + 140 + scrollBar);

    const auto trackSelected = [this] { return Document().GetCurrentTrack() != nullptr; };
    m_commands[cmd::kEditDelete] = {trackSelected, [this] { m_mainFrame.RunCommand(cmd::kTrackDelete); }};
    AddKey(QKeySequence(Qt::Key_Delete), cmd::kEditDelete);
    AddKey(QKeySequence(Qt::Key_Home), cmd::kTrackFirst);
    AddKey(QKeySequence(Qt::Key_End), cmd::kTrackLast);
    AddKey(QKeySequence(Qt::Key_Down), cmd::kTrackNext);
    AddKey(QKeySequence(Qt::Key_Up), cmd::kTrackPrevious);
    AddKey(QKeySequence(Qt::Key_Left), cmd::kGoLeftSlower);
    AddKey(QKeySequence(Qt::Key_Right), cmd::kGoRightSlower);
}

void CGridViewFrame::AddKey(const QKeySequence& key, int command)
{
    auto* action = new QAction(this);
    action->setShortcut(key);
    // Keys act only while the focus is in this window or one of its children.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, [this, command] { m_mainFrame.RunCommand(command); });
    addAction(action);
}

const CommandHandler* CGridViewFrame::FindCommand(int id) const
{
    const auto found = m_commands.find(id);
    return found == m_commands.end() ? nullptr : &found->second;
}

void CGridViewFrame::FitLeftColumn(int tableWidth)
{
    const QList<int> sizes = m_splitter->sizes();
    const int total = sizes.size() == 2 ? sizes[0] + sizes[1] : 0;
    // With 1000 pixels in all, a table of 300 leaves 700 to the timeline; a table of 900 would
    // leave 100, so the timeline's minimum of 160 is asked for instead.
    m_splitter->setSizes({tableWidth, std::max(total - tableWidth, m_timelineArea->minimumWidth())});
}
