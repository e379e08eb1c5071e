/*
 * A scoped temporary file made beside a target: it is written through its descriptor, then synced,
 * closed and renamed onto the target. If it is never renamed, the destructor unlinks it.
 */
#include "temp_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace mcpack {

TempFile::TempFile(const std::string& near) {
  std::string name = near + ".XXXXXX";
  fd_ = mkstemp(name.data());
  if (fd_ >= 0) path_ = name;
}

TempFile::~TempFile() {
  if (fd_ >= 0) close(fd_);
  if (!path_.empty()) unlink(path_.c_str());
}

bool TempFile::Write(const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // Loops over partial writes and retries on EINTR; a write of zero bytes counts as a failure.
    const ssize_t written = write(fd_, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

bool TempFile::MakeExecutable() { return fchmod(fd_, 0755) == 0; }

std::optional<std::vector<uint8_t>> TempFile::ReadAll() const {
  std::vector<uint8_t> bytes;
  uint8_t block[65536];
  for (off_t at = 0;;) {
    // pread from offset 0 reads the whole file whatever the write position is, in 64 KiB blocks.
    const ssize_t n = pread(fd_, block, sizeof block, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return bytes;
    bytes.insert(bytes.end(), block, block + n);
    at += n;
  }
}

bool TempFile::Close() {
  const bool ok = fsync(fd_) == 0 && close(fd_) == 0;
  // fd_ becomes -1 so the destructor does not close it again.
  fd_ = -1;
  return ok;
}

bool TempFile::RenameTo(const std::string& target) {
  if (std::rename(path_.c_str(), target.c_str()) != 0) return false;
  // Clearing path_ keeps the destructor from unlinking the renamed file.
  path_.clear();
  return true;
}

}  // namespace mcpack
