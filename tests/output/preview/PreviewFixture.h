#pragma once
// A two-spread album of tiny JPEGs written at test time, a preference store
// in a temporary home, the image pipeline behind the model's hooks, and a
// sharpening preview of the album's first spread.
#include "support/Patience.h"
#include "../../imaging/PipelineHooks.h"
#include "../PhotoSpreads.h"
#include "model/FolvaneProject.h"
#include "output/preview/PreviewSubject.h"
#include "prefs/Preferences.h"
#include "support/TempHome.h"

#include <QPointer>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

class WindowPreview;

class PreviewFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Stores the sharpening keys given (others as they are).
    void storeSettings(const std::map<QString, QString>& values);
    QString stored(const QString& key) const { return prefs->getValue(key).toString(); }
    PreviewSubject subject();
    // A new preview (deleted at tear-down unless it closed itself).
    WindowPreview* open();
    // Processes events until `done` or the time is up.
    static bool waitFor(const std::function<bool()>& done, int ms = Patience::kMs);

    TempHome home;
    std::unique_ptr<Preferences> prefs;
    PipelineHooks pipeline;
    QTemporaryDir dir;
    FolvaneProject project;
    QList<SpreadPtr> spreads;
    int editorRedraws = 0;
    QList<QPointer<WindowPreview>> windows;
};
