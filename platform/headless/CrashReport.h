#pragma once

#include <string>

namespace Lumora::Platform {

class ReplaySession;

// When the program dies of SIGSEGV, SIGABRT, SIGFPE, SIGILL or SIGBUS, or of an uncaught exception,
// writes a short report "crash-<UTC time>.txt" into the data folder: the cause, the time, the program
// and version, the replay of the session and the frame it stopped in, and a backtrace. It then prints
// one line naming the report and the replay to stderr and lets the signal take its course (the
// handler that was there before, or the default). Everything the handler needs is prepared when these
// calls are made; inside it only async-signal-safe calls run.
class CrashReport {
public:
    static void Install(const std::string& folder, const std::string& program, const std::string& version);
    // Restores the handlers that were there before.
    static void Uninstall();

    // Every report names `session`'s replay file `path`. A recording is sealed with an end line that
    // takes in the frame the crash fell in; with `moveAside` (a rolling file the next run would
    // overwrite) it is renamed to "crash-<UTC time>.replay" beside the report.
    static void Watch(const ReplaySession& session, const std::string& path, bool moveAside);
    static void Unwatch();
};

}  // namespace Lumora::Platform
