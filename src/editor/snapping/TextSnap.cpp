#include "editor/snapping/TextSnap.h"

#include "editor/pointer/TextBoxGestures.h"
#include "model/CenterOffset.h"

#include <algorithm>
#include <cmath>

namespace TextSnap {

namespace {

struct Selection {
    TextPicture* leftmost;
    TextPicture* topmost;
    TextPicture* rightmost;
    TextPicture* bottommost;
    double L, Tp, R, B;
};

Selection measure(QList<TextPicturePtr>& txt, TextPicture& T)
{
    Selection s{&T, &T, &T, &T, double(T.left), double(T.top), double(T.left + T.width), double(T.top + T.height)};
    for (const TextPicturePtr& t : txt) {
        if (!t || !t->selected)
            continue;
        if (t->left < s.L) {
            s.leftmost = t.get();
            s.L = double(t->left);
        }
        if (t->top < s.Tp) {
            s.topmost = t.get();
            s.Tp = double(t->top);
        }
        if (t->left + t->width >= s.R) {
            s.rightmost = t.get();
            s.R = double(t->left + t->width);
        }
        if (t->top + t->height >= s.B) {
            s.bottommost = t.get();
            s.B = double(t->top + t->height);
        }
    }
    return s;
}

} // namespace

void AssessForAligmentToPageText(QList<TextPicturePtr>& txt, qint64 textIndex, const PageSnap::Album& album,
                                 double safe, std::vector<GroupSnap::GuideLine>& guides)
{
    if (textIndex < 0 || textIndex >= txt.size() || !txt[textIndex] || album.dpi <= 0)
        return;
    TextPicture& T = *txt[textIndex];
    const double W = album.width, H = album.height, trim = album.trim;
    const bool small = W / 2 / album.dpi <= 6 || H / album.dpi <= 6;
    double d = small ? std::max(safe, trim) : std::max(safe, 1.5 * trim);
    const auto right = [](const TextPicture& t) { return double(t.left + t.width); };
    const auto bottom = [](const TextPicture& t) { return double(t.top + t.height); };

    Selection s = measure(txt, T);
    if (s.topmost->top <= d) {
        guides.push_back({double(T.left), right(T), 0, 0});
        TextBoxGestures::adjustSelectedTextsTop(txt, -double(s.topmost->top));
    }
    if (s.leftmost->left <= d) {
        guides.push_back({0, 0, double(T.top), bottom(T)});
        TextBoxGestures::adjustSelectedTextsLeft(txt, -double(s.leftmost->left));
    }
    if (right(*s.rightmost) >= W - d) {
        guides.push_back({W, W, double(T.top), bottom(T)});
        TextBoxGestures::adjustSelectedTextsLeft(txt, W - s.rightmost->width - s.rightmost->left);
    }
    if (bottom(*s.bottommost) >= H - d) {
        guides.push_back({double(T.left), right(T), H, H});
        TextBoxGestures::adjustSelectedTextsTop(txt, H - s.bottommost->height - s.bottommost->top);
    }
    if (small)
        d = trim;
    s = measure(txt, T);
    const double bw = s.R - s.L, bh = s.B - s.Tp, cx = s.L + bw / 2;
    const double middle = s.Tp + bh / 2;
    if (H / 2 - d <= middle && middle <= H / 2 + d) {
        guides.push_back({0, W, H / 2, H / 2});
        TextBoxGestures::adjustSelectedTextsTop(txt, std::round(H / 2 - bh / 2 - s.Tp));
    }
    const double c = ModuleImage::getCenterOffsetText(T.width, Centring::Album{W, trim, album.dpi});
    for (const double target : {W / 2, W / 4 + c, 0.75 * W - c}) {
        if (target - d <= cx && cx <= target + d) {
            guides.push_back({target, target, 0, H});
            TextBoxGestures::adjustSelectedTextsLeft(txt, target - bw / 2 - s.L);
        }
    }
}

} // namespace TextSnap
