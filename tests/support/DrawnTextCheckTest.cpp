// The drawn-text check finds what a reader would miss and passes what fits.
#include "support/DrawnTextCheck.h"

#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont font = l->font();
    font.setPixelSize(12);
    l->setFont(font);
    l->setGeometry(geometry);
    return l;
}

TEST(DrawnTextCheck, FindsCutShortenedAndBoxedTextsAndPassesTheRest)
{
    QWidget window;
    window.resize(400, 200);
    label(&window, "Fits", QStringLiteral("Album"), QRect(10, 10, 200, 20));
    label(&window, "TooNarrow", QStringLiteral("3500 Flush Series 12x12 Square"), QRect(10, 40, 60, 20));
    label(&window, "TooLow", QStringLiteral("Spreads"), QRect(10, 70, 200, 6));
    label(&window, "Shortened", QStringLiteral("Trim = .25 inc\u2026"), QRect(10, 100, 200, 20));
    label(&window, "Boxed", QStringLiteral("Click OK to download.") + QChar(0x000B), QRect(10, 130, 300, 20));
    const QStringList found = DrawnTextCheck::faults(&window);
    const QString all = found.join(QLatin1Char('\n'));
    EXPECT_FALSE(all.contains(QLatin1String("Fits"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("TooNarrow: \"3500 Flush Series 12x12 Square\" is cut off at the side")))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("TooLow: \"Spreads\" is cut off above or below"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Shortened: \"Trim = .25 inc\u2026\" is shortened"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("(U+000B)"))) << all.toStdString();
    EXPECT_EQ(found.size(), 4);

    // Where the design shortens, an ellipsis is no fault.
    EXPECT_FALSE(DrawnTextCheck::faults(&window, {QStringLiteral("Shortened")})
                     .join(QLatin1Char('\n'))
                     .contains(QLatin1String("is shortened")));
}

} // namespace
