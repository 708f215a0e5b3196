// kelvra-bench-startup ADMIN FLOOR DIR [ROUNDS [FLOOR_NAME]]: how long the
// window takes from exec to being mapped on the X display ($DISPLAY, with a
// window manager), against a floor (the smallest Qt window, or the window's
// controls alone), in paired rounds whose order alternates. Prints the
// median of the per-round ratios and the middle half's range. Each program
// runs in DIR (which holds a sample "qwprogs.dat") and is ended once its
// window is up.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Connection {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    ~Connection() { xcb_disconnect(connection); }
};

// Starts `program`, waits for a new top-level window to be mapped, and
// returns the time from the start; ends the program and waits until its
// window is gone.
double TimeToMap(xcb_connection_t* x, const std::string& program) {
    std::string copy = program;
    char* argv[] = {copy.data(), nullptr};
    pid_t child = 0;
    const auto start = Clock::now();
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv, environ) != 0) {
        throw std::runtime_error("cannot start " + program);
    }
    double seconds = -1;
    while (seconds < 0) {
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(
            xcb_wait_for_event(x), &std::free);
        if (!event) {
            throw std::runtime_error("the X connection broke");
        }
        if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
            // The window manager maps its frame around the program's window.
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
    }
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Drain what the closing window sends before the next round.
    xcb_flush(x);
    ::usleep(100000);
    while (const auto late = xcb_poll_for_event(x)) {
        std::free(late);
    }
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: kelvra-bench-startup ADMIN FLOOR DIR [ROUNDS [FLOOR_NAME]]\n");
        return 2;
    }
    const std::string admin = argv[1];
    const std::string floor = argv[2];
    const int rounds = argc > 4 ? std::atoi(argv[4]) : 121;
    const std::string floorName = argc > 5 ? argv[5] : "one-label Qt window";
    if (::chdir(argv[3]) != 0) {
        std::perror(argv[3]);
        return 1;
    }
    try {
        const Connection x;
        if (xcb_connection_has_error(x.connection) != 0) {
            throw std::runtime_error("no X display");
        }
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x.connection)).data;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(x.connection, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(x.connection);
        // Once each first: the page cache and the font caches warm.
        TimeToMap(x.connection, admin);
        TimeToMap(x.connection, floor);
        std::vector<double> ratios, adminTimes, floorTimes;
        for (int round = 0; round < rounds; ++round) {
            double a = 0, f = 0;
            if (round % 2 == 0) {
                a = TimeToMap(x.connection, admin);
                f = TimeToMap(x.connection, floor);
            } else {
                f = TimeToMap(x.connection, floor);
                a = TimeToMap(x.connection, admin);
            }
            adminTimes.push_back(a);
            floorTimes.push_back(f);
            ratios.push_back(a / f);
        }
        const auto median = [](std::vector<double> values) {
            std::sort(values.begin(), values.end());
            return values[values.size() / 2];
        };
        std::sort(ratios.begin(), ratios.end());
        const std::size_t quarter = ratios.size() / 4;
        std::printf("%-24s %-22s %10.3f %-22s %10.3f %7.3f  %.3f-%.3f\n", "start-up, to mapped",
                    "kelvra-admin", median(adminTimes) * 1e3, floorName.c_str(),
                    median(floorTimes) * 1e3, median(ratios), ratios[quarter],
                    ratios[ratios.size() - 1 - quarter]);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "kelvra-bench-startup: %s\n", failure.what());
        return 1;
    }
    return 0;
}
