#pragma once
// A merge tag of an e-mail body treated as one unit by the caret: when a
// selection starts inside a tag (after the first letter of its word and up
// to the point between its two closing '>'), the whole tag is selected.
#include <QString>

#include <optional>
#include <utility>

#include <QStringList>

namespace MergeTagSelection {
// The five merge tags of the client e-mail templates.
const QStringList& mergeTags();

// The selection (start, length) that takes in the whole tag, or none when
// the selection stays as it is. start counts characters from 0 and is the
// start of the current selection; selected is its text.
std::optional<std::pair<int, int>> wholeTag(const QString& body, int start, const QString& selected);
} // namespace MergeTagSelection
