#include "app/PasswordCipher.h"

#include <QStringList>
#include <gtest/gtest.h>

using Globals::PWencryption;

TEST(PasswordCipherTest, RoundTripsAsciiAndNonAsciiUnderTheInstallationsKey)
{
    for (const QString& password : {QStringLiteral("secret"), QStringLiteral("pass word"),
                                    QStringLiteral("Grüße-密码-🙂"), QStringLiteral("12345678")}) {
        const QString stored = PWencryption(password, "encrypt");
        EXPECT_FALSE(stored.isEmpty());
        EXPECT_NE(stored, password);
        EXPECT_EQ(PWencryption(stored, "decrypt"), password) << password.toStdString();
    }
}

TEST(PasswordCipherTest, TrimsOnlyWhenEnciphering)
{
    EXPECT_EQ(PWencryption(PWencryption("  in side  ", "ENCRYPT"), "Decrypt"), "in side");
}

TEST(PasswordCipherTest, EmptyInputsAndUnknownModesGiveEmptyText)
{
    EXPECT_EQ(PWencryption("", "encrypt"), "");
    EXPECT_EQ(PWencryption("", "decrypt"), "");
    EXPECT_EQ(PWencryption("abc", ""), "");
    EXPECT_EQ(PWencryption("abc", "scramble"), "");
}

TEST(PasswordCipherTest, LongPasswordsBreakIntoBase64LinesAndStillRoundTrip)
{
    const QString password = QString("abcdefghij0123456789").repeated(3); // 60 characters
    const QString stored = PWencryption(password, "encrypt");
    const QStringList lines = stored.split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), 76);
    EXPECT_EQ(PWencryption(stored, "decrypt"), password);
}

TEST(PasswordCipherTest, AnotherKeyGivesOtherTextWithoutFailing)
{
    const QString stored = PWencryption("hunter22", "encrypt", "key1key1k1");
    EXPECT_EQ(PWencryption(stored, "decrypt", "key1key1k1"), "hunter22");
    EXPECT_NE(PWencryption(stored, "decrypt", "otherkey99"), "hunter22");
    EXPECT_NO_THROW(PWencryption("not base64 at all!", "decrypt"));
}
