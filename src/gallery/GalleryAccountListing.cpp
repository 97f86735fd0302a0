#include "gallery/GalleryAccountListing.h"

#include "gallery/GalleryPanelHost.h"
#include "prefs/Preferences.h"

const QString GalleryAccountListing::kSignedIn = QStringLiteral("Booyah,  Configuration Looks Good!");

QString GalleryAccountListing::signedInText(const GalleryObjectPtr& account)
{
    if (account && Preferences::gallerySecretsHeldForThisRun(account->description()))
        return kSignedIn + QStringLiteral(" Your password is not kept in your settings: it is used for this run only, "
                                          "and you will be asked for it again the next time Folvane starts.");
    return kSignedIn;
}

QString GalleryAccountListing::noPasswordText(const GalleryObjectPtr& account)
{
    return QStringLiteral("Folvane holds no password for the ") + (account ? account->type : QString())
           + QStringLiteral(" account ") + (account ? account->username : QString())
           + QStringLiteral(" (it was not kept in your settings), so it did not sign in. Please sign in again.");
}

void GalleryAccountListing::begin()
{
    ++m_begun;
    m_listedWell = false;
    m_toldBefore = m_panel.messagesShown();
}

void GalleryAccountListing::listed()
{
    m_listedWell = m_panel.messagesShown() == m_toldBefore;
}

void GalleryAccountListing::showSignedIn(const std::function<void()>& list, bool announce)
{
    const int begun = m_begun;
    m_panel.setccstate(QStringLiteral("gallery"), QString());
    if (m_begun == begun && list)
        list();
    if (announce && m_listedWell)
        m_panel.showMessage(signedInText(m_panel.currentGO()));
}
