// Start-up chain: framework, document types, application object, event loop.
#include "app/DebugLog.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Folvane"));
    window.resize(1280, 768);
    window.show();
    return app.exec();
}
