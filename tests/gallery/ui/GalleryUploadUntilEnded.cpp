// A small program of the tests: the gallery window's Upload of an album to
// PhotoShelter, run as a process of its own so that a test can end it
// (kill -9, SIGTERM) while the fake service holds a spread's answer. With
// the environment it is given (home, settings pointing at the fake), it
// reads the album from its file and the preferences from theirs, signs in
// with the e-mail and password given, chooses the gallery, presses Upload,
// writes "upload pressed" on its standard output, and waits for its end.
// A question the Upload asks is answered with the button given (none:
// Cancel, or No). With a spread given (from 0), the first making of that
// spread's picture is held (the run's, or the comparison's the Upload makes
// before it asks, where it compares) and "holding spread N" written, so the
// test can end the program there: in a run, the spread before has been
// answered and this one is not yet recorded.
//
//   gallery-upload-until-ended <album file> <e-mail> <password> <gallery> [<button> [<spread to hold at>]]
#include "app/Answers.h"
#include "app/AppContext.h"
#include "gallery/ui/CCGallery.h"
#include "gallery/ui/CCGalleryChoices.h"
#include "gallery/ui/GalleryMainHost.h"
#include "gallery/ui/GalleryTreeList.h"
#include "gallery/ui/PlainMessageBox.h"
#include "gallery/ui/WindowGallery.h"
#include "gallery/GalleryUploadRun.h"
#include "model/FolvaneProject.h"
#include "prefs/Preferences.h"
#include "widgets/ZSPopup.h"
#include "widgets/controls/CCTextField.h"

#include <QApplication>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {

class Host : public GalleryMainHost {
public:
    explicit Host(FolvaneProject* album) : m_album(album) {}
    FolvaneProject* currentProject() const override { return m_album; }
    void showView(const QString&) override {}

private:
    FolvaneProject* m_album;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5 || argc > 7) {
        std::fprintf(stderr, "usage: %s <album file> <e-mail> <password> <gallery> [<button> [<spread to hold at>]]\n",
                     argv[0]);
        return 2;
    }
    const int button = argc > 5 ? std::atoi(argv[5]) : -1;
    const int holdAt = argc > 6 ? std::atoi(argv[6]) : -1;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Every box is written out; a question takes the button given.
    Answers::setTestHook([button](const Question& question) {
        std::fprintf(stderr, "asked: %s\n", qPrintable(question.text));
        return question.kind == Question::Kind::Notice ? Answer{} : Answer{button >= 0, button, {}};
    });
    if (holdAt >= 0)
        GalleryUploadRun::setBeforeEachSpread([holdAt](int spread, const std::function<bool()>& stopped) {
            if (spread != holdAt)
                return;
            std::printf("holding spread %d\n", spread);
            std::fflush(stdout);
            // Until the test ends the process.
            while (!stopped())
                QThread::msleep(10);
        });
    PlainMessageBox::setPresenter([](QWidget*, const QString& text, const QString&) {
        std::fprintf(stderr, "shown: %s\n", qPrintable(text));
    });
    Preferences prefs;
    appContext().prefs = &prefs;
    FolvaneProject album(QString::fromLocal8Bit(argv[1]), true);
    appContext().currentProject = [&album] { return &album; };
    Host host(&album);
    WindowGallery* window = WindowGallery::window();
    window->setup();
    window->wm = &host;
    window->show();
    CCGalleryChoices* choices = window->CCGalleryChoices1();
    choices->ZSPopupGalleryCompanies()->setCurrentText(QStringLiteral("PhotoShelter"));
    choices->ZSPopupGalleryCompanies_Change(QStringLiteral("PhotoShelter"));
    choices->Textfieldusername()->setTextDefault(QString::fromLocal8Bit(argv[2]));
    choices->Textfieldpassword()->setTextDefault(QString::fromLocal8Bit(argv[3]));
    choices->ZSButtonPictureOK_Action();
    CCGallery* panel = window->CCGallery1();
    int row = -1;
    for (int i = 0; i < panel->ListCount(); ++i)
        if (panel->CellText(i) == QString::fromLocal8Bit(argv[4]))
            row = i;
    if (window->ccstate() != QLatin1String("gallery") || row < 0) {
        std::fprintf(stderr, "not signed in, or no such gallery\n");
        return 3;
    }
    panel->JSONList()->setListIndex(row);
    panel->ZSButtonPictureUpload_Action();
    std::printf("upload pressed\n");
    std::fflush(stdout);
    return app.exec();
}
