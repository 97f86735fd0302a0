// The main window's side of the proofing service: the proofing view, the
// account questions the rest of the program asks here, and the home screen's
// refresh after each account reply.
#include "albums/CCBaseCamp.h"
#include "albums/CCMyAlbums.h"
#include "app/Answers.h"
#include "editor/ccZeel.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "proofing/GalvoAccount.h"
#include "proofing/ProofingForm.h"
#include "proofing/ui/KestrixHost.h"
#include "proofing/ui/WindowGalvo.h"
#include "ui/WindowCentring.h"
#include "widgets/ZSButtonIcon.h"

namespace {

class MainWindowKestrixHost : public KestrixHost {
public:
    explicit MainWindowKestrixHost(WindowMain* window)
        : m_window(window)
    {
    }
    FolvaneProject* currentProject() const override { return m_window->currentProject.get(); }
    ccZeel* editor() const override { return m_window->CCZeel1(); }
    void showView(const QString& state) override
    {
        m_window->ccState = state;
        m_window->SetCurrentContainerControl();
    }

private:
    WindowMain* m_window;
};

bool isView(const QString& state, const char* name) { return state.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

} // namespace

void WindowMain::wireProofingAccount()
{
    m_kestrixHost = std::make_unique<MainWindowKestrixHost>(this);
    GalvoAccount::instance().afterReply = [this] {
        if (m_home && m_home->isVisible() && m_home->CCMyAlbums1())
            m_home->CCMyAlbums1()->loadUnreadComments();
    };
}

void WindowMain::unwireProofingAccount()
{
    GalvoAccount::instance().afterReply = {};
    if (WindowGalvo* proofing = WindowGalvo::existing())
        delete proofing;
}

void WindowMain::ZSCyborgButtonAlbumGalvo_Action()
{
    if (isView(ccState, "ZuvoDivi") || !currentProject)
        return;
    if (currentProject->vqp.isEmpty()) {
        Answers::notice(QStringLiteral("Please save your project before syncing to Galvorin"));
        SetCurrentContainerControl();
        return;
    }
    ccState = QStringLiteral("Kestrix");
    SetCurrentContainerControl();
}

void WindowMain::showProofingView()
{
    m_editor->setVisible(false);
    // The window opens below the header, whose view buttons stay in sight.
    if (WindowGalvo* proofing = WindowGalvo::window(this); !proofing->isVisible())
        WindowCentring::placeBelow(proofing, m_strip);
    WindowGalvo::showFor(m_kestrixHost.get(), this);
    setHeaderStates(m_buttonGalvo);
    m_home->setVisible(false);
}

void WindowMain::loadAlbumIntoEditor()
{
    ProofingForm::albumLoaded();
    m_editor->LoadFolvaneProject();
}

GalvoAccount& WindowMain::galvoAccount() const { return GalvoAccount::instance(); }

bool WindowMain::AuthenticateGalvo(const QString& unused, bool showErrors)
{
    return galvoAccount().AuthenticateGalvo(unused, showErrors);
}

void WindowMain::PopulateGalvoData() { galvoAccount().PopulateGalvoData(); }

void WindowMain::AuthenticateGalvoJson(bool showErrors) { galvoAccount().AuthenticateGalvoJson(showErrors); }

void WindowMain::clearGalvoData() { galvoAccount().clearGalvoData(); }

void WindowMain::loadCommentsFromJson() { galvoAccount().loadCommentsFromJson(); }

QString WindowMain::GalvoAdminHex() const { return galvoAccount().GalvoAdminHex(); }

void WindowMain::GetAdminIdWithoutPW() { galvoAccount().GetAdminIdWithoutPW(); }

bool WindowMain::AuthenticateGalvoOld(const QString& password, bool showErrors)
{
    return galvoAccount().AuthenticateGalvoOld(password, showErrors);
}
