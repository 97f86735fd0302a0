#pragma once
// Wires the maker's catalogue tool into the program: Ctrl+Alt (or
// Option+Command) with a click on the home screen's "My Albums" heading
// opens a new catalogue editor, modeless. Only maker builds
// (FOLVANE_MAKER_TOOLS) call this.
namespace MakerTools {
void install();
} // namespace MakerTools
