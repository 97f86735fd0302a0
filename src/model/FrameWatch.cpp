#include "model/FrameWatch.h"

namespace {
thread_local FrameWatch* installed = nullptr;
} // namespace

FrameWatch* FrameWatch::current()
{
    return installed;
}

FrameWatch::Scope::Scope(FrameWatch* watch) : m_previous(installed)
{
    installed = watch;
}

FrameWatch::Scope::~Scope()
{
    installed = m_previous;
}
