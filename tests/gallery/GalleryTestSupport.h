#pragma once
// The gallery upload panel as the gallery clients and windows see it, with
// plain values: a flat list of rows, the messages shown, the window states
// asked for. Expanding a row runs the PhotoShelter client's expand handling
// and loading the tree its loadTree, as the panel does for a PhotoShelter
// account. The fixture gives each test a private home with a preference
// store, the fake gallery server and a fixed clock.
#include "app/AppContext.h"
#include "gallery/GalleryPanelHost.h"
#include "gallery/OAuthLoopback.h"
#include "gallery/PhotoShelterClient.h"
#include "gallery/PhotoShelterSignIn.h"
#include "prefs/Preferences.h"
#include "support/FakeGalleryServer.h"
#include "support/TempHome.h"

#include <QWidget>
#include <gtest/gtest.h>

class FakePanelHost : public GalleryPanelHost {
public:
    struct Row {
        QString text;
        bool folder = false;
        int depth = 0;
        QVariant cellTag;
        QVariant rowTag;
        bool expanded = false;
        bool status = false; // a status row, not a gallery
    };
    struct Message {
        QString text;
        QString title;
    };

    GalleryObjectPtr current;
    PhotoShelterClient* client = nullptr;
    QList<Row> rows;
    int selected = -1;
    int last = -1;
    QList<Message> messages;
    QStringList states;
    int refills = 0;
    int labelUpdates = 0;
    QStringList signInNames;
    int loads = 0;
    bool panelEnabled = true;
    bool listEnabled = true;
    int panelDisables = 0;
    QStringList folderCalls;
    QStringList galleryCalls;
    int smugMugFinishes = 0;
    int smugMugWindows = 0;
    std::unique_ptr<OAuthLoopback> smugMugListener;
    QList<std::shared_ptr<oAuth>> shootProofFinishes;
    // The token a ShootProof code exchange gives; empty: the code is refused.
    QString shootProofGrant = QStringLiteral("granted");
    std::function<void()> onMessage;
    // Runs when a code is refused, as the box that says so would.
    std::function<void()> onShootProofRefusal;
    // Another service's client: what expanding a row, loading the tree and
    // creation run when no PhotoShelter client is set.
    std::function<void(int)> expandHook;
    std::function<void()> loadHook;
    std::function<void(const QString&, const QString&)> folderHook;
    std::function<void(const QString&, const QString&)> galleryHook;
    QWidget widget;

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const Message& m : messages)
            texts << m.text;
        return texts;
    }
    QStringList rowTexts() const
    {
        QStringList texts;
        for (const Row& r : rows)
            texts << QString(r.depth * 2, QLatin1Char(' ')) + r.text;
        return texts;
    }

    GalleryObjectPtr currentGO() const override { return current; }
    int ListIndex() const override { return selected; }
    int ListCount() const override { return int(rows.size()); }
    int LastIndex() const override { return last; }
    void DeleteAllRows() override
    {
        rows.clear();
        selected = -1;
    }
    void AddRow(const QString& text) override { add(text, false); }
    void AddStatusRow(const QString& text) override
    {
        add(text, false);
        rows[last].status = true;
    }
    void AddFolder(const QString& text) override { add(text, true); }
    void InsertRow(int index, const QString& text, int depth) override { insert(index, text, depth, false); }
    void InsertFolder(int index, const QString& text, int depth) override { insert(index, text, depth, true); }
    QString CellText(int row) const override { return rows.value(row).text; }
    QVariant CellTag(int row) const override { return rows.value(row).cellTag; }
    void setCellTag(int row, const QVariant& tag) override { rows[row].cellTag = tag; }
    QVariant RowTag(int row) const override { return rows.value(row).rowTag; }
    void setRowTag(int row, const QVariant& tag) override { rows[row].rowTag = tag; }
    int RowDepth(int row) const override { return rows.value(row).depth; }
    bool Expanded(int row) const override { return rows.value(row).expanded; }
    void setExpanded(int row, bool expanded) override
    {
        if (rows[row].expanded == expanded)
            return;
        rows[row].expanded = expanded;
        if (expanded) {
            if (client)
                client->expandRow(row);
            else if (expandHook)
                expandHook(row);
            return;
        }
        while (row + 1 < rows.size() && rows[row + 1].depth > rows[row].depth)
            rows.removeAt(row + 1);
    }
    void setListEnabled(bool enabled) override { listEnabled = enabled; }
    void setPanelEnabled(bool enabled) override
    {
        panelEnabled = enabled;
        if (!enabled)
            ++panelDisables;
    }
    void loadGallery(bool) override
    {
        ++loads;
        if (client)
            client->loadTree();
        else if (loadHook)
            loadHook();
    }
    void setccstate(const QString& state, const QString& service) override { states << state + "/" + service; }
    void refillChoices() override { ++refills; }
    void updateChoiceFieldLabels() override { ++labelUpdates; }
    void signInAgainAs(const QString& username) override { signInNames << username; }
    void createFolder(const QString& name, const QString& description) override
    {
        folderCalls << name + "|" + description;
        if (client)
            client->photoShelterCreateFolder(name, description);
        else if (folderHook)
            folderHook(name, description);
    }
    void createGallery(const QString& name, const QString& description) override
    {
        galleryCalls << name + "|" + description;
        if (client)
            client->photoShelterCreateGallery(name, description);
        else if (galleryHook)
            galleryHook(name, description);
    }
    void smugMugFinishTokenAndLoad(bool) override { ++smugMugFinishes; }
    void openSmugMugAuthWindow(OAuthLoopback* listener) override
    {
        ++smugMugWindows;
        smugMugListener.reset(listener);
    }
    void shootProofFinishTokenAndLoad(bool, const std::shared_ptr<oAuth>& record) override
    {
        shootProofFinishes << record;
        if (record)
            record->accessToken = shootProofGrant;
        if (shootProofGrant.isEmpty() && onShootProofRefusal)
            onShootProofRefusal();
    }
    QWidget* panelWidget() const override { return const_cast<QWidget*>(&widget); }

protected:
    void presentMessage(const QString& text, const QString& title) override
    {
        messages << Message{text, title};
        if (onMessage)
            onMessage();
    }

private:
    void add(const QString& text, bool folder)
    {
        rows << Row{text, folder, 0, {}, {}, false};
        last = int(rows.size()) - 1;
    }
    void insert(int index, const QString& text, int depth, bool folder)
    {
        rows.insert(index, Row{text, folder, depth, {}, {}, false});
        if (selected >= index)
            ++selected;
        last = index;
    }
};

inline GalleryObjectPtr photoShelterAccount(const QString& email, const QString& password)
{
    auto account = std::make_shared<GalleryObject>();
    account->type = QStringLiteral("PhotoShelter");
    account->setDescription(QStringLiteral("PhotoShelter"));
    account->username = email;
    account->password = password;
    account->thisOauth = std::make_shared<oAuth>();
    return account;
}

class GalleryTest : public ::testing::Test {
protected:
    static constexpr qint64 kNow = 1800000000;

    void SetUp() override
    {
        gallery.pointProgramHere();
        gallery.addPhotoShelterAccount(QStringLiteral("pat@studio.test"), QStringLiteral("s3cret"));
        prefs = std::make_unique<Preferences>();
        appContext().prefs = prefs.get();
        oAuth::setClock([this] { return now; });
        PhotoShelterSignIn::waits() = PhotoShelterSignIn::Waits{3, 3, 2};
        panel.client = &client;
        panel.current = photoShelterAccount(QStringLiteral("pat@studio.test"), QStringLiteral("s3cret"));
    }
    void TearDown() override
    {
        oAuth::setClock({});
        PhotoShelterSignIn::waits() = PhotoShelterSignIn::Waits{};
        appContext().prefs = nullptr;
        EXPECT_TRUE(gallery.violations().isEmpty()) << gallery.violations().join(QLatin1Char('\n')).toStdString();
    }

    // The panel's account signed in with a token the fake knows.
    void signIn()
    {
        client.photoShelterGetToken(false);
        ASSERT_FALSE(panel.current->thisOauth->accessToken.isEmpty()) << panel.messageTexts().join(u'|').toStdString();
        panel.messages.clear();
    }

    TempHome home;
    FakeGalleryServer gallery;
    std::unique_ptr<Preferences> prefs;
    qint64 now = kNow;
    FakePanelHost panel;
    PhotoShelterClient client{panel};
};
