/*
 * Helps tests follow a program they started: where its process id is kept, and how many processes
 * of its session still run, read from Linux's /proc.
 */
#include "gui/support/session_processes.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace vantrel::test {

namespace fs = std::filesystem;

std::string PidFile(const std::string& tag, long testProcess) {
    return (fs::path(VANTREL_BUILD_DIR) / (tag + "-" + std::to_string(testProcess) + ".pid")).string();
}

int AliveInSession(long session) {
    int alive = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Only the entries whose names are all digits are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        std::getline(in, stat);
        // The command name stands in parentheses and may itself contain spaces or ")", so the
        // fields are counted from the last one. A process that has ended meanwhile gives no line
        // and is skipped.
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        long ppid = 0, pgrp = 0, sid = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %ld %ld %ld", &state, &ppid, &pgrp, &sid) != 4)
            continue;
        if (sid == session && state != 'Z') ++alive;
    }
    return alive;
}

}  // namespace vantrel::test
