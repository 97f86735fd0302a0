#pragma once
// The image pipeline put behind the model's picture hooks for the life of
// the object, as the application wires it at start: quiet loads report
// their lines through the message sink, and file sizes are upright.
#include "model/PictureSource.h"

#include <QString>
#include <functional>

class PipelineHooks {
public:
    // `seen` hears of every load asked for, before it runs (on the thread
    // that asks).
    using Seen = std::function<void(const QString& path, const QString& profile, const PictureSource::PrintLoad&)>;
    explicit PipelineHooks(Seen seen = {});
    ~PipelineHooks();
    PipelineHooks(const PipelineHooks&) = delete;
    PipelineHooks& operator=(const PipelineHooks&) = delete;
};
