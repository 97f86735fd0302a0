#pragma once
// How one save of the open album ended. Callers that close or replace the
// album go on only after Saved (or when the photographer chose not to save),
// so an album is never dropped after a cancelled or failed write.
enum class SaveResult {
    Saved,
    Cancelled,
    Failed,
};
