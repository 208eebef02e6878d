/*
 * Puts a wrapping SQLite file system (VFS) in front of the platform's default one and makes chosen
 * operations fail for files that sit directly in one folder. Inject stores the folder and the
 * fault in a shared State; the VFS functions look the fault up on their calls, then either return
 * an error through Fail or forward to the real VFS. Fail also leaves an errno behind, which
 * GetLastError hands to SQLite. A byte budget, spent by growing files and refilled by truncating
 * or deleting them, models a nearly full disk. The wrapper must be registered before a connection
 * is opened, since a connection keeps the VFS it was opened with.
 */
#include "engine/platform/detail/PrefsFaults.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <new>

namespace engine::detail {

namespace {

using Fault = PrefsFaults::Fault;

// `mutex` guards `folder` and `fault`, which have to be read as a pair. `active` is atomic so that
// calls can skip the lock and the path work while nothing is injected.
struct State {
  std::mutex mutex;
  std::filesystem::path folder;
  Fault fault = Fault::kNone;
  std::atomic<bool> active{false};
  // The errno the last injected failure stands for, for sqlite3_system_errno.
  std::atomic<int> lastErrno{0};
  // kLimitedRoom: the bytes the folder's files may still grow by.
  std::mutex roomMutex;
  int64_t freeBytes = 0;
  // Zero is the resting value, so the numbers passed to RepairStep have to be nonzero.
  std::atomic<int> killAtStep{0};
};

State& Faults() {
  static State s;
  return s;
}

// A null name, which SQLite passes for temporary files, belongs to no folder and so has no fault.
// Testing `active` first avoids building a path on each file operation.
Fault FaultOf(const char* name) {
  if (!name || !Faults().active.load()) return Fault::kNone;
  return PrefsFaults::For(name);
}

// Returns `rc` unchanged so that callers can record the errno and return in one statement.
int Fail(int rc, int err) {
  Faults().lastErrno = err;
  return rc;
}

// Takes `growth` bytes of the free room; false when there is not that much.
bool TakeRoom(int64_t growth) {
  if (growth <= 0) return true;
  State& s = Faults();
  std::lock_guard lock(s.roomMutex);
  // All or nothing: with 5000 bytes free, a growth of 4096 leaves 904, and the next 4096 is
  // refused with the 904 still there.
  if (growth > s.freeBytes) return false;
  s.freeBytes -= growth;
  return true;
}

void GiveRoom(int64_t bytes) {
  if (bytes <= 0) return;
  State& s = Faults();
  std::lock_guard lock(s.roomMutex);
  s.freeBytes += bytes;
}

// The first call must come before the wrapper is registered as the default. The lookup would
// otherwise find the wrapper itself, and every forwarded call would recurse.
sqlite3_vfs* Real() {
  static sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
  return real;
}

// A file of the wrapping file system: our header, then the real file.
struct FaultFile {
  // Must stay the first member: SQLite only knows the sqlite3_file pointer, and the functions
  // below cast it back to FaultFile.
  sqlite3_file base;
  sqlite3_file* real;
  std::string* name;  // the file's path, for the -shm checks
};

sqlite3_file* R(sqlite3_file* f) {
  return reinterpret_cast<FaultFile*>(f)->real;
}
// Looked up anew on each call, so a fault injected or cleared later also affects files that are
// already open.
Fault FaultFor(sqlite3_file* f) {
  return FaultOf(reinterpret_cast<FaultFile*>(f)->name->c_str());
}

// Frees only the name. SQLite owns the memory that holds this struct and the real file behind it.
int Close(sqlite3_file* f) {
  auto* ff = reinterpret_cast<FaultFile*>(f);
  int rc = ff->real->pMethods ? ff->real->pMethods->xClose(ff->real) : SQLITE_OK;
  delete ff->name;
  return rc;
}
// Reads are forwarded under every fault, so existing content stays readable.
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
  return R(f)->pMethods->xRead(R(f), p, n, off);
}
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
  switch (FaultFor(f)) {
    case Fault::kWriteFails:
      return Fail(SQLITE_IOERR_WRITE, EIO);
    case Fault::kReadOnly:
      return Fail(SQLITE_READONLY, EROFS);
    case Fault::kDiskFull: {
      sqlite3_int64 size = 0;
      R(f)->pMethods->xFileSize(R(f), &size);
      // Overwriting existing bytes still works on a full disk. In an 8192-byte file, 4096 bytes at
      // offset 4096 end at 8192 and pass, while the same write at 8192 would end at 12288 and
      // fails.
      if (off + n > size) return Fail(SQLITE_FULL, ENOSPC);
      break;
    }
    case Fault::kLimitedRoom: {
      sqlite3_int64 size = 0;
      R(f)->pMethods->xFileSize(R(f), &size);
      // Only growth is charged, including any gap before `off`: in a 4096-byte file, 4096 bytes at
      // offset 8192 cost 8192. A write inside the file gives zero or less, which TakeRoom grants
      // for free.
      if (!TakeRoom(off + n - size)) return Fail(SQLITE_FULL, ENOSPC);
      break;
    }
    case Fault::kNone:
      break;
  }
  return R(f)->pMethods->xWrite(R(f), p, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  Fault fault = FaultFor(f);
  if (fault == Fault::kWriteFails) return Fail(SQLITE_IOERR_TRUNCATE, EIO);
  if (fault == Fault::kReadOnly) return Fail(SQLITE_READONLY, EROFS);
  if (fault == Fault::kLimitedRoom) {
    sqlite3_int64 before = 0;
    R(f)->pMethods->xFileSize(R(f), &before);
    const int rc = R(f)->pMethods->xTruncate(R(f), size);
    // Room comes back only once the real file has shrunk. If the call lengthened the file the
    // difference is negative, and GiveRoom ignores it.
    if (rc == SQLITE_OK) GiveRoom(before - size);
    return rc;
  }
  return R(f)->pMethods->xTruncate(R(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  if (FaultFor(f) == Fault::kWriteFails) return Fail(SQLITE_IOERR_FSYNC, EIO);
  return R(f)->pMethods->xSync(R(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return R(f)->pMethods->xFileSize(R(f), size);
}
int Lock(sqlite3_file* f, int level) {
  return R(f)->pMethods->xLock(R(f), level);
}
int Unlock(sqlite3_file* f, int level) {
  return R(f)->pMethods->xUnlock(R(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  return R(f)->pMethods->xCheckReservedLock(R(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return R(f)->pMethods->xFileControl(R(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
  return R(f)->pMethods->xSectorSize(R(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
  return R(f)->pMethods->xDeviceCharacteristics(R(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  const std::filesystem::path shm = *reinterpret_cast<FaultFile*>(f)->name + "-shm";
  std::error_code ec;
  const bool exists = std::filesystem::exists(shm, ec);
  switch (FaultFor(f)) {
    case Fault::kReadOnly:
      // A shared index that is not there cannot be made in a read-only folder.
      if (!exists) return Fail(SQLITE_CANTOPEN, EROFS);
      break;
    case Fault::kDiskFull:
    case Fault::kWriteFails:
      // Regions count from zero, so region 1 of 32768 bytes needs a file of 65536. `exists` is
      // tested first because file_size reports a missing file as the largest uintmax_t, which
      // would pass for big enough.
      if (extend && (!exists || std::filesystem::file_size(shm, ec) < uintmax_t(region + 1) * uintmax_t(size)))
        return Fail(SQLITE_IOERR_SHMSIZE, FaultFor(f) == Fault::kDiskFull ? ENOSPC : EIO);
      break;
    case Fault::kLimitedRoom:
      if (extend) {
        const auto has = exists ? static_cast<int64_t>(std::filesystem::file_size(shm, ec)) : int64_t{0};
        // Charges only what the index file lacks; a region that already lies within it costs
        // nothing.
        if (!TakeRoom(int64_t{region + 1} * size - has)) return Fail(SQLITE_IOERR_SHMSIZE, ENOSPC);
      }
      break;
    case Fault::kNone:
      break;
  }
  return R(f)->pMethods->xShmMap(R(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return R(f)->pMethods->xShmLock(R(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  R(f)->pMethods->xShmBarrier(R(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return R(f)->pMethods->xShmUnmap(R(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** p) {
  return R(f)->pMethods->xFetch(R(f), off, n, p);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
  return R(f)->pMethods->xUnfetch(R(f), off, p);
}

// The initialisers are positional and must follow the member order of sqlite3_io_methods. Version
// 3 promises SQLite both the shared-memory calls and Fetch/Unfetch.
const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  auto* ff = reinterpret_cast<FaultFile*>(f);
  // SQLite calls xClose after a failed open if pMethods is set, so it stays null until everything,
  // including `name`, is in place.
  ff->base.pMethods = nullptr;
  // The real file lives in the same allocation, right behind our header; RegisterOnce sizes
  // szOsFile for both.
  ff->real = reinterpret_cast<sqlite3_file*>(ff + 1);
  if (FaultOf(name) == Fault::kReadOnly && (flags & SQLITE_OPEN_READWRITE)) {
    std::error_code ec;
    if (!std::filesystem::exists(name, ec)) return Fail(SQLITE_CANTOPEN, EROFS);
    // What the operating system does on a read-only mount: the file opens
    // for reading only.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  int rc = Real()->xOpen(Real(), name, ff->real, flags, outFlags);
  if (rc != SQLITE_OK) return rc;
  ff->name = new std::string(name ? name : "");
  // kMethods forwards to version 3 functions, which an older real file would not have, so such a
  // file is closed again and refused.
  ff->base.pMethods = ff->real->pMethods->iVersion >= 3 ? &kMethods : nullptr;
  if (!ff->base.pMethods) {
    ff->real->pMethods->xClose(ff->real);
    delete ff->name;
    return SQLITE_CANTOPEN;
  }
  return SQLITE_OK;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  const Fault fault = FaultOf(name);
  if (fault == Fault::kReadOnly) return Fail(SQLITE_IOERR_DELETE, EROFS);
  std::error_code ec;
  // The size has to be read before the file is gone. If that fails, `ec` keeps the meaningless
  // result from being credited below.
  const auto size = fault == Fault::kLimitedRoom ? std::filesystem::file_size(name, ec) : 0;
  const int rc = Real()->xDelete(Real(), name, syncDir);
  if (rc == SQLITE_OK && !ec) GiveRoom(static_cast<int64_t>(size));
  return rc;
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  int rc = Real()->xAccess(Real(), name, flags, out);
  // Only the question about write access is answered differently; existence checks keep the real
  // result.
  if (rc == SQLITE_OK && flags == SQLITE_ACCESS_READWRITE && FaultOf(name) == Fault::kReadOnly) *out = 0;
  return rc;
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return Real()->xFullPathname(Real(), name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
  return Real()->xDlOpen(Real(), name);
}
void DlError(sqlite3_vfs*, int n, char* out) {
  Real()->xDlError(Real(), n, out);
}
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) {
  return Real()->xDlSym(Real(), h, sym);
}
void DlClose(sqlite3_vfs*, void* h) {
  Real()->xDlClose(Real(), h);
}
int Randomness(sqlite3_vfs*, int n, char* out) {
  return Real()->xRandomness(Real(), n, out);
}
int Sleep(sqlite3_vfs*, int us) {
  return Real()->xSleep(Real(), us);
}
int CurrentTime(sqlite3_vfs*, double* out) {
  return Real()->xCurrentTime(Real(), out);
}
int GetLastError(sqlite3_vfs*, int n, char* out) {
  // The exchange hands out an injected errno once; the next call reaches the real VFS again.
  const int err = Faults().lastErrno.exchange(0);
  if (err != 0) {
    // SQLite may ask for the code alone, with no buffer. strncpy does not terminate a text that
    // fills the space, hence the explicit last byte.
    if (n > 0 && out) std::strncpy(out, std::strerror(err), static_cast<size_t>(n - 1))[n - 1] = '\0';
    return err;
  }
  return Real()->xGetLastError(Real(), n, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  return Real()->xCurrentTimeInt64(Real(), out);
}

void RegisterOnce() {
  static const bool registered = [] {
    // Static because SQLite keeps the pointer after registration.
    static sqlite3_vfs vfs{};
    sqlite3_vfs* real = Real();
    vfs.iVersion = 2;
    vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + real->szOsFile;
    vfs.mxPathname = real->mxPathname;
    vfs.zName = "kestrabo-faults";
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xDlOpen = DlOpen;
    vfs.xDlError = DlError;
    vfs.xDlSym = DlSym;
    vfs.xDlClose = DlClose;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = GetLastError;
    vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // The default from now on, so every connection the store opens goes
    // through it; with no fault injected it only passes calls on.
    return sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
  }();
  (void)registered;
}

}  // namespace

void PrefsFaults::Install() {
  RegisterOnce();
}

void PrefsFaults::Inject(const std::filesystem::path& folder, Fault fault) {
  RegisterOnce();
  State& s = Faults();
  std::lock_guard lock(s.mutex);
  std::error_code ec;
  // Made absolute and normalised the same way as in For, so the two paths can be compared
  // directly. An empty folder is kept empty instead of turning into the current directory.
  s.folder = folder.empty() ? folder : std::filesystem::absolute(folder, ec).lexically_normal();
  s.fault = fault;
  s.active = fault != Fault::kNone;
}

void PrefsFaults::InjectFreeBytes(const std::filesystem::path& folder, int64_t bytes) {
  // The budget is set before the fault goes live, so no write is charged against an older amount.
  SetFreeBytes(bytes);
  Inject(folder, Fault::kLimitedRoom);
}

void PrefsFaults::SetFreeBytes(int64_t bytes) {
  State& s = Faults();
  std::lock_guard lock(s.roomMutex);
  s.freeBytes = bytes;
}

int64_t PrefsFaults::FreeBytes() {
  State& s = Faults();
  std::lock_guard lock(s.roomMutex);
  return s.freeBytes;
}

void PrefsFaults::KillAtRepairStep(int step) {
  Faults().killAtStep = step;
}

void PrefsFaults::RepairStep(int step) {
  // SIGKILL cannot be caught: no destructors or exit handlers run, and the files stay just as this
  // step found them.
  if (step == Faults().killAtStep.load()) ::raise(SIGKILL);
}

// Ends the fault only. The wrapper stays registered, and the byte budget and the kill step keep
// their values.
void PrefsFaults::Clear() {
  Inject({}, Fault::kNone);
}

PrefsFaults::Fault PrefsFaults::For(const std::filesystem::path& file) {
  State& s = Faults();
  if (!s.active.load()) return Fault::kNone;
  std::lock_guard lock(s.mutex);
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::absolute(file, ec).lexically_normal().parent_path();
  // Only the immediate parent counts: with /tmp/s injected, /tmp/s/a.db-wal is affected and
  // /tmp/s/x/a.db is not.
  return parent == s.folder ? s.fault : Fault::kNone;
}

// Returns the error text for a change that must be refused, or an empty string when it may go
// ahead.
std::string PrefsFaults::BlockedChange(const std::filesystem::path& file) {
  switch (For(file)) {
    case Fault::kReadOnly:
      return std::strerror(EROFS);
    case Fault::kWriteFails:  // the lock and renames touch no data blocks
    case Fault::kDiskFull:
    case Fault::kLimitedRoom:
    case Fault::kNone:
      break;
  }
  return {};
}

}  // namespace engine::detail
