#include "gallery/ui/CCGalleryChoices.h"

#include "app/AppContext.h"
#include "gallery/GallerySettings.h"
#include "gallery/ui/CCGallery.h"
#include "gallery/ui/CCGalleryOther.h"
#include "gallery/ui/PlainMessageBox.h"
#include "gallery/ui/WindowGallery.h"
#include "prefs/Preferences.h"
#include "widgets/MenuPopUp.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelLight.h"
#include "widgets/ZSPopup.h"
#include "widgets/controls/CCTextField.h"

#include <QLabel>

const QStringList CCGalleryChoices::kServices{QStringLiteral("ShootProof"), QStringLiteral("Pixieset"),
                                              QStringLiteral("Pic-Time"),   QStringLiteral("Pass"),
                                              QStringLiteral("SmugMug"),    QStringLiteral("PhotoShelter"),
                                              QStringLiteral("Zenfolio"),   QStringLiteral("Other ...")};
const QString CCGalleryChoices::kEmailCue = QStringLiteral("name@example.com");

namespace {
const QColor kButtonGrey(234, 234, 234);

bool is(const QString& text, const char* name)
{
    return text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

bool containsText(const QStringList& list, const QString& text)
{
    return list.contains(text, Qt::CaseInsensitive);
}

ZSLabelLight* label(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* l = new ZSLabelLight(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setText(text);
    l->setGeometry(geometry);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setFocusPolicy(Qt::NoFocus);
    return l;
}

CCTextFieldSmall* field(QWidget* parent, const char* name, const QString& cue, bool password, const QRect& geometry)
{
    auto* f = new CCTextFieldSmall(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setGeometry(geometry);
    f->setCueTextDefault(cue);
    f->setPasswordField(password);
    f->setVisible(false);
    return f;
}

Preferences* store()
{
    return appContext().prefs;
}
} // namespace

CCGalleryChoices::CCGalleryChoices(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CCGalleryChoices"));
    resize(DesignWidth, DesignHeight);
    m_ok = ZSButtonPicture::withOnePicture(this, QStringLiteral("greyok"), QRect(380, 131, 120, 33), kButtonGrey);
    m_ok->setObjectName(QStringLiteral("ZSButtonPictureOK"));
    m_cancel = ZSButtonPicture::withOnePicture(this, QStringLiteral("greycancel"), QRect(248, 131, 120, 33), kButtonGrey);
    m_cancel->setObjectName(QStringLiteral("ZSButtonPictureCancel"));
    m_passwordLabel = label(this, "ZSLabelPassword", QStringLiteral("Gallery Password"), QRect(100, 163, 107, 20));
    m_passwordLabel->setVisible(false);
    m_password = field(this, "Textfieldpassword", QStringLiteral("password"), true, QRect(224, 161, 276, 23));
    m_username = field(this, "Textfieldusername", QStringLiteral("username"), false, QRect(224, 131, 276, 23));
    m_usernameLabel = label(this, "ZSLabelUsername", QStringLiteral("Gallery Username"), QRect(100, 131, 107, 20));
    m_usernameLabel->setVisible(false);
    m_services = new ZSPopup(this);
    m_services->setObjectName(QStringLiteral("ZSPopupGalleryCompanies"));
    m_services->setGeometry(224, 88, 276, 23);
    m_services->setFocusPolicy(Qt::NoFocus);
    m_providerLabel = label(this, "ZSLabelUsername1", QStringLiteral("Gallery provider"), QRect(100, 88, 112, 20));
    m_heading = new QLabel(QStringLiteral("Send to Gallery"), this);
    m_heading->setObjectName(QStringLiteral("Label6"));
    m_heading->setGeometry(100, 56, 288, 20);
    QFont headingFont = m_heading->font();
    headingFont.setBold(true);
    headingFont.setPointSize(13);
    m_heading->setFont(headingFont);
    QPalette headingPalette = m_heading->palette();
    headingPalette.setColor(QPalette::WindowText, QColor(51, 51, 51));
    m_heading->setPalette(headingPalette);

    for (ZSButtonPicture* b : {m_ok, m_cancel})
        b->setFocusPolicy(Qt::NoFocus);
    // The password field comes first in the keyboard order, as laid out.
    setTabOrder(m_password->TextField1(), m_username->TextField1());

    connect(m_ok, &ZSButtonPicture::Action, this, &CCGalleryChoices::ZSButtonPictureOK_Action);
    connect(m_cancel, &ZSButtonPicture::Action, this, &CCGalleryChoices::ZSButtonPictureCancel_Action);
    m_services->PopupOptions = [](QMenu& menu) { return MenuPopUp::popUp(menu); };
    connect(m_services, &ZSPopup::Change, this, &CCGalleryChoices::ZSPopupGalleryCompanies_Change);
    // Return, in a login field or anywhere else in the window, is OK: the
    // window presses it (WindowGallery), once.
    Event_Open();
}

void CCGalleryChoices::tell(const QString& text)
{
    PlainMessageBox::show(this, text);
}

void CCGalleryChoices::ZSButtonPictureOK_Action()
{
    rezorGallerytime();
}

void CCGalleryChoices::ZSButtonPictureCancel_Action()
{
    if (parentwindow)
        parentwindow->close();
}

void CCGalleryChoices::ZSPopupGalleryCompanies_Change(const QString&)
{
    UpdateFieldLabels(false);
    // A service signed in with a name and a password shows its fields now:
    // the typing that follows the choice goes into the first of them, as in
    // any form just opened.
    if (m_username->isVisibleTo(this) && m_username->isEnabled())
        m_username->TextField1()->setFocus(Qt::OtherFocusReason);
}

void CCGalleryChoices::Event_Open()
{
    populateGalleryDetails();
}

void CCGalleryChoices::getdefaults()
{
    m_services->DeleteAllRows();
    m_services->Options = kServices;
    m_services->setCurrentText(kServices.first());
}

void CCGalleryChoices::populateGalleryDetails()
{
    const QStringList stored = store() ? store()->getSavedGalleryNames() : QStringList();
    if (stored.isEmpty()) {
        getdefaults();
        return;
    }
    m_services->DeleteAllRows();
    QStringList options = stored;
    for (const QString& service : kServices)
        if (service != kServices.last() && !containsText(options, service))
            options << service;
    options << kServices.last();
    m_services->Options = options;
    m_services->setCurrentText(options.first());
}

void CCGalleryChoices::setup(bool)
{
    populateGalleryDetails();
    UpdateFieldLabels(false);
}

void CCGalleryChoices::UpdateFieldLabels(bool)
{
    const int fullTop = m_password->y() + m_password->height() + m_services->height();
    const int compactTop = m_services->y() + 2 * m_services->height();
    const QString entry = m_services->CurrentText();
    auto placeButtons = [this](int top) {
        m_cancel->move(m_cancel->x(), top);
        m_ok->move(m_ok->x(), top);
    };
    if (is(entry, "PhotoShelter") || is(entry, "Zenfolio")) {
        const bool stored = store() && store()->getGallery(entry);
        if (stored) {
            placeButtons(compactTop);
            m_password->setVisible(false);
            m_passwordLabel->setVisible(false);
            m_username->setVisible(false);
            m_usernameLabel->setVisible(false);
        } else {
            placeButtons(fullTop);
            m_password->setVisible(true);
            m_username->setEnabled(true);
            m_passwordLabel->setVisible(true);
            m_username->setVisible(true);
            m_usernameLabel->setVisible(true);
        }
        const bool email = is(entry, "PhotoShelter");
        m_usernameLabel->setText(email ? QStringLiteral("Gallery Email") : QStringLiteral("Gallery Username"));
        m_username->setCueTextDefault(email ? kEmailCue : QStringLiteral("username"));
        return;
    }
    const bool byName = is(entry, "SmugMug") || is(entry, "ShootProof");
    placeButtons(compactTop);
    m_usernameLabel->setText(byName ? QStringLiteral("Gallery Username") : QStringLiteral("Gallery Email"));
    m_password->setVisible(false);
    m_username->setEnabled(false);
    m_username->setVisible(false);
    m_usernameLabel->setVisible(false);
    m_passwordLabel->setVisible(false);
    m_username->setCueTextDefault(byName ? QStringLiteral("username") : kEmailCue);
}

void CCGalleryChoices::signInAgainAs(const QString& username)
{
    if (!m_username->isVisibleTo(this) || !m_username->isEnabled())
        return;
    if (!username.isEmpty())
        m_username->setTextDefault(username);
    // The password it had is the one missing or refused.
    m_password->setTextDefault(QString());
    CCTextFieldSmall* first = m_username->textDefault().isEmpty() ? m_username : m_password;
    first->TextField1()->setFocus(Qt::OtherFocusReason);
}

void CCGalleryChoices::mapValuesTocurrentgallery()
{
    if (!parentwindow)
        return;
    auto account = std::make_shared<GalleryObject>();
    account->thisOauth = std::make_shared<oAuth>();
    parentwindow->currentgallery = account;
    parentwindow->CCGallery1()->currentGOAccount = account;
    parentwindow->CCGalleryOther1()->currentGO = account;
    const QString entry = m_services->CurrentText();
    for (const QString& service : kServices) {
        if (service == kServices.last() || !is(entry, service.toLatin1().constData()))
            continue;
        account->type = service;
        account->setDescription(service);
        // SmugMug signs in in the browser: its record carries no login.
        if (is(service, "PhotoShelter") || is(service, "Zenfolio")) {
            account->username = m_username->textDefault();
            account->password = m_password->textDefault();
        }
        if (is(service, "Zenfolio"))
            account->url = GallerySettings::zenfolioApiEndpoint();
        return;
    }
}

void CCGalleryChoices::rezorGallerytime()
{
    if (!parentwindow)
        return;
    const QString entry = m_services->CurrentText();
    if (GalleryObjectPtr stored = store() ? store()->getGallery(entry) : nullptr) {
        if (!stored->thisOauth)
            stored->thisOauth = std::make_shared<oAuth>();
        parentwindow->currentgallery = stored;
        parentwindow->CCGallery1()->currentGOAccount = stored;
        parentwindow->setccstate(QStringLiteral("gallery"), QString());
        return;
    }
    CCGallery* upload = parentwindow->CCGallery1();
    if (is(entry, "ShootProof") || is(entry, "SmugMug")) {
        mapValuesTocurrentgallery();
        upload->signInNewAccount(parentwindow->currentgallery);
        return;
    }
    if (is(entry, "PhotoShelter") || is(entry, "Zenfolio")) {
        if (m_password->textDefault().isEmpty() || m_username->textDefault().isEmpty()) {
            tell(QStringLiteral("Please enter your login details before continuing"));
            return;
        }
        const QString name = m_username->textDefault();
        if (is(entry, "Zenfolio") && name.contains(QLatin1Char('@')) && name.contains(QLatin1Char('.'))) {
            tell(QStringLiteral("Please make sure you are entering a username and not an email for Zenfolio"));
            m_username->TextField1()->selectAll();
            return;
        }
        mapValuesTocurrentgallery();
        const GalleryObjectPtr account = parentwindow->currentgallery;
        upload->signInNewAccount(account);
        // A good sign-in stored the account: it is kept for the next start.
        if (account && account->thisOauth && !account->thisOauth->hasNoToken() && store())
            store()->save();
        return;
    }
    if (is(entry, "Other ...")) {
        parentwindow->setccstate(QStringLiteral("other"), QString());
        return;
    }
    mapValuesTocurrentgallery();
    parentwindow->setccstate(QStringLiteral("other"), QString());
}
