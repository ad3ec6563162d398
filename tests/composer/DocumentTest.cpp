// The composition as the windows see it: what the document tells its views and the engine, and the
// application's rules for opening, creating and closing compositions and for its options file.

#include "RecordingEngine.h"
#include "TestFolders.h"
#include "tests/support/RecordingMessageSink.h"

#include "composer/document/DocTemplate.h"
#include "composer/document/VLApp.h"
#include "composer/document/VLDoc.h"
#include "composer/frame/CommandIds.h"
#include "composer/frame/InfoView.h"
#include "composer/frame/MainFrame.h"
#include "composer/sequencer/GridView.h"
#include "scorekit/options/ComposerOptions.h"

#include <QAction>
#include <QDirIterator>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

// A view that writes down what it is told.
class RecordingView final : public CVLView {
public:
    // The view registers itself with the document, so it records only what happens after its
    // construction. Tests create it before or after OnNewDocument() depending on whether
    // "replaced" should be in the list.
    explicit RecordingView(CVLDoc& document) : CVLView(document) { document.AddView(this); }
    // The recorder has nothing to show, so a document must cope with a view that has no widget.
    QWidget* ViewWidget() override { return nullptr; }
    void OnCurrentTrackChanged(int previous, int current) override
    {
        told.push_back("track " + std::to_string(previous) + ">" + std::to_string(current));
    }
    void OnCursorMoved(int previous, int current) override
    {
        told.push_back("cursor " + std::to_string(previous) + ">" + std::to_string(current));
    }
    void OnMarkerInserted(int time) override { told.push_back("marker+ " + std::to_string(time)); }
    void OnMarkerDeleted(int time) override { told.push_back("marker- " + std::to_string(time)); }
    void OnTrackInserted(int index) override { told.push_back("inserted " + std::to_string(index)); }
    void OnTrackRemoved(int index) override { told.push_back("removed " + std::to_string(index)); }
    void OnTrackChanged(int index) override { told.push_back("changed " + std::to_string(index)); }
    void OnCompositionReplaced() override { told.push_back("replaced"); }
    // Open to the tests, which compare the whole list in order and clear it between steps.
    std::vector<std::string> told;
};

using Lines = std::vector<std::string>;

// An engine factory that fails, for the start without sound.
std::unique_ptr<ComposerEngine> NoEngine(bool) { return nullptr; }

} // namespace

// The applications started here share one options file, written by ExitInstance() and read by the
// next InitInstance(). A test that changes options can therefore influence those after it.
class DocumentTest : public QObject {
    Q_OBJECT

private slots:
    void newCompositionSoundsItsTrack();
    void damagedFileGivesANewCompositionWithOneHarmoniumTrack();
    void trackChangesReachTheViews();
    void markersAndCursorReachTheViews();
    void modifiedFlagIsSignalled();
    void extensionsMatchWithoutCase();
    void startWithoutOptionsUsesDefaultsAndWritesThemAtExit();
    void optionsSurviveARestart();
    void startFailsWithoutAnEngine();
    void fileNewOpensFileInfoAndAllTracks();
    void openingAnotherCompositionOffersToSaveAndClosesTheFirst();
    void cancelKeepsTheOpenComposition();
    void closingTheLastWindowClosesTheComposition();
    void fileCloseOffersToSave();
    void aTaalIsSavedOnlyAsAComposition();

private:
    QString WriteComposition(const QString& name, int tracks);
    TestFolders m_folders;
};

QString DocumentTest::WriteComposition(const QString& name, int tracks)
{
    // Works on the core document directly, without views or an engine, so preparing a file leaves
    // no trace in what a test records.
    CompositionDocument core;
    core.NewComposition();
    // Counts from 1 because a new composition already has one track; asking for 3 adds two more at
    // the end.
    for (int i = 1; i < tracks; ++i)
        core.AddTrack(nullptr, -1);
    core.GetInfo().m_title = name.toStdString();
    const QString path = m_folders.Path() + QLatin1Char('/') + name;
    // QVERIFY returns without a value and so cannot be used in a function that returns a path. A
    // failure here ends the whole run, since the tests using the file would be meaningless.
    if (!core.Save(path.toStdString()))
        qFatal("cannot write the test composition");
    return path;
}

void DocumentTest::newCompositionSoundsItsTrack()
{
    RecordingEngine engine;
    CVLDoc doc(engine, {});
    // Registered before the new composition is made, so the "replaced" notice is caught.
    RecordingView view(doc);
    doc.OnNewDocument();
    QCOMPARE(doc.GetNumTracks(), 1);
    QCOMPARE(doc.GetTrack(0)->m_name, std::string("Harmonium"));
    QCOMPARE(doc.GetCurrentTrackIndex(), 0);
    // The instrument is loaded before the channel is switched to it. These two calls are the
    // complete traffic for a new composition.
    QCOMPARE(engine.calls, (Lines{"download 12 0", "program 12 0"}));
    QCOMPARE(view.told, (Lines{"replaced"}));
    // Creating the default track does not count as a change, so closing an untouched new
    // composition needs no question.
    QVERIFY(!doc.IsModified());
    QCOMPARE(doc.GetTitle(), QStringLiteral("Untitled"));
}

void DocumentTest::damagedFileGivesANewCompositionWithOneHarmoniumTrack()
{
    const QString path = m_folders.Path() + QStringLiteral("/damaged.vlc");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    static const char kForeign[] = "\x55\x55\x64\x00\x00\x00 not a composition";
    // sizeof is needed because the data contains zero bytes, at which a string length would stop;
    // the 1 taken off is the literal's own terminator.
    file.write(kForeign, sizeof kForeign - 1);
    file.close();

    RecordingMessageSink messages;
    RecordingEngine engine;
    CVLDoc doc(engine, {});
    // Opening reports success although the content was refused, because the document is usable
    // afterwards: it holds a fresh composition.
    QVERIFY(doc.OnOpenDocument(path));
    QCOMPARE(messages.Ids(), std::vector<int>{42038});
    // The message must name the file, so that the user can tell which one was damaged.
    QVERIFY(messages.Messages().front().text.find(path.toStdString()) != std::string::npos);
    QCOMPARE(doc.GetNumTracks(), 1);
    QCOMPARE(doc.GetTrack(0)->m_name, std::string("Harmonium"));
    QVERIFY(doc.GetPathName().isEmpty()); // saving must ask for a name, never overwrite the damaged file

    // A file that cannot be read at all leaves the document as it was.
    messages.Clear();
    QVERIFY(!doc.OnOpenDocument(m_folders.Path() + QStringLiteral("/missing.vlc")));
    QCOMPARE(messages.Ids(), std::vector<int>{0});
    QCOMPARE(doc.GetNumTracks(), 1);
}

void DocumentTest::trackChangesReachTheViews()
{
    RecordingEngine engine;
    CVLDoc doc(engine, {});
    doc.OnNewDocument();
    RecordingView view(doc);
    // -1 as the position appends the track, and the return value is its index: 1, then 2.
    QCOMPARE(doc.AddTrack(nullptr, -1), 1);
    QCOMPARE(doc.AddTrack(nullptr, -1), 2);
    // The insertion is announced before the selection moves, so a view already knows the track
    // when it is told to select it.
    QCOMPARE(view.told, (Lines{"inserted 1", "track 0>1", "inserted 2", "track 1>2"}));

    // The selected last track of three goes: the second is selected.
    view.told.clear();
    doc.RemoveTrack(2, true);
    QCOMPARE(doc.GetCurrentTrackIndex(), 1);
    // The previous index is given as -1 because the track that was selected no longer exists; a
    // view must not use it to look one up.
    QCOMPARE(view.told, (Lines{"removed 2", "track -1>1"}));
    QVERIFY(doc.IsModified());

    view.told.clear();
    // Here -1 means the selected track, which is index 1 after the removal, and not the end of the
    // list as in AddTrack().
    doc.ClearTrack(-1);
    QCOMPARE(view.told, (Lines{"changed 1"}));
    QCOMPARE(doc.FindView<RecordingView>(), &view);
}

void DocumentTest::markersAndCursorReachTheViews()
{
    RecordingEngine engine;
    CVLDoc doc(engine, {});
    doc.OnNewDocument();
    RecordingView view(doc);
    QSignalSpy cursor(&doc, &CVLDoc::cursorMoved);
    doc.SetCursorPos(50, CompositionDocument::kAbsolute, true);
    // 50 - 100 would be -50, but the cursor stops at 0, so the views hear "cursor 50>0".
    doc.SetCursorPos(-100, CompositionDocument::kRelative, true);
    doc.SetCursorPos(-100, CompositionDocument::kRelative, true); // at 0: nothing
    doc.InsertMarker(500);
    doc.InsertMarker(500);
    doc.DeleteMarker(500);
    doc.DeleteMarker(400); // not there: nothing
    QCOMPARE(view.told, (Lines{"cursor 0>50", "cursor 50>0", "marker+ 500", "marker+ 500", "marker- 500"}));
    // The same time was inserted twice and deleted once. Duplicates are kept, and a deletion takes
    // only one of them.
    QCOMPARE(doc.Core().GetMarkerTimes(), std::vector<int>{500});
    // The third move changed nothing and sent no signal, so listeners can treat each signal as a
    // real move.
    QCOMPARE(cursor.count(), 2);
    // The signal's third argument is true, like the last argument given to SetCursorPos().
    QCOMPARE(cursor.last().at(2).toBool(), true);
}

void DocumentTest::modifiedFlagIsSignalled()
{
    RecordingEngine engine;
    CVLDoc doc(engine, {});
    doc.OnNewDocument();
    QSignalSpy modified(&doc, &CVLDoc::modifiedChanged);
    doc.InsertMarker(10);
    doc.InsertMarker(20);
    // Two changes give one signal: it reports the flag turning over, not each change.
    QCOMPARE(modified.count(), 1);
    QCOMPARE(modified.last().at(0).toBool(), true);
    const QString path = m_folders.Path() + QStringLiteral("/saved.vlc");
    QVERIFY(doc.OnSaveDocument(path));
    // Saving clears the flag, which is the second turn and so the second signal.
    QCOMPARE(modified.count(), 2);
    QCOMPARE(modified.last().at(0).toBool(), false);
    QCOMPARE(doc.GetTitle(), QStringLiteral("saved.vlc"));
}

void DocumentTest::extensionsMatchWithoutCase()
{
    QCOMPARE(FilterPattern(DocumentExtensions()), QStringLiteral("*.vlc;*.vlp;*.tal"));
    QCOMPARE(MatchDocType(QStringLiteral("/music/song.VLC"), nullptr), DocMatch::kNative);
    QCOMPARE(MatchDocType(QStringLiteral("part.Vlp"), nullptr), DocMatch::kNative);
    QCOMPARE(MatchDocType(QStringLiteral("Tritaal.TAL"), nullptr), DocMatch::kNative);
    QCOMPARE(MatchDocType(QStringLiteral("song.mid"), nullptr), DocMatch::kNoMatch);
    // The bare word has no dot and therefore no extension, so it must not match by its ending
    // alone.
    QCOMPARE(MatchDocType(QStringLiteral("vlc"), nullptr), DocMatch::kNoMatch);
    // The pattern spells out both cases of each letter, because file name patterns may be compared
    // with regard to case.
    QVERIFY(OpenFileFilters().front().contains(QStringLiteral("*.[vV][lL][cC]")));

    RecordingEngine engine;
    CVLDoc doc(engine, {});
    const QString path = WriteComposition(QStringLiteral("open.vlc"), 1);
    QVERIFY(doc.OnOpenDocument(path));
    // The same path that would otherwise be native is reported as already open once the document
    // holding it is passed in.
    QCOMPARE(MatchDocType(path, &doc), DocMatch::kAlreadyOpen);
}

void DocumentTest::startWithoutOptionsUsesDefaultsAndWritesThemAtExit()
{
    // Another test may have left an options file, and this one is about starting without any.
    QFile::remove(CVLApp::OptionsPath());
    RecordingMessageSink messages;
    CVLApp app([](bool) { return std::make_unique<RecordingEngine>(); });
    QVERIFY(app.InitInstance({}, false));
    for (int kind = 1; kind <= 8; ++kind)
        QCOMPARE(app.Options().ColumnVisible(kind), 1);
    QCOMPARE(app.Options().m_horizontalZoom, 40);
    QCOMPARE(app.Options().m_verticalZoom, 16);
    QCOMPARE(app.Options().m_partsFolder, CVLApp::DefaultPartsFolder().toStdString());
    // The file is written here, at exit, which is why it is looked at only afterwards.
    app.ExitInstance();
    QFile file(CVLApp::OptionsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.read(6);
    QCOMPARE(header, QByteArray("\xAA\xAA\x6B\x00\x00\x00", 6)); // magic, version 107
    // A missing options file is a normal first start, so the user is not told about it.
    QVERIFY(messages.Ids().empty());
}

void DocumentTest::optionsSurviveARestart()
{
    {
        CVLApp app([](bool) { return std::make_unique<RecordingEngine>(); });
        QVERIFY(app.InitInstance({}, false));
        // ColumnVisible() gives access to the stored value itself, so it can be assigned to.
        app.Options().ColumnVisible(kColumnVolume) = 0;
        app.Options().m_horizontalZoom = 120;
        app.Options().m_defaultAuthor = "Ustad";
        // Writes the options before the block destroys this application; the second one below then
        // has only the file to learn them from.
        app.ExitInstance();
    }
    CVLApp app([](bool) { return std::make_unique<RecordingEngine>(); });
    QVERIFY(app.InitInstance({}, false));
    QCOMPARE(app.Options().ColumnVisible(kColumnVolume), 0);
    // A column that was not touched is still visible, so the values are stored for each column
    // separately.
    QCOMPARE(app.Options().ColumnVisible(kColumnMode), 1);
    QCOMPARE(app.Options().m_horizontalZoom, 120);
    // A new composition takes its author from the options.
    QCOMPARE(app.Document()->GetInfo().m_author, std::string("Ustad"));
    // Puts the column and the zoom back before the file is written again, since later tests start
    // from the same options file.
    app.Options().ColumnVisible(kColumnVolume) = 1;
    app.Options().m_horizontalZoom = 40;
    app.ExitInstance();
}

void DocumentTest::startFailsWithoutAnEngine()
{
    CVLApp app(&NoEngine);
    QVERIFY(!app.InitInstance({}, false));
    // The failed start leaves no main window behind, so a caller has to check the result before
    // asking for one.
    QVERIFY(!app.MainFrame());
}

void DocumentTest::fileNewOpensFileInfoAndAllTracks()
{
    CVLApp app([](bool) { return std::make_unique<RecordingEngine>(); });
    // With no file named, the start makes a new composition, which is where the document checked
    // below comes from.
    QVERIFY(app.InitInstance({}, false));
    CVLDoc* doc = app.Document();
    QVERIFY(doc);
    QVERIFY(doc->FindView<CInfoView>());
    QVERIFY(doc->FindView<CGridView>());
    QStringList titles;
    for (QMdiSubWindow* window : app.MainFrame()->MdiArea()->subWindowList())
        titles << window->windowTitle();
    // The area lists its windows in the order of their creation, so this also fixes that File Info
    // is opened first.
    QCOMPARE(titles, (QStringList{QStringLiteral("File Info"), QStringLiteral("All Tracks")}));
    app.ExitInstance();
}

void DocumentTest::openingAnotherCompositionOffersToSaveAndClosesTheFirst()
{
    const QString first = WriteComposition(QStringLiteral("first.vlc"), 2);
    const QString second = WriteComposition(QStringLiteral("second.VLC"), 3);
    RecordingMessageSink messages;
    CVLApp app([](bool) { return std::make_unique<RecordingEngine>(); });
    QVERIFY(app.InitInstance({first}, false));
    QCOMPARE(app.Document()->GetNumTracks(), 2);
    app.Document()->InsertMarker(0); // modified
    // The cast is valid because the factory above makes nothing but recording engines.
    auto& engine = static_cast<RecordingEngine&>(app.Engine());
    engine.calls.clear();

    // The answer has to be in place before the command, since the question is asked and answered
    // inside the call.
    messages.Answer(MessageAnswer::No);
    QVERIFY(app.OpenDocumentFile(second));
    QCOMPARE(messages.Ids(), std::vector<int>{0});
    QCOMPARE(messages.Messages().front().text, std::string("Save changes to first.vlc?"));
    QCOMPARE(app.Document()->GetNumTracks(), 3);
    QCOMPARE(app.Document()->GetPathName(), second);
    // The first composition's sound went with it before the second's instruments were loaded.
    QCOMPARE(engine.calls.front(), std::string("stop"));
    QCOMPARE(engine.calls.at(1), std::string("unload all"));
    // Still two windows: those of the first composition went, and the second one brought its own
    // pair.
    QCOMPARE(app.MainFrame()->MdiArea()->subWindowList().size(), 2);
    QCOMPARE(app.RecentFiles().front(), QFileInfo(second).absoluteFilePath());

    // An unmodified composition goes without a question.
    messages.Clear();
    QVERIFY(app.OnFileNew());
    QVERIFY(messages.Ids().empty());
    QCOMPARE(app.Document()->GetNumTracks(), 1);
    app.ExitInstance();
}

void DocumentTest::cancelKeepsTheOpenComposition()
{
    const QString first = WriteComposition(QStringLiteral("keep.vlc"), 2);
    RecordingMessageSink messages;
    CVLApp app([](bool) { return std::make_unique<RecordingEngine>(); });
    QVERIFY(app.InitInstance({first}, false));
    CVLDoc* doc = app.Document();
    doc->SetModifiedFlag();
    messages.Answer(MessageAnswer::Cancel);
    // Cancel makes the whole command fail. It has to be asked before anything is closed, because
    // the same document must still be there with its two tracks.
    QVERIFY(!app.OnFileNew());
    QCOMPARE(app.Document(), doc);
    QCOMPARE(doc->GetNumTracks(), 2);
    // Takes the mark back so that nothing is left to save when the application exits.
    doc->SetModifiedFlag(false);
    app.ExitInstance();
}

void DocumentTest::closingTheLastWindowClosesTheComposition()
{
    RecordingMessageSink messages;
    CVLApp app([](bool) { return std::make_unique<RecordingEngine>(); });
    QVERIFY(app.InitInstance({}, false));
    app.Document()->SetModifiedFlag();
    QList<QMdiSubWindow*> windows = app.MainFrame()->MdiArea()->subWindowList();
    QCOMPARE(windows.size(), 2);
    // Another window still shows the composition: no question.
    QVERIFY(windows[0]->close());
    // No event loop runs in a test, so the deferred deletion of the closed window has to be
    // delivered by hand before the windows are counted again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(messages.Ids().empty());
    QVERIFY(app.Document());

    // The last one asks; Cancel keeps it open, No closes the composition.
    windows = app.MainFrame()->MdiArea()->subWindowList();
    QCOMPARE(windows.size(), 1);
    messages.Answer(MessageAnswer::Cancel);
    // close() returns false when the window refuses, which shows that the Cancel reached the close
    // event.
    QVERIFY(!windows[0]->close());
    QVERIFY(app.Document());
    messages.Answer(MessageAnswer::No);
    QVERIFY(windows[0]->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Delivers whatever else is queued, so the document's end is complete before it is checked.
    QCoreApplication::sendPostedEvents();
    QVERIFY(!app.Document());
    // Two questions in all: one for the cancelled attempt and one for the close that went through.
    QCOMPARE(messages.Ids(), (std::vector<int>{0, 0}));
    app.ExitInstance();
}

void DocumentTest::fileCloseOffersToSave()
{
    RecordingMessageSink messages;
    CVLApp app([](bool) { return std::make_unique<RecordingEngine>(); });
    QVERIFY(app.InitInstance({}, false));
    app.Document()->InsertMarker(0);
    messages.Answer(MessageAnswer::Cancel);
    // Goes through the main window's command handling, so the route from the command id to the
    // question is covered as well.
    app.MainFrame()->RunCommand(cmd::kFileClose);
    QVERIFY(app.Document());
    messages.Answer(MessageAnswer::No);
    app.MainFrame()->RunCommand(cmd::kFileClose);
    QVERIFY(!app.Document());
    QCOMPARE(messages.Ids(), (std::vector<int>{0, 0}));
    QVERIFY(app.MainFrame()->MdiArea()->subWindowList().isEmpty());
    // Without a composition the composition's commands are off, File New is on.
    app.MainFrame()->UpdateCommands();
    QVERIFY(!app.MainFrame()->Action(cmd::kFileSave)->isEnabled());
    QVERIFY(!app.MainFrame()->Action(cmd::kTrackNew)->isEnabled());
    QVERIFY(app.MainFrame()->Action(cmd::kFileNew)->isEnabled());
    app.ExitInstance();
}

void DocumentTest::aTaalIsSavedOnlyAsAComposition()
{
    QDirIterator found(qEnvironmentVariable("VELORA_DATA_DIR"), {QStringLiteral("*.tal")}, QDir::Files,
                       QDirIterator::Subdirectories);
    // The test needs a real taal file from the data folder; without one it is skipped, not failed.
    if (!found.hasNext())
        QSKIP("no bundled taal file");
    const QString taal = m_folders.Path() + QStringLiteral("/Tritaal.tal");
    // QFile::copy() does not overwrite, so a copy left from before would make it fail.
    QFile::remove(taal);
    QVERIFY(QFile::copy(found.next(), taal));
    RecordingMessageSink messages;
    CVLApp app([](bool) { return std::make_unique<RecordingEngine>(); });
    QVERIFY(app.InitInstance({taal}, false));
    QVERIFY(messages.Ids().empty());
    // The document remembers what kind of file it was read from, and the save rule below depends
    // on that.
    QVERIFY(app.Document()->IsFromTaalFile());
    QCOMPARE(app.Document()->GetInfo().m_author, std::string("Pulsaro"));
    messages.Answer(MessageAnswer::No);
    // Save asks whether to write a composition instead. With No it returns false, and the check at
    // the end confirms that no file was created.
    QVERIFY(!app.OnFileSave());
    QCOMPARE(messages.Ids(), std::vector<int>{42119});
    const std::string& question = messages.Messages().front().text;
    QVERIFY(question.find(taal.toStdString()) != std::string::npos);
    // The question names both files: the taal that was opened and the proposed one, with the same
    // folder and base name but the .vlc extension.
    QVERIFY(question.find((m_folders.Path() + QStringLiteral("/Tritaal.vlc")).toStdString()) != std::string::npos);
    QVERIFY(!QFile::exists(m_folders.Path() + QStringLiteral("/Tritaal.vlc")));
    app.ExitInstance();
}

QTEST_MAIN(DocumentTest)
#include "DocumentTest.moc"
