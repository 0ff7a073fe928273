#include "FailingVfs.h"

#include <sqlite3.h>

#include <cstring>
#include <map>
#include <string>

namespace {

struct State {
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs {};
    int failAt = 0;
    int writes = 0;
    bool fired = false;
    std::string name;
    std::map<std::string, int> mainOpens;
    std::string refused;
};

State g;

struct WrappedFile {
    sqlite3_file base; // must be first
    sqlite3_file* real;
    bool watched;
};

sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<WrappedFile*>(file)->real; }

int xClose(sqlite3_file* f)
{
    int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
    sqlite3_free(real(f));
    return rc;
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) { return real(f)->pMethods->xRead(real(f), buf, n, off); }
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off)
{
    if (reinterpret_cast<WrappedFile*>(f)->watched && g.failAt > 0) {
        if (++g.writes == g.failAt) {
            g.fired = true;
            return SQLITE_IOERR_WRITE;
        }
    }
    return real(f)->pMethods->xWrite(real(f), buf, n, off);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int xSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int xLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int xUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int pg, int sz, int ext, void volatile** out) { return real(f)->pMethods->xShmMap(real(f), pg, sz, ext, out); }
int xShmLock(sqlite3_file* f, int off, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), off, n, flags); }
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); }
int xFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) { return real(f)->pMethods->xFetch(real(f), off, n, out); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return real(f)->pMethods->xUnfetch(real(f), off, p); }

// Version 3 methods, so WAL and memory mapping keep working through the wrapper.
const sqlite3_io_methods kMethods = {
    3, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock,
    xCheckReservedLock, xFileControl, xSectorSize, xDeviceCharacteristics,
    xShmMap, xShmLock, xShmBarrier, xShmUnmap, xFetch, xUnfetch,
};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* wrapped = reinterpret_cast<WrappedFile*>(file);
    const std::string path = name ? name : "";
    const bool main = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    for (const std::string* watched : { &g.name, &g.refused }) {
        if (main && !watched->empty() && path.find(*watched) != std::string::npos)
            ++g.mainOpens[*watched];
    }
    if (main && !g.refused.empty() && path.find(g.refused) != std::string::npos) {
        file->pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    wrapped->real = static_cast<sqlite3_file*>(sqlite3_malloc(g.real->szOsFile));
    if (!wrapped->real)
        return SQLITE_NOMEM;
    std::memset(wrapped->real, 0, g.real->szOsFile);
    const int rc = g.real->xOpen(g.real, name, wrapped->real, flags, outFlags);
    wrapped->watched = !g.name.empty() && path.find(g.name) != std::string::npos;
    file->pMethods = wrapped->real->pMethods ? &kMethods : nullptr;
    if (rc != SQLITE_OK) {
        sqlite3_free(wrapped->real);
        wrapped->real = nullptr;
        file->pMethods = nullptr;
    }
    return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int sync) { return g.real->xDelete(g.real, name, sync); }
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return g.real->xAccess(g.real, name, flags, out); }
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return g.real->xFullPathname(g.real, name, n, out); }
void* xDlOpen(sqlite3_vfs*, const char* name) { return g.real->xDlOpen(g.real, name); }
void xDlError(sqlite3_vfs*, int n, char* out) { g.real->xDlError(g.real, n, out); }
void (*xDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return g.real->xDlSym(g.real, h, sym); }
void xDlClose(sqlite3_vfs*, void* h) { g.real->xDlClose(g.real, h); }
int xRandomness(sqlite3_vfs*, int n, char* out) { return g.real->xRandomness(g.real, n, out); }
int xSleep(sqlite3_vfs*, int us) { return g.real->xSleep(g.real, us); }
int xCurrentTime(sqlite3_vfs*, double* out) { return g.real->xCurrentTime(g.real, out); }
int xGetLastError(sqlite3_vfs*, int n, char* out) { return g.real->xGetLastError(g.real, n, out); }
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g.real->xCurrentTimeInt64(g.real, out); }

}

FailingVfs::FailingVfs()
{
    g = State {};
    g.real = sqlite3_vfs_find(nullptr);
    g.vfs.iVersion = 2;
    g.vfs.szOsFile = sizeof(WrappedFile);
    g.vfs.mxPathname = g.real->mxPathname;
    g.vfs.zName = "keldor-failing";
    g.vfs.xOpen = xOpen;
    g.vfs.xDelete = xDelete;
    g.vfs.xAccess = xAccess;
    g.vfs.xFullPathname = xFullPathname;
    g.vfs.xDlOpen = xDlOpen;
    g.vfs.xDlError = xDlError;
    g.vfs.xDlSym = xDlSym;
    g.vfs.xDlClose = xDlClose;
    g.vfs.xRandomness = xRandomness;
    g.vfs.xSleep = xSleep;
    g.vfs.xCurrentTime = xCurrentTime;
    g.vfs.xGetLastError = xGetLastError;
    g.vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
    sqlite3_vfs_register(&g.vfs, 1);
}

FailingVfs::~FailingVfs()
{
    sqlite3_vfs_unregister(&g.vfs);
    sqlite3_vfs_register(g.real, 1);
}

void FailingVfs::failWrite(int n, std::string name)
{
    g.failAt = n;
    g.writes = 0;
    g.fired = false;
    g.name = std::move(name);
}

void FailingVfs::refuseOpens(std::string name)
{
    g.refused = std::move(name);
}

bool FailingVfs::fired() const { return g.fired; }
int FailingVfs::writes() const { return g.writes; }

int FailingVfs::mainOpens(const std::string& name) const
{
    auto it = g.mainOpens.find(name);
    return it == g.mainOpens.end() ? 0 : it->second;
}
