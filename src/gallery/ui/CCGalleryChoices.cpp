#include "gallery/ui/CCGalleryChoices.h"

#include "app/AppContext.h"
#include "gallery/ui/CCGallery.h"
#include "gallery/ui/PlainMessageBox.h"
#include "gallery/ui/WindowGallery.h"
#include "prefs/Preferences.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelStandard.h"

#include <QLineEdit>

namespace {
const QString kService = QStringLiteral("PhotoShelter");
const QColor kPanelGrey(234, 234, 234);
} // namespace

CCGalleryChoices::CCGalleryChoices(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CCGalleryChoices"));
    resize(DesignWidth, DesignHeight);
    m_heading = new ZSLabelStandard(this);
    m_heading->setObjectName(QStringLiteral("LabelService"));
    m_heading->setText(QStringLiteral("Connect your PhotoShelter account"));
    m_heading->setGeometry(99, 40, 400, 22);
    m_heading->setBold(true);
    m_explanation = new ZSLabelStandard(this);
    m_explanation->setObjectName(QStringLiteral("LabelExplanation"));
    m_explanation->setText(QStringLiteral("Sign in with the e-mail address and password of your PhotoShelter account."));
    m_explanation->setGeometry(99, 70, 400, 40);
    m_explanation->setWordWrap(true);
    m_email = new QLineEdit(this);
    m_email->setObjectName(QStringLiteral("TextFieldEmail"));
    m_email->setPlaceholderText(QStringLiteral("E-mail address"));
    m_email->setGeometry(99, 125, 400, 26);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("TextFieldPassword"));
    m_password->setPlaceholderText(QStringLiteral("Password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setGeometry(99, 165, 400, 26);
    m_cancel = ZSButtonPicture::withOnePicture(this, QStringLiteral("greycancel"), QRect(220, 240, 120, 33), kPanelGrey);
    m_cancel->setObjectName(QStringLiteral("ZSButtonPictureCancel"));
    m_connect = ZSButtonPicture::withOnePicture(this, QStringLiteral("greyconnect"), QRect(385, 240, 114, 33), kPanelGrey);
    m_connect->setObjectName(QStringLiteral("ZSButtonPictureConnect"));
    connect(m_cancel, &ZSButtonPicture::Action, this, [this] {
        if (parentwindow)
            parentwindow->close();
    });
    connect(m_connect, &ZSButtonPicture::Action, this, &CCGalleryChoices::ZSButtonPictureConnect_Action);
    connect(m_password, &QLineEdit::returnPressed, this, &CCGalleryChoices::ZSButtonPictureConnect_Action);
}

GalleryObjectPtr CCGalleryChoices::storedAccount()
{
    Preferences* prefs = appContext().prefs;
    if (!prefs)
        return nullptr;
    for (const QString& name : prefs->getSavedGalleryNames()) {
        GalleryObjectPtr account = prefs->getGallery(name);
        if (account && account->type.compare(kService, Qt::CaseInsensitive) == 0) {
            if (!account->thisOauth)
                account->thisOauth = std::make_shared<oAuth>();
            return account;
        }
    }
    return nullptr;
}

void CCGalleryChoices::setup(bool)
{
    const GalleryObjectPtr stored = storedAccount();
    m_email->setText(stored ? stored->username : QString());
    m_password->setText(stored ? stored->password : QString());
}

void CCGalleryChoices::ZSButtonPictureConnect_Action()
{
    if (!parentwindow)
        return;
    const QString email = m_email->text().trimmed();
    const QString password = m_password->text();
    if (email.isEmpty() || password.isEmpty()) {
        PlainMessageBox::show(this, QStringLiteral("Please enter an email and password"));
        return;
    }
    GalleryObjectPtr account = storedAccount();
    if (!account || account->username != email || account->password != password) {
        // A new or changed login signs in afresh under the service's name.
        account = std::make_shared<GalleryObject>();
        account->type = kService;
        account->setDescription(kService);
        account->username = email;
        account->password = password;
        account->thisOauth = std::make_shared<oAuth>();
    }
    parentwindow->currentgallery = account;
    CCGallery* panel = parentwindow->CCGallery1();
    panel->currentGOAccount = account;
    if (!account->thisOauth->hasNoToken()) {
        parentwindow->setccstate(QStringLiteral("gallery"), QString());
        return;
    }
    panel->signInNewAccount(account);
    // A good sign-in stored the account: it is kept for the next start.
    if (!account->thisOauth->hasNoToken())
        if (Preferences* prefs = appContext().prefs)
            prefs->save();
}
