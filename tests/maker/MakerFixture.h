#pragma once
// A private home with the application's catalogue store (replaced on every
// save, as the application does), scripted answers, and the maker's
// services pointed at a fake version file.
#include "app/AppContext.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"
#include "suppliers/SupplierAlbum.h"
#include "suppliers/SupplierPreferences.h"
#include "maker/MakerServices.h"

#include <QFile>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

class MakerTest : public ::testing::Test {
protected:
    TempHome home; // first: the store and the Desktop live in it
    void SetUp() override
    {
        SupplierPreferences::setApplicationStoreReplacer([this](std::unique_ptr<SupplierPreferences> fresh) {
            store = std::move(fresh);
            appContext().supplierPrefs = store.get();
        });
        store = std::make_unique<SupplierPreferences>();
        appContext().supplierPrefs = store.get();
        resetMakerServices();
        makerServices().fetch = [this](const QString& url, int) {
            fetched << url;
            return onlineVersionText;
        };
        makerServices().beep = [this] { ++beeps; };
        qputenv("FOLVANE_SETTING_SERVERADDRESS", "https://maker.test");
    }
    void TearDown() override
    {
        SupplierPreferences::setApplicationStoreReplacer({});
        appContext().supplierPrefs = nullptr;
        resetMakerServices();
        qunsetenv("FOLVANE_SETTING_SERVERADDRESS");
    }

    static std::shared_ptr<SupplierAlbum> size(const QString& name, double width, double height, double trim,
                                               qint64 dpi)
    {
        auto s = std::make_shared<SupplierAlbum>();
        s->Name = name;
        s->Width = width;
        s->Height = height;
        s->Trim = trim;
        s->DPI = dpi;
        return s;
    }
    // Stores and saves a supplier at a version (the store is then replaced).
    void addStored(const QString& name, QList<std::shared_ptr<SupplierAlbum>> sizes)
    {
        Supplier s;
        s.Name = name;
        s.AlbumSizes = std::move(sizes);
        store->setValueSupplier(s);
        store->save();
    }
    void setLocalVersion(qint64 major, qint64 minor)
    {
        store->setValue("MajorVersion", major);
        store->setValue("MinorVersion", minor);
        store->save();
    }
    QString desktop(const QString& name) const { return home.desktopDir() + "/" + name; }
    static QByteArray readAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QStringList lines(const QString& path) { return QString::fromUtf8(readAll(path)).split('\n'); }

    std::unique_ptr<SupplierPreferences> store;
    ScriptedAnswers answers;
    QString onlineVersionText = "majorversion=2<newItem>minorversion=53<newItem>file=suppliersv1.txt<newItem>";
    QStringList fetched;
    int beeps = 0;
};
