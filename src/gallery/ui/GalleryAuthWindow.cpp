#include "gallery/ui/GalleryAuthWindow.h"

#include "gallery/OAuthLoopback.h"
#include "gallery/ui/PlainMessageBox.h"
#include "ui/WindowKeyboard.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelLight.h"
#include "widgets/ZSLabelStandard.h"
#include "widgets/controls/CCTextField.h"
#include "widgets/controls/DesktopOpen.h"

namespace {

ZSButtonPicture* pictureButton(QWidget* parent, const char* name, const QRect& geometry, const char* picture)
{
    auto* b = ZSButtonPicture::withOnePicture(parent, QString::fromLatin1(picture), geometry, QColor(234, 234, 234));
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// https, no user information, and exactly the configured host and port.
bool isServicePage(const QUrl& address, const QString& host)
{
    const QUrl expected(QStringLiteral("https://") + host, QUrl::StrictMode);
    return !host.isEmpty() && expected.isValid() && expected.userInfo().isEmpty() && expected.path().isEmpty()
           && !expected.host().isEmpty() && address.isValid() && address.scheme() == QLatin1String("https")
           && address.userInfo().isEmpty() && address.host() == expected.host() && address.port() == expected.port();
}

} // namespace

GalleryAuthWindow::GalleryAuthWindow(const Design& design, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_design(design)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(design.title);
    setFixedSize(600, 250);

    m_heading = new ZSLabelStandard(this);
    m_heading->setObjectName(QStringLiteral("WQLabel1"));
    m_heading->setGeometry(design.heading);
    m_heading->setText(design.headingText);
    m_heading->setBold(true);

    m_explanation = new ZSLabelLight(this);
    m_explanation->setObjectName(QStringLiteral("WQLabel2"));
    m_explanation->setGeometry(design.explanation);
    m_explanation->setText(design.explanationText);
    m_explanation->setWordWrap(true);
    m_explanation->setTransparent(true);

    m_code = new CCTextFieldSmall(this);
    m_code->setObjectName(QStringLiteral("TextField1"));
    m_code->setGeometry(design.code);
    m_code->setCueTextDefault(design.cue);
    m_code->setPasswordField(false);
    m_code->hide();

    m_authorise = pictureButton(this, "ZSButtonPictureAuth", design.authorise, "greyAuthorize");
    m_verify = pictureButton(this, "ZSButtonPictureVerify", design.verify, "greyVerify");
    m_verify->hide();
    connect(m_authorise, &ZSButtonPicture::Action, this, &GalleryAuthWindow::ZSButtonPictureAuth_Action);
    connect(m_verify, &ZSButtonPicture::Action, this, &GalleryAuthWindow::ZSButtonPictureVerify_Action);
    // Return presses the shown button: Authorize, then Verify.
    WindowKeyboard::adopt(this, {.escape = {}, .enter = [this] {
                                     if (m_verify->isVisible())
                                         ZSButtonPictureVerify_Action();
                                     else if (m_authorise->isVisible())
                                         ZSButtonPictureAuth_Action();
                                 }});
    // However the window goes (its close button, Escape, or after the
    // hand-over), the panel hears of it.
    connect(this, &QDialog::finished, this, &GalleryAuthWindow::tellClosed);
}

void GalleryAuthWindow::tellClosed()
{
    if (m_closedTold)
        return;
    m_closedTold = true;
    if (GalleryPanelHost* panel = ccGal())
        panel->authorisationWindowClosed();
}

void GalleryAuthWindow::setCcGal(GalleryPanelHost* panel)
{
    m_panel = panel;
    m_panelGuard = panel ? panel->panelWidget() : nullptr;
}

GalleryPanelHost* GalleryAuthWindow::ccGal() const
{
    return m_panelGuard ? m_panel : nullptr;
}

void GalleryAuthWindow::adoptListener(OAuthLoopback* loopback)
{
    if (m_loopback && m_loopback != loopback)
        m_loopback->deleteLater();
    m_loopback = loopback;
    if (!loopback)
        return;
    loopback->setParent(this);
    connect(loopback, &OAuthLoopback::codeReceived, this, [this](const QString& code) {
        m_code->setTextDefault(code);
        ZSButtonPictureVerify_Action();
    });
}

void GalleryAuthWindow::ZSButtonPictureAuth_Action()
{
    const QUrl address = authorisationAddress();
    setFixedHeight(static_cast<int>(m_verify->y() + 1.5 * m_verify->height()));
    m_authorise->hide();
    m_verify->show();
    m_explanation->setText(m_design.pasteText);
    m_code->show();
    m_code->setEnabled(true);
    // The code is pasted next: the field takes the keyboard.
    m_code->TextField1()->setFocus(Qt::OtherFocusReason);
    // Only the service's own page opens: https on the configured host.
    if (!isServicePage(address, authorisationHost())) {
        PlainMessageBox::show(this, QStringLiteral("The authorisation page's address is not set up correctly, so it was not opened."));
        return;
    }
    DesktopOpen::open(address);
}

void GalleryAuthWindow::ZSButtonPictureVerify_Action()
{
    const QString code = m_code->textDefault();
    if (code.isEmpty()) {
        PlainMessageBox::show(this, QStringLiteral("Please paste the code that ") + m_design.service
                                        + QStringLiteral(" showed you, then press Verify."));
        m_code->TextField1()->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (existingOauth)
        existingOauth->verificationCode = code;
    if (GalleryPanelHost* panel = ccGal(); panel && !finish(*panel)) {
        // The client has said why, in a box over the gallery window, which
        // is active again once the box is closed: this window takes the
        // keyboard back, and the photographer pastes the code again.
        raise();
        activateWindow();
        m_code->TextField1()->selectAll();
        m_code->TextField1()->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (m_loopback)
        m_loopback->close();
    // The hand-over may have hidden the window already, which then closes
    // without a dialog's ending of its own.
    tellClosed();
    close();
}
