// Sangat, the accompaniment player: one window, three channels played together in an endless loop.

#include "accompaniment/core/MusicManagerEngine.h"
#include "accompaniment/core/SangatDoc.h"
#include "accompaniment/view/MainFrame.h"
#include "widgets/MessageBoxSink.h"
#include "widgets/TerminationSignals.h"
#include "accompaniment/view/SangatApp.h"
#include "accompaniment/view/SangatView.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <cstdio>

// Returns 1 when InitInstance fails, 2 for a bad --play-for value, and 3 when a timed run ends
// normally but was not playing or had counted no beat. Otherwise the event loop's own result is
// the exit code.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sangat"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velora Accompaniment"));
    QApplication::setApplicationVersion(QStringLiteral(VELORA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velora.Sangat"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/sangat/sangat.svg")));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The Velora accompaniment player"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("An accompaniment (.vla) to open."));
    const QCommandLineOption playFor(QStringLiteral("play-for"),
                                     QStringLiteral("Start playing at once, and quit after <seconds>."),
                                     QStringLiteral("seconds"));
    parser.addOption(playFor);
    // process() ends the program itself for --help, --version and unknown options, so none of them
    // gets as far as creating the engine or the window.
    parser.process(application);

    const MessageBoxSink messages(QStringLiteral("Velora Accompaniment"));
    CSangatApp app([] { return std::unique_ptr<PlayerEngine>(MusicManagerEngine::Start(EngineSettings{})); });
    const QStringList files = parser.positionalArguments();
    // The first positional argument is the one opened; any further ones are ignored. Without
    // arguments an empty path is passed.
    if (!app.InitInstance(files.isEmpty() ? QString() : files.front())) {
        // Without its engine the player has nothing to offer.
        std::fputs("sangat: the audio engine could not be started\n", stderr);
        return 1;
    }
    CloseOnTerminationSignals(app.MainFrame());
    // Captured by reference in the timer below and read after exec(), so it has to live in main's
    // own scope.
    bool played = false;
    if (parser.isSet(playFor)) {
        bool ok = false;
        const double seconds = parser.value(playFor).toDouble(&ok);
        // Text such as "abc" leaves ok false. Zero is accepted.
        if (!ok || seconds < 0) {
            std::fputs("sangat: --play-for needs a number of seconds\n", stderr);
            app.ExitInstance();
            return 2;
        }
        // Neither timer fires before exec() runs. The zero delay starts playing on the first pass
        // of the event loop, once start-up is complete.
        QTimer::singleShot(0, &app, [&app] { app.View().PlayStopCommand(); });
        // The delay is whole milliseconds: 2.5 seconds becomes 2500, and any smaller fraction is
        // cut off.
        QTimer::singleShot(static_cast<int>(seconds * 1000), &app, [&app, &played] {
            // Playing, and the beats have been counted as they went by.
            const PlayerTransport& transport = app.View().Transport();
            // Sampled before close(), while the transport is still in the state the timed run
            // reached.
            played = transport.State() == PlayerTransport::PlayState::Playing && transport.ShownBeat() > 0;
            app.Document().SetModifiedFlag(false); // a timed run never asks to save
            app.MainFrame().close();
        });
    }
    const int result = application.exec();
    app.ExitInstance();
    if (result == 0 && parser.isSet(playFor) && !played) {
        std::fputs("sangat: the accompaniment was not playing, or no beat was counted\n", stderr);
        return 3;
    }
    return result;
}
