/*
 * Decides which process is first by an exclusive flock, and uses the file's text only to pass on a
 * process id and a window flag. The kernel drops the lock when its holder ends, so a file left
 * behind does not block the next start.
 */
#include "platform/Instance.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace plat {

namespace {
int g_lockFd = -1;

std::string LockPath(const char* name) {
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    std::string base = (dir && *dir) ? std::string(dir) : "/tmp";
    std::string file = std::string(name) + ".lock";
    // The shared /tmp needs the user id in the name to keep users apart.
    if (!(dir && *dir)) file = std::string(name) + "-" + std::to_string(::getuid()) + ".lock";
    return base + "/" + file;
}

// Does nothing without the lock, so only its holder writes the record.
void WriteRecord(int windowUp) {
    if (g_lockFd < 0) return;
    std::string rec = std::to_string(::getpid()) + " " + std::to_string(windowUp) + "\n";
    if (::ftruncate(g_lockFd, 0) == 0) {
        ssize_t w = ::pwrite(g_lockFd, rec.data(), rec.size(), 0);
        (void)w;
    }
}
}  // namespace

Instance AcquireInstance(const char* name) {
    std::string path = LockPath(name);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return Instance::First;  // no lock to be had: run as a full instance
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        g_lockFd = fd;  // held until the process ends
        WriteRecord(0);
        return Instance::First;
    }
    char buf[64] = {};
    ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    ::close(fd);
    long pid = 0;
    int up = 0;
    // Signal 0 only tests that the process exists. "4242 1" counts as a window while process 4242
    // lives; "4242 0" does not.
    if (n > 0 && std::sscanf(buf, "%ld %d", &pid, &up) == 2 && up == 1 && pid > 0 &&
        ::kill(static_cast<pid_t>(pid), 0) == 0)
        return Instance::SecondFoundWindow;
    return Instance::SecondNoWindow;
}

void MarkWindowUp() {
    WriteRecord(1);
}

void ReleaseInstanceForTest() {
    if (g_lockFd >= 0) ::close(g_lockFd);
    g_lockFd = -1;
}

}  // namespace plat
