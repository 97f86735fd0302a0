#include "model/LoadsElsewhere.h"

namespace {
thread_local int scopes = 0;
}

namespace LoadsElsewhere {

Scope::Scope()
{
    ++scopes;
}

Scope::~Scope()
{
    --scopes;
}

bool active()
{
    return scopes > 0;
}

} // namespace LoadsElsewhere
