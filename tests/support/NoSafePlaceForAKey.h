#pragma once
// No keyring, and both the configuration folder and the secrets' own folder
// open to others: nowhere a cipher key can be kept safe.
#include "app/CipherKey.h"
#include "app/SecretFolder.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

inline void leaveNoSafePlaceForAKey(const TempHome& home)
{
    CipherKey::setKeyring(nullptr);
    const QString data = SecretFolder::privateFolderPath();
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 0755), 0);
    ASSERT_TRUE(QDir().mkpath(home.folvaneConfigDir()));
    ASSERT_EQ(::chmod(QFile::encodeName(home.folvaneConfigDir()).constData(), 0755), 0);
}
