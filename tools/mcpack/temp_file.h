// A file made next to its final place and renamed there when whole; removed when it goes out
// of scope unless renamed, so a refused or failed write leaves nothing behind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mcpack {

class TempFile {
 public:
  // Created with O_EXCL under near + ".XXXXXX": never through a link.
  explicit TempFile(const std::string& near);
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  bool created() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  int fd() const { return fd_; }

  bool Write(const std::vector<uint8_t>& bytes);
  bool MakeExecutable();
  // The whole file as written so far, read through the descriptor rather than the name.
  std::optional<std::vector<uint8_t>> ReadAll() const;
  // Flushes to disk and closes.
  bool Close();
  bool RenameTo(const std::string& target);

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace mcpack
