/*
 * Draws each track as a lane of note strokes and turns mouse, keyboard and clipboard input into
 * edits of the document. Positions exist in three forms: ticks in the document, content pixels
 * counted from the start of the timeline, and client pixels after scrolling; the conversion
 * helpers link them through the pixels per beat. Input changes the cursor, the current track or
 * the notes in the document, and its notifications come back through the On... methods, which
 * scroll or repaint as little as they can. The scroll ranges derive from a total width that grows
 * on demand and starts afresh when the zoom changes.
 */
#include "SeqView.h"

#include "composer/document/VLDoc.h"
#include "composer/frame/CommandIds.h"
#include "composer/frame/MainFrame.h"
#include "interfaces/framework/Messages.h"
#include "interfaces/xferlib/ObjectListPayload.h"
#include "scorekit/info/VLFileInfo.h"
#include "scorekit/model/Note.h"
#include "scorekit/model/Track.h"
#include "scorekit/options/ComposerOptions.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <vector>

namespace {

constexpr int kOutOfMemoryString = 42055;
constexpr int kClipboardErrorString = 42074;
// The colour options the timeline uses.
constexpr int kCursorColor = 0;
constexpr int kLoopPointsColor = 3;
constexpr int kSelectedTrackColor = 4;
constexpr int kProposalPitch = 61;
constexpr BYTE kProposalVelocity = 127;

// Copy, CanPaste and Paste must all name the format through this function, or a copied track would
// not be recognised on pasting.
QString TrackFormat() { return QString::fromLatin1(kTrackClipboardFormat.data(), kTrackClipboardFormat.size()); }

struct MenuItem {
    int id; // 0: a separator
    const char* text;
};

// The order here is the order in the menu. The part of a text after the tab is only displayed as a
// key hint and binds nothing. An id without a case of its own in CreateContextMenu takes its
// enabled state from the main window's action and is run by the main window.
constexpr MenuItem kContextMenu[] = {
    {cmd::kTrackNew, "Add &Track\tAl+Ins"},
    {cmd::kTrackDelete, "&Delete Track\tDel"},
    {cmd::kTrackClone, "C&lone"},
    {0, nullptr},
    {cmd::kTrackTranspose, "&Transpose"},
    {cmd::kTrackSlide, "Sli&de Track"},
    {cmd::kTrackVelocity, "&Velocity"},
    {cmd::kTrackTimeStretch, "Time-&Stretch"},
    {0, nullptr},
    {cmd::kAddNote, "&Add Note\tCtrl+Click"},
    {cmd::kEditCut, "Cu&t\tCtrl+X"},
    {cmd::kEditCopy, "&Copy\tCtrl+C"},
    {cmd::kEditPaste, "&Paste\tCtrl+V"},
    {0, nullptr},
    {cmd::kTrackImportFromFile, "&Import from File"},
    {cmd::kRecord, "&Record\tCtrl+R"},
    {cmd::kTrackExportAudio, "&Export Track Audio\tCtrl+D"},
    {0, nullptr},
    {cmd::kViewPianoRoll, "&Piano Roll"},
    {cmd::kViewComposer, "&Composer"},
    {cmd::kViewFileInfo, "&File Info"},
    {0, nullptr},
    {cmd::kInsertMarker, "&Insert Marker"},
    {cmd::kDeleteMarker, "De&lete Marker"},
    {0, nullptr},
    {cmd::kTrackProperties, "&Properties"},
};

} // namespace

CSeqView::CSeqView(CVLDoc& document, CMainFrame& frame, const ComposerOptions& options, QWidget* parent)
    : QAbstractScrollArea(parent), CVLView(document), m_frame(frame), m_options(options),
      m_pixelsPerBeat(std::max(options.m_horizontalZoom / 2, 1))
{
    setObjectName(QStringLiteral("sequencerLanes"));
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without tracking, moves would arrive only while a button is held, and the pointer could not
    // change shape when it hovers over a loop line.
    viewport()->setMouseTracking(true);
    QPalette colors = viewport()->palette();
    colors.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(colors);
    viewport()->setAutoFillBackground(true);
    // Signals actions of the user on the bar, not calls of setValue; scrolling from code therefore
    // has to make its own room, as SetScrollX does.
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, &CSeqView::OnScrollAction);
    UpdateScrollSizes();
}

QColor CSeqView::OptionColor(int index) const
{
    // Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    const std::uint32_t color = m_options.m_colors[static_cast<std::size_t>(index)];
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

// The result is a content pixel, with no scroll offset taken off. At 480 ticks and 20 pixels per
// beat, tick 720 lies at pixel 30.
int CSeqView::TickToPixel(int ticks) const
{
    const double resolution = GetDocument()->GetInfo().m_ticksPerBeat;
    return static_cast<int>(ticks / resolution * m_pixelsPerBeat);
}

// Takes a client position and adds the scroll offset itself, so callers must not add it. Scrolled
// by 20 pixels, with 20 pixels and 480 ticks per beat, client 10 is content pixel 30 and gives
// tick 720.
int CSeqView::PixelToTick(int clientX) const
{
    const double resolution = GetDocument()->GetInfo().m_ticksPerBeat;
    return static_cast<int>(static_cast<double>(horizontalScrollBar()->value() + clientX) / m_pixelsPerBeat * resolution);
}

int CSeqView::LaneAt(int clientY) const
{
    const int y = verticalScrollBar()->value() + clientY;
    // The division alone would round small negative positions up to lane 0. Below the last track
    // the result is a lane without a track, so callers must compare it with the track count.
    return y < 0 ? -1 : y / kLaneHeight;
}

CSeqView::LoopHit CSeqView::HitLoop(int clientX) const
{
    const int x = horizontalScrollBar()->value() + clientX;
    const CVLFileInfo& info = GetDocument()->GetInfo();
    // The end is tested first, so where both lines are within reach the end is the one taken; from
    // a common position it can be dragged to the right, which keeps the loop valid.
    if (std::abs(x - TickToPixel(info.m_loopEnd)) <= kLoopReach)
        return LoopHit::End;
    if (std::abs(x - TickToPixel(info.m_loopStart)) <= kLoopReach)
        return LoopHit::Begin;
    return LoopHit::None;
}

void CSeqView::Refresh()
{
    UpdateScrollSizes();
    viewport()->update();
}

void CSeqView::UpdateScrollSizes()
{
    const CVLDoc& doc = *GetDocument();
    const int resolution = std::max(doc.Core().GetInfo().m_ticksPerBeat, 1);
    // Adding a whole resolution before dividing leaves room after the last tick: at 480 ticks per
    // beat, a length of 960 gives 3 beats, and so does 1000. The sum is made in long long because
    // the pixel width could overflow an int, and the cap at half the int range leaves headroom for
    // later additions.
    const long long beats = (static_cast<long long>(doc.Core().GetCompositionLength()) + resolution) / resolution;
    const long long content = std::min<long long>(beats * m_pixelsPerBeat, std::numeric_limits<int>::max() / 2);
    // The old width takes part in the maximum, so room gained by scrolling past the end survives
    // edits and resizes. One pixel more than the viewport keeps the horizontal range from being
    // empty.
    m_totalWidth = std::max({m_totalWidth, static_cast<int>(content), viewport()->width() + 1});
    ApplyScrollRanges();
}

void CSeqView::ApplyScrollRanges()
{
    const CVLDoc& doc = *GetDocument();
    // One lane more than there are tracks, so the last track can be scrolled clear of the bottom
    // edge.
    const int totalHeight = (doc.GetNumTracks() + 1) * kLaneHeight;
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(0, m_totalWidth - viewport()->width()));
    horizontal->setPageStep(std::max(doc.Core().GetInfo().m_beatsPerCycle, 1) * m_pixelsPerBeat);
    horizontal->setSingleStep(m_pixelsPerBeat);
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, std::max(0, totalHeight - viewport()->height()));
    vertical->setPageStep(4 * kLaneHeight);
    vertical->setSingleStep(kLaneHeight);
}

void CSeqView::EnsureWidth(int width)
{
    if (width <= m_totalWidth)
        return;
    m_totalWidth = width;
    ApplyScrollRanges();
}

void CSeqView::SetScrollX(int x)
{
    // The room has to be made first: setValue clamps to the current range, and a target past the
    // end would be cut short.
    EnsureWidth(std::max(x, 0) + viewport()->width());
    horizontalScrollBar()->setValue(std::max(x, 0));
}

void CSeqView::OnScrollAction(int action)
{
    // Scrolling on past the end makes room: the timeline goes on without end.
    if (action != QAbstractSlider::SliderSingleStepAdd && action != QAbstractSlider::SliderPageStepAdd &&
        action != QAbstractSlider::SliderMove)
        return;
    QScrollBar* bar = horizontalScrollBar();
    // The slider position already holds the goal of the action here, though the value has not
    // followed yet. Reaching the maximum adds a viewport and a step, so with a viewport of 800 and
    // a step of 20 the width grows by 820 and the next step has somewhere to go.
    if (bar->sliderPosition() >= bar->maximum()) {
        EnsureWidth(m_totalWidth + viewport()->width() + bar->singleStep());
        viewport()->update();
    }
}

void CSeqView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollSizes();
}

void CSeqView::RedrawLane(int track)
{
    // -1 stands for the current track; when there is none either, nothing is painted.
    const int lane = track == -1 ? GetDocument()->GetCurrentTrackIndex() : track;
    if (lane < 0)
        return;
    const int top = lane * kLaneHeight - verticalScrollBar()->value();
    // The extra pixel row takes in the boundary line under the lane.
    viewport()->update(0, top, viewport()->width(), kLaneHeight + 1);
    UpdateScrollSizes();
}

void CSeqView::ScrollIntoView(int time, int lane)
{
    const int x = TickToPixel(time);
    const int sx = horizontalScrollBar()->value();
    const int width = viewport()->width();
    // Pages by nine tenths of the width, unless that would not reach the time; then the time is
    // placed a tenth of the width from the left edge. With width 1000 and scroll 0, time pixel
    // 1200 scrolls to 1100, since 1200 - 100 exceeds the page of 900.
    const int step = static_cast<int>(0.9 * width);
    if (x < sx)
        SetScrollX(std::min(sx - step, x - width / 10));
    else if (x >= sx + width)
        SetScrollX(std::max(sx + step, x - width / 10));
    // A negative lane leaves the vertical position alone, which is how FollowCursor uses it.
    // Otherwise the view moves just far enough to show the whole lane.
    if (lane >= 0) {
        const int top = lane * kLaneHeight;
        const int sy = verticalScrollBar()->value();
        if (top < sy)
            verticalScrollBar()->setValue(top);
        else if (top + kLaneHeight > sy + viewport()->height())
            verticalScrollBar()->setValue(top + kLaneHeight - viewport()->height());
    }
}

void CSeqView::FollowCursor(int time)
{
    const int x = TickToPixel(time);
    const int sx = horizontalScrollBar()->value();
    const int width = viewport()->width();
    if (x >= sx && x < sx + width)
        return;
    const int step = static_cast<int>(0.9 * width);
    // One page is enough in playback, where the cursor runs off the edge by a little: at width
    // 1000 and scroll 0, pixel 1000 scrolls to 900. After a long jump the cursor may still be
    // outside, and ScrollIntoView covers the remaining distance.
    SetScrollX(x < sx ? sx - step : sx + step);
    ScrollIntoView(time, -1);
    viewport()->update();
}

void CSeqView::RepaintStrip(int ticks)
{
    const int x = TickToPixel(ticks) - horizontalScrollBar()->value();
    viewport()->update(x, 0, 1, viewport()->height());
}

void CSeqView::OnCursorMoved(int previous, int current)
{
    // Comparing the scroll position before and after tells whether FollowCursor paged; if it did,
    // it has already asked for a full repaint.
    const int before = horizontalScrollBar()->value();
    FollowCursor(current);
    // Unless the view paged, only the strips the cursor line leaves and enters are painted again.
    if (horizontalScrollBar()->value() == before) {
        RepaintStrip(previous);
        RepaintStrip(current);
    }
}

void CSeqView::OnCurrentTrackChanged(int previous, int current)
{
    if (previous >= 0)
        RedrawLane(previous);
    if (current >= 0)
        RedrawLane(current);
}

void CSeqView::OnZoomChanged(int pixelsPerBeat, int)
{
    m_pixelsPerBeat = std::max(pixelsPerBeat / 2, 1);
    // Forgets the width of the old scale; otherwise the maximum in UpdateScrollSizes would keep it
    // after zooming out and leave a long empty timeline.
    m_totalWidth = 0;
    Refresh();
}

void CSeqView::paintEvent(QPaintEvent* event)
{
    const CVLDoc& doc = *GetDocument();
    const CompositionDocument& core = doc.Core();
    const int sx = horizontalScrollBar()->value();
    const int sy = verticalScrollBar()->value();
    const int width = viewport()->width();
    const int height = viewport()->height();
    const int tracks = core.GetNumTracks();
    // The painted span: whole beats from the last beat boundary at or left of the scroll position.
    const int x0 = sx / m_pixelsPerBeat * m_pixelsPerBeat;
    const int x1 = x0 + (width / m_pixelsPerBeat + 1) * m_pixelsPerBeat;
    const QRect dirty = event->rect().translated(sx, sy);
    // Notes are gathered for the dirty area only, which is a single column when just the cursor
    // moved. The extra pixel on each side suits the comparisons in the note loop: dirty column
    // 100, well inside the span, gives limits 99 and 101, so a stroke that ends or starts at 100
    // is kept.
    const int spanLeft = std::max(x0, dirty.left() - 1);
    const int spanRight = std::min(x1, dirty.right() + 1);

    QPainter painter(viewport());
    // From here on all coordinates are content pixels.
    painter.translate(-sx, -sy);

    // Lane boundaries, from the first visible one.
    const int firstBoundary = sy / kLaneHeight;
    // A count of tracks needs one boundary more than lanes, so the index may equal the track count
    // and closes the last lane.
    const int lastBoundary = std::min(firstBoundary + height / kLaneHeight + 1, tracks);
    painter.setPen(QPen(Qt::black, 0));
    for (int boundary = firstBoundary; boundary <= lastBoundary; ++boundary)
        painter.drawLine(x0, boundary * kLaneHeight, x1, boundary * kLaneHeight);

    const int current = core.GetCurrentTrackIndex();
    // Starts one pixel below the upper boundary and stops before the lower one, because both lines
    // are already drawn and would be covered. The strokes come later and lie on top of the fill.
    if (tracks > 0 && current >= 0 && current < tracks)
        painter.fillRect(QRect(x0, current * kLaneHeight + 1, x1 - x0, kLaneHeight - 1), OptionColor(kSelectedTrackColor));

    // Notes: strokes by pitch, each part's notes up to the first one starting beyond the span. Many
    // pitches share a row of the lane, and zoomed out many strokes overlap: overlapping strokes of a
    // row are drawn as one, which paints the same pixels.
    const double pixelsPerTick = static_cast<double>(m_pixelsPerBeat) / std::max(doc.Core().GetInfo().m_ticksPerBeat, 1);
    std::vector<QLine> strokes;
    const int firstLane = std::max(sy / kLaneHeight, 0);
    const int lastLane = std::min((sy + height) / kLaneHeight, tracks - 1);
    struct Run {
        int start = 0;
        int end = -1; // none while end < start
    };
    for (int lane = firstLane; lane <= lastLane; ++lane) {
        // One open run for each pixel row of the lane, shared by all parts of the track.
        std::array<Run, kLaneHeight> runs{};
        const auto flush = [&strokes, lane](int row, const Run& run) {
            if (run.end >= run.start)
                strokes.emplace_back(run.start, lane * kLaneHeight + row, run.end, lane * kLaneHeight + row);
        };
        for (const auto& part : core.GetTrack(lane)->m_parts) {
            for (const auto& note : part->m_notes) {
                // Leaving the loop at the first note beyond the span relies on the notes of a part
                // being sorted by start; an unsorted note after it would not be drawn.
                const int start = static_cast<int>(note->m_start * pixelsPerTick);
                if (start >= spanRight)
                    break;
                const int end = static_cast<int>(note->m_end * pixelsPerTick);
                if (end <= spanLeft)
                    continue;
                // Asking for lane 0 gives the row inside a lane. It indexes the runs without a
                // check, so it must lie from 0 to kLaneHeight - 1.
                const int row = NoteY(0, note->m_note);
                Run& run = runs[static_cast<std::size_t>(row)];
                // Touching strokes join as well: a run from 10 to 20 and a note from 21 to 30
                // become 10 to 30, while a note from 25 to 30 closes the run and opens another.
                // The second comparison is needed because a later part may hold notes that lie
                // before the run.
                if (run.end >= run.start && start <= run.end + 1 && end >= run.start - 1) {
                    run.start = std::min(run.start, start);
                    run.end = std::max(run.end, end);
                } else {
                    flush(row, run);
                    run = {start, end};
                }
            }
        }
        // Runs still open after the last note have not been stored yet.
        for (int row = 0; row < kLaneHeight; ++row)
            flush(row, runs[static_cast<std::size_t>(row)]);
    }
    // Uses the black pen set for the boundaries, so it has to come before the pen changes for the
    // loop lines.
    painter.drawLines(strokes.data(), static_cast<int>(strokes.size()));

    const CVLFileInfo& info = doc.Core().GetInfo();
    QPen loopPen(OptionColor(kLoopPointsColor), 0, Qt::DashLine);
    painter.setPen(loopPen);
    for (const int loop : {info.m_loopStart, info.m_loopEnd}) {
        const int x = TickToPixel(loop);
        if (x >= x0 && x <= x1)
            painter.drawLine(x, sy, x, sy + height);
    }
    // Drawn last, so the cursor stays visible over notes and loop lines.
    painter.setPen(QPen(OptionColor(kCursorColor), 0));
    const int cursor = TickToPixel(core.GetCursorPos());
    painter.drawLine(cursor, sy, cursor, sy + height);
}

void CSeqView::mousePressEvent(QMouseEvent* event)
{
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    // A plain right press also goes through Press, so the cursor and the current track are already
    // at the clicked place when the release opens the menu.
    if (event->button() == Qt::LeftButton || (event->button() == Qt::RightButton && !ctrl))
        Press(event);
    QAbstractScrollArea::mousePressEvent(event);
}

void CSeqView::Press(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // Taking hold of a loop line ends the press here: neither the cursor nor the current track
        // changes.
        switch (HitLoop(point.x())) {
        case LoopHit::End:
            m_dragMode = kDraggingLoopEnd;
            return;
        case LoopHit::Begin:
            m_dragMode = kDraggingLoopBegin;
            return;
        case LoopHit::None:
            break;
        }
    }
    CVLDoc& doc = *GetDocument();
    const int time = PixelToTick(point.x());
    if (time != doc.GetCursorPos())
        doc.SetCursorPos(time, CompositionDocument::kAbsolute, true);
    const int lane = LaneAt(point.y());
    if (lane >= 0 && lane < doc.GetNumTracks())
        doc.SetCurrentTrack(lane);
    // AddNote reads the time and the track from the document, so both must have been set from the
    // click before.
    if (event->modifiers().testFlag(Qt::ControlModifier))
        AddNote(nullptr);
}

void CSeqView::mouseMoveEvent(QMouseEvent* event)
{
    const int clientX = static_cast<int>(event->position().x());
    if (m_dragMode == kIdle) {
        viewport()->setCursor(HitLoop(clientX) == LoopHit::None ? Qt::ArrowCursor : Qt::SizeHorCursor);
        return;
    }
    const CVLFileInfo& info = GetDocument()->GetInfo();
    const int time = static_cast<int>(static_cast<double>(info.m_ticksPerBeat) *
                                      (horizontalScrollBar()->value() + clientX) / m_pixelsPerBeat);
    // Only the held end follows the mouse; the other is read from the document on each move.
    m_dragLoop[0] = m_dragMode == kDraggingLoopBegin ? time : info.m_loopStart;
    m_dragLoop[1] = m_dragMode == kDraggingLoopEnd ? time : info.m_loopEnd;
    // An empty or reversed loop is not sent on. The forbidden pointer shows it, the last valid
    // pair stays in force, and the drag goes on until the button is released.
    if (m_dragLoop[1] > m_dragLoop[0]) {
        viewport()->setCursor(Qt::SizeHorCursor);
        emit loopPointsDragged(m_dragLoop[0], m_dragLoop[1]);
    } else {
        viewport()->setCursor(Qt::ForbiddenCursor);
    }
}

void CSeqView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_dragMode != kIdle) {
        // Nothing is left to send: every valid position went out during the moves.
        m_dragMode = kIdle;
        return;
    }
    if (event->button() == Qt::RightButton) {
        const std::unique_ptr<QMenu> menu = CreateContextMenu();
        menu->exec(event->globalPosition().toPoint());
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void CSeqView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && HitLoop(static_cast<int>(event->position().x())) != LoopHit::None) {
        // The double click arrives in place of the second press, so no drag may be left active
        // when the dialog opens.
        m_dragMode = kIdle;
        emit loopDialogRequested();
        return;
    }
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void CSeqView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        // Pages by whole lanes: a viewport three and a half lanes high moves by three, and one
        // lower than a lane still moves by one.
        const int lanes = std::max(viewport()->height() / kLaneHeight, 1);
        const int direction = event->key() == Qt::Key_PageUp ? -1 : 1;
        verticalScrollBar()->setValue(verticalScrollBar()->value() + direction * lanes * kLaneHeight);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// Adds a copy of the given note to the current track, or with null a proposal at the cursor whose
// duration comes from the options: at 480 ticks per beat, half a beat makes 240. Without a current
// track nothing happens.
void CSeqView::AddNote(const CNote* given)
{
    CVLDoc& doc = *GetDocument();
    CTrack* track = doc.GetCurrentTrack();
    if (!track)
        return;
    const int resolution = doc.Core().GetInfo().m_ticksPerBeat;
    const int cursor = doc.GetCursorPos();
    // The note properties dialog has yet to come: the proposal is added as it stands.
    const CNote proposal(kProposalPitch, cursor,
                         static_cast<int>(resolution * m_options.m_defaultNoteBeats), kProposalVelocity);
    const CNote& source = given ? *given : proposal;
    std::unique_ptr<CNote> note;
    try {
        // The note is allocated before the track is touched, so if that fails the track stays as
        // it was. A track without a default part then gets one that begins at the note's start.
        note = std::make_unique<CNote>(source);
        if (!track->GetDefaultMusPart())
            track->AddMusPart(std::make_unique<CTimedMusPart>(note->m_start, 0, track->m_instrument));
    } catch (const std::bad_alloc&) {
        ShowMessage(kOutOfMemoryString, MessageIcon::Stop);
        return;
    }
    // Has to wait until the default part is certain to exist. The release in the next statement
    // passes the note to the track.
    note->SetOwner(track->GetDefaultMusPart());
    track->AddNote(note.release(), 0);
    RedrawLane(-1);
    doc.SetModifiedFlag();
    doc.TrackChanged(doc.GetCurrentTrackIndex());
    doc.UpdateViewExtents();
    doc.RedrawAllViews();
}

void CSeqView::Copy()
{
    const CTrack* track = GetDocument()->GetCurrentTrack();
    if (!track)
        return;
    // Encoding comes before the clipboard is written, so a failure leaves its earlier contents in
    // place.
    const std::optional<std::vector<std::uint8_t>> payload = EncodeObjectList({track});
    QClipboard* clipboard = QApplication::clipboard();
    if (!payload || !clipboard) {
        ShowMessage(kClipboardErrorString, MessageIcon::Information);
        return;
    }
    auto* data = new QMimeData;
    data->setData(TrackFormat(), QByteArray(reinterpret_cast<const char*>(payload->data()),
                                            static_cast<qsizetype>(payload->size())));
    // The clipboard takes ownership of the data object, so it is not deleted here.
    clipboard->setMimeData(data);
}

void CSeqView::Cut()
{
    Copy();
    m_frame.RunCommand(cmd::kTrackDelete);
}

bool CSeqView::CanPaste() const
{
    const QClipboard* clipboard = QApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasFormat(TrackFormat());
}

void CSeqView::Paste()
{
    const QClipboard* clipboard = QApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    // Tested again although CanPaste enables the command, because another program can change the
    // clipboard in between.
    if (!data || !data->hasFormat(TrackFormat()))
        return;
    const QByteArray bytes = data->data(TrackFormat());
    auto tracks = DecodeObjectList<CTrack>(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
    if (!tracks) {
        ShowMessage(kClipboardErrorString, MessageIcon::Information);
        return;
    }
    CVLDoc& doc = *GetDocument();
    for (const auto& track : *tracks)
        if (doc.AddTrack(track.get(), doc.GetCurrentTrackIndex()) < 0)
            break; // the composition holds no more tracks
    doc.SetModifiedFlag();
    Refresh();
}

std::unique_ptr<QMenu> CSeqView::CreateContextMenu()
{
    const CVLDoc& doc = *GetDocument();
    const int tracks = doc.GetNumTracks();
    const CTrack* current = doc.GetCurrentTrack();
    const std::vector<int>& markers = doc.Core().GetMarkerTimes();
    // Brings the main window's actions up to date first, since their enabled and checked states
    // are read below.
    m_frame.UpdateCommands();
    auto menu = std::make_unique<QMenu>(&m_frame);
    for (const MenuItem& item : kContextMenu) {
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf8(item.text));
        const int id = item.id;
        const QAction* main = m_frame.Action(id);
        // The starting state for each item; a command without an action in the main window begins
        // disabled. The cases below replace it where the answer depends on the track, the
        // clipboard or the markers.
        action->setEnabled(main && main->isEnabled());
        switch (id) {
        case cmd::kTrackNew:
            action->setEnabled(tracks < CVLFileInfo::kMaxTracks);
            break;
        case cmd::kTrackDelete:
        case cmd::kAddNote:
        case cmd::kEditCut:
        case cmd::kEditCopy:
        case cmd::kTrackProperties:
            action->setEnabled(current != nullptr);
            break;
        case cmd::kTrackTranspose:
        case cmd::kTrackSlide:
            action->setEnabled(current && !current->IsEmpty());
            break;
        case cmd::kTrackClone:
            action->setEnabled(current && tracks < CVLFileInfo::kMaxTracks);
            break;
        case cmd::kEditPaste:
            action->setEnabled(CanPaste());
            break;
        case cmd::kViewPianoRoll:
        case cmd::kViewComposer:
        case cmd::kViewFileInfo:
            action->setCheckable(true);
            action->setChecked(main && main->isChecked());
            break;
        case cmd::kInsertMarker:
            action->setEnabled(true);
            break;
        case cmd::kDeleteMarker:
            // Only a marker at exactly the cursor's tick counts; one a tick away leaves the
            // command disabled.
            action->setEnabled(std::find(markers.begin(), markers.end(), doc.GetCursorPos()) != markers.end());
            break;
        default:
            break;
        }
        // The clipboard and the new note are this view's own; the rest are the main window's commands.
        switch (id) {
        case cmd::kEditCut:
            connect(action, &QAction::triggered, this, &CSeqView::Cut);
            break;
        case cmd::kEditCopy:
            connect(action, &QAction::triggered, this, &CSeqView::Copy);
            break;
        case cmd::kEditPaste:
            connect(action, &QAction::triggered, this, &CSeqView::Paste);
            break;
        case cmd::kAddNote:
            connect(action, &QAction::triggered, this, [this] { AddNote(nullptr); });
            break;
        default:
            // The id is captured by value, because the action is triggered after this loop has
            // ended.
            connect(action, &QAction::triggered, &m_frame, [this, id] { m_frame.RunCommand(id); });
            break;
        }
        if (id == cmd::kTrackProperties)
            menu->setDefaultAction(action);
    }
    return menu;
}
