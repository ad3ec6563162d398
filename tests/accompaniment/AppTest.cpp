// The player program on the offscreen platform: the space bar, opening refused files and files whose
// root folder is gone, the question before a modified accompaniment is replaced, the title, the
// recent files and the options written at exit.

#include "SangatTestSupport.h"

#include "accompaniment/core/MusicManagerEngine.h"
#include "accompaniment/core/PlayerFolders.h"
#include "accompaniment/core/SangatDoc.h"
#include "accompaniment/view/ChannelPanel.h"
#include "accompaniment/view/MainFrame.h"
#include "accompaniment/view/SangatApp.h"
#include "accompaniment/view/SangatView.h"
#include "interfaces/framework/UserLibrary.h"
#include "tests/support/RecordingMessageSink.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QTest>

using namespace sangattest;
using PlayState = PlayerTransport::PlayState;

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

} // namespace

// Qt Test runs init() before and cleanup() after each test slot, so every test starts with its own
// folder, message sink and application, with Evening.vla already open.
class AppTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        // The XDG variables are set before the application is created, so its options and data
        // paths lead into the test's folder and not into the user's own.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_folder->Path() + "config"));
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(m_folder->Path() + "data"));
        m_root = m_folder->Folder("root");
        WriteSimpleComposition(m_folder->Folder("root/Harmonium") + "Lehra.vlc", Info(600.0f), 12, 0, {{0, 3072}});
        WriteTaal(m_folder->Folder("root/Tabla") + "Keherwa.tal", "Keherwa", 4);
        m_messages = std::make_unique<RecordingMessageSink>();
        const std::string samples = m_folder->Folder("samples");
        // The factory captures `samples` by value, since that string is local to init() while the
        // application lives on after it.
        m_app = std::make_unique<CSangatApp>(
            [samples] { return std::unique_ptr<PlayerEngine>(MusicManagerEngine::Start(OfflineSettings(samples))); });
        m_accompaniment = Accompaniment("Evening.vla", m_root);
        QVERIFY(m_app->InitInstance(Q(m_accompaniment)));
        QCOMPARE(m_app->Document().GetPathName(), m_accompaniment);
        // Tests compare the complete list of message ids, so a message left over from start-up
        // would make them fail.
        m_messages->Clear(); // the engine's word that nothing can sound without sample sets
    }

    void cleanup()
    {
        // m_app is already null after the tests that end the application themselves. Otherwise it
        // goes first, while the sink and the folder it may still use exist.
        if (m_app)
            m_app->ExitInstance();
        m_app.reset();
        m_messages.reset();
        m_folder.reset();
    }

    void spaceBarPlaysAndStopsExceptOnAButton()
    {
        CSangatView& view = m_app->View();
        CMainFrame& frame = m_app->MainFrame();
        frame.activateWindow();
        // Qt delivers shortcuts only to the active window, so the key presses must wait for
        // activation.
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        view.Channel(0).composition->setFocus();
        QTest::keyClick(view.Channel(0).composition, Qt::Key_Space);
        QCOMPARE(view.Transport().State(), PlayState::Playing);
        QTest::keyClick(view.Channel(0).composition, Qt::Key_Space);
        QCOMPARE(view.Transport().State(), PlayState::Stopped);

        // On a check box the same key has to toggle the box and leave the transport stopped.
        QCheckBox* selectFile = view.Channel(1).selectFile;
        selectFile->setFocus();
        QTest::keyClick(selectFile, Qt::Key_Space);
        QCOMPARE(view.Transport().State(), PlayState::Stopped);
        QVERIFY(selectFile->isChecked());
        // Checked while the check box still has the focus: the action keeps its Space shortcut
        // there too.
        QCOMPARE(frame.PlayStopAction()->shortcut(), QKeySequence(Qt::Key_Space));
    }

    void refusedFileKeepsTheWorkingAccompaniment()
    {
        // The refused file is a byte-for-byte copy of a good one except for its third byte, so
        // nothing else can be the cause of the refusal.
        std::vector<std::uint8_t> bytes;
        {
            std::ifstream in(m_accompaniment, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        bytes[2] = 102; // another version
        const std::string refused = m_folder->File("Refused.vla");
        WriteBytes(refused, bytes);
        const QString title = m_app->MainFrame().windowTitle();
        QVERIFY(!m_app->OpenDocumentFile(Q(refused)));
        // Exactly one message is expected; the path, title and recent files must then be as they
        // were before the attempt.
        QCOMPARE(m_messages->Ids(), std::vector<int>{42103});
        QCOMPARE(m_app->Document().GetPathName(), m_accompaniment);
        QCOMPARE(m_app->MainFrame().windowTitle(), title);
        QVERIFY(!m_app->RecentFiles().contains(Q(refused)));
        // Playing shows that the old accompaniment is still usable, not merely still named.
        m_app->View().PlayStopCommand();
        QCOMPARE(m_app->View().Transport().State(), PlayState::Playing);
    }

    void aRootFolderThatIsGoneGivesTheDefault()
    {
        // The folder "gone/" is never created. Opening still succeeds, with one message, and the
        // default root folder takes its place.
        const std::string gone = Accompaniment("Gone.vla", m_folder->Path() + "gone/");
        QVERIFY(m_app->OpenDocumentFile(Q(gone)));
        QCOMPARE(m_messages->Ids(), std::vector<int>{42102});
        QCOMPARE(m_app->Document().Settings().m_rootFolder, DefaultRootFolder());
        QCOMPARE(m_app->Document().Settings().m_rootFolder, UserPartsLibraryDir());
    }

    void aModifiedAccompanimentIsNotDroppedUnasked()
    {
        // Key 9 differs from the 1 of a new accompaniment, so the later checks can tell kept
        // settings from replaced ones.
        m_app->Document().Settings().m_key = 9;
        m_app->Document().SetModifiedFlag();
        // Cancel must make OnFileNew() fail and leave the document alone; the No queued further
        // down lets it go ahead without saving.
        m_messages->Answer(MessageAnswer::Cancel);
        QVERIFY(!m_app->OnFileNew());
        QCOMPARE(m_messages->Messages().back().text, std::string("Save changes to Evening?"));
        QCOMPARE(m_app->Document().Settings().m_key, std::uint8_t{9});
        m_messages->Answer(MessageAnswer::No);
        QVERIFY(m_app->OnFileNew());
        QCOMPARE(m_app->Document().Settings().m_key, std::uint8_t{1});
        QCOMPARE(m_app->Document().GetTitle(), std::string("Untitled"));
        // Without an options file a new accompaniment looks in the user's copy of the compositions.
        QCOMPARE(m_app->Document().Settings().m_rootFolder, UserPartsLibraryDir());
        QVERIFY(m_app->MainFrame().windowTitle().startsWith(QStringLiteral("Untitled")));
        // Both queued answers were used, so the question was asked each time.
        QVERIFY(m_messages->UnusedAnswers() == 0);
    }

    void titleAndRecentFilesFollowTheFile()
    {
        // "[*]" is Qt's placeholder for the modified mark; windowTitle() returns it unexpanded.
        QCOMPARE(m_app->MainFrame().windowTitle(), QStringLiteral("Evening[*] - Velora Accompaniment"));
        QCOMPARE(m_app->RecentFiles().front(), Q(m_accompaniment));
        const std::string second = Accompaniment("Morning.vla", m_root);
        QVERIFY(m_app->OpenDocumentFile(Q(second)));
        // The newest file comes first, and the one opened by init() moves down to second place.
        QCOMPARE(m_app->RecentFiles(), (QStringList{Q(second), Q(m_accompaniment)}));
        QStringList menu;
        // Keeps the visible entries of the first menu that start with a mnemonic and carry data,
        // which leaves just the numbered recent files to compare.
        for (QAction* action : m_app->MainFrame().menuBar()->actions().front()->menu()->actions())
            if (action->isVisible() && action->text().startsWith(QLatin1Char('&')) && action->data().isValid())
                menu << action->text();
        QCOMPARE(menu, (QStringList{"&1 Morning.vla", "&2 Evening.vla"}));
    }

    void temporaryFilesLiveInAPrivateFolderUntilExit()
    {
        m_app->View().PlayStopCommand();
        // The path is read after playback starts and kept in `file`, so the folder can still be
        // looked up once the application is gone.
        const QFileInfo file(Q(m_app->View().Transport().TempMidiPath(0)));
        QVERIFY(file.exists());
        QCOMPARE(file.fileName(), QStringLiteral("~sangat0.tmp"));
        QVERIFY(file.absolutePath().startsWith(QDir::tempPath()));
        // On Unix Qt reports the current user's rights in the User flags as well as the owner's.
        // With those masked out, only the owner's read, write and execute bits may remain, so any
        // right for group or others fails the test.
        QCOMPARE(QFileInfo(file.absolutePath()).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFileDevice::Permissions{QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner});
        // The application is ended here and not left to cleanup(), because the folder's removal is
        // what the last check looks for.
        m_app->ExitInstance();
        m_app.reset();
        QVERIFY(!QFileInfo::exists(file.absolutePath()));
    }

    void optionsAreWrittenAtExit()
    {
        m_app->SetDefaultRootFolder(m_root);
        m_app->ExitInstance();
        m_app.reset();
        // "/default/" differs from m_root, so a match cannot come from that argument.
        const PlayerOptions options = LoadPlayerOptions(PlayerOptionsPath(), "/default/");
        QCOMPARE(options.m_defaultRootFolder, m_root);
        QCOMPARE(QFileInfo(Q(PlayerOptionsPath())).fileName(), QStringLiteral("Sangat.opt"));
    }

private:
    // An accompaniment file with `root` as its root folder.
    std::string Accompaniment(const std::string& name, const std::string& root)
    {
        // The file is saved in the test's folder whatever `root` says, so `root` need not exist;
        // the test with the missing folder depends on this.
        CSangatDoc document(root);
        const std::string path = m_folder->File(name);
        document.OnSaveDocument(path);
        return path;
    }

    // Members are destroyed in reverse order, so the application goes before the sink and the
    // folder even without cleanup().
    std::unique_ptr<TestFolder> m_folder;
    std::string m_root;
    std::string m_accompaniment;
    std::unique_ptr<RecordingMessageSink> m_messages;
    std::unique_ptr<CSangatApp> m_app;
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(AppTest)
#include "AppTest.moc"
