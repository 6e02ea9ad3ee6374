// ZymCrashReport: tells the user where the crash report and the log of a failed run are, and
// shows the log's last lines. Started by the crash handler as: Zymora <report path> <log path>.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{

const int kLastLines = 20;
const std::streamoff kTailBytes = 64 * 1024;

bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The last lines of a text file, read from at most its last kTailBytes bytes.
bool LastLines(const std::string& path, std::vector<std::string>& lines)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    const std::streamoff start = std::max<std::streamoff>(0, size - kTailBytes);
    in.seekg(start);
    std::string line;
    if (start > 0)
        std::getline(in, line); // a partial first line
    while (std::getline(in, line))
    {
        lines.push_back(line);
        if (lines.size() > static_cast<size_t>(kLastLines))
            lines.erase(lines.begin());
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "Usage: ZymCrashReport <crash report> <log file>\n");
        return 2;
    }
    const std::string report = argv[1];
    const std::string log = argv[2];

    std::printf("Zymora Component Designer stopped after a fatal error.\n\n");
    std::printf("Crash report: %s%s\n", report.c_str(), Exists(report) ? "" : " (it could not be written)");
    std::printf("Log file:     %s\n", log.c_str());
    std::printf("Please send both files to the developers, with what you were doing.\n\n");

    std::vector<std::string> lines;
    if (!LastLines(log, lines))
        std::printf("The log file cannot be read.\n");
    else if (lines.empty())
        std::printf("The log file is empty.\n");
    else
    {
        std::printf("Last lines of the log:\n");
        for (const std::string& line : lines)
            std::printf("  %s\n", line.c_str());
    }
    return 0;
}
