// Playback on the engine's offline clock: the start procedure (muted and solo tracks, the two
// performances, the loop warning, temporary files and their failure), the cursor following the sound,
// the end of a playback, pause, resume and stop, and the commands' rules as playback runs.

#include "PlaybackSupport.h"

#include "composer/frame/CommandIds.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <filesystem>

using namespace playtest;

namespace {

QStringList TempFiles(Player& p)
{
    return QDir(QString::fromStdString(p.Playback().TempFolderPath())).entryList(QDir::Files, QDir::Name);
}

} // namespace

class PlaybackTest : public QObject {
    Q_OBJECT

private slots:
    void cursorFollowsTheSound();
    void playAtTheEndStartsAtZero();
    void onlyTanpuraTracksPlayOnTheTanpuraPerformance();
    void ordinaryAndTanpuraTracksStartTogether();
    void soloEndsTheWalk();
    void allMutedPlaysNothing();
    void tooCloseLoopAsksOncePerStartOfALoop();
    void loopingRestartsThePositionAtTheLoopBegin();
    void pauseResumeAndStop();
    void spaceTogglesPlayAndStop();
    void temporaryFilesArePrivateAndGoAtExit();
    void unwritableTemporaryFileStopsTheStart();
    void closingTheCompositionStopsPlayback();

private:
    TestFolders m_folders;
};

void PlaybackTest::cursorFollowsTheSound()
{
    Player p;
    p.Tracks(1, 16);
    QVERIFY(p.Enabled(cmd::kPlay));
    p.Frame().RunCommand(cmd::kPlay);
    QVERIFY(p.Playback().IsTimerRunning());
    QVERIFY(!p.Enabled(cmd::kPlay));
    QVERIFY(p.Enabled(cmd::kStop));
    p.Advance(2.0);
    // Two seconds at 120 beats per minute are four beats; the cursor lags by less than a timer period.
    const double period = 120.0 / 60.0 * 768 * CPlaybackController::kPlayTimerPeriod / 1000.0;
    QVERIFY2(std::abs(p.Cursor() - 3072) <= period, qPrintable(QString::number(p.Cursor())));
}

void PlaybackTest::playAtTheEndStartsAtZero()
{
    Player p;
    p.Tracks(1, 4);
    const int end = p.Doc().Core().GetCompositionLength();
    p.Doc().SetCursorPos(end, CompositionDocument::kAbsolute, true);
    p.Frame().RunCommand(cmd::kPlay);
    QCOMPARE(p.Cursor(), 0);
    p.Advance(0.5);
    QVERIFY(p.Cursor() > 0 && p.Cursor() < 768 + 200);
    // Play from Beginning does not move the cursor first, but starts at 0 all the same.
    p.Frame().RunCommand(cmd::kStop);
    p.Doc().SetCursorPos(1536, CompositionDocument::kAbsolute, true);
    p.Frame().RunCommand(cmd::kPlayFromBeginning);
    QCOMPARE(p.Cursor(), 1536);
    p.Advance(0.2);
    QVERIFY(p.Cursor() < 768);
}

void PlaybackTest::onlyTanpuraTracksPlayOnTheTanpuraPerformance()
{
    Player p;
    p.Doc().GetTrack(0)->SetMode(kModeTanpura);
    p.AddBeats(0, 0, 4);
    p.Frame().App().Playback().tanpuraTempo = 60.0f;
    p.Frame().RunCommand(cmd::kPlay);
    QCOMPARE(p.Audio().GetPerformance(kMainPerformance)->NumSegments(), 0);
    QCOMPARE(p.Audio().GetPerformance(kTanpuraPerformance)->NumSegments(), 1);
    QVERIFY(!p.Audio().GetPerformance(kMainPerformance)->IsPlaying());
    // The position comes from the tanpura performance, at the tanpura tempo: one beat a second.
    p.Advance(1.0);
    QVERIFY2(std::abs(p.Cursor() - 768) <= 80, qPrintable(QString::number(p.Cursor())));
    // Its segment's end ends playback.
    p.Advance(4.0);
    QVERIFY(!p.Playback().IsWatching());
    QVERIFY(!p.Playback().IsTimerRunning());
    QVERIFY(p.Enabled(cmd::kPlay));
    QVERIFY(!p.Enabled(cmd::kStop));
}

void PlaybackTest::ordinaryAndTanpuraTracksStartTogether()
{
    Player p;
    p.Tracks(3, 4);
    p.Doc().GetTrack(1)->SetMode(kModeTanpura);
    p.Frame().RunCommand(cmd::kPlay);
    QCOMPARE(p.Audio().GetPerformance(kMainPerformance)->NumSegments(), 2);
    QCOMPARE(p.Audio().GetPerformance(kTanpuraPerformance)->NumSegments(), 1);
    QCOMPARE(TempFiles(p), (QStringList{"~velora0.tmp", "~velora1.tmp", "~velora2.tmp"}));
    p.Advance(0.5);
    QVERIFY(p.Audio().GetPerformance(kMainPerformance)->IsPlaying());
    QVERIFY(p.Audio().GetPerformance(kTanpuraPerformance)->IsPlaying());
}

void PlaybackTest::soloEndsTheWalk()
{
    // Soloed in the track table, the others are muted: one file.
    Player p;
    p.Tracks(3, 4);
    p.Doc().GetTrack(0)->m_mute = 1;
    p.Doc().GetTrack(1)->m_solo = 1;
    p.Doc().GetTrack(2)->m_mute = 1;
    p.Frame().RunCommand(cmd::kPlay);
    QCOMPARE(TempFiles(p), QStringList{"~velora0.tmp"});
    QCOMPARE(p.Audio().GetPerformance(kMainPerformance)->NumSegments(), 1);

    // Without those mutes the walk still ends at the solo track.
    Player q;
    q.Tracks(3, 4);
    q.Doc().GetTrack(1)->m_solo = 1;
    q.Frame().RunCommand(cmd::kPlay);
    QCOMPARE(TempFiles(q), (QStringList{"~velora0.tmp", "~velora1.tmp"}));
}

void PlaybackTest::allMutedPlaysNothing()
{
    Player p;
    p.Tracks(2, 4);
    p.Doc().GetTrack(0)->m_mute = 1;
    p.Doc().GetTrack(1)->m_mute = 1;
    p.Frame().RunCommand(cmd::kPlay);
    QVERIFY(TempFiles(p).isEmpty());
    QVERIFY(!p.Playback().IsTimerRunning());
    QVERIFY(p.messages.Ids().empty());
    p.Advance(0.2);
    QVERIFY(!p.Audio().IsPlaying());
}

void PlaybackTest::tooCloseLoopAsksOncePerStartOfALoop()
{
    Player p;
    p.Tracks(3, 4);
    p.Doc().SetLoopPoints(1000, 1040);
    p.Frame().RunCommand(cmd::kPlay);
    QVERIFY(p.messages.Ids().empty());
    QVERIFY(p.Playback().IsTimerRunning());
    p.Frame().RunCommand(cmd::kStop);

    p.messages.Answer(MessageAnswer::No);
    p.Frame().RunCommand(cmd::kLoop);
    QCOMPARE(p.messages.Ids(), std::vector<int>{42098});
    QCOMPARE(p.messages.Messages().front().text,
             std::string("Current loop points 1:02:232 and 1:02:272 are too close. The whole composition will be "
                         "looped. Continue?"));
    QCOMPARE(p.messages.Messages().front().icon, MessageIcon::Information);
    QVERIFY(!p.Playback().IsTimerRunning());
    p.Advance(0.2);
    QVERIFY(!p.Audio().IsPlaying());

    // Yes loops the whole composition; the next start asks again, once.
    p.messages.Clear();
    p.Frame().RunCommand(cmd::kLoop);
    QCOMPARE(p.messages.Ids(), std::vector<int>{42098});
    p.Advance(3.0); // past the composition's end of two seconds: it loops
    QVERIFY(p.Audio().IsPlaying());
    QVERIFY(p.Cursor() < 2 * 768);

    // A loop end below the begin is too close as well.
    p.Frame().RunCommand(cmd::kStop);
    p.messages.Clear();
    p.Doc().SetLoopPoints(3000, 1000);
    p.Frame().RunCommand(cmd::kLoopFromBeginning);
    QCOMPARE(p.messages.Ids(), std::vector<int>{42098});
}

void PlaybackTest::loopingRestartsThePositionAtTheLoopBegin()
{
    Player p;
    p.Tracks(1, 8);
    p.Doc().SetLoopPoints(768, 2304); // beats 2 and 3
    p.Frame().RunCommand(cmd::kLoopFromBeginning);
    p.Advance(1.75); // 3.5 beats: the first pass reaches the loop end at beat 3, then half a beat more
    QVERIFY2(p.Cursor() >= 768 && p.Cursor() <= 768 + 384 + 160, qPrintable(QString::number(p.Cursor())));
    p.Advance(10.0); // looping ends only by Stop
    QVERIFY(p.Playback().IsTimerRunning());
    QVERIFY(p.Cursor() >= 768 && p.Cursor() < 2304);
}

void PlaybackTest::pauseResumeAndStop()
{
    Player p;
    p.Tracks(1, 16);
    QVERIFY(!p.Enabled(cmd::kPauseResume));
    QVERIFY(!p.Enabled(cmd::kStop));
    p.Frame().RunCommand(cmd::kPlay);
    p.Advance(0.5);
    p.Frame().RunCommand(cmd::kPauseResume);
    QCOMPARE(p.Playback().State(), CPlaybackController::PlayState::Paused);
    QVERIFY(!p.Playback().IsTimerRunning());
    const int paused = p.Cursor();
    p.Advance(1.0);
    QCOMPARE(p.Cursor(), paused);
    // Paused: Play is refused, Stop and Resume are offered.
    QVERIFY(!p.Enabled(cmd::kPlay));
    QVERIFY(p.Enabled(cmd::kStop));
    QVERIFY(p.Enabled(cmd::kPauseResume));
    p.Frame().RunCommand(cmd::kPauseResume);
    QCOMPARE(p.Playback().State(), CPlaybackController::PlayState::Idle);
    p.Advance(0.5);
    QVERIFY(p.Cursor() > paused + 500);
    // Stop from the paused state too.
    p.Frame().RunCommand(cmd::kPauseResume);
    p.Frame().RunCommand(cmd::kStop);
    p.Advance(0.1);
    QVERIFY(!p.Audio().IsPlaying());
    QCOMPARE(p.Playback().State(), CPlaybackController::PlayState::Idle);
    QVERIFY(!p.Playback().IsWatching());
    QVERIFY(p.Enabled(cmd::kPlay));
}

void PlaybackTest::spaceTogglesPlayAndStop()
{
    Player p;
    QVERIFY(!p.Enabled(cmd::kPlayStopToggle)); // nothing to play yet
    p.Tracks(1, 8);
    QCOMPARE(p.Frame().Action(cmd::kPlayStopToggle)->shortcut(), QKeySequence(Qt::Key_Space));
    p.Frame().RunCommand(cmd::kPlayStopToggle);
    p.Advance(0.3);
    QVERIFY(p.Audio().IsPlaying());
    p.Frame().RunCommand(cmd::kPlayStopToggle);
    p.Advance(0.1);
    QVERIFY(!p.Audio().IsPlaying());
    QVERIFY(!p.Playback().IsTimerRunning());
}

void PlaybackTest::temporaryFilesArePrivateAndGoAtExit()
{
    std::string folder;
    {
        Player p;
        p.Tracks(2, 2);
        p.Frame().RunCommand(cmd::kPlay);
        folder = p.Playback().TempFolderPath();
        QVERIFY(!folder.empty());
        const QFileInfo info(QString::fromStdString(folder));
        QCOMPARE(info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther |
                                       QFile::ExeGroup | QFile::ExeOther),
                 QFile::Permissions());
        QVERIFY(!info.absoluteFilePath().startsWith(QCoreApplication::applicationDirPath()));
        QCOMPARE(TempFiles(p).size(), 2);
    }
    QVERIFY(!std::filesystem::exists(folder));
}

void PlaybackTest::unwritableTemporaryFileStopsTheStart()
{
    Player p;
    p.Tracks(2, 2);
    p.Frame().RunCommand(cmd::kPlay);
    p.Frame().RunCommand(cmd::kStop);
    std::filesystem::remove_all(p.Playback().TempFolderPath());
    p.Frame().RunCommand(cmd::kPlay);
    QCOMPARE(p.messages.Ids(), (std::vector<int>{42075, 42099}));
    QCOMPARE(p.messages.Messages().back().icon, MessageIcon::Warning);
    QVERIFY(!p.Playback().IsTimerRunning());
    p.Advance(0.2);
    QVERIFY(!p.Audio().IsPlaying());
}

void PlaybackTest::closingTheCompositionStopsPlayback()
{
    Player p;
    p.Tracks(1, 16);
    p.Frame().RunCommand(cmd::kLoop);
    p.Advance(0.3);
    QVERIFY(p.app.CloseDocument(false));
    p.Advance(0.1);
    QVERIFY(!p.Audio().IsPlaying());
    QVERIFY(!p.Playback().IsTimerRunning());
    QVERIFY(!p.Playback().IsWatching());
}

QTEST_MAIN(PlaybackTest)
#include "PlaybackTest.moc"
