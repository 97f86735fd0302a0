// Start-up chain: the application object, its open event, the main window,
// the event loop. Files handed over by the desktop (a ".Folvane" project
// opened from the file manager) arrive as arguments.
#include "app/shell/App.h"

#include <QStringList>
#include <exception>

int main(int argc, char** argv)
{
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    App app(argc, argv);
    try {
        app.Event_Open();
        const QStringList arguments = app.arguments().mid(1);
        for (const QString& path : arguments)
            app.Event_OpenDocument(path);
        app.createMainWindow();
    } catch (...) {
        // A failed start-up step ends the start: the crash path reports it
        // and the program closes.
        app.Event_UnhandledException(UnhandledError::from(std::current_exception()));
        return 1;
    }
    return app.exec();
}
