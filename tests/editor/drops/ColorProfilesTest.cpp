// Whether dropped files share one embedded colour profile.
#include "DropFixture.h"

#include <QColorSpace>

namespace {
QString withProfile(const QString& path, QColorSpace::NamedColorSpace space)
{
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    picture.setColorSpace(QColorSpace(space));
    EXPECT_TRUE(picture.save(path, "JPG"));
    return path;
}
} // namespace

TEST_F(DropFixture, ColourProfilesAreComparedFileByFile)
{
    const QString srgb1 = withProfile(dir.filePath("s1.jpg"), QColorSpace::SRgb);
    const QString srgb2 = withProfile(dir.filePath("s2.jpg"), QColorSpace::SRgb);
    const QString p3 = withProfile(dir.filePath("p3.jpg"), QColorSpace::DisplayP3);
    const QString plain1 = image("plain1.jpg");
    const QString plain2 = image("plain2.jpg");

    struct Case {
        QStringList files;
        bool same;
        qsizetype looked; // files whose profile was read
    };
    const QList<Case> cases{{{}, true, 0},
                            {{p3}, true, 0},
                            {{plain1, plain2}, true, 2},
                            {{dir.filePath("THISISATEXTLAYER=1"), p3}, true, 1},
                            {{srgb1, srgb2}, true, 2},
                            {{srgb1, srgb2, p3}, false, 3},
                            {{dir.path(), srgb1, plain1}, false, 2}};
    for (const Case& c : cases) {
        panel->profileFiles.clear();
        EXPECT_EQ(panel->AreColorProfilesAllTheSame(c.files), c.same) << c.files.join(',').toStdString();
        EXPECT_EQ(panel->profileFiles.size(), c.looked) << c.files.join(',').toStdString();
    }
}
