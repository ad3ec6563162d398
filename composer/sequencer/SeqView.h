#pragma once
// The timeline of the sequencer window: one lane per track, level with the rows of the track table,
// each showing its track's notes as thin strokes whose height in the lane follows the pitch. It marks
// the current track, the loop points and the play cursor; a click places the cursor and selects the
// track, Ctrl+click adds a note, the loop lines can be dragged (a double click on one opens the loop
// dialog), whole tracks go to and come from the clipboard, and a context menu reaches the track
// commands. Time runs on to the right without end.

#include "composer/document/VLView.h"

#include <QAbstractScrollArea>

#include <memory>

class CMainFrame;
class CNote;
class QMenu;
struct ComposerOptions;

class CSeqView : public QAbstractScrollArea, public CVLView {
    Q_OBJECT

public:
    enum class LoopHit { None, Begin, End };
    enum DragMode { kIdle = 1, kDraggingLoopBegin = 8, kDraggingLoopEnd = 9 };
    static constexpr int kLaneHeight = 20;
    static constexpr int kLoopReach = 6; // pixels either side of a loop line that grab it

    CSeqView(CVLDoc& document, CMainFrame& frame, const ComposerOptions& options, QWidget* parent = nullptr);

    QWidget* ViewWidget() override { return viewport(); }

    // Geometry; client coordinates are those of the viewport.
    int PixelsPerBeat() const { return m_pixelsPerBeat; }
    int TickToPixel(int ticks) const;
    int PixelToTick(int clientX) const;
    int LaneAt(int clientY) const;
    // The y of a note of `pitch` in `lane`, in document coordinates.
    static int NoteY(int lane, int pitch) { return lane * kLaneHeight + (127 - pitch) * kLaneHeight / 128; }
    // Whether a client x lies on a loop line; the end wins when both are within reach.
    LoopHit HitLoop(int clientX) const;
    int TotalWidth() const { return m_totalWidth; }
    DragMode Drag() const { return m_dragMode; }

    // Repaints the lane of `track` (-1: the current track).
    void RedrawLane(int track);
    void UpdateScrollSizes();
    // Scrolls so that `time` (and `lane`, unless -1) can be seen, horizontally by at least 90 % of the
    // visible width.
    void ScrollIntoView(int time, int lane);
    // Keeps a moving cursor in view: pages toward it when it has left the visible span.
    void FollowCursor(int time);

    // Adds `note` (or, with none, a proposal at the cursor) to the current track.
    void AddNote(const CNote* note);
    // The clipboard of whole tracks.
    void Copy();
    void Cut();
    void Paste();
    bool CanPaste() const;

    // The context menu, its items' states set.
    std::unique_ptr<QMenu> CreateContextMenu();

    // CVLView
    void OnCurrentTrackChanged(int previous, int current) override;
    void OnCursorMoved(int previous, int current) override;
    void OnLoopPointsChanged(int, int) override { viewport()->update(); }
    void OnTrackInserted(int) override { Refresh(); }
    void OnTrackRemoved(int) override { Refresh(); }
    void OnTrackChanged(int track) override { RedrawLane(track); }
    void OnCompositionReplaced() override { Refresh(); }
    void OnUpdate(CVLView*) override { Refresh(); }
    void OnZoomChanged(int pixelsPerBeat, int rowHeight) override;
    void UpdateExtents() override { UpdateScrollSizes(); }

signals:
    // A loop line was dragged to new loop points.
    void loopPointsDragged(int begin, int end);
    // A double click on a loop line asks for the Set Loop Points dialog.
    void loopDialogRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Refresh();
    void ApplyScrollRanges();
    // Lets the timeline reach at least `width` pixels.
    void EnsureWidth(int width);
    void SetScrollX(int x);
    void OnScrollAction(int action);
    void RepaintStrip(int ticks);
    void Press(QMouseEvent* event);
    QColor OptionColor(int index) const;

    CMainFrame& m_frame;
    const ComposerOptions& m_options;
    int m_pixelsPerBeat;
    int m_totalWidth = 0;
    DragMode m_dragMode = kIdle;
    int m_dragLoop[2] = {0, 0};
};
