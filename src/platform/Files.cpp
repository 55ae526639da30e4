#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <random>
#include <string>
#include <utility>

#include "platform/WStr.h"

namespace plat {

namespace {

bool Exists(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

// A file the rename must not replace: one whose mode gives its owner no write
// permission (a mark that holds for the superuser too, who may write anything),
// or one the running process may not open for writing, such as another user's.
// The folder's write permission alone would let the rename through. The check
// opens nothing, so it neither creates nor truncates the file. Details that
// cannot be read for a reason other than the file's absence refuse it too.
// Otherwise mode is the file's permission bits, or 0 when there is none (a
// file of mode 0 is refused, so 0 is no file's).
bool MayNotReplace(const std::string& p, mode_t& mode) {
    mode = 0;
    struct stat st;
    if (::stat(p.c_str(), &st) != 0) return errno != ENOENT;
    if ((st.st_mode & S_IWUSR) == 0) return true;
    if (::faccessat(AT_FDCWD, p.c_str(), W_OK, AT_EACCESS) != 0) return true;
    mode = st.st_mode & 0777;
    return false;
}

TemporaryWatch& Watch() {
    static TemporaryWatch watch;
    return watch;
}

// A new file beside target, created here and now: O_EXCL refuses any name that
// is taken, a symbolic link planted there included, so nothing is written
// through a link. The name is random so that no name can be planted in advance.
// A new file gets mode (less the umask); the file descriptor, or -1.
int CreateTemporary(const std::string& target, mode_t mode, std::string& name) {
    std::random_device random;
    for (int tries = 0; tries < 100; ++tries) {
        char suffix[20];
        std::snprintf(suffix, sizeof suffix, ".tmp%08x%04x", random(), random() & 0xFFFF);
        name = target + suffix;
        if (Watch()) Watch()(TemporaryStep::kCreating, name);
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            if (Watch()) Watch()(TemporaryStep::kCreated, name);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t w = ::write(fd, p, size);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        size -= static_cast<size_t>(w);
    }
    return true;
}

// Makes a rename in the file's folder survive a power cut.
void SyncFolderOf(const std::string& file) {
    size_t slash = file.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".")
                         : slash == 0               ? std::string("/")
                                                    : file.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(const std::string& a, const char* b) {
    size_t n = a.size();
    for (size_t i = 0; i < n; ++i) {
        if (b[i] == 0 || FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return b[n] == 0;
}

// Finds an entry of folder whose name equals name but for the case of ASCII letters.
bool FindFolded(const std::string& folder, const std::string& name, std::string& found) {
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return false;
    bool ok = false;
    while (dirent* e = ::readdir(d)) {
        if (SameIgnoringCase(name, e->d_name)) {
            found = e->d_name;
            ok = true;
            break;
        }
    }
    ::closedir(d);
    return ok;
}

}  // namespace

std::u16string ExeFolder() {
    char buf[PATH_MAX + 1];
    ssize_t n = ::readlink("/proc/self/exe", buf, PATH_MAX);
    std::string path = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string("./");
    size_t slash = path.rfind('/');
    path = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    std::u16string out = wstr::FromUtf8(path);
    for (char16_t& c : out)
        if (c == u'/') c = u'\\';
    return out;
}

std::string NativePath(std::u16string_view path) {
    std::string p = wstr::ToUtf8(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    if (p.empty() || Exists(p)) return p;

    // Resolve component by component, folding case where the name as written is missing.
    std::string out;
    size_t i = 0;
    if (p[0] == '/') {
        out = "/";
        i = 1;
    }
    while (i <= p.size()) {
        size_t j = p.find('/', i);
        if (j == std::string::npos) j = p.size();
        std::string part = p.substr(i, j - i);
        if (!part.empty()) {
            std::string candidate = out + part;
            if (!Exists(candidate) && part != "." && part != "..") {
                std::string found;
                if (FindFolded(out, part, found)) candidate = out + found;
            }
            out = candidate;
            if (j < p.size()) out += '/';
        } else if (j < p.size() && !out.empty() && out.back() != '/') {
            out += '/';
        }
        i = j + 1;
    }
    return out;
}

std::u16string DisplayPath(std::u16string_view path) {
    std::string p = NativePath(path);
    // A doubled separator names the same folder; the message shows it once.
    std::string shown;
    for (char c : p)
        if (c != '/' || shown.empty() || shown.back() != '/') shown += c;
    return wstr::FromUtf8(shown);
}

bool FileExists(std::u16string_view path) {
    std::FILE* f = OpenRead(path);
    if (!f) return false;
    std::fclose(f);
    return true;
}

std::FILE* OpenRead(std::u16string_view path) {
    std::string p = NativePath(path);
    struct stat st;
    if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    return std::fopen(p.c_str(), "rb");
}

bool StampOf(std::u16string_view path, FileStamp& out) {
    struct stat st;
    if (::stat(NativePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    constexpr int64_t kNsPerSecond = 1000000000;
    out.device = st.st_dev;
    out.inode = st.st_ino;
    out.size = static_cast<uint64_t>(st.st_size);
    out.modifiedNs = st.st_mtim.tv_sec * kNsPerSecond + st.st_mtim.tv_nsec;
    out.changedNs = st.st_ctim.tv_sec * kNsPerSecond + st.st_ctim.tv_nsec;
    return true;
}

bool ReadWhole(std::u16string_view path, std::vector<unsigned char>& out) {
    std::FILE* f = OpenRead(path);
    if (!f) return false;
    out.clear();
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool WriteReplace(std::u16string_view path, const void* data, size_t size) {
    std::string target = NativePath(path);
    mode_t kept;
    if (MayNotReplace(target, kept)) return false;
    std::string temp;
    // Created with the replaced file's bits, so nobody it keeps out can open the new
    // bytes, even in the moment before they are set outright: access is checked at
    // open. The umask can only narrow them then, and fchmod gives them back.
    int fd = CreateTemporary(target, kept != 0 ? kept : 0644, temp);
    if (fd < 0) return false;
    bool ok = kept == 0 || ::fchmod(fd, kept) == 0;
    ok = ok && WriteAll(fd, data, size) && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The new bytes are in place whatever the folder's sync says: reporting a
    // failure now would tell the caller the old file remains. At worst a power
    // cut before the folder reaches the disk brings the old file back.
    SyncFolderOf(target);
    return true;
}

void WatchTemporaries(TemporaryWatch watch) {
    Watch() = std::move(watch);
}

}  // namespace plat
