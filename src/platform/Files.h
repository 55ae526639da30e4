// Files in the program's own path form: UTF-16 with backslashes. Conversion to
// the host form happens here and only here; a name is found whatever the case
// of its letters on disk.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The executable's folder in program form, ending with a backslash.
std::u16string ExeFolder();

// Host path (UTF-8, '/') for a program path. Each component that does not exist
// as written is looked up case-insensitively in its parent folder.
std::string NativePath(std::u16string_view path);

// The path as messages show it to the player: the host path NativePath gives,
// so the file's own name on this system ("/home/.../data/sys/item0003.dat"),
// each separator once.
std::u16string DisplayPath(std::u16string_view path);

// A regular file that can be opened for reading (it is closed at once): one
// that is there but unreadable counts as missing.
bool FileExists(std::u16string_view path);
std::FILE* OpenRead(std::u16string_view path);  // "rb"; nullptr when missing or unreadable

// What tells one state of a file from another: which file it is, its size
// and when it was last written or replaced.
struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
// The stamp of a regular file; false when it is missing.
bool StampOf(std::u16string_view path, FileStamp& out);

// Whole file; false when it cannot be opened or read.
bool ReadWhole(std::u16string_view path, std::vector<unsigned char>& out);

// Replaces the file with these bytes: written to a temporary file in the same
// folder, flushed, then renamed over the old one, and the folder flushed. The
// temporary file has a fresh random name and is created new, never through a
// symbolic link, and from its first instant no wider than the old file. The
// new file keeps the old one's permission bits, whatever the umask; a file
// that was not there gets 0644 less the umask. A failure leaves the old file
// and no temporary file.
// A file the running process may not write (another user's, say), one whose
// mode gives its owner no write permission whoever runs the game, or one whose
// details cannot be read (a loop of links, say) is refused and kept: the
// rename would replace it.
bool WriteReplace(std::u16string_view path, const void* data, size_t size);

// For tests: told each host name WriteReplace is about to create as its temporary
// file (kCreating: something may be planted there first), and the one it created
// (kCreated: before its mode is set or a byte written). An empty watch stops.
enum class TemporaryStep { kCreating, kCreated };
using TemporaryWatch = std::function<void(TemporaryStep, const std::string& hostName)>;
void WatchTemporaries(TemporaryWatch watch);

}  // namespace plat
