// The import of older settings files. This build has no importer yet: the
// step runs once per process and reports that nothing was imported, so load
// reads the group files.

#include "client/config/configurator.h"
#include "client/config/configurator_detail.h"

namespace CVAClient::Configurator {

namespace {
bool migrated = false;
}

bool migrate()
{
    if (migrated)
        return false;
    migrated = true;
    return false;
}

void resetMigrationForTesting()
{
    migrated = false;
}

} // namespace CVAClient::Configurator
