#pragma once
#include "support/TempHome.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// A private home with its own Folvane folder for one test.
class PreferencesTest : public ::testing::Test {
protected:
    TempHome home;

    QString prefsPath() const { return home.folvaneConfigDir() + "/preferences.txt"; }

    void writePrefsFile(const QByteArray& bytes) const
    {
        home.makeFolvaneConfigDir();
        QFile file(prefsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QByteArray readPrefsFile() const
    {
        QFile file(prefsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};
