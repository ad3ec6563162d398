// The composer as a user runs it, on a virtual display and the real engine with its silent real-time
// clock: opens the demo composition, plays it for two seconds with the space bar, loops it, stops and
// quits. Exit status 0 when every step did what it should; the first failure is printed.

#include "tests/composer/TestFolders.h"
#include "tests/support/RecordingMessageSink.h"

#include "composer/document/VLApp.h"
#include "composer/document/VLDoc.h"
#include "composer/engine/EngineFactory.h"
#include "composer/engine/VLAudioEngine.h"
#include "composer/frame/CommandIds.h"
#include "composer/frame/MainFrame.h"
#include "interfaces/framework/DataPaths.h"
#include "soundeng/VLAudio.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <cstdio>

namespace {

bool Check(bool condition, const char* what)
{
    if (!condition)
        std::fprintf(stderr, "playback smoke test: %s\n", what);
    return condition;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    TestFolders folders;
    RecordingMessageSink messages; // the composer's messages are recorded, not shown in boxes
    CVLApp app(&CreateComposerEngine);
    const QString demo = QString::fromStdString(BundledDataDir()) + QStringLiteral("demo/Demo.vlc");
    if (!Check(app.InitInstance({demo}, false), "the composer did not start"))
        return 1;
    CMainFrame& frame = *app.MainFrame();
    QApplication::setActiveWindow(&frame);
    if (!Check(QTest::qWaitForWindowExposed(&frame), "the main window was not shown"))
        return 1;
    auto* engine = dynamic_cast<VLAudioEngine*>(&app.Engine());
    if (!Check(engine != nullptr, "the composer runs without its sound engine"))
        return 1;
    CVLAudio& audio = engine->Audio();
    bool ok = Check(app.Document() && app.Document()->GetNumTracks() == 3, "the demo did not open");

    QTest::keyClick(&frame, Qt::Key_Space);
    QTest::qWait(2000);
    const int cursor = app.Document()->GetCursorPos();
    ok = Check(audio.IsPlaying() != 0, "space did not start playback") && ok;
    // Two seconds at 120 beats per minute are four beats; the silent clock keeps real time.
    ok = Check(cursor > 2 * 768 && cursor < 6 * 768, "the cursor did not follow the sound") && ok;

    QTest::keyClick(&frame, Qt::Key_Space);
    QTest::qWait(200);
    ok = Check(audio.IsPlaying() == 0, "space did not stop playback") && ok;

    QTest::keyClick(&frame, Qt::Key_Space, Qt::ShiftModifier);
    QTest::qWait(1000);
    ok = Check(audio.IsPlaying() != 0, "Shift+Space did not loop") && ok;
    frame.Action(cmd::kStop)->trigger();
    QTest::qWait(200);
    ok = Check(audio.IsPlaying() == 0, "Stop did not stop the loop") && ok;

    app.Document()->SetModifiedFlag(false);
    frame.close();
    app.ExitInstance();
    return ok ? 0 : 1;
}
