// Stands in for the crash-report program in tests: appends its arguments and its current folder
// to reporter-calls.txt beside itself, one record per start.
#include <fcntl.h>
#include <limits.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    char self[PATH_MAX] = {};
    if (::readlink("/proc/self/exe", self, sizeof(self) - 1) <= 0)
        return 1;
    std::string path(self);
    path = path.substr(0, path.rfind('/')) + "/reporter-calls.txt";
    char cwd[PATH_MAX] = {};
    std::string record = "argc " + std::to_string(argc) + "\n";
    for (int i = 0; i < argc; ++i)
        record += std::string("arg ") + argv[i] + "\n";
    record += std::string("cwd ") + (::getcwd(cwd, sizeof(cwd)) ? cwd : "?") + "\n";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return 1;
    const bool written = ::write(fd, record.data(), record.size()) == static_cast<ssize_t>(record.size());
    ::close(fd);
    return written ? 0 : 1;
}
