#include "maker/MakerServices.h"

#include "update/SoftwareUpdate.h"

#include <QApplication>

namespace {
MakerServices defaults()
{
    MakerServices services;
    services.fetch = OnlineCatalogueVersion::plainSocketFetch();
    services.beep = [] { QApplication::beep(); };
    return services;
}
} // namespace

QString MakerServices::server()
{
    return SoftwareUpdate::serverAddress();
}

MakerServices& makerServices()
{
    static MakerServices services = defaults();
    return services;
}

void resetMakerServices()
{
    makerServices() = defaults();
}
