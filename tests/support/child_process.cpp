/*
 * Forks, runs the job in the child and carries its text back to the parent through a pipe.
 */
#include "support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>
#include <exception>

namespace vantrel::test {

std::string InChild(const std::function<std::string()>& job) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no child";
    if (child == 0) {
        close(fds[0]);
        std::string report;
        // Nothing may leave the child's job: the child would go on running
        // the parent's tests.
        try {
            report = job();
        } catch (const std::exception& e) {
            report += std::string("the job threw: ") + e.what() + "\n";
        } catch (...) {
            report += "the job threw\n";
        }
        (void)!write(fds[1], report.data(), report.size());
        _exit(0);
    }
    // While the parent keeps its own write end open, read() never reports end of file and the loop
    // below would hang.
    close(fds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    // Reaped only after the pipe is drained, since a child with a report larger than the pipe
    // blocks until it is read.
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) report += "child ended by signal " + std::to_string(WTERMSIG(status));
    return report;
}

}  // namespace vantrel::test
