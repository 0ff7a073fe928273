/*
 * Puts a copy of SQLite's default file system layer in front of the original and makes it the
 * default while an instance lives. Opening a file allocates a real handle behind the one SQLite
 * holds; after that each file call finds the real handle and forwards to it, and reads, writes and
 * syncs first ask the hook of the current instance. The layer, the real one and the current
 * instance are globals of this file, so the hooks of the instance constructed last are the ones
 * asked.
 */
#include "WrappingVfs.h"

#include <sqlite3.h>

#include <cstring>

namespace {

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs {};
WrappingVfs* g_current = nullptr;

// SQLite allocates this block, szOsFile bytes of it, and passes it around as a sqlite3_file*; the
// cast in wrapped() holds only while base sits at offset zero. The block real points to is
// allocated by xOpen and freed by xClose.
struct WrappedFile {
    sqlite3_file base; // must be first
    sqlite3_file* real;
    const char* path; // SQLite keeps the name alive until the file closes
};

WrappedFile* wrapped(sqlite3_file* f) { return reinterpret_cast<WrappedFile*>(f); }
sqlite3_file* real(sqlite3_file* f) { return wrapped(f)->real; }

// Callers pass the hook through a conditional with nullptr, which yields a copy of the
// std::function. A counter in a hook must therefore be captured by reference; one kept inside a
// mutable lambda would start over at each call. A file without a name reaches the hook as an empty
// string.
int hooked(const std::function<int(const std::string&)>& hook, sqlite3_file* f)
{
    if (!g_current || !hook)
        return SQLITE_OK;
    return hook(wrapped(f)->path ? wrapped(f)->path : "");
}

int xClose(sqlite3_file* f)
{
    if (g_current && g_current->hooks.close)
        g_current->hooks.close(wrapped(f)->path ? wrapped(f)->path : "");
    const int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
    // The real handle's memory goes whatever code closing returned. The WrappedFile around it is
    // SQLite's own to free.
    sqlite3_free(real(f));
    return rc;
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off)
{
    if (const int rc = hooked(g_current ? g_current->hooks.read : nullptr, f); rc != SQLITE_OK)
        return rc;
    return real(f)->pMethods->xRead(real(f), buf, n, off);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off)
{
    // The hook is asked before the real write, so a refused write leaves the file as it was.
    if (const int rc = hooked(g_current ? g_current->hooks.write : nullptr, f); rc != SQLITE_OK)
        return rc;
    return real(f)->pMethods->xWrite(real(f), buf, n, off);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int xSync(sqlite3_file* f, int flags)
{
    if (const int rc = hooked(g_current ? g_current->hooks.sync : nullptr, f); rc != SQLITE_OK)
        return rc;
    return real(f)->pMethods->xSync(real(f), flags);
}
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
    WrappedFile* w = wrapped(file);
    // SQLite calls xClose only on a handle whose pMethods is set. Clearing it first means the
    // early returns below leave nothing for SQLite to close while real is not yet valid.
    file->pMethods = nullptr;
    w->path = name;
    const bool main_db = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    if (g_current && g_current->hooks.open) {
        if (const int rc = g_current->hooks.open(name ? name : "", main_db); rc != SQLITE_OK)
            return rc;
    }
    // Only main database files are turned read-only; journals keep their flags. READWRITE |
    // CREATE, for example, becomes READONLY alone, since SQLite expects exactly one access mode.
    if (main_db && g_current && g_current->hooks.read_only && g_current->hooks.read_only(name ? name : ""))
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    w->real = static_cast<sqlite3_file*>(sqlite3_malloc(g_real->szOsFile));
    if (!w->real)
        return SQLITE_NOMEM;
    // Zeroed so that pMethods reads as null, not as garbage, if the real layer gives up before
    // setting it.
    std::memset(w->real, 0, g_real->szOsFile);
    const int rc = g_real->xOpen(g_real, name, w->real, flags, outFlags);
    if (rc != SQLITE_OK || !w->real->pMethods) {
        sqlite3_free(w->real);
        w->real = nullptr;
        return rc;
    }
    file->pMethods = &kMethods;
    return rc;
}

}

WrappingVfs::WrappingVfs()
{
    // Looked up once: while an instance lives the default is g_vfs itself, and finding that as the
    // real layer would make xOpen call itself without end.
    if (!g_real) {
        g_real = sqlite3_vfs_find(nullptr);
        // Everything but opening goes straight to the real layer.
        g_vfs = *g_real;
        g_vfs.zName = "keldor-wrapping";
        // SQLite allocates this many bytes for each handle, so it must be the size of the wrapper;
        // the real size is used in xOpen.
        g_vfs.szOsFile = static_cast<int>(sizeof(WrappedFile));
        g_vfs.xOpen = xOpen;
        g_vfs.pNext = nullptr;
    }
    g_current = this;
    sqlite3_vfs_register(&g_vfs, 1);
}

WrappingVfs::~WrappingVfs()
{
    // Files still open keep forwarding after this, as the layer and its methods are static; they
    // just ask no hooks.
    g_current = nullptr;
    sqlite3_vfs_unregister(&g_vfs);
    sqlite3_vfs_register(g_real, 1);
}
