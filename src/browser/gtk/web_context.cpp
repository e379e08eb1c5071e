#include "browser/gtk/web_context.h"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mc::gtk {
namespace {

// At most this many entries are tightened in one start (a cache may be large).
constexpr int kMaxTightened = 20000;

std::string Join(const char* base, const std::string& name) {
  gchar* path = g_build_filename(base, name.c_str(), nullptr);
  std::string result = path;
  g_free(path);
  return result;
}

// Takes group and other permissions from what is in the folder `fd`, never through a link.
void TightenContents(int fd, int depth, int& budget) {
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return;
  }
  while (const dirent* entry = readdir(dir)) {
    if (--budget < 0) break;
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (fstatat(dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(st.st_mode))
      continue;
    if (st.st_mode & 077) fchmodat(dirfd(dir), name.c_str(), st.st_mode & 07700, 0);
    if (S_ISDIR(st.st_mode) && depth > 0) {
      const int child = openat(dirfd(dir), name.c_str(),
                               O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (child >= 0) TightenContents(child, depth - 1, budget);
    }
  }
  closedir(dir);
}

// The folder exists afterwards as a folder (not a link) of the player's with mode 0700.
bool MakePrivateFolder(const std::string& path) {
  if (g_mkdir_with_parents(path.c_str(), 0700) != 0) return false;
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_uid != getuid() || (fchmod(fd, 0700) != 0)) {
    close(fd);
    return false;
  }
  if (st.st_mode & 077) {
    int budget = kMaxTightened;
    TightenContents(fd, 8, budget);  // closes fd
  } else {
    close(fd);
  }
  return true;
}

}  // namespace

GObjectPtr<WebKitWebContext> NewProgramWebContext(const std::string& storeName) {
  if (!WebKitLoaded()) return {};
  const auto ephemeral = [] {
    return GObjectPtr<WebKitWebContext>::Adopt(webkit_web_context_new_ephemeral());
  };
  if (storeName.empty() || storeName == "." || storeName == ".." ||
      storeName.find('/') != std::string::npos || !g_utf8_validate(storeName.c_str(), -1, nullptr))
    return ephemeral();
  const std::string data = Join(g_get_user_data_dir(), storeName);
  const std::string cache = Join(g_get_user_cache_dir(), storeName);
  // Relative XDG folders would put the store in the current folder.
  if (!g_path_is_absolute(data.c_str()) || !g_path_is_absolute(cache.c_str()) ||
      !MakePrivateFolder(data) || !MakePrivateFolder(cache))
    return ephemeral();
  const auto manager = GObjectPtr<WebKitWebsiteDataManager>::Adopt(webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
  // Cookies are kept in memory unless given a file; SQLite keeps them as browsers do.
  const std::string cookies = Join(data.c_str(), "cookies.sqlite");
  webkit_cookie_manager_set_persistent_storage(
      webkit_website_data_manager_get_cookie_manager(manager.get()), cookies.c_str(),
      WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
  return GObjectPtr<WebKitWebContext>::Adopt(
      webkit_web_context_new_with_website_data_manager(manager.get()));
}

}  // namespace mc::gtk
