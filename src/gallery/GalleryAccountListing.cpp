#include "gallery/GalleryAccountListing.h"

#include "gallery/GalleryPanelHost.h"

const QString GalleryAccountListing::kSignedIn = QStringLiteral("Booyah,  Configuration Looks Good!");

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
        m_panel.showMessage(kSignedIn);
}
