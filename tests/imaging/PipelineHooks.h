#pragma once
// The image pipeline put behind the model's picture hooks for the life of
// the object, as the application wires it at start: quiet loads report
// their lines through the message sink, and file sizes are upright.
class PipelineHooks {
public:
    PipelineHooks();
    ~PipelineHooks();
    PipelineHooks(const PipelineHooks&) = delete;
    PipelineHooks& operator=(const PipelineHooks&) = delete;
};
