// Photographers' builds carry nothing of the maker's tool.
#include <QFile>
#include <gtest/gtest.h>

TEST(MakerToolsBuild, TheDefaultProgramHoldsNoneOfTheToolsTexts)
{
#ifdef FOLVANE_MAKER_TOOLS
    GTEST_SKIP() << "this build links the maker's tool";
#else
    QFile program(FOLVANE_EXECUTABLE);
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    const QByteArray bytes = program.readAll();
    // Texts stand in the program as bytes or, from QStringLiteral, as UTF-16.
    const auto holds = [&bytes](const char* text) {
        const QString s = QString::fromLatin1(text);
        const QByteArray utf16(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
        return bytes.contains(text) || bytes.contains(utf16);
    };
    for (const char* text : {"supplierVQPrevision", "All Suppliers Marn code", "Upload Album Supplier",
                             "Suppliers Dev Code v"})
        EXPECT_FALSE(holds(text)) << text;
    // The heading itself is there: only its opener is missing.
    EXPECT_TRUE(holds("ZSButtonIcon3"));
#endif
}
