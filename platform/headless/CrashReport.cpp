/*
 * Turns a fatal signal or an uncaught exception into a text report, working from static storage
 * filled in beforehand. Install and Watch copy paths, names and a session pointer into `prepared`;
 * HandleSignal and HandleTerminate later read it through WriteReport, which seals the replay, may
 * rename it, writes the report and prints one line to stderr. `reporting` lets just the first of
 * these entries write. Control then goes on to the handlers that were in place before Install. The
 * session is held by pointer, so it must stay alive until Unwatch or Uninstall.
 */
#include "platform/headless/CrashReport.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>

#include "platform/engine/DateTime.h"
#include "platform/headless/ReplaySession.h"

namespace Lumora::Platform {
namespace {

// An index into this list is also the index into Prepared::previous, so Install, Uninstall and
// RestorePrevious must walk it the same way.
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
constexpr std::size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];
constexpr std::size_t kPathSize = 4096;

// Everything the handler reads, prepared beforehand in static storage.
struct Prepared {
    bool installed = false;
    char folder[kPathSize] = {};
    char program[128] = {};
    char version[128] = {};
    char replay[kPathSize] = {};
    // Not owned. When null, the report leaves out the frame count and says there is no replay.
    const ReplaySession* session = nullptr;
    bool moveAside = false;
    struct sigaction previous[kSignalCount] = {};
    std::terminate_handler previousTerminate = nullptr;
};

Prepared prepared;
// Set once a report is under way, so a second fault (or abort after an uncaught exception) only
// passes the signal on.
volatile std::sig_atomic_t reporting = 0;
// The handler's buffers live here rather than on its stack, which may be a small alternate one.
char causeText[512];
char reportText[16384];
char replayPath[kPathSize];
char movedPath[kPathSize];
char reportPath[kPathSize];
// Room for the status line, which can carry two full paths, the report's and the replay's, with
// the cause and program name around them.
char lineText[3 * kPathSize];
char alternateStack[64 * 1024];

// Cuts the text to size - 1 bytes to leave room for the terminator: a 200-byte program name keeps
// its first 127 bytes in a 128-byte field. The size must be at least 1, or size - 1 wraps around.
void CopyText(char* out, std::size_t size, const std::string& text) {
    const std::size_t length = std::min(size - 1, text.size());
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

// Appends to a fixed buffer; silently stops when it is full.
class Writer {
public:
    // The buffer is borrowed and needs at least one byte, as it is terminated at once. A second
    // Writer on the same buffer starts the text over, which WriteReport uses to replace
    // replayPath.
    Writer(char* buffer, std::size_t size) : buffer_(buffer), size_(size) { buffer_[0] = '\0'; }

    Writer& operator<<(const char* text) {
        while (*text && length_ + 1 < size_) buffer_[length_++] = *text++;
        buffer_[length_] = '\0';
        return *this;
    }
    Writer& operator<<(std::uint64_t number) {
        // A 64-bit number has at most 20 digits, so 24 bytes also hold the terminator. Digits come
        // out lowest first, 407 as 7, 0, 4, and are turned round below. The do loop makes 0 print
        // as one digit.
        char digits[24];
        std::size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number > 0);
        char text[24];
        for (std::size_t i = 0; i < count; ++i) text[i] = digits[count - 1 - i];
        text[count] = '\0';
        return *this << text;
    }
    // At least two digits.
    Writer& Two(int number) {
        if (number < 10) *this << "0";
        return *this << static_cast<std::uint64_t>(number);
    }

    const char* text() const { return buffer_; }
    std::size_t length() const { return length_; }

private:
    char* buffer_;
    std::size_t size_;
    std::size_t length_ = 0;
};

void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        // A write may take just part of the data, so the loop moves on by what was taken. An
        // interrupted call is tried again; another error, or a write of 0 bytes, ends the attempt
        // quietly.
        if (written <= 0) {
            if (written < 0 && errno == EINTR) continue;
            return;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "signal SIGSEGV (invalid memory access)";
        case SIGABRT:
            return "signal SIGABRT (aborted)";
        case SIGFPE:
            return "signal SIGFPE (arithmetic fault)";
        case SIGILL:
            return "signal SIGILL (illegal instruction)";
        case SIGBUS:
            return "signal SIGBUS (bus error)";
        default:
            return "signal";
    }
}

Engine::DateTime SystemUtcNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return {Engine::DateTime::kUnixEpochTicks +
            static_cast<std::int64_t>(now.tv_sec) * Engine::DateTime::kTicksPerSecond};
}

// "<folder>/crash-20250314-101502<extension>"
void CrashFilePath(Writer& out, Engine::DateTime time, const char* extension) {
    out << prepared.folder << "/crash-" << static_cast<std::uint64_t>(time.Year());
    out.Two(time.Month()).Two(time.Day()) << "-";
    out.Two(time.Hour()).Two(time.Minute()).Two(time.Second()) << extension;
}

// Async-signal-safe from here down.
void WriteReport(const char* cause) {
    // Read once, so that the report's name, the moved replay's name and the time line agree.
    const Engine::DateTime time = SystemUtcNow();

    Writer replay(replayPath, sizeof replayPath);
    replay << prepared.replay;
    const ReplaySession* session = prepared.session;
    const ReplayRecorder* recorder = session ? session->recorder() : nullptr;
    const std::uint64_t frames = session ? session->frames() : 0;
    if (recorder) {
        // Take in the frame under way: the crash may have come before its input was recorded.
        recorder->SealAfterCrash(frames + 1);
        if (prepared.moveAside) {
            Writer moved(movedPath, sizeof movedPath);
            CrashFilePath(moved, time, ".replay");
            // The report names the new path only if the rename worked. If it failed, for instance
            // across file systems, replayPath still holds the old name, where the recording
            // remains.
            if (::rename(prepared.replay, movedPath) == 0) {
                Writer again(replayPath, sizeof replayPath);
                again << movedPath;
            }
        }
    }

    Writer path(reportPath, sizeof reportPath);
    CrashFilePath(path, time, ".txt");

    Writer report(reportText, sizeof reportText);
    report << prepared.program << " crash report\n"
           << "cause: " << cause << "\n"
           << "time: " << static_cast<std::uint64_t>(time.Year()) << "-";
    report.Two(time.Month()) << "-";
    report.Two(time.Day()) << " ";
    report.Two(time.Hour()) << ":";
    report.Two(time.Minute()) << ":";
    report.Two(time.Second()) << " UTC\n";
    report << "version: " << prepared.program << " " << prepared.version << "\n";
    // A session being played also has a replay to name, the file given to Watch, though nothing is
    // sealed or moved for it.
    const bool hasReplay = recorder || (session && session->playing());
    if (hasReplay) {
        report << "replay: " << replayPath << (recorder ? " (recorded)" : " (played)") << "\n";
    } else {
        report << "replay: none (this run was not recorded)\n";
    }
    if (session) report << "frames run: " << frames << "\n";
    report << "backtrace:\n";

    const int fd = ::open(reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        // The text goes out before the stack is walked, so a fault in the backtrace still leaves
        // the cause and the replay's name in the file.
        WriteAll(fd, report.text(), report.length());
        void* stack[64];
        const int depth = backtrace(stack, 64);
        // Writes straight to the descriptor. backtrace_symbols would return memory from malloc,
        // and the heap may be what broke.
        backtrace_symbols_fd(stack, depth, fd);
        ::close(fd);
    }

    Writer line(lineText, sizeof lineText);
    line << prepared.program << ": crashed (" << cause << "); report: ";
    // The descriptor is closed by now, but its value still tells whether the open succeeded.
    if (fd >= 0)
        line << reportPath;
    else
        line << "none (cannot write " << reportPath << ")";
    line << "; replay: " << (hasReplay ? replayPath : "none") << "\n";
    WriteAll(STDERR_FILENO, line.text(), line.length());
}

// Puts back the action for this one signal; the others stay with HandleSignal until they arrive
// themselves.
void RestorePrevious(int signal) {
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        if (kSignals[i] == signal) sigaction(signal, &prepared.previous[i], nullptr);
    }
}

void HandleSignal(int signal, siginfo_t* info, void*) {
    if (!reporting) {
        // Set before the work begins, so that a different signal raised inside WriteReport does
        // not start a second report over the same buffers.
        reporting = 1;
        WriteReport(SignalName(signal));
    }
    RestorePrevious(signal);
    // A fault comes back when the instruction runs again, now to the previous handler; a signal that
    // was sent (raise, abort, kill) has to be sent again. It is blocked until this handler returns.
    if (!info || info->si_code <= 0 || signal == SIGABRT) raise(signal);
}

[[noreturn]] void HandleTerminate() {
    const char* cause = "std::terminate";
    // Null when std::terminate was called with no exception in flight, and then the plain cause
    // stands. Rethrowing is how the stored exception's type and message are reached.
    if (const std::exception_ptr error = std::current_exception()) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            // Copied into static storage because `cause` is used after `error` and the catch block
            // are gone.
            Writer(causeText, sizeof causeText) << "uncaught exception: " << e.what();
            cause = causeText;
        } catch (...) {
            cause = "uncaught exception";
        }
    }
    if (!reporting) {
        reporting = 1;
        WriteReport(cause);
    }
    if (prepared.previousTerminate) prepared.previousTerminate();
    // Reached when there was no previous handler, or when it returned.
    std::abort();
}

}  // namespace

void CrashReport::Install(const std::string& folder, const std::string& program, const std::string& version) {
    std::error_code error;
    // A relative folder is tied to the current working directory now, so a later change of
    // directory does not move the reports. If that fails, the path is kept as given.
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    CopyText(prepared.folder, sizeof prepared.folder, error ? folder : absolute.string());
    CopyText(prepared.program, sizeof prepared.program, program);
    CopyText(prepared.version, sizeof prepared.version, version);
    // A repeated call refreshes the three texts and stops here. Registering again would save
    // HandleSignal as its own predecessor and lose the handlers that were there before.
    if (prepared.installed) return;
    prepared.installed = true;

    // The first backtrace loads its unwinder, which allocates: not something to do in a handler.
    void* warmUp[4];
    backtrace(warmUp, 4);

    // A stack overflow leaves no stack to report on; keep one aside unless one is set already.
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t spare{};
        spare.ss_sp = alternateStack;
        spare.ss_size = sizeof alternateStack;
        sigaltstack(&spare, nullptr);
    }

    struct sigaction action {};
    action.sa_sigaction = HandleSignal;
    // SA_ONSTACK moves the handler to the alternate stack, which would otherwise go unused.
    // SA_SIGINFO supplies the si_code that HandleSignal tests.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &action, &prepared.previous[i]);
    prepared.previousTerminate = std::set_terminate(HandleTerminate);
}

void CrashReport::Uninstall() {
    if (!prepared.installed) return;
    for (std::size_t i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &prepared.previous[i], nullptr);
    std::set_terminate(prepared.previousTerminate);
    prepared.installed = false;
    // Installing again does not bring the session back; Watch has to be called anew.
    Unwatch();
}

void CrashReport::Watch(const ReplaySession& session, const std::string& path, bool moveAside) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    CopyText(prepared.replay, sizeof prepared.replay, error ? path : absolute.string());
    prepared.moveAside = moveAside;
    // Set last, once the path and the flag that go with it are in place. Only the address is kept.
    prepared.session = &session;
}

void CrashReport::Unwatch() {
    prepared.session = nullptr;
    prepared.replay[0] = '\0';
}

}  // namespace Lumora::Platform
