// A small program of the tests: the proofing panel's Upload of an album,
// run as a process of its own so that a test can end it (kill -9, SIGTERM)
// at any step of the upload, while the fake service holds an answer (the
// insert's, a spread's, the revision's after the chain's save). With the
// environment it
// is given (home, settings pointing at the fake), it reads the album from
// its file and the preferences from theirs, signs in with the stored login,
// fills the new-album form from its arguments, presses Upload, writes
// "upload pressed" on its standard output, and waits for its end. A
// question with buttons is answered with the button the environment's
// UPLOAD_UNTIL_ENDED_PRESS names, when it offers one of that name.
//
//   upload-until-ended <album file> <album name> <client name> <client e-mail> <passcode>
#include "app/Answers.h"
#include "app/AppContext.h"
#include "model/FolvaneProject.h"
#include "prefs/Preferences.h"
#include "proofing/GalvoAccount.h"
#include "proofing/ProofingSetup.h"
#include "proofing/ui/CCKestrixUpload.h"
#include "proofing/ui/KestrixHost.h"
#include "widgets/ProgressWheel.h"
#include "widgets/controls/CCTextField.h"
#include "widgets/controls/VQCheckBox.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

class Host : public KestrixHost {
public:
    explicit Host(FolvaneProject* album) : m_album(album) {}
    FolvaneProject* currentProject() const override { return m_album; }
    ccZeel* editor() const override { return nullptr; }
    void showView(const QString&) override {}

private:
    FolvaneProject* m_album;
};

bool runUntil(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s <album file> <album name> <client name> <client e-mail> <passcode>\n", argv[0]);
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Every box is written out; no question is answered Yes.
    const QString press = qEnvironmentVariable("UPLOAD_UNTIL_ENDED_PRESS");
    Answers::setTestHook([press](const Question& question) {
        std::fprintf(stderr, "asked: %s\n", qPrintable(question.text));
        Answer answer;
        if (!press.isEmpty() && question.kind == Question::Kind::Buttons)
            answer.button = int(question.buttons.indexOf(press));
        return answer;
    });
    Preferences prefs;
    appContext().prefs = &prefs;
    FolvaneProject album(QString::fromLocal8Bit(argv[1]), true);
    appContext().currentProject = [&album] { return &album; };
    ProofingHost proofingHost;
    proofingHost.isOnline = [] { return true; };
    Proofing::install(proofingHost);
    Host host(&album);
    CCKestrixUpload panel;
    panel.wm = &host;
    panel.Setup();
    if (!runUntil([&] { return panel.ProgressWheel1()->isHidden(); }) || !GalvoAccount::instance().galvoAuthed) {
        std::fprintf(stderr, "not signed in\n");
        return 3;
    }
    panel.TextFieldAlbumName()->setTextDefault(QString::fromLocal8Bit(argv[2]));
    panel.TextFieldClientName()->setTextDefault(QString::fromLocal8Bit(argv[3]));
    panel.TextFieldClientEmail()->setTextDefault(QString::fromLocal8Bit(argv[4]));
    panel.TextFieldClientPassword()->setTextDefault(QString::fromLocal8Bit(argv[5]));
    panel.VQCheckBox1()->setState(false);
    panel.ZSButtonPictureUpload_Action();
    std::printf("upload pressed\n");
    std::fflush(stdout);
    return app.exec();
}
