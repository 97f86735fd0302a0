#include "app/EmailSyntax.h"

#include <gtest/gtest.h>

TEST(EmailSyntaxTest, AcceptsOrdinaryAddressesAndRejectsMalformedOnes)
{
    struct Case {
        const char* address;
        bool wellFormed;
    };
    const Case cases[] = {
        {"carl@client.test", true},
        {"  carl@client.test\t", true}, // trimmed first
        {"c.a+rl@sub.client.co.uk", true},
        {"", false},
        {"   ", false},
        {"carl", false},
        {"carl@client", false},       // no dot in the domain
        {"@client.test", false},      // nothing before the "@"
        {"carl@@client.test", false},
        {"carl@a@client.test", false},
        {"carl@client..test", false}, // an empty label
        {"carl@.client.test", false},
        {"carl@client.test.", false},
        {"car l@client.test", false}, // a blank inside
        {"carl@client.te\nst", false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(EmailSyntax::isWellFormed(QString::fromUtf8(k.address)), k.wellFormed) << k.address;
    EXPECT_EQ(EmailSyntax::verify("carl@client.test"), 0);
    EXPECT_NE(EmailSyntax::verify("carl"), 0);
}
