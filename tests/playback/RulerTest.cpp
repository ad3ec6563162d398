// The time rulers: their sizes, the labels and ticks they draw, the markers the document gives them,
// the context menu and its hit test, clicks that place the cursor, and the scroll position they share
// with their timeline.

#include "tests/composer/RecordingEngine.h"
#include "tests/composer/TestFolders.h"

#include "composer/document/VLDoc.h"
#include "composer/editing/RulerView.h"

#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// A new composition with its three rulers at the default zoom of 40 pixels per beat.
struct Rulers {
    // The engine comes before the document, which is built on a reference to it, and the rulers
    // come last. Members are destroyed in reverse order, so the rulers go first and the engine
    // goes last.
    RecordingEngine engine;
    CVLDoc doc{engine, {}};
    std::unique_ptr<CSeqRulerView> seq;
    std::unique_ptr<CTrackRulerView> track;
    std::unique_ptr<CCompRulerView> comp;

    Rulers()
    {
        doc.OnNewDocument();
        seq = std::make_unique<CSeqRulerView>(doc, 40);
        track = std::make_unique<CTrackRulerView>(doc, 40);
        comp = std::make_unique<CCompRulerView>(doc, 40);
        // Registering the rulers as views is what lets the tests expect a marker inserted through
        // the document to turn up in all three.
        for (CVLView* view : std::initializer_list<CVLView*>{seq.get(), track.get(), comp.get()})
            doc.AddView(view);
        // Only the width is set, to 400 pixels: ten beats in the track and composition rulers,
        // twenty in the sequencer ruler at half the zoom. Each ruler keeps the height it chose for
        // itself, which the size test checks.
        for (QWidget* ruler : std::initializer_list<QWidget*>{seq.get(), track.get(), comp.get()})
            ruler->resize(400, ruler->height());
    }
    std::vector<CRulerViewWithMarker*> All() { return {seq.get(), track.get(), comp.get()}; }
};

// The text must match exactly, including the ampersand of the keyboard mnemonic. Without a match
// the result is null, and most callers use it unchecked.
QAction* Item(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Order and duplicates are kept, so a comparison also shows sorting and how many markers share a
// tick.
std::vector<int> MarkerTimes(const CRulerViewWithMarker& ruler)
{
    std::vector<int> times;
    for (const CRulerMarker& marker : ruler.Markers())
        times.push_back(marker.m_time);
    return times;
}

} // namespace

// Qt Test runs each private slot as a test of its own. Each one builds a fresh Rulers, so no
// markers, zoom or cursor carry over; only the folders member lasts through the whole run.
class RulerTest : public QObject {
    Q_OBJECT

private slots:
    void sizesOfTheThreeRulers();
    void threeBeatCycleLabels();
    void scrolledIntoAMeasureStartsWithBeatNumbers();
    void ticksAndBaseLineAreDrawnInTheirColours();
    void markersReachEveryRuler();
    void markersAtTheSameTickDeleteOneAtATime();
    void deleteMarkerHitTestWhenScrolledFarRight();
    void zoomChangeKeepsMarkersOnTheirTimes();
    void rightClickPlacesTheCursorBeforeInsertMarker();
    void clickOnTheCursorTimeChangesNothing();
    void rulerFollowsItsViewsScrollPosition();

private:
    TestFolders m_folders;
};

void RulerTest::sizesOfTheThreeRulers()
{
    Rulers r;
    QCOMPARE(r.seq->height(), 20);
    QCOMPARE(r.seq->PixelsPerBeat(), 20);
    QCOMPARE(r.seq->Metrics().baseline, 16);
    for (const CRulerView* ruler : {static_cast<CRulerView*>(r.track.get()), static_cast<CRulerView*>(r.comp.get())}) {
        QCOMPARE(ruler->height(), 24);
        QCOMPARE(ruler->PixelsPerBeat(), 40);
        QCOMPARE(ruler->Metrics().baseline, 19);
        QCOMPARE(ruler->Metrics().tickLength, 8);
        QCOMPARE(ruler->Metrics().halfTickLength, 4);
        QCOMPARE(ruler->Metrics().fontHeight, 8);
    }
    // An odd zoom halves toward zero in the sequencer.
    CSeqRulerView odd(r.doc, 41);
    QCOMPARE(odd.PixelsPerBeat(), 20);
}

void RulerTest::threeBeatCycleLabels()
{
    Rulers r;
    r.doc.GetInfo().m_beatsPerCycle = 3;
    // Seven beats of 40 pixels give eight marks, because the beat exactly on the right edge at x
    // 280 is included.
    const std::vector<CRulerView::BeatMark> marks = r.track->PaintedBeats(7 * 40);
    QCOMPARE(marks.size(), std::size_t{8});
    QString labels;
    QString kinds;
    for (const CRulerView::BeatMark& mark : marks) {
        labels += QString::number(mark.number) + QLatin1Char(' ');
        kinds += mark.measureStart ? QLatin1Char('M') : QLatin1Char('b');
        // The mark's index is its distance from the start of the vector, so the loop must bind by
        // reference; a copy would have an unrelated address.
        QCOMPARE(mark.x, static_cast<int>(&mark - marks.data()) * 40);
    }
    // A measure start carries its measure number, other beats their place in the measure. With
    // three beats each, measures start at indices 0, 3 and 6, so the sequence reads 1 2 3, then 2
    // 2 3, then 3 2.
    QCOMPARE(labels, QStringLiteral("1 2 3 2 2 3 3 2 "));
    QCOMPARE(kinds, QStringLiteral("MbbMbbMb"));
}

void RulerTest::scrolledIntoAMeasureStartsWithBeatNumbers()
{
    Rulers r;
    QScrollBar bar(Qt::Horizontal);
    bar.setRange(0, 10000);
    r.track->Follow(&bar, nullptr);
    bar.setValue(40 * 5 + 13); // inside beat 6, the second beat of measure 2
    const std::vector<CRulerView::BeatMark> marks = r.track->PaintedBeats(400);
    // Positions are in unscrolled coordinates. Beat index 5 starts at 5 * 40 = 200, left of the
    // scroll position 213, and is still included because part of it is visible.
    QCOMPARE(marks.front().x, 200);
    QVERIFY(!marks.front().measureStart);
    QCOMPARE(marks.front().number, 2);
    QCOMPARE(marks[3].number, 3); // the next measure start shows its measure number
    QVERIFY(marks[3].measureStart);
}

void RulerTest::ticksAndBaseLineAreDrawnInTheirColours()
{
    Rulers r;
    QImage image(r.seq->size(), QImage::Format_RGB32);
    r.seq->render(&image);
    const auto colour = [&image](int x, int y) { return QColor(image.pixel(x, y)); };
    // Sequencer ruler: base line 16, beat ticks from 8, half-beat ticks from 12, 20 pixels per beat.
    for (int y = 8; y < 16; ++y) {
        QCOMPARE(colour(0, y), QColor(255, 0, 0));   // measure start
        QCOMPARE(colour(20, y), QColor(0, 128, 0));  // beat 2
    }
    for (int y = 12; y < 16; ++y) {
        QCOMPARE(colour(10, y), QColor(192, 192, 192));
        QCOMPARE(colour(30, y), QColor(192, 192, 192));
    }
    // One pixel above the half-beat tick is still background, which pins the tick's length to four
    // pixels.
    QCOMPARE(colour(30, 11), QColor(Qt::white));
    QCOMPARE(colour(7, 16), QColor(Qt::black));
    QCOMPARE(colour(7, 17), QColor(Qt::white));
}

void RulerTest::markersReachEveryRuler()
{
    Rulers r;
    r.doc.SetCursorPos(1536, CompositionDocument::kAbsolute, true);
    // With -1 the marker goes to the cursor, here at 1536, two beats of 768 ticks.
    r.doc.InsertMarker(-1);
    for (CRulerViewWithMarker* ruler : r.All()) {
        QCOMPARE(MarkerTimes(*ruler), std::vector<int>{1536});
        const CRulerMarker& marker = ruler->Markers().front();
        const int x = 2 * ruler->PixelsPerBeat();
        // The marker is a triangle with its tip on the base line and its flat side eight pixels
        // higher. In the sequencer ruler that is (40,16), (36,8) and (44,8), so the pixel checks
        // below hit the inside at y 11 and the top edge at y 8.
        QCOMPARE(marker.m_points[0], QPoint(x, ruler->Metrics().baseline));
        QCOMPARE(marker.m_points[1], QPoint(x - 4, ruler->Metrics().baseline - 8));
        QCOMPARE(marker.m_points[2], QPoint(x + 4, ruler->Metrics().baseline - 8));
    }
    // Drawn filled red with a black frame.
    QImage image(r.seq->size(), QImage::Format_RGB32);
    r.seq->render(&image);
    QCOMPARE(QColor(image.pixel(40, 11)), QColor(255, 0, 0));
    QCOMPARE(QColor(image.pixel(40, 8)), QColor(Qt::black));

    r.doc.DeleteMarker(-1);
    for (CRulerViewWithMarker* ruler : r.All())
        QVERIFY(ruler->Markers().empty());
    // A ruler made later copies the document's markers.
    r.doc.InsertMarker(700);
    r.doc.InsertMarker(100);
    // This ruler is never added as a view, so its markers can only come from its construction.
    // They were inserted as 700, 100 and are expected in time order.
    CTrackRulerView late(r.doc, 40);
    QCOMPARE(MarkerTimes(late), (std::vector<int>{100, 700}));
}

void RulerTest::markersAtTheSameTickDeleteOneAtATime()
{
    Rulers r;
    r.doc.InsertMarker(768);
    r.doc.InsertMarker(768);
    // Beat 2 lies at x 20 in this ruler, so the triangle spans x 16 to 24 at its top and narrows
    // to its tip at y 16; (20,12) is inside.
    const std::unique_ptr<QMenu> menu = r.seq->CreateContextMenu(QPoint(20, 12));
    QAction* remove = Item(*menu, QStringLiteral("De&lete Marker"));
    QVERIFY(remove && remove->isEnabled());
    QVERIFY(Item(*menu, QStringLiteral("&Insert Marker"))->isEnabled());
    remove->trigger();
    QCOMPARE(r.doc.Core().GetMarkerTimes(), std::vector<int>{768});
    for (CRulerViewWithMarker* ruler : r.All())
        QCOMPARE(MarkerTimes(*ruler), std::vector<int>{768});
    QVERIFY(r.doc.IsModified());

    // Beside the triangle the item is greyed and does nothing.
    const std::unique_ptr<QMenu> away = r.seq->CreateContextMenu(QPoint(30, 12));
    QVERIFY(!Item(*away, QStringLiteral("De&lete Marker"))->isEnabled());
}

void RulerTest::deleteMarkerHitTestWhenScrolledFarRight()
{
    Rulers r;
    const int time = 1000 * 768; // beat 1000: x 20000 in the sequencer ruler
    r.doc.InsertMarker(time);
    QScrollBar bar(Qt::Horizontal);
    // The range has to be widened before the value is set, since a scroll bar clamps its value to
    // the range.
    bar.setRange(0, 100000);
    r.seq->Follow(&bar, nullptr);
    bar.setValue(19950);
    // The menu takes a point in the widget: 20000 - 19950 = 50. Near the tip, at y 13, the
    // triangle is only about three pixels wide, so a small error in the scroll offset would miss
    // it.
    const std::unique_ptr<QMenu> menu = r.seq->CreateContextMenu(QPoint(50, 13));
    QVERIFY(r.seq->HitMarker());
    Item(*menu, QStringLiteral("De&lete Marker"))->trigger();
    QVERIFY(r.doc.Core().GetMarkerTimes().empty());
}

void RulerTest::zoomChangeKeepsMarkersOnTheirTimes()
{
    Rulers r;
    r.doc.InsertMarker(1152); // a beat and a half
    r.doc.SetZoom(80, 16);
    QCOMPARE(r.seq->PixelsPerBeat(), 40);
    QCOMPARE(r.track->PixelsPerBeat(), 80);
    // One and a half beats are 1.5 * 40 = 60 pixels here and 1.5 * 80 = 120 in the track ruler;
    // the stored time stays the same while the points are recomputed.
    QCOMPARE(r.seq->Markers().front().m_points[0].x(), 60);
    QCOMPARE(r.track->Markers().front().m_points[0].x(), 120);
}

void RulerTest::rightClickPlacesTheCursorBeforeInsertMarker()
{
    Rulers r;
    r.track->show();
    // 50 pixels at 40 per beat: 960 ticks.
    QTest::mousePress(r.track.get(), Qt::RightButton, {}, QPoint(50, 5));
    QCOMPARE(r.doc.GetCursorPos(), 960);
    const std::unique_ptr<QMenu> menu = r.track->CreateContextMenu(QPoint(50, 5));
    Item(*menu, QStringLiteral("&Insert Marker"))->trigger();
    QCOMPARE(r.doc.Core().GetMarkerTimes(), std::vector<int>{960});
    QCOMPARE(MarkerTimes(*r.comp), std::vector<int>{960});
}

void RulerTest::clickOnTheCursorTimeChangesNothing()
{
    Rulers r;
    r.doc.SetCursorPos(768, CompositionDocument::kAbsolute, true);
    // Clearing the flag and creating the spy after the cursor is placed leaves only the click's
    // own effects to be seen. The click at x 20 gives 768, where the cursor already is.
    r.doc.SetModifiedFlag(false);
    QSignalSpy moved(&r.doc, &CVLDoc::cursorMoved);
    r.seq->show();
    QTest::mousePress(r.seq.get(), Qt::LeftButton, {}, QPoint(20, 5));
    QCOMPARE(moved.count(), 0);
    QVERIFY(!r.doc.IsModified());
    QTest::mousePress(r.seq.get(), Qt::LeftButton, {}, QPoint(30, 5));
    QCOMPARE(r.doc.GetCursorPos(), 1152);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.front().at(2).toBool(), true); // the transport bar is told
}

void RulerTest::rulerFollowsItsViewsScrollPosition()
{
    Rulers r;
    QScrollBar bar(Qt::Horizontal);
    bar.setRange(0, 5000);
    bar.setValue(120);
    QWidget timeline;
    timeline.setFocusPolicy(Qt::StrongFocus);
    timeline.show();
    r.seq->show();
    r.seq->Follow(&bar, &timeline);
    // The value was set before Follow, so this shows that the ruler takes over the current
    // position at once and does not wait for the next change.
    QCOMPARE(r.seq->ScrollX(), 120);
    for (const int value : {0, 777, 5000}) {
        bar.setValue(value);
        QCOMPARE(r.seq->ScrollX(), value);
    }
    // A click reads its time at the scrolled position and hands the keys to the timeline.
    bar.setValue(200);
    QTest::mousePress(r.seq.get(), Qt::LeftButton, {}, QPoint(10, 5));
    // Scroll and click add up before the conversion: 200 + 10 = 210 pixels at 20 per beat, which
    // is tick 8064.
    QCOMPARE(r.doc.GetCursorPos(), 210 * 768 / 20);
}

// The macro supplies a main with the application object that widgets need.
QTEST_MAIN(RulerTest)
#include "RulerTest.moc"
