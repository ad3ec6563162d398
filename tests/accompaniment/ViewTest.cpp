// The player's window on the offscreen platform, with the real engine on its offline clock: the
// compositions listed by instrument, refused files, path boxes, enabling rules, the transport with
// its beat panel, the space bar, the file commands and keyboard access.

#include "SangatTestSupport.h"

#include "accompaniment/core/MusicManagerEngine.h"
#include "accompaniment/core/SangatDoc.h"
#include "accompaniment/view/ChannelPanel.h"
#include "accompaniment/view/DisplayPanel.h"
#include "accompaniment/view/MainFrame.h"
#include "accompaniment/view/PathBox.h"
#include "accompaniment/view/SangatApp.h"
#include "accompaniment/view/SangatView.h"
#include "interfaces/sharedtab/Instruments.h"
#include "soundeng/SoundEngine.h"
#include "tests/support/RecordingMessageSink.h"
#include "widgets/NumEdit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

using namespace sangattest;
using PlayState = PlayerTransport::PlayState;

namespace {

// Renders `seconds` of the offline engine in 50 ms steps, polling as the view's timer does and
// running what the poll posted.
void PlayOffline(MusicManagerEngine& engine, CSangatView& view, double seconds)
{
    // 50 ms at 44,100 frames a second; it must match the 0.05 that the loop adds for each block.
    constexpr int kFrames = 2205;
    std::vector<float> left(kFrames);
    std::vector<float> right(kFrames);
    for (double done = 0; done < seconds; done += 0.05) {
        // The sound is rendered first, since that is what moves the offline clock on. The poll
        // then finds the beats that have passed, and processEvents runs what the poll posted, such
        // as a tempo step, before the next block is rendered.
        engine.Manager().Engine()->RenderOffline(left.data(), right.data(), kFrames);
        view.Transport().PollNotifications();
        QCoreApplication::processEvents();
    }
}

// Gives the entries in list order, so a comparison checks sorting and missing names as well as the
// names present.
QStringList Items(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Four beats to a cycle, a note on each, at `tempo`.
void WriteLehra(const std::string& path, float tempo = 600.0f, const std::string& title = "Lehra")
{
    // At the default 600 beats per minute a beat lasts 0.1 s and a cycle 0.4 s, which keeps the
    // playing test short.
    CVLFileInfo info = Info(tempo);
    info.m_title = title;
    WriteSimpleComposition(path, info, 12, 0, {{0, 400, 60}, {768, 400, 62}, {1536, 400, 64}, {2304, 400, 65}});
}

} // namespace

// Qt Test runs the private slots as tests, with initTestCase once at the start and init and
// cleanup around each of them. Every test therefore gets a new folder of compositions, engine,
// document and window. The tests work the real controls, then compare the document, the texts
// drawn on the panels and the message numbers recorded. Only the settings folder is shared by the
// whole run.
class ViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Sends saved settings and data into a temporary folder, so a run neither reads nor
        // changes those of the user. It has to happen before the first window is made.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_home.Path() + "config"));
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(m_home.Path() + "data"));
        QVERIFY(LoadInstruments());
    }

    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        m_root = m_folder->Folder("root");
        m_messages = std::make_unique<RecordingMessageSink>();
        // The second title is written first, so the order a, b in the list cannot come from the
        // order of creation.
        WriteLehra(m_folder->Folder("root/Harmonium") + "b lehra.vlc", 600.0f, "Second");
        WriteLehra(m_root + "Harmonium/a lehra.vlc", 600.0f, "First");
        WriteTaal(m_folder->Folder("root/Tabla") + "Keherwa.tal", "Keherwa", 4);
        // Left empty on purpose: the tanpura channel has an instrument folder with nothing in it.
        m_folder->Folder("root/Tanpura");
        m_engine = MusicManagerEngine::Start(OfflineSettings(m_folder->Folder("samples")));
        QVERIFY(m_engine);
        m_document = std::make_unique<CSangatDoc>(m_root);
        // The view works on the document and the engine by reference, so both must exist before it
        // and outlive it. The callback keeps the root folder it is handed in a member of the test.
        m_view = std::make_unique<CSangatView>(*m_document, *m_engine, m_folder->Path(),
                                               [this](const std::string& folder) { m_defaultRoot = folder; });
        m_view->ShowDocument();
        m_view->show();
        m_messages->Clear(); // the engine's word that nothing can sound without sample sets
    }

    void cleanup()
    {
        // Taken down in the reverse order of use: the view before the document and engine it
        // refers to, then the message sink, and the folder with the files last.
        m_view.reset();
        m_document.reset();
        m_engine.reset();
        m_messages.reset();
        m_folder.reset();
    }

    void listsCompositionsByInstrument()
    {
        CChannelPanel& melody = m_view->Channel(0);
        QCOMPARE(melody.instrument->currentText(), QStringLiteral("Harmonium"));
        QCOMPARE(Items(melody.composition), (QStringList{"a lehra", "b lehra"}));
        QCOMPARE(m_document->Channel(0).Settings().m_filePath, m_root + "Harmonium/a lehra.vlc");
        // The panel's texts are looked up by the position at which they are drawn, so moving a
        // line in the layout breaks these checks.
        QCOMPARE(melody.info->TextAt(5, 5), QStringLiteral("Title: First"));
        // The last note ends at tick 2704, about 3.5 beats, yet the length shown is the full
        // four-beat cycle.
        QCOMPARE(melody.info->TextAt(5, 65), QStringLiteral("Taal: Tritaal (16)    Total length: 4.00 beats"));
        QCOMPARE(melody.fileBox->currentText(), QString::fromStdString(m_root + "Harmonium/a lehra.vlc"));
        QCOMPARE(m_view->Channel(1).composition->currentText(), QStringLiteral("Keherwa"));
        QVERIFY(!m_document->IsModified()); // showing the document changes nothing

        // Choosing the second composition reads it.
        melody.composition->setCurrentIndex(1);
        // Setting the index from code does not emit activated, which Qt keeps for a choice made by
        // the user, so the test sends it.
        emit melody.composition->activated(1);
        QCOMPARE(melody.info->TextAt(5, 5), QStringLiteral("Title: Second"));
        QVERIFY(m_document->IsModified());
    }

    void emptyFolderShowsNoCompositions()
    {
        CChannelPanel& tanpura = m_view->Channel(2);
        QCOMPARE(Items(tanpura.composition), QStringList{"No Compositions"});
        QVERIFY(m_document->Channel(2).Settings().m_filePath.empty());
        QCOMPARE(tanpura.info->TextAt(5, 5), QStringLiteral("Title: None"));
        QCOMPARE(tanpura.info->TextAt(5, 25), QStringLiteral("Author: "));
        // An empty instrument folder is an ordinary state, shown in the list and not reported in a
        // message.
        QVERIFY(m_messages->Ids().empty());
    }

    void damagedCompositionIsDroppedAndTheNextTried()
    {
        // The file opens with the usual mark and version 100 but ends two bytes later. Its name
        // sorts before the others, so it is the first to be tried.
        WriteBytes(m_root + "Harmonium/0 broken.vlc", {0xAA, 0xAA, 100, 0, 0, 0, 1, 2});
        CChannelPanel& melody = m_view->Channel(0);
        melody.instrument->setCurrentIndex(0);
        // Choosing the same instrument again makes the channel read its folder anew and meet the
        // damaged file.
        emit melody.instrument->activated(0);
        QCOMPARE(m_messages->Ids(), std::vector<int>{42063});
        QCOMPARE(Items(melody.composition), (QStringList{"a lehra", "b lehra"}));
        QCOMPARE(m_document->Channel(0).Settings().m_filePath, m_root + "Harmonium/a lehra.vlc");
    }

    void rootFolderBoxTakesExistingFoldersOnly()
    {
        CPathBox* root = m_view->RootFolderBox();
        const std::string other = m_folder->Folder("other");
        WriteLehra(m_folder->Folder("other/Harmonium") + "c lehra.vlc");
        std::string typed = other;
        typed.pop_back(); // without its trailing "/"
        root->lineEdit()->setText(QString::fromStdString(typed));
        QTest::keyClick(root, Qt::Key_Return);
        // The document gets the folder with its trailing slash put back, as paths are made by
        // appending to it.
        QCOMPARE(m_document->Settings().m_rootFolder, other);
        QCOMPARE(root->currentText(), QString::fromStdString(other));
        QCOMPARE(Items(m_view->Channel(0).composition), QStringList{"c lehra"});
        // The new root has no Tabla folder at all. That looks the same as an empty one, and the
        // single message expected further down shows that it is not reported either.
        QCOMPARE(Items(m_view->Channel(1).composition), QStringList{"No Compositions"});

        root->lineEdit()->setText(QStringLiteral("/no/such/folder"));
        QTest::keyClick(root, Qt::Key_Return);
        QCOMPARE(m_messages->Ids(), std::vector<int>{42085});
        // A refused folder empties the box, while the document keeps the last good one.
        QVERIFY(root->currentText().isEmpty());
        QCOMPARE(m_document->Settings().m_rootFolder, other);
    }

    void selectFileSwapsTheListsForTheFileBox()
    {
        CChannelPanel& melody = m_view->Channel(0);
        QVERIFY(melody.instrument->isEnabled());
        QVERIFY(!melody.fileBox->isEnabled());
        // isVisibleTo asks whether the control would show if the view did, so the answer does not
        // depend on the window really being on screen.
        QVERIFY(!melody.tempo->isVisibleTo(m_view.get())); // a melody channel plays at the main tempo
        QVERIFY(m_view->Channel(2).tempo->isVisibleTo(m_view.get()));
        melody.selectFile->click();
        QVERIFY(!melody.instrument->isEnabled());
        QVERIFY(melody.fileBox->isEnabled());
        QVERIFY(melody.tempo->isVisibleTo(m_view.get()));

        const std::string chosen = m_folder->File("chosen.vlc");
        // The file lies outside the root folder, where the lists by instrument could not offer it.
        WriteLehra(chosen, 600.0f, "Chosen");
        melody.fileBox->lineEdit()->setText(QString::fromStdString(chosen));
        QTest::keyClick(melody.fileBox, Qt::Key_Return);
        QCOMPARE(m_document->Channel(0).Settings().m_filePath, chosen);
        QCOMPARE(melody.info->TextAt(5, 5), QStringLiteral("Title: Chosen"));
        // An accepted path also joins the box's drop-down list.
        QVERIFY(Items(melody.fileBox).contains(QString::fromStdString(chosen)));

        melody.fileBox->lineEdit()->setText(QStringLiteral("/no/such.vlc"));
        QTest::keyClick(melody.fileBox, Qt::Key_Return);
        QCOMPARE(m_messages->Ids(), std::vector<int>{42085});
        // A path that cannot be opened gives one message and leaves the earlier choice in place.
        QCOMPARE(m_document->Channel(0).Settings().m_filePath, chosen);

        melody.enable->click();
        const QWidget* greyed[] = {melody.fileBox, melody.browse, melody.volume, melody.selectFile, melody.picture};
        for (const QWidget* control : greyed)
            QVERIFY(!control->isEnabled());
        // The box that disables the channel has to stay usable, or the channel could never be
        // turned on again.
        QVERIFY(melody.enable->isEnabled());
    }

    void playingCountsBeatsAndCyclesAndStepsTheTempo()
    {
        m_document->Settings().m_stepInterval = 2;
        m_document->Settings().m_stopAfter = 4;
        m_document->Settings().m_tempo = 600.0f;
        // The document was changed directly above, so the box is given the same number by hand.
        m_view->TempoEdit()->SetNumber(600);
        QCOMPARE(m_view->PlayButton()->toolTip(), QStringLiteral("Play"));
        QVERIFY(!m_view->StopButton()->isEnabled());
        m_view->PlayButton()->click();
        QCOMPARE(m_view->Transport().State(), PlayState::Playing);
        QVERIFY(m_view->PollTimer().isActive());
        QCOMPARE(m_view->PlayButton()->toolTip(), QStringLiteral("Pause"));
        QVERIFY(m_view->StopButton()->isEnabled());
        QVERIFY(m_view->RewindButton()->isEnabled());
        // Channels cannot be switched on or off during play; the end of the test checks that
        // stopping frees them again.
        for (int i = 0; i < 3; ++i)
            QVERIFY(!m_view->Channel(i).enable->isEnabled());

        PlayOffline(*m_engine, *m_view, 0.85); // a little over two cycles at 600 beats per minute
        // Two cycles take 0.8 s, so at 0.85 s the third bar has just begun. With a step interval
        // of 2 that is also when the tempo goes from 600 to 610.
        QCOMPARE(m_view->BeatPanel()->TextAt(225, 40), QStringLiteral("2"));
        QCOMPARE(m_view->TempoEdit()->GetNumber(), 610.0); // the step at the start of the third bar

        m_view->PlayButton()->click();
        QCOMPARE(m_view->Transport().State(), PlayState::Paused);
        QCOMPARE(m_view->PlayButton()->toolTip(), QStringLiteral("Resume"));
        QVERIFY(!m_view->PollTimer().isActive());
        // Winding a paused player also sets it playing again.
        m_view->ForwardButton()->click();
        QCOMPARE(m_view->Transport().State(), PlayState::Playing);

        // At most two more cycles are needed, under 0.8 s at 610, so 1.5 s is ample for the stop
        // after four.
        PlayOffline(*m_engine, *m_view, 1.5);
        QCOMPARE(m_view->Transport().State(), PlayState::Stopped);
        // The second step falls due on the beat that stops the player and is still applied, giving
        // 620.
        QCOMPARE(m_view->TempoEdit()->GetNumber(), 620.0);
        QCOMPARE(m_view->BeatPanel()->TextAt(160, 10), QStringLiteral("0"));
        QCOMPARE(m_view->BeatPanel()->TextAt(225, 40), QStringLiteral("0"));
        QCOMPARE(m_view->BeatPanel()->TextAt(10, 40), QStringLiteral("Cycles Completed: "));
        QCOMPARE(m_view->PlayButton()->toolTip(), QStringLiteral("Play"));
        QVERIFY(m_view->Channel(0).enable->isEnabled());
    }

    void settingsGoStraightIntoTheDocument()
    {
        CChannelPanel& tanpura = m_view->Channel(2);
        tanpura.volume->SetNumber(0);
        // Setting the number from code is not an edit, so the signal that ends one is sent by
        // hand.
        emit tanpura.volume->editingFinished();
        QCOMPARE(m_document->Channel(2).Settings().m_volume, std::uint8_t{0});
        QVERIFY(m_document->IsModified());
        m_view->KeyList()->setCurrentIndex(11);
        emit m_view->KeyList()->activated(11);
        QCOMPARE(m_document->Settings().m_key, std::uint8_t{11});
        // A slider reports a value set from code too, so no signal has to be sent here.
        m_view->MasterVolume()->setValue(127);
        QCOMPARE(m_document->Settings().m_masterVolume, 127);
        m_view->StopAfterEdit()->stepBy(3);
        QCOMPARE(m_document->Settings().m_stopAfter, 3);

        // The role list rebuilds the channel: the melody channel turned tanpura takes over the tempo.
        CChannelPanel& melody = m_view->Channel(0);
        melody.kind->setCurrentIndex(2);
        emit melody.kind->activated(2);
        QCOMPARE(m_document->Channel(0).Settings().m_kind, std::int16_t{kModeTanpura});
        QCOMPARE(melody.instrument->currentText(), QStringLiteral("Tanpura"));
        QVERIFY(melody.tempo->isVisibleTo(m_view.get()));
        // Tanpura channels share one tempo, so just the first of them shows the control. Channel 0
        // now comes before channel 2, whose control is hidden.
        QVERIFY(!tanpura.tempo->isVisibleTo(m_view.get()));
    }

    void everyControlIsReachedWithTheKeyboard()
    {
        QWidget* start = m_view->PlayButton();
        start->setFocus();
        QSet<QWidget*> reached;
        QWidget* widget = start;
        // The focus chain is a ring that also holds widgets which take no focus, so the walk ends
        // when it is back at the play button. Being in the ring is not enough, hence the separate
        // check of the Tab policy below.
        do {
            reached.insert(widget);
            widget = widget->nextInFocusChain();
        } while (widget != start);
        int controls = 0;
        for (QWidget* control : m_view->findChildren<QWidget*>()) {
            const bool interactive = qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control) ||
                                     qobject_cast<QAbstractSpinBox*>(control) || qobject_cast<QSlider*>(control);
            if (!interactive)
                continue;
            ++controls;
            QVERIFY2(reached.contains(control), qPrintable(control->objectName() + control->toolTip()));
            QVERIFY2(control->focusPolicy() & Qt::TabFocus, qPrintable(control->toolTip()));
            // Lists, number boxes and sliders carry no caption of their own, so they need a tool
            // tip or an accessible name; buttons are let off.
            QVERIFY2(!control->toolTip().isEmpty() || !control->accessibleName().isEmpty() ||
                         qobject_cast<QAbstractButton*>(control),
                     qPrintable(control->metaObject()->className()));
        }
        // 3 * 9 + 12 is 39. Without this count the loop would also pass if it found no controls.
        QVERIFY(controls >= 39); // 9 in each channel, 12 above them
    }

private:
    TestFolder m_home;
    // Held by pointer so that init can replace it for each test, while m_home lasts for the whole
    // run.
    std::unique_ptr<TestFolder> m_folder;
    std::string m_root;
    std::string m_defaultRoot;
    std::unique_ptr<RecordingMessageSink> m_messages;
    std::unique_ptr<MusicManagerEngine> m_engine;
    std::unique_ptr<CSangatDoc> m_document;
    std::unique_ptr<CSangatView> m_view;
};

// Makes the QApplication and runs the slots. As the class is declared in a .cpp file, its moc
// output has to be included below it.
QTEST_MAIN(ViewTest)
#include "ViewTest.moc"
