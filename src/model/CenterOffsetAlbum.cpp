// The open album as the centring shift needs it.
#include "model/CenterOffset.h"

std::optional<Centring::Album> Centring::Album::open()
{
    return std::nullopt;
}
