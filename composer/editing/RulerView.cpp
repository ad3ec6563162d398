/*
 * Draws a horizontally scrolled scale of beats and measures, and turns mouse positions on it back
 * into ticks. Painting and hit testing use document coordinates: client x plus the scroll position
 * copied from the timeline's scroll bar. A press moves the document's cursor; releasing the right
 * button then opens the marker menu. The menu's commands go to the document, and the triangles
 * change when the document reports back. A zoom change runs through the virtual SetScale, so that
 * a ruler with markers also moves its triangles.
 */
#include "RulerView.h"

#include "composer/document/VLDoc.h"
#include "composer/frame/CommandIds.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr QColor kMeasureColor(255, 0, 0);
constexpr QColor kBeatColor(0, 128, 0);
constexpr QColor kHalfBeatColor(192, 192, 192);
constexpr QColor kBaseLineColor(0, 0, 0);
constexpr int kMeasureFontExtra = 5;

// The sizes of the rulers above the piano roll and the composer timeline, and of the sequencer's.
constexpr CRulerView::Geometry kEditingRuler{24, 4, 8, 8, 19};
// With the baseline at 16, measure numbers start at y = 16 - 8 - 8 = 0, the top edge of the ruler.
constexpr CRulerView::Geometry kSequencerRuler{20, 4, 8, 8, 16};

QFont RulerFont(int pixelHeight, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

} // namespace

// The scale is kept at 1 or more because PaintedBeats and TimeAt divide by it: a zoom of 1 with
// divisor 2 would otherwise give 0.
CRulerView::CRulerView(CVLDoc& document, const Geometry& geometry, int zoom, int zoomDivisor, QWidget* parent)
    : QWidget(parent), CVLView(document), m_geometry(geometry), m_zoomDivisor(zoomDivisor),
      m_pixelsPerBeat(std::max(zoom / zoomDivisor, 1))
{
    setFixedHeight(m_geometry.height);
    setFocusPolicy(Qt::NoFocus);
    // Qt fills the widget with the palette's Window colour before each paintEvent, so the paint
    // code draws only the scale on white.
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::white);
    setPalette(colors);
}

QSize CRulerView::sizeHint() const { return {10, m_geometry.height}; }

void CRulerView::SetScale(int pixelsPerBeat, int ticksPerBeat)
{
    m_pixelsPerBeat = std::max(pixelsPerBeat, 1);
    m_ticksPerBeat = std::max(ticksPerBeat, 1);
    update();
}

// Takes the undivided zoom and applies this ruler's own divisor, so 48 becomes 24 where the
// divisor is 2.
void CRulerView::OnZoomChanged(int pixelsPerBeat, int)
{
    SetScale(pixelsPerBeat / m_zoomDivisor, GetDocument()->GetInfo().m_ticksPerBeat);
}

void CRulerView::Follow(QScrollBar* bar, QWidget* view)
{
    m_view = view;
    // The signal reports only later changes, so the bar's present value is copied first.
    SetScrollX(bar->value());
    connect(bar, &QScrollBar::valueChanged, this, &CRulerView::SetScrollX);
}

void CRulerView::SetScrollX(int x)
{
    // The labels are drawn again at their new places rather than shifted.
    m_scrollX = x;
    update();
}

// At least 1, since PaintedBeats divides by it.
int CRulerView::BeatsPerCycle() const { return std::max(GetDocument()->GetInfo().m_beatsPerCycle, 1); }

// Integer division rounds the scroll position down to a beat, so the first mark may lie left of
// the visible area. With 48 pixels per beat, scroll 100, width 200 and 4 beats per measure, there
// are 200 / 48 + 1 = 5 marks from x = 96, beat index 2. They read 3, 4, 2 (the start of measure
// 2), 2 and 3.
std::vector<CRulerView::BeatMark> CRulerView::PaintedBeats(int clientWidth) const
{
    const int beats = clientWidth / m_pixelsPerBeat + 1;
    const int x0 = m_scrollX / m_pixelsPerBeat * m_pixelsPerBeat;
    const int firstBeat = x0 / m_pixelsPerBeat;
    const int perCycle = BeatsPerCycle();
    std::vector<BeatMark> marks;
    marks.reserve(static_cast<std::size_t>(beats));
    for (int n = 0; n < beats; ++n) {
        const int beat = firstBeat + n;
        const int inMeasure = beat % perCycle;
        marks.push_back({x0 + n * m_pixelsPerBeat, inMeasure == 0, inMeasure == 0 ? beat / perCycle + 1 : inMeasure + 1});
    }
    return marks;
}

// Works in double so that the product with the ticks cannot overflow an int, then drops the
// fraction. With scroll 96, client x 24, 48 pixels and 768 ticks per beat, the result is 120 * 768
// / 48 = 1920, two and a half beats.
int CRulerView::TimeAt(int clientX) const
{
    const double resolution = GetDocument()->GetInfo().m_ticksPerBeat;
    return static_cast<int>(static_cast<double>(m_scrollX + clientX) * resolution / m_pixelsPerBeat);
}

// Expects a painter already shifted by the scroll position. The base line comes last so that it
// lies over the feet of the ticks.
void CRulerView::DrawScale(QPainter& painter) const
{
    const Geometry& g = m_geometry;
    const QFont beatFont = RulerFont(g.fontHeight, false);
    const QFont measureFont = RulerFont(g.fontHeight + kMeasureFontExtra, true);
    const std::vector<BeatMark> marks = PaintedBeats(width());
    const auto write = [&painter](int x, int y, int number) {
        // The rectangle only anchors the top left corner; TextDontClip lets a number run past it.
        painter.drawText(QRect(x, y, 200, 40), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QString::number(number));
    };
    for (const BeatMark& mark : marks) {
        const QColor color = mark.measureStart ? kMeasureColor : kBeatColor;
        painter.setPen(QPen(color, 0));
        if (mark.measureStart) {
            painter.setFont(measureFont);
            // Measure numbers start 3 pixels higher than beat numbers to make room for their
            // taller font.
            write(mark.x + 2, g.baseline - g.tickLength - 8, mark.number);
        } else {
            painter.setFont(beatFont);
            write(mark.x + 2, g.baseline - g.tickLength - 5, mark.number);
        }
        painter.drawLine(mark.x, g.baseline - g.tickLength, mark.x, g.baseline);
    }
    painter.setPen(QPen(kHalfBeatColor, 0));
    for (const BeatMark& mark : marks) {
        const int x = mark.x + m_pixelsPerBeat / 2;
        painter.drawLine(x, g.baseline - g.halfTickLength, x, g.baseline);
    }
    // front() and back() need at least one mark.
    if (!marks.empty()) {
        painter.setPen(QPen(kBaseLineColor, 0));
        painter.drawLine(marks.front().x, g.baseline, marks.back().x + m_pixelsPerBeat, g.baseline);
    }
}

void CRulerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.translate(-m_scrollX, 0);
    DrawScale(painter);
}

void CRulerView::mousePressEvent(QMouseEvent* event)
{
    // The right button places the cursor too, before its release opens the menu. The focus moves
    // only once Follow has supplied a view.
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        const int x = static_cast<int>(event->position().x());
        GetDocument()->SetCursorPos(TimeAt(x), CompositionDocument::kAbsolute, true);
        // The ruler does not stay the active pane: its timeline takes the keys again.
        if (m_view)
            m_view->setFocus(Qt::MouseFocusReason);
    }
    QWidget::mousePressEvent(event);
}

// The size is both the width and the height: x = 100, baseline 19 and size 8 give the tip (100,
// 19) and the corners (96, 11) and (104, 11).
void CRulerMarker::Place(int x, int baseline)
{
    m_points = {QPoint(x, baseline), QPoint(x - m_size / 2, baseline - m_size), QPoint(x + m_size / 2, baseline - m_size)};
}

bool CRulerMarker::Contains(QPoint point) const
{
    const QPolygon triangle(QList<QPoint>(m_points.begin(), m_points.end()));
    return triangle.containsPoint(point, Qt::OddEvenFill);
}

CRulerViewWithMarker::CRulerViewWithMarker(CVLDoc& document, const Geometry& geometry, int zoom, int zoomDivisor,
                                           QWidget* parent)
    : CRulerView(document, geometry, zoom, zoomDivisor, parent)
{
    // A ruler created after markers were set would otherwise hear only of later ones.
    CopyDocumentMarkers();
}

void CRulerViewWithMarker::CopyDocumentMarkers()
{
    // Runs again when the composition is replaced, so the old composition's triangles must go
    // first.
    m_markers.clear();
    for (const int time : GetDocument()->Core().GetMarkerTimes())
        AddMarker(time);
    update();
}

// The inverse of TimeAt without the scroll: tick 1920 at 768 ticks and 48 pixels per beat gives x
// = 120. It uses the ticks last passed to SetScale, 768 until then.
int CRulerViewWithMarker::MarkerX(int time) const
{
    return static_cast<int>(static_cast<double>(time) / TicksPerBeat() * PixelsPerBeat());
}

void CRulerViewWithMarker::SetScale(int pixelsPerBeat, int ticksPerBeat)
{
    // The base class must store the new scale first, because MarkerX reads it.
    CRulerView::SetScale(pixelsPerBeat, ticksPerBeat);
    for (CRulerMarker& marker : m_markers)
        marker.Place(MarkerX(marker.m_time), Metrics().baseline);
}

void CRulerViewWithMarker::AddMarker(int time)
{
    m_markers.emplace_back(time, MarkerX(time), Metrics().baseline);
    update();
}

void CRulerViewWithMarker::RemoveMarker(int time)
{
    const auto found = std::find_if(m_markers.begin(), m_markers.end(),
                                    [time](const CRulerMarker& marker) { return marker.m_time == time; });
    if (found == m_markers.end())
        return;
    m_markers.erase(found);
    update();
}

// The pointer leads into m_markers and holds only until that list changes.
const CRulerMarker* CRulerViewWithMarker::HitMarker() const
{
    for (const CRulerMarker& marker : m_markers)
        if (marker.Contains(m_rightClick))
            return &marker;
    return nullptr;
}

void CRulerViewWithMarker::UpdateContextMenu(QMenu* menu)
{
    // Items are recognised by the command id in their data, not by position, so items with other
    // ids keep their state.
    for (QAction* item : menu->actions()) {
        if (item->data().toInt() == cmd::kInsertMarker)
            item->setEnabled(true);
        else if (item->data().toInt() == cmd::kDeleteMarker)
            item->setEnabled(HitMarker() != nullptr);
    }
}

std::unique_ptr<QMenu> CRulerViewWithMarker::CreateContextMenu(QPoint clientPoint)
{
    // Stored before UpdateContextMenu, whose hit test reads it, and kept for OnDeleteMarker.
    // Adding the scroll position gives the coordinates the triangles use.
    m_rightClick = clientPoint + QPoint(ScrollX(), 0);
    auto menu = std::make_unique<QMenu>(this);
    QAction* insert = menu->addAction(tr("&Insert Marker"), this, &CRulerViewWithMarker::OnInsertMarker);
    insert->setData(cmd::kInsertMarker);
    QAction* remove = menu->addAction(tr("De&lete Marker"), this, &CRulerViewWithMarker::OnDeleteMarker);
    remove->setData(cmd::kDeleteMarker);
    UpdateContextMenu(menu.get());
    return menu;
}

void CRulerViewWithMarker::OnInsertMarker() { GetDocument()->InsertMarker(-1); }

void CRulerViewWithMarker::OnDeleteMarker()
{
    // DeleteMarker takes the time by value, so it stays valid when the document's callback erases
    // the triangle that `hit` points to.
    if (const CRulerMarker* hit = HitMarker())
        GetDocument()->DeleteMarker(hit->m_time);
}

// Replaces the base painting rather than calling it, so that one shifted painter draws the scale
// and then the triangles over it.
void CRulerViewWithMarker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.translate(-ScrollX(), 0);
    DrawScale(painter);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(QColor(255, 0, 0));
    for (const CRulerMarker& marker : m_markers)
        painter.drawPolygon(marker.m_points.data(), static_cast<int>(marker.m_points.size()), Qt::OddEvenFill);
}

void CRulerViewWithMarker::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        const std::unique_ptr<QMenu> menu = CreateContextMenu(event->position().toPoint());
        // exec returns only when the menu has closed, so the menu outlives the command chosen from
        // it.
        menu->exec(event->globalPosition().toPoint());
        return;
    }
    CRulerView::mouseReleaseEvent(event);
}

// The divisor of 2 gives 24 pixels per beat at a zoom of 48, where the two rulers below use 48.
CSeqRulerView::CSeqRulerView(CVLDoc& document, int zoom, QWidget* parent)
    : CRulerViewWithMarker(document, kSequencerRuler, zoom, 2, parent)
{
    setObjectName(QStringLiteral("sequencerRuler"));
}

CTrackRulerView::CTrackRulerView(CVLDoc& document, int zoom, QWidget* parent)
    : CRulerViewWithMarker(document, kEditingRuler, zoom, 1, parent)
{
    setObjectName(QStringLiteral("pianoRollRuler"));
}

CCompRulerView::CCompRulerView(CVLDoc& document, int zoom, QWidget* parent)
    : CRulerViewWithMarker(document, kEditingRuler, zoom, 1, parent)
{
    setObjectName(QStringLiteral("composerRuler"));
}
