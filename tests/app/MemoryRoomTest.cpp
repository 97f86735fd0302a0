// Whether the process may take a large amount of memory, and which limit
// it passes where it may not.
#include "app/MemoryRoom.h"

#include <QFile>
#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

// Lowers the process's limit on its address space while it lives.
class AddressLimit {
public:
    explicit AddressLimit(qint64 bytes)
    {
        getrlimit(RLIMIT_AS, &m_before);
        rlimit lowered = m_before;
        lowered.rlim_cur = rlim_t(bytes);
        m_set = setrlimit(RLIMIT_AS, &lowered) == 0;
    }
    ~AddressLimit() { setrlimit(RLIMIT_AS, &m_before); }
    bool set() const { return m_set; }

private:
    rlimit m_before{};
    bool m_set = false;
};

qint64 addressSpace()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readLine().split(' ').value(0).toLongLong() * 4096;
}

} // namespace

TEST(MemoryRoom, RoomIsGivenAndARefusalNamesTheLimitItPasses)
{
    EXPECT_EQ(MemoryRoom::whyNoRoomFor(qint64(64) << 20), QString());
    EXPECT_EQ(MemoryRoom::whyNoRoomFor(0), QString());

    // More than any machine's address space: the machine is named.
    const QString machine = MemoryRoom::whyNoRoomFor(qint64(1) << 50);
    EXPECT_TRUE(machine.startsWith(QLatin1String("about 1,073,741,824 MB more, and this machine ")))
        << machine.toStdString();

    {
        const AddressLimit limit(addressSpace() + (qint64(512) << 20));
        ASSERT_TRUE(limit.set());
        EXPECT_EQ(MemoryRoom::whyNoRoomFor(qint64(64) << 20), QString());
        const QString why = MemoryRoom::whyNoRoomFor(qint64(1) << 30);
        EXPECT_TRUE(why.startsWith(QLatin1String("about 1,024 MB more, and this process may use no more than ")))
            << why.toStdString();
        EXPECT_TRUE(why.contains(QLatin1String(" MB (its address limit, "))) << why.toStdString();
    }
    EXPECT_EQ(MemoryRoom::whyNoRoomFor(qint64(1) << 30), QString());
}
