#pragma once
// The time rulers above the timelines: measures and beats, the composition's markers as red
// triangles, a click that places the cursor, and a context menu that inserts and deletes markers.
// A ruler holds no musical data: the document keeps the marker times and tells every ruler when one
// is added or removed; the ruler keeps only the triangles it draws. Its horizontal position is always
// that of the timeline below it, whose scroll bar it follows.

#include "composer/document/VLView.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QMenu;
class QScrollBar;

class CRulerView : public QWidget, public CVLView {
    Q_OBJECT

public:
    // The fixed sizes of a ruler, in pixels.
    struct Geometry {
        int height;         // of the ruler
        int halfTickLength; // of the grey half-beat ticks
        int tickLength;     // of the beat and measure ticks
        int fontHeight;     // of the beat numbers; measure numbers are 5 pixels taller
        int baseline;       // y of the base line that every tick stands on
    };

    // One beat of the painted span: its x in document coordinates and the number written there.
    struct BeatMark {
        int x;
        bool measureStart; // the measure number (red, bold) instead of a beat number (green)
        int number;
    };

    QWidget* ViewWidget() override { return this; }

    // Pixels per beat of the timeline below, and the ticks per beat that markers are placed with.
    virtual void SetScale(int pixelsPerBeat, int ticksPerBeat);
    int PixelsPerBeat() const { return m_pixelsPerBeat; }
    int TicksPerBeat() const { return m_ticksPerBeat; }
    const Geometry& Metrics() const { return m_geometry; }

    // Keeps the ruler's horizontal position equal to `bar`'s; a click hands the focus to `view`.
    void Follow(QScrollBar* bar, QWidget* view);
    int ScrollX() const { return m_scrollX; }

    // The beats painted at the present scroll position over `clientWidth` pixels, left to right.
    std::vector<BeatMark> PaintedBeats(int clientWidth) const;
    // The tick under a client x, as a click reads it.
    int TimeAt(int clientX) const;

    QSize sizeHint() const override;

    // CVLView
    void OnZoomChanged(int pixelsPerBeat, int rowHeight) override;
    void OnUpdate(CVLView*) override { update(); }

protected:
    // `zoom` is the horizontal zoom option; the ruler runs at zoom / `zoomDivisor` pixels per beat.
    CRulerView(CVLDoc& document, const Geometry& geometry, int zoom, int zoomDivisor, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Draws the scale with the painter in document coordinates.
    void DrawScale(QPainter& painter) const;
    int BeatsPerCycle() const;

private:
    void SetScrollX(int x);

    Geometry m_geometry;
    int m_zoomDivisor;
    int m_pixelsPerBeat;
    int m_ticksPerBeat = 768;
    int m_scrollX = 0;
    QWidget* m_view = nullptr;
};

// One marker as a ruler draws it: a downward triangle whose tip touches the base line at its time.
class CRulerMarker {
public:
    CRulerMarker(int time, int x, int baseline) : m_time(time) { Place(x, baseline); }
    void Place(int x, int baseline);
    // Whether a point in document coordinates lies inside the triangle.
    bool Contains(QPoint point) const;

    int m_time;
    int m_size = 8;
    std::array<QPoint, 3> m_points; // tip, left corner, right corner
};

class CRulerViewWithMarker : public CRulerView {
    Q_OBJECT

public:
    void SetScale(int pixelsPerBeat, int ticksPerBeat) override;

    // A triangle for `time`, drawn after those already there.
    void AddMarker(int time);
    // Removes the first triangle of `time`; nothing when there is none.
    void RemoveMarker(int time);
    const std::vector<CRulerMarker>& Markers() const { return m_markers; }
    // The x of a tick, as markers are placed.
    int MarkerX(int time) const;

    // Insert Marker always; Delete Marker only when the last right click hit a triangle.
    virtual void UpdateContextMenu(QMenu* menu);
    // The context menu for a right-button release at `clientPoint`, its items updated and connected
    // to this ruler's commands.
    std::unique_ptr<QMenu> CreateContextMenu(QPoint clientPoint);
    // The first triangle in list order that holds the last right-click point, or null.
    const CRulerMarker* HitMarker() const;

    // CVLView
    void OnMarkerInserted(int time) override { AddMarker(time); }
    void OnMarkerDeleted(int time) override { RemoveMarker(time); }
    void OnCompositionReplaced() override { CopyDocumentMarkers(); }

protected:
    CRulerViewWithMarker(CVLDoc& document, const Geometry& geometry, int zoom, int zoomDivisor, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void CopyDocumentMarkers();
    void OnInsertMarker();
    void OnDeleteMarker();

    std::vector<CRulerMarker> m_markers;
    QPoint m_rightClick; // document coordinates of the last right-button release
};

// Above the sequencer timeline, at half the zoom.
class CSeqRulerView final : public CRulerViewWithMarker {
    Q_OBJECT

public:
    CSeqRulerView(CVLDoc& document, int zoom, QWidget* parent = nullptr);
};

// Above the piano roll.
class CTrackRulerView final : public CRulerViewWithMarker {
    Q_OBJECT

public:
    CTrackRulerView(CVLDoc& document, int zoom, QWidget* parent = nullptr);
};

// Above the composer timeline of music parts.
class CCompRulerView final : public CRulerViewWithMarker {
    Q_OBJECT

public:
    CCompRulerView(CVLDoc& document, int zoom, QWidget* parent = nullptr);
};
