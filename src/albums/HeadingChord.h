#pragma once
// The key chord that turns a click on the home screen's "My Albums" heading
// into the maker's catalogue editor: Option with Command, or Control with
// Alt (Qt reports Command as Control and Control as Meta on a Mac, so
// either way Alt with Control or Meta). Programs built for photographers
// install no opener, and the click does nothing.
#include <Qt>

#include <functional>

namespace HeadingChord {
// True when the held keys open the maker's tool.
bool opens(Qt::KeyboardModifiers held);
// The keys held now: those of the current event joined with the keyboard's
// live state. Tests replace the reader.
Qt::KeyboardModifiers held();
void setReader(std::function<Qt::KeyboardModifiers()> reader);
// What the chord opens; none by default.
void setOpener(std::function<void()> opener);
// The heading was clicked: opens when the chord is held and an opener is
// installed; otherwise nothing happens.
void headingClicked();
} // namespace HeadingChord
