#include "mainwindow/ShortcutCard.h"

namespace ShortcutCard {

const QList<Control>& controls()
{
    using K = Kind;
    // The right column's last row stands one pixel lower than the left's.
    static const QList<Control> card = {
        {QStringLiteral("ZSButtonPicture2"), K::CloseButton, QRect(380, 376, 120, 33), QString(), false, 33},
        {QStringLiteral("ZSLabel1"), K::Heading, QRect(100, 60, 84, 23), QStringLiteral("Shortcut Key"), false, 34},
        {QStringLiteral("ZSLabel3"), K::Light, QRect(426, 200, 84, 23), QStringLiteral("g"), false, 36},
        {QStringLiteral("ZSLabel4"), K::Light, QRect(302, 200, 116, 23), QStringLiteral("Ruler/Grid"), false, 37},
        {QStringLiteral("ZSLabel5"), K::Light, QRect(236, 95, 53, 23), QStringLiteral("spacebar"), false, 38},
        {QStringLiteral("ZSLabel6"), K::Light, QRect(100, 95, 136, 23), QStringLiteral("Mix it Up!"), false, 39},
        {QStringLiteral("ZSLabel7"), K::Light, QRect(236, 130, 53, 36), QStringLiteral("shift + spacebar"), true, 40},
        {QStringLiteral("ZSLabel8"), K::Light, QRect(100, 130, 136, 23), QStringLiteral("Previous Mix it Up!"), false, 41},
        {QStringLiteral("ZSLabel9"), K::Light, QRect(236, 165, 53, 23), QStringLiteral("m"), false, 42},
        {QStringLiteral("ZSLabel10"), K::Light, QRect(100, 165, 136, 23), QStringLiteral("Maximize spread/page"), false, 43},
        {QStringLiteral("ZSLabel11"), K::Light, QRect(236, 200, 53, 23), QStringLiteral("c"), false, 44},
        {QStringLiteral("ZSLabel12"), K::Light, QRect(100, 200, 136, 23), QStringLiteral("Center spread/page"), false, 45},
        {QStringLiteral("ZSLabel13"), K::Light, QRect(236, 235, 53, 23), QStringLiteral("enter"), false, 46},
        {QStringLiteral("ZSLabel14"), K::Light, QRect(100, 235, 136, 23), QStringLiteral("Bleed spread/page"), false, 47},
        {QStringLiteral("ZSLabel16"), K::Light, QRect(100, 270, 136, 23), QStringLiteral("Crop images to square"), false, 49},
        {QStringLiteral("ZSLabel15"), K::Light, QRect(236, 270, 53, 23), QStringLiteral("s"), false, 48},
        {QStringLiteral("ZSLabel17"), K::Light, QRect(236, 305, 53, 23), QStringLiteral("d"), false, 50},
        {QStringLiteral("ZSLabel18"), K::Light, QRect(100, 305, 136, 23), QStringLiteral("Crop images to 3/4"), false, 51},
        {QStringLiteral("ZSLabel19"), K::Light, QRect(236, 340, 53, 23), QStringLiteral("f"), false, 52},
        {QStringLiteral("ZSLabel20"), K::Light, QRect(100, 340, 136, 23), QStringLiteral("Crop images to 2/3"), false, 53},
        {QStringLiteral("ZSLabel21"), K::Light, QRect(426, 95, 84, 23), QStringLiteral("-"), false, 54},
        {QStringLiteral("ZSLabel22"), K::Light, QRect(302, 95, 116, 23), QStringLiteral("Decrease image size"), false, 55},
        {QStringLiteral("ZSLabel23"), K::Light, QRect(426, 130, 84, 23), QStringLiteral("+"), false, 56},
        {QStringLiteral("ZSLabel24"), K::Light, QRect(302, 130, 116, 23), QStringLiteral("Increase image size"), false, 57},
        {QStringLiteral("ZSLabel25"), K::Light, QRect(426, 270, 84, 23), QStringLiteral("b"), false, 58},
        {QStringLiteral("ZSLabel26"), K::Light, QRect(302, 270, 116, 23), QStringLiteral("Previous spread"), false, 59},
        {QStringLiteral("ZSLabel27"), K::Light, QRect(426, 235, 84, 23), QStringLiteral("n"), false, 61},
        {QStringLiteral("ZSLabel28"), K::Light, QRect(302, 235, 116, 23), QStringLiteral("Next spread"), false, 62},
        {QStringLiteral("ZSLabel29"), K::Light, QRect(426, 305, 84, 40), QStringLiteral("cmd + a (Mac) ctrl + a (PC)"), true, 63},
        {QStringLiteral("ZSLabel30"), K::Light, QRect(302, 305, 116, 23), QStringLiteral("Select all"), false, 64},
        {QStringLiteral("ZSLabel31"), K::Light, QRect(426, 341, 84, 23), QStringLiteral("del"), false, 65},
        {QStringLiteral("ZSLabel32"), K::Light, QRect(302, 341, 116, 23), QStringLiteral("Delete"), false, 66},
        {QStringLiteral("ZSLabel34"), K::Light, QRect(302, 165, 116, 23), QStringLiteral("Nudge the image"), false, 68},
        {QStringLiteral("ZSLabel33"), K::Light, QRect(426, 165, 84, 23), QStringLiteral("arrow keys"), false, 72},
    };
    return card;
}

} // namespace ShortcutCard
