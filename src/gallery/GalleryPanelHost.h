#pragma once
// What the gallery service clients and the gallery dialogs need of the
// gallery upload panel: its current account, its tree of folders and
// galleries as flat rows, the gallery window's state calls and a plain
// message box. The panel implements it; tests implement it with plain
// values.
//
// Rows are addressed by index from the top; a row has a depth (0 on the
// first level), a first-column text, a tag on its first cell and a row tag.
// Tags are QVariants: a collection's QJsonObject, a gallery id, or a listing
// (QJsonObject or QJsonArray); an invalid QVariant is "no tag".
#include "prefs/GalleryObject.h"

#include <QString>
#include <QVariant>

#include <memory>

class QWidget;
class OAuthLoopback;

class GalleryPanelHost {
public:
    virtual ~GalleryPanelHost() = default;

    // CCGallery.currentGO: the account the panel shows; null when none.
    virtual GalleryObjectPtr currentGO() const = 0;

    // The tree (CCGallery.JSONList).
    virtual int ListIndex() const = 0; // selected row, -1 when none
    virtual int ListCount() const = 0;
    virtual int LastIndex() const = 0; // the row added or inserted last
    virtual void DeleteAllRows() = 0;
    virtual void AddRow(const QString& text) = 0;
    // A row that tells the tree's state ("Loading Galleries...", "Error
    // Loading Galleries"): text only, never drawn or chosen as a gallery.
    virtual void AddStatusRow(const QString& text) = 0;
    virtual void AddFolder(const QString& text) = 0;
    virtual void InsertRow(int index, const QString& text, int depth) = 0;
    virtual void InsertFolder(int index, const QString& text, int depth) = 0;
    virtual QString CellText(int row) const = 0;
    virtual QVariant CellTag(int row) const = 0;
    virtual void setCellTag(int row, const QVariant& tag) = 0;
    virtual QVariant RowTag(int row) const = 0;
    virtual void setRowTag(int row, const QVariant& tag) = 0;
    virtual int RowDepth(int row) const = 0;
    virtual bool Expanded(int row) const = 0;
    // Expanding runs the panel's expand handling; collapsing drops the
    // row's children.
    virtual void setExpanded(int row, bool expanded) = 0;
    virtual void setListEnabled(bool enabled) = 0;

    // The panel as a whole: disabled while a request waits, so the user
    // cannot start a second one or change the rows meanwhile.
    virtual void setPanelEnabled(bool enabled) = 0;
    // CCGallery.loadGallery: rebuilds the tree of the current account.
    virtual void loadGallery(bool flag) = 0;

    // The gallery window: WindowGallery.setccstate, and the choice panel's
    // setup and UpdateFieldLabels.
    virtual void setccstate(const QString& state, const QString& service) = 0;
    virtual void refillChoices() = 0;
    virtual void updateChoiceFieldLabels() = 0;
    // Back at the choice to sign in again after the account's password was
    // missing or refused: its form shows the name or address the account
    // had, and the typing goes into the first field still empty.
    virtual void signInAgainAs(const QString& username) = 0;

    // Creation on the current account's service (CCGallery.createFolder and
    // createGallery); they report their own failures.
    virtual void createFolder(const QString& name, const QString& description) = 0;
    virtual void createGallery(const QString& name, const QString& description) = 0;
    // The SmugMug and ShootProof clients' last leg after the browser: the
    // code is in the record. ShootProof finishes the account that owns the
    // given record, whichever account the panel shows by then.
    virtual void smugMugFinishTokenAndLoad(bool showMessage) = 0;
    virtual void shootProofFinishTokenAndLoad(bool showMessage, const std::shared_ptr<oAuth>& record) = 0;
    // Opens SmugMug's authorisation window for the panel's account, where
    // the code the browser shows is pasted; listener is the loopback whose
    // address went out as the callback, or null. The window belongs to the
    // panel's widgets, so a host without windows opens nothing.
    virtual void openSmugMugAuthWindow(OAuthLoopback* listener) { (void)listener; }
    // Opens ShootProof's authorisation window for the panel's account; a
    // host without windows opens nothing.
    virtual void openShootProofAuthWindow() {}
    // An authorisation window has closed, with a code handed over or not:
    // a tree still waiting on the sign-in is told it is not signed in.
    virtual void authorisationWindowClosed() {}
    // The panel's widget: the dialogs' parent, and the guard that tells
    // them the panel still exists.
    virtual QWidget* panelWidget() const = 0;

    // The standard modal message box, one OK button, plain text; an empty
    // title shows none.
    void showMessage(const QString& text, const QString& title = QString())
    {
        ++m_messagesShown;
        presentMessage(text, title);
    }
    // How many messages the panel has shown: a step that failed after an
    // inner step told why (a sign-in renewed on the way) says nothing more,
    // so one failure makes one message.
    int messagesShown() const { return m_messagesShown; }

    // Expires when the panel is destroyed: whatever may outlive the panel
    // (a client kept by an upload run) checks it before it uses the panel.
    std::weak_ptr<const void> lifetime() const { return m_lifetime; }

protected:
    virtual void presentMessage(const QString& text, const QString& title) = 0;

private:
    std::shared_ptr<const void> m_lifetime = std::make_shared<int>(0);
    int m_messagesShown = 0;
};
