#pragma once
// A private home for the sibling tool's preference file, with helpers to
// lay down hand-made file bytes and read back what was written.
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

class PindralFixture : public ::testing::Test {
protected:
    QString pindralFolder() const { return home.path() + QStringLiteral("/.config/Pindral"); }
    QString preferencesPath() const { return pindralFolder() + QStringLiteral("/preferences.txt"); }

    void writePreferences(const QByteArray& bytes) const
    {
        QDir().mkpath(pindralFolder());
        QFile file(preferencesPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QByteArray preferencesBytes() const
    {
        QFile file(preferencesPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    TempHome home;
    ScriptedAnswers answers;
};
