// The sequencer timeline in the sequencer window: its geometry and drawing, clicks, loop-line drags
// and double clicks, Ctrl+click notes, the track clipboard, the context menu's rules, scrolling (on
// without end to the right, lanes level with the table's rows, the ruler in step), and the strips the
// moving cursor repaints.

#include "PlaybackSupport.h"

#include "composer/editing/RulerView.h"
#include "composer/frame/CommandIds.h"
#include "composer/playback/SetLoopPointsDlg.h"
#include "composer/sequencer/GridView.h"
#include "composer/sequencer/GridViewFrame.h"
#include "composer/sequencer/SeqTimelinePane.h"
#include "composer/sequencer/SeqView.h"
#include "widgets/TimeEdit.h"

#include <QClipboard>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTest>

using namespace playtest;

namespace {

// Drives the sequencer's lanes in a running composer with synthetic mouse and key events, then
// checks the result in the document, the table, the ruler, the loop dialog or the painted pixels.
// Each test builds its own Player, sets up tracks and calls ShowLanes before it uses coordinates,
// because those depend on the lanes' real size. The expected numbers rest on one scale: a beat is
// 768 ticks and 20 pixels wide, so a pixel is 38.4 ticks, and a lane is 20 pixels high. Helpers
// look up the window afresh on each call, so no widget pointers are kept between tests.
CGridViewFrame& Sequencer(Player& p)
{
    for (QMdiSubWindow* window : p.Frame().MdiArea()->subWindowList())
        if (auto* frame = qobject_cast<CGridViewFrame*>(window))
            return *frame;
    // qFatal ends the process, which is why no return follows and callers get a valid reference
    // without checking.
    qFatal("no sequencer window");
}

CSeqView& Lanes(Player& p) { return *Sequencer(p).Timeline()->Lanes(); }

// Shows the composer with its sequencer active and the lanes `width` × `height` pixels.
void ShowLanes(Player& p, int width = 600, int height = 200)
{
    // The main window is made large and shown first, so that the sequencer window can grow inside
    // it and its viewport has a real size to measure.
    p.Frame().resize(1200, 800);
    p.Frame().show();
    CGridViewFrame& frame = Sequencer(p);
    p.Frame().MdiArea()->setActiveSubWindow(&frame);
    // The viewport cannot be sized directly, so the window is changed by the difference between
    // the wanted and the present size. If the viewport is 450 wide and 600 is asked for, the
    // window grows by 150, whatever its borders, table and ruler take up.
    frame.resize(frame.width() + width - Lanes(p).viewport()->width(),
                 frame.height() + height - Lanes(p).viewport()->height());
    // Handles the pending resize and paint events, so tests measure the final geometry and paints
    // from the setup do not arrive later.
    QCoreApplication::processEvents();
}

QImage Picture(CSeqView& lanes)
{
    // The image has the viewport's size, so its pixel coordinates are the same as those used for
    // mouse events. RGB32 has no transparency, which lets the tests compare exact opaque colours.
    QImage image(lanes.viewport()->size(), QImage::Format_RGB32);
    lanes.viewport()->render(&image);
    return image;
}

// Start and end come as one pair in ticks, so a single comparison catches a drag that moves the
// wrong end as well as one that moves too far.
std::pair<int, int> LoopPointsOf(Player& p)
{
    return {p.Doc().GetInfo().m_loopStart, p.Doc().GetInfo().m_loopEnd};
}

QAction* MenuItem(QMenu& menu, const QString& text)
{
    // The match is on the full text, including the ampersand of the mnemonic and the tab before a
    // shortcut. The action belongs to the menu, so the pointer dies when the menu is replaced.
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    qFatal("no menu item %s", qPrintable(text));
}

// Records the areas the viewport paints.
class PaintRecorder : public QObject {
public:
    // Filtering the widget's events shows what Qt asks it to repaint without a change to the
    // widget itself. The recorder must be created after the setup has painted, or the setup's full
    // repaint would be counted too.
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Regions are united, so several paint events add up to one area and their number does not
        // matter. A test that wants a fresh measurement has to empty the region first.
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        // Returning false passes the event on, so the widget still paints as usual.
        return false;
    }
};

} // namespace

// Qt Test calls the private slots in the order they are declared. The folders are a member, so
// they outlive every Player, which is local to its test.
class SeqViewTest : public QObject {
    Q_OBJECT

private slots:
    void notesAreStrokesByPitch();
    void loopLineHitZonesAndClicks();
    void draggingLoopPoints();
    void doubleClickOnALoopLineOpensTheDialog();
    void clicksSelectTracksWithinTheLanes();
    void ctrlClickAddsANoteToAnEmptyTrack();
    void trackClipboard();
    void contextMenuRules();
    void scrollsOnWithoutEndAndKeepsTheRulerInStep();
    void pageKeysScrollWholeLanesWithTheTable();
    void cursorLineRepaintsOnlyItsStrips();
    void cursorOutOfViewPagesTowardIt();

private:
    TestFolders m_folders;
};

void SeqViewTest::notesAreStrokesByPitch()
{
    Player p;
    p.Tracks(3, 0);
    CTrack& third = *p.Doc().GetTrack(2);
    auto part = std::make_unique<CTimedMusPart>(0, 1, third.m_instrument);
    // One beat long and starting at beat one, so the stroke should run from x 20 to x 40 in the
    // third lane, which covers y 40 to 59.
    part->AddNote(std::make_unique<CNote>(64, 768, 768, 100));
    third.AddMusPart(std::move(part));
    p.Doc().SetCurrentTrack(0);
    ShowLanes(p);
    CSeqView& lanes = Lanes(p);
    QCOMPARE(lanes.PixelsPerBeat(), 20); // half the zoom of 40
    QCOMPARE(CSeqView::NoteY(2, 64), 49);
    const QImage image = Picture(lanes);
    // Both ends and the middle are black, and the pixels just outside, at 19 and 41, are white.
    // This fixes the stroke's length to the pixel, with the end column included.
    for (const int x : {20, 30, 40})
        QCOMPARE(QColor(image.pixel(x, 49)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(41, 49)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(19, 49)), QColor(Qt::white));
    // The row above is still background, so the stroke does not spread upwards from the row that
    // NoteY gives.
    QCOMPARE(QColor(image.pixel(30, 48)), QColor(Qt::white));
    // Lane boundaries every 20 pixels, the current lane filled in the selected-track colour.
    QCOMPARE(QColor(image.pixel(100, 40)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(100, 10)), QColor(192, 192, 192));
    QCOMPARE(QColor(image.pixel(100, 30)), QColor(Qt::white));
    // Loop lines dashed in orange, the cursor in green.
    p.Doc().SetLoopPoints(768 * 2, 768 * 4);
    // The two loop lines fall at x 40 and x 80 and the cursor at x 60, far enough apart that each
    // colour can be sampled without another line covering it.
    p.Doc().SetCursorPos(768 * 3, CompositionDocument::kAbsolute, false);
    const QImage marked = Picture(lanes);
    QCOMPARE(QColor(marked.pixel(40, 1)), QColor(255, 128, 0));
    QCOMPARE(QColor(marked.pixel(80, 1)), QColor(255, 128, 0));
    QCOMPARE(QColor(marked.pixel(60, 25)), QColor(0, 255, 0));
}

void SeqViewTest::loopLineHitZonesAndClicks()
{
    Player p;
    p.Doc().SetLoopPoints(0, 768);
    ShowLanes(p);
    CSeqView& lanes = Lanes(p);
    // The end line stands at x 20 and the begin line at x 0. The reach covers 14 and 24 around the
    // end but not 27, and x 12 lies outside both zones.
    QCOMPARE(lanes.HitLoop(24), CSeqView::LoopHit::End);
    QCOMPARE(lanes.HitLoop(14), CSeqView::LoopHit::End);
    QCOMPARE(lanes.HitLoop(4), CSeqView::LoopHit::Begin);
    QCOMPARE(lanes.HitLoop(12), CSeqView::LoopHit::None);
    QCOMPARE(lanes.HitLoop(27), CSeqView::LoopHit::None);
    // With both lines within reach the end wins.
    p.Doc().SetLoopPoints(0, 200);
    // Tick 200 is about x 5, so x 2 is near both lines. The order of the hit test matters here: if
    // the begin were tried first, this would give Begin.
    QCOMPARE(lanes.HitLoop(2), CSeqView::LoopHit::End);
    p.Doc().SetLoopPoints(0, 768);
    QTest::mouseClick(lanes.viewport(), Qt::LeftButton, {}, QPoint(12, 5));
    // 12 pixels are 460.8 ticks, cut down to 460. The click lies between the hit zones, so it
    // places the cursor and starts no drag.
    QCOMPARE(p.Cursor(), 460);
    QCOMPARE(lanes.Drag(), CSeqView::kIdle);
}

void SeqViewTest::draggingLoopPoints()
{
    Player p;
    ShowLanes(p);
    // The dialog is opened before the drag, so that the later check of its end field shows it
    // follows a change made elsewhere while it is open.
    p.Frame().RunCommand(cmd::kSetLoopPoints);
    CSeqView& lanes = Lanes(p);
    p.Doc().SetLoopPoints(768, 1536);
    // The end line is at x 40, so a press at 41 grabs it without hitting it exactly.
    QTest::mousePress(lanes.viewport(), Qt::LeftButton, {}, QPoint(41, 5));
    QCOMPARE(lanes.Drag(), CSeqView::kDraggingLoopEnd);
    QTest::mouseMove(lanes.viewport(), QPoint(80, 5));
    // 80 pixels are 4 beats, or 3072 ticks. The document already changes while the button is down,
    // not just on release.
    QCOMPARE(LoopPointsOf(p), std::make_pair(768, 3072));
    // The dialog shows loop points dragged in a view.
    QCOMPARE(p.Playback().LoopDialog()->EndEdit()->GetTime(), 3072);
    // Left past the begin: refused.
    QTest::mouseMove(lanes.viewport(), QPoint(10, 5));
    // x 10 is tick 384, before the begin at 768. The refused move leaves the last accepted end at
    // 3072; it is not clamped to the begin.
    QCOMPARE(LoopPointsOf(p), std::make_pair(768, 3072));
    QCOMPARE(lanes.viewport()->cursor().shape(), Qt::ForbiddenCursor);
    QTest::mouseRelease(lanes.viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    QCOMPARE(lanes.Drag(), CSeqView::kIdle);
    // The begin, likewise.
    QTest::mousePress(lanes.viewport(), Qt::LeftButton, {}, QPoint(18, 5));
    QCOMPARE(lanes.Drag(), CSeqView::kDraggingLoopBegin);
    QTest::mouseMove(lanes.viewport(), QPoint(30, 5));
    QTest::mouseRelease(lanes.viewport(), Qt::LeftButton, {}, QPoint(30, 5));
    // 30 pixels are 1152 ticks, still before the end, so this move is accepted.
    QCOMPARE(LoopPointsOf(p), std::make_pair(1152, 3072));
    QCOMPARE(p.Cursor(), 0); // a drag does not move the cursor
    // Loop points can be dragged without the document counting as changed, so no drag here may set
    // the flag.
    QVERIFY(!p.Doc().IsModified());
}

void SeqViewTest::doubleClickOnALoopLineOpensTheDialog()
{
    Player p;
    ShowLanes(p);
    p.Doc().SetLoopPoints(768, 1536);
    // x 40 is the end line. A simulated double click also sends ordinary presses and releases, so
    // the loop points have to survive those before the dialog shows them.
    QTest::mouseDClick(Lanes(p).viewport(), Qt::LeftButton, {}, QPoint(40, 5));
    QVERIFY(p.Playback().LoopDialog() && p.Playback().LoopDialog()->isVisible());
    QCOMPARE(p.Playback().LoopDialog()->BeginEdit()->GetTime(), 768);
}

void SeqViewTest::clicksSelectTracksWithinTheLanes()
{
    Player p;
    p.Tracks(3, 2);
    p.Doc().SetCurrentTrack(0);
    ShowLanes(p);
    CSeqView& lanes = Lanes(p);
    // y 30 falls in the second lane, which covers 20 to 39, and x 200 is ten beats, or 7680 ticks.
    QTest::mouseClick(lanes.viewport(), Qt::LeftButton, {}, QPoint(200, 30));
    QCOMPARE(p.Doc().GetCurrentTrackIndex(), 1);
    QCOMPARE(p.Cursor(), 200 * 768 / 20);
    QCOMPARE(Sequencer(p).Table()->currentRow(), 1);
    // Below the last lane: the cursor moves, the track stays.
    QTest::mouseClick(lanes.viewport(), Qt::LeftButton, {}, QPoint(100, 70));
    QCOMPARE(p.Doc().GetCurrentTrackIndex(), 1);
    QCOMPARE(p.Cursor(), 100 * 768 / 20);
    // A right click does the same; with Ctrl it does nothing.
    QTest::mousePress(lanes.viewport(), Qt::RightButton, Qt::ControlModifier, QPoint(40, 50));
    QCOMPARE(p.Cursor(), 100 * 768 / 20);
}

void SeqViewTest::ctrlClickAddsANoteToAnEmptyTrack()
{
    Player p;
    ShowLanes(p);
    // Clears the flag first, so the check further down can be true only because of the added note.
    p.Doc().SetModifiedFlag(false);
    CTrack& track = *p.Doc().GetTrack(0);
    QVERIFY(track.IsEmpty());
    QTest::mouseClick(Lanes(p).viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(40, 10));
    QVERIFY(track.GetDefaultMusPart());
    QCOMPARE(track.GetNumNotes(), 1);
    const CNote& note = *track.GetDefaultMusPart()->m_notes.front();
    // x 40 gives tick 1536, and y 10 gives pitch 61. Pitch falls as y grows: pitch 64 is drawn 9
    // pixels below its lane's top, one row higher.
    QCOMPARE(note.m_start, 1536);
    QCOMPARE(note.GetLength(), 768);
    QCOMPARE(int(note.m_note), 61);
    QCOMPARE(int(note.m_velocity), 127);
    // The note has to point back to the part that holds it, not just be in its list.
    QCOMPARE(note.m_owner, track.GetDefaultMusPart());
    QVERIFY(p.Doc().IsModified());
    // The window's Add Note command adds at the cursor too.
    p.Doc().SetCursorPos(3072, CompositionDocument::kAbsolute, true);
    p.Frame().RunCommand(cmd::kAddNote);
    QCOMPARE(track.GetNumNotes(), 2);
    // The second note joins the existing default part; a new part for each added note would give
    // two here.
    QCOMPARE(track.m_parts.size(), std::size_t{1});
}

void SeqViewTest::trackClipboard()
{
    Player p;
    p.Tracks(2, 3);
    p.Doc().GetTrack(1)->SetName("Lehra");
    p.Doc().SetCurrentTrack(1);
    ShowLanes(p);
    // The clipboard belongs to the whole application, so content left from elsewhere could enable
    // Paste and spoil the first check.
    QApplication::clipboard()->clear();
    QVERIFY(!p.Enabled(cmd::kEditPaste));
    QVERIFY(p.Enabled(cmd::kEditCopy));
    p.Frame().RunCommand(cmd::kEditCopy);
    QVERIFY(QApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("VL track 1")));
    QVERIFY(p.Enabled(cmd::kEditPaste));
    // Another track is made current after the copy, so the pasted name and its three notes can
    // come only from the clipboard.
    p.Doc().SetCurrentTrack(0);
    p.Doc().SetModifiedFlag(false);
    p.Frame().RunCommand(cmd::kEditPaste);
    // Inserted before the current track, which it becomes; the table has its row.
    QCOMPARE(p.Doc().GetNumTracks(), 3);
    QCOMPARE(p.Doc().GetCurrentTrackIndex(), 0);
    QCOMPARE(p.Doc().GetTrack(0)->m_name, std::string("Lehra"));
    QCOMPARE(p.Doc().GetTrack(0)->GetNumNotes(), 3);
    QCOMPARE(Sequencer(p).Table()->rowCount(), 3);
    QVERIFY(p.Doc().IsModified());
    // Cut copies, then deletes through the track command, which asks first.
    p.messages.Answer(MessageAnswer::Yes);
    // After the paste, the original copied track has moved from index 1 to index 2.
    p.Doc().SetCurrentTrack(2);
    p.Frame().RunCommand(cmd::kEditCut);
    QCOMPARE(p.messages.Ids(), std::vector<int>{42053});
    QCOMPARE(p.Doc().GetNumTracks(), 2);
    // Damaged clipboard data: a message, nothing changed.
    auto* damaged = new QMimeData;
    // The length is given explicitly because the data contains a zero byte, at which a plain C
    // string would end. The format name is right, so Paste gets as far as reading the content.
    damaged->setData(QStringLiteral("VL track 1"), QByteArray("\x01\x00\xff", 3));
    // The clipboard takes ownership of the object, so the test must not delete it.
    QApplication::clipboard()->setMimeData(damaged);
    p.messages.Clear();
    p.Frame().RunCommand(cmd::kEditPaste);
    QCOMPARE(p.messages.Ids(), std::vector<int>{42074});
    QCOMPARE(p.Doc().GetNumTracks(), 2);
    QApplication::clipboard()->clear();
}

void SeqViewTest::contextMenuRules()
{
    Player p;
    p.Tracks(15, 0);
    ShowLanes(p);
    CSeqView& lanes = Lanes(p);
    std::unique_ptr<QMenu> menu = lanes.CreateContextMenu();
    QVERIFY(MenuItem(*menu, QStringLiteral("Add &Track\tAl+Ins"))->isEnabled());
    QVERIFY(MenuItem(*menu, QStringLiteral("C&lone"))->isEnabled());
    QVERIFY(!MenuItem(*menu, QStringLiteral("&Transpose"))->isEnabled()); // the track is empty
    QVERIFY(!MenuItem(*menu, QStringLiteral("De&lete Marker"))->isEnabled());
    QVERIFY(MenuItem(*menu, QStringLiteral("&Insert Marker"))->isEnabled());
    QCOMPARE(menu->defaultAction(), MenuItem(*menu, QStringLiteral("&Properties")));
    QVERIFY(MenuItem(*menu, QStringLiteral("&File Info"))->isChecked());
    QVERIFY(!MenuItem(*menu, QStringLiteral("&Piano Roll"))->isChecked());
    p.AddBeats(p.Doc().GetCurrentTrackIndex(), 0, 2);
    p.Doc().InsertMarker(-1);
    // This makes the sixteenth track, the count at which Add Track and Clone are disabled; with
    // fifteen they were still enabled.
    p.Doc().AddTrack(nullptr, -1);
    // The menu is built again because the changes to the document came after the first one. The
    // assignment destroys the old menu together with its actions.
    menu = lanes.CreateContextMenu();
    QVERIFY(!MenuItem(*menu, QStringLiteral("Add &Track\tAl+Ins"))->isEnabled());
    QVERIFY(!MenuItem(*menu, QStringLiteral("C&lone"))->isEnabled());
    QVERIFY(MenuItem(*menu, QStringLiteral("De&lete Marker"))->isEnabled());
    // Its items run the commands.
    p.Doc().SetCurrentTrack(0);
    MenuItem(*menu, QStringLiteral("&Insert Marker"))->trigger();
    // Two markers at the same time are both kept; the second does not replace the first.
    QCOMPARE(p.Doc().Core().GetMarkerTimes(), (std::vector<int>{0, 0}));
}

void SeqViewTest::scrollsOnWithoutEndAndKeepsTheRulerInStep()
{
    Player p;
    p.Tracks(1, 8);
    ShowLanes(p);
    CSeqView& lanes = Lanes(p);
    CSeqRulerView& ruler = *Sequencer(p).Timeline()->Ruler();
    QScrollBar* bar = lanes.horizontalScrollBar();
    const int width = lanes.TotalWidth();
    QCOMPARE(width, lanes.viewport()->width() + 1); // the composition is shorter than the view
    for (int i = 0; i < 5; ++i) {
        // At its maximum the bar has no room left, so a page step can move on only if the view
        // makes its content wider. Five steps must therefore add at least five viewport widths.
        bar->setSliderPosition(bar->maximum());
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    }
    QVERIFY(lanes.TotalWidth() >= width + 5 * lanes.viewport()->width());
    bar->setValue(bar->maximum());
    QCOMPARE(ruler.ScrollX(), bar->value());
    QVERIFY(bar->value() > 0);
    // A click on the ruler reads its time at the shared position.
    QTest::mousePress(&ruler, Qt::LeftButton, {}, QPoint(10, 5));
    // The ruler's own x is not enough: the scroll offset is added before the pixels become ticks,
    // and the fraction is cut off.
    QCOMPARE(p.Cursor(), static_cast<int>((bar->value() + 10) * 768.0 / 20));
    // The ruler stands as high as the table's headings: lanes level with rows.
    QCOMPARE(ruler.height(), Sequencer(p).Headings()->height());
}

void SeqViewTest::pageKeysScrollWholeLanesWithTheTable()
{
    Player p;
    p.Tracks(16, 1);
    ShowLanes(p, 400, 110); // five whole lanes
    CSeqView& lanes = Lanes(p);
    // The table scrolled to the last track, which was selected as it was added; the lanes came along.
    QCOMPARE(lanes.verticalScrollBar()->value(), Sequencer(p).Table()->verticalScrollBar()->value());
    QVERIFY(lanes.verticalScrollBar()->value() > 0);
    lanes.verticalScrollBar()->setValue(0);
    lanes.setFocus();
    QTest::keyClick(&lanes, Qt::Key_PageDown);
    // A viewport 110 high shows five whole lanes and half of another. A page moves by the whole
    // ones, 100 pixels, so the lanes stay aligned with the table's rows.
    QCOMPARE(lanes.verticalScrollBar()->value(), 5 * 20);
    QCOMPARE(Sequencer(p).Table()->verticalScrollBar()->value(), 5 * 20);
    QTest::keyClick(&lanes, Qt::Key_PageUp);
    QCOMPARE(lanes.verticalScrollBar()->value(), 0);
    Sequencer(p).Table()->verticalScrollBar()->setValue(60);
    QCOMPARE(lanes.verticalScrollBar()->value(), 60);
    // With 60 pixels scrolled away, y 5 is content row 65, which lies in lane 3.
    QCOMPARE(lanes.LaneAt(5), 3);
}

void SeqViewTest::cursorLineRepaintsOnlyItsStrips()
{
    Player p;
    p.Tracks(4, 32);
    ShowLanes(p);
    CSeqView& lanes = Lanes(p);
    QCoreApplication::processEvents();
    PaintRecorder recorder(lanes.viewport());
    p.Doc().SetCursorPos(768, CompositionDocument::kAbsolute, true);
    QCoreApplication::processEvents();
    // The cursor moves from x 0 to x 20, so just the old and the new column, each one pixel wide,
    // may be painted. A repaint of the whole viewport would make the regions differ.
    QCOMPARE(recorder.painted, QRegion(0, 0, 1, lanes.viewport()->height()) +
                                   QRegion(20, 0, 1, lanes.viewport()->height()));
    // During playback as well.
    p.Frame().RunCommand(cmd::kPlayFromBeginning);
    p.Advance(0.1);
    QCoreApplication::processEvents();
    // Starting playback may repaint more than the cursor, so what was painted until now is dropped
    // and a later step is measured on its own.
    recorder.painted = QRegion();
    const int before = p.Cursor();
    p.Advance(0.1);
    QCoreApplication::processEvents();
    const int height = lanes.viewport()->height();
    QCOMPARE(recorder.painted, QRegion(lanes.TickToPixel(before), 0, 1, height) +
                                   QRegion(lanes.TickToPixel(p.Cursor()), 0, 1, height));
}

void SeqViewTest::cursorOutOfViewPagesTowardIt()
{
    Player p;
    p.Tracks(1, 200);
    ShowLanes(p, 400, 100);
    CSeqView& lanes = Lanes(p);
    QScrollBar* bar = lanes.horizontalScrollBar();
    p.Doc().SetCursorPos(30 * 768, CompositionDocument::kAbsolute, true); // x 600, beyond 400
    // The line at x 600 lies outside a view 400 wide. A scroll of at least 360 leaves it no more
    // than 240 pixels from the left edge, with room for it to move on.
    QVERIFY(bar->value() >= 360);
    // TickToPixel counts from the start of the composition, so the scroll value is taken off to
    // get the place in the viewport.
    QVERIFY(lanes.TickToPixel(p.Cursor()) - bar->value() < 400);
    p.Doc().SetCursorPos(0, CompositionDocument::kAbsolute, true);
    QCOMPARE(bar->value(), 0);
}

// Supplies main with a QApplication, which widgets and the clipboard need. The moc include below
// it is required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(SeqViewTest)
#include "SeqViewTest.moc"
