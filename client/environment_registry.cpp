#include "client/environment.h"

#include "client/folders/working_directories.h"
#include "client/runtime/log.h"
#include "platform/desktop_entry.h"
#include "platform/registry_store.h"
#include "trellum/registry.h"
#include "trellum/system.h"

namespace CVAClient {

void registerClient()
{
    const std::string exeName = Trellum::getModuleFileName();
    const std::string path = Trellum::getModulePath();
    {
        Trellum::Registry key(Trellum::Registry::CurrentUser, Trellum::Registry::readWriteAccess);
        if (key.open("Software/Microsoft/Windows/CurrentVersion/App Paths/" + exeName, true)) {
            key.setString(std::string(), path);
            key.setString(std::string("Path"), Trellum::getModuleDirectory());
        }
        key.close();
    }
    {
        Trellum::Registry key(Trellum::Registry::CurrentUser, Trellum::Registry::readWriteAccess);
        if (!key.open("Software/Classes/CVAClient", true)) {
            key.close();
        } else {
            key.setString(std::string(), std::string("URL:CVAClient Protocol"));
            key.setString(std::string("URL Protocol"), std::string());
            if (key.open("Software/Classes/CVAClient/DefaultIcon", true))
                key.setString(std::string(), exeName + ",102");
            if (key.open("Software/Classes/CVAClient/shell/open/command", true))
                key.setString(std::string(), exeName + " \"%1\"");
            key.close();
        }
    }
    // A store the registry refused (a FIFO, a link or a huge file in its
    // file's place, a link at its folder) leaves these keys unwritten; the
    // client goes on with it, and says so once.
    for (const std::string& text : platform::takeRegistryRefusals())
        Log::write(text, Log::ChannelSettings, Log::LevelWarning);
    const std::string dataHome = xdgDataHome(currentDataFolderEnvironment());
    if (!dataHome.empty())
        platform::writeUrlSchemeDesktopEntry(dataHome + "/applications/cvaclient.desktop", path);
}

} // namespace CVAClient
