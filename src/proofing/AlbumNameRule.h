#pragma once
// The album name on the proofing service may hold neither "/" nor ",". A
// field applies the rule one character kind at a time ("/" first): it shows
// the step's message and sets the cleaned text, which is a change of its own
// and so applies the rule again.
#include <QString>

#include <optional>

namespace AlbumNameRule {
struct Step {
    QString message;
    QString cleaned;
};
// None when the text holds no reserved character.
std::optional<Step> step(const QString& text);
// The text with every reserved character removed, without a message (a name
// proposed from the album's own name).
QString stripped(const QString& text);
} // namespace AlbumNameRule
