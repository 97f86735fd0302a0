#pragma once
// The program's named pictures ("greyyes", "warningicon", …), read from the
// resources on first use and kept for the program's lifetime. An unknown
// name gives a null image.
#include <QImage>
#include <QString>

namespace Pictures {
QImage named(const QString& name);
}
