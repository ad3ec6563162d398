#pragma once
// A window's view of the open composition. The document keeps the list of its views and tells each of
// them what changed; a view overrides what it shows and ignores the rest.

class CVLDoc;
class QWidget;

class CVLView {
public:
    CVLView(const CVLView&) = delete;
    CVLView& operator=(const CVLView&) = delete;
    // Leaves the document's list of views.
    virtual ~CVLView();

    CVLDoc* GetDocument() const { return m_document; }
    // The widget that draws the view.
    virtual QWidget* ViewWidget() = 0;

    // The selected track changed (-1: none).
    virtual void OnCurrentTrackChanged(int /*previous*/, int /*current*/) {}
    virtual void OnCursorMoved(int /*previous*/, int /*current*/) {}
    virtual void OnMarkerInserted(int /*time*/) {}
    virtual void OnMarkerDeleted(int /*time*/) {}
    virtual void OnLoopPointsChanged(int /*begin*/, int /*end*/) {}
    // A track was inserted at `index` (the tracks after it moved down by one).
    virtual void OnTrackInserted(int /*index*/) {}
    // The track that was at `index` is gone.
    virtual void OnTrackRemoved(int /*index*/) {}
    // The track's settings or parts changed: show it again.
    virtual void OnTrackChanged(int /*index*/) {}
    // The whole composition was replaced (a new one, or one read from a file).
    virtual void OnCompositionReplaced() {}
    // The information record changed (measure length, tempos); `sender` made the change.
    virtual void OnUpdate(CVLView* /*sender*/) {}
    // The zoom settings changed: pixels per beat and the piano roll's row height.
    virtual void OnZoomChanged(int /*pixelsPerBeat*/, int /*rowHeight*/) {}
    // Recompute the scroll extents from the composition's length.
    virtual void UpdateExtents() {}

protected:
    // The view joins the document's list once its window exists (see CVLDoc::AddView).
    explicit CVLView(CVLDoc& document) : m_document(&document) {}

private:
    friend class CVLDoc;
    CVLDoc* m_document;
};
