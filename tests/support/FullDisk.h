#pragma once

// A full disk, for the files of one name: while a ScopedFullDisk lives,
// every connection the library opens writes into a file whose path contains
// the fragment as it would on a full disk (each write fails with
// SQLITE_FULL); other files are written as usual. It stands in, as the
// library's default file layer, for the real one, which does the rest.
// Connections opened before it keep the real layer.

#include <QByteArray>
#include <sqlite3.h>

#include <cstring>

class ScopedFullDisk {
public:
    explicit ScopedFullDisk(const QByteArray& fragment)
    {
        state().Fragment = fragment;
        state().Real = sqlite3_vfs_find(nullptr);
        sqlite3_vfs& vfs = state().Vfs;
        vfs = *state().Real;
        vfs.zName = "kestrune-full-disk";
        vfs.szOsFile = int(sizeof(File)) + state().Real->szOsFile;
        vfs.xOpen = &open;
        vfs.pNext = nullptr;
        sqlite3_vfs_register(&vfs, 1);
    }
    ~ScopedFullDisk()
    {
        sqlite3_vfs_unregister(&state().Vfs);
        sqlite3_vfs_register(state().Real, 1);
    }
    ScopedFullDisk(const ScopedFullDisk&) = delete;
    ScopedFullDisk& operator=(const ScopedFullDisk&) = delete;

private:
    // Our file, with the real layer's file right behind it.
    struct File {
        sqlite3_file Base;
        bool Full;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    struct State {
        QByteArray Fragment;
        sqlite3_vfs* Real = nullptr;
        sqlite3_vfs Vfs{};
    };
    // One for the test program: the layer is the library's, process-wide.
    static State& state()
    {
        static State s;
        return s;
    }
    static File* of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* real(sqlite3_file* f) { return of(f)->real(); }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
    {
        File* file = of(f);
        file->Base.pMethods = nullptr;
        file->Full = name && std::strstr(name, state().Fragment.constData()) != nullptr;
        const int rc = state().Real->xOpen(state().Real, name, file->real(), flags, outFlags);
        if (file->real()->pMethods)
            file->Base.pMethods = &methods();
        return rc;
    }

    static const sqlite3_io_methods& methods()
    {
        static const sqlite3_io_methods m = {
            1,
            [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); },
            [](sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
                return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
            },
            [](sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
                return of(f)->Full ? SQLITE_FULL : real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
            },
            [](sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); },
            [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); },
            [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); },
            [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
            [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
            [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
            [](sqlite3_file* f, int op, void* arg) {
                return real(f)->pMethods->xFileControl(real(f), op, arg);
            },
            [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
            [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
            nullptr, // the shared memory and memory-mapped reads of later versions: not offered
            nullptr,
            nullptr,
            nullptr,
            nullptr,
            nullptr,
        };
        return m;
    }
};
