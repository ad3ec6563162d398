// velora, the composer. A path on the command line opens that composition; without one a new
// composition is created.

#include "composer/document/VLApp.h"
#include "composer/engine/EngineFactory.h"
#include "composer/frame/MainFrame.h"
#include "interfaces/framework/UserLibrary.h"
#include "widgets/MessageBoxSink.h"
#include "widgets/TerminationSignals.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velora"));
    QApplication::setApplicationVersion(QStringLiteral(VELORA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velora.Velora"));
    SeedUserPartsLibrary(); // the user's own parts library, copied from the bundled one on the first run
    MessageBoxSink messages(QStringLiteral("Velora"));
    CVLApp app(&CreateComposerEngine);
    if (!app.InitInstance(application.arguments().mid(1)))
        return 1;
    CloseOnTerminationSignals(*app.MainFrame());
    const int result = QApplication::exec();
    app.ExitInstance();
    return result;
}
