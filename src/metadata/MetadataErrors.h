#pragma once
// The failure a tag store raises for a tag it does not hold; the other
// failures of the metadata classes are the program's own kinds (app/).
#include "app/Exceptions.h"

class KeyNotFoundException : public FolvaneException {
public:
    using FolvaneException::FolvaneException;
    QString kind() const override { return QStringLiteral("KeyNotFoundException"); }
};
