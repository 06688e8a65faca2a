/*
 * Opens each module's shared library at most once per process and keeps its function table by
 * name, all under one mutex. LoadModule answers from that cache or calls Open, which searches the
 * executable's folder and then the added folders, runs the module's entry with the host table and
 * checks the table's version. A failure is stored as nullptr, so it is neither retried nor logged
 * again.
 */
#include "platform/Modules.h"

#include "platform/Clock.h"
#include "platform/ModuleLoader.h"
#include "platform/PlatformLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>
#include <map>
#include <string>

namespace {

QMutex &LoaderMutex()
{
    static QMutex mutex;
    return mutex;
}

QStringList &ExtraFolders()
{
    static QStringList folders;
    return folders;
}

// Module name → its table, or nullptr once it failed; absent until first asked for.
std::map<std::string, const void *> &Loaded()
{
    static std::map<std::string, const void *> loaded;
    return loaded;
}

const void *Open(const QString &fileName, const ModuleHost &host)
{
    QStringList folders{QCoreApplication::applicationDirPath()};
    folders += ExtraFolders();
    // The first folder that holds the file decides: a file found there that fails is not looked
    // for in later folders.
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(fileName);
        if (!QFileInfo::exists(path))
            continue;
        // Never unloaded: its code may run on worker threads until the program ends.
        QLibrary library(path);
        library.setLoadHints(QLibrary::PreventUnloadHint);
        const auto entry = reinterpret_cast<ModuleEntry>(library.resolve("buffetpos_module"));
        if (!entry) {
            qCWarning(lcPlatform) << "module" << path
                                  << "cannot be opened:" << library.errorString();
            return nullptr;
        }
        // The version check reads the first int of the returned table, so a table of layout 2
        // against moduleInterfaceVersion 3 is refused.
        const void *table = entry(&host);
        // Every table starts with its version.
        if (!table || *static_cast<const int *>(table) != moduleInterfaceVersion) {
            qCWarning(lcPlatform) << "module" << path << "is of another version";
            return nullptr;
        }
        return table;
    }
    qCWarning(lcPlatform) << "module" << fileName << "not found in" << folders;
    return nullptr;
}

} // namespace

// The host is used only on the first call for a name; later calls return the cached table whatever
// host they pass. The entry runs with the lock held.
const void *LoadModule(const char *name, const ModuleHost &host)
{
    QMutexLocker lock(&LoaderMutex());
    auto &loaded = Loaded();
    const auto found = loaded.find(name);
    if (found != loaded.end())
        return found->second;
    const void *table = Open(QStringLiteral("libbuffetpos_%1.so").arg(QLatin1String(name)), host);
    loaded.emplace(name, table);
    return table;
}

const NetModule *LoadNetModule()
{
    // The net module gets the clock but no dialog seam: its runModal stays nullptr.
    static const ModuleHost host{moduleInterfaceVersion, &CurrentDateTime, nullptr};
    return static_cast<const NetModule *>(LoadModule("net", host));
}

void AddModuleFolder(const QString &folder)
{
    QMutexLocker lock(&LoaderMutex());
    ExtraFolders().append(folder);
}

// False both for a module never asked for and for one whose load failed.
bool ModuleLoaded(const char *name)
{
    QMutexLocker lock(&LoaderMutex());
    const auto found = Loaded().find(name);
    return found != Loaded().end() && found->second;
}
