/* A pointer and a keyboard for Weston's headless backend, which has no input of its own, so
 * the end-to-end tests can click and type into a Wayland client as a person would. Loaded
 * with weston --modules=<this file>; reads commands, one a line, from the FIFO named by
 * WESTON_TEST_INPUT:
 *
 *   move X Y          the pointer to X,Y on the output
 *   button N down|up  a pointer button (Linux input codes: 272 left, 273 right)
 *   key N down|up     a key (Linux input codes: 1 Esc, 45 X, ...)
 *
 * Each command is answered with "ok" on the FIFO named by WESTON_TEST_INPUT_DONE once the
 * compositor has handled it. */
#include <libweston/libweston.h>

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <wayland-server.h>

/* Exported by libweston for its backends, though not in its installed headers. */
void weston_seat_init(struct weston_seat *seat, struct weston_compositor *ec, const char *name);
void weston_seat_init_pointer(struct weston_seat *seat);
int weston_seat_init_keyboard(struct weston_seat *seat, struct xkb_keymap *keymap);
void notify_motion_absolute(struct weston_seat *seat, const struct timespec *time, double x,
                            double y);
void notify_button(struct weston_seat *seat, const struct timespec *time, int32_t button,
                   enum wl_pointer_button_state state);
void notify_pointer_frame(struct weston_seat *seat);
void notify_key(struct weston_seat *seat, const struct timespec *time, uint32_t key,
                enum wl_keyboard_key_state state, enum weston_key_state_update update_state);

struct test_input {
    struct weston_seat seat;
    int fd;
    int done_fd;
    char line[256];
    size_t used;
};

static void run(struct test_input *in, const char *cmd) {
    struct timespec now;
    char what[16] = "";
    double x, y;
    int code;
    int ok = 1;

    weston_compositor_get_time(&now);
    if (sscanf(cmd, "move %lf %lf", &x, &y) == 2) {
        notify_motion_absolute(&in->seat, &now, x, y);
        notify_pointer_frame(&in->seat);
    } else if (sscanf(cmd, "button %d %15s", &code, what) == 2) {
        notify_button(&in->seat, &now, code,
                      strcmp(what, "down") == 0 ? WL_POINTER_BUTTON_STATE_PRESSED
                                                : WL_POINTER_BUTTON_STATE_RELEASED);
        notify_pointer_frame(&in->seat);
    } else if (sscanf(cmd, "key %d %15s", &code, what) == 2) {
        notify_key(&in->seat, &now, (uint32_t)code,
                   strcmp(what, "down") == 0 ? WL_KEYBOARD_KEY_STATE_PRESSED
                                             : WL_KEYBOARD_KEY_STATE_RELEASED,
                   STATE_UPDATE_AUTOMATIC);
    } else {
        weston_log("test input: cannot read '%s'\n", cmd);
        ok = 0;
    }
    if (in->done_fd >= 0 && write(in->done_fd, ok ? "ok\n" : "error\n", ok ? 3 : 6) < 0)
        weston_log("test input: no answer written: %s\n", strerror(errno));
}

static int readable(int fd, uint32_t mask, void *data) {
    struct test_input *in = data;
    ssize_t n;
    char *end;
    (void)mask;

    n = read(fd, in->line + in->used, sizeof in->line - 1 - in->used);
    if (n <= 0)
        return 0;
    in->used += (size_t)n;
    in->line[in->used] = '\0';
    while ((end = strchr(in->line, '\n')) != NULL) {
        *end = '\0';
        run(in, in->line);
        in->used -= (size_t)(end + 1 - in->line);
        memmove(in->line, end + 1, in->used + 1);
    }
    if (in->used == sizeof in->line - 1)
        in->used = 0; /* an over-long line: drop it */
    return 0;
}

WL_EXPORT int wet_module_init(struct weston_compositor *compositor, int *argc, char *argv[]) {
    const char *path = getenv("WESTON_TEST_INPUT");
    const char *done = getenv("WESTON_TEST_INPUT_DONE");
    struct test_input *in;
    (void)argc;
    (void)argv;

    if (!path) {
        weston_log("test input: WESTON_TEST_INPUT names no FIFO\n");
        return -1;
    }
    in = calloc(1, sizeof *in);
    if (!in)
        return -1;
    /* Read and write, so the FIFO never reads as ended between two writers. */
    in->fd = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    in->done_fd = done ? open(done, O_RDWR | O_NONBLOCK | O_CLOEXEC) : -1;
    if (in->fd < 0) {
        weston_log("test input: cannot open %s: %s\n", path, strerror(errno));
        free(in);
        return -1;
    }
    weston_seat_init(&in->seat, compositor, "test-seat");
    weston_seat_init_pointer(&in->seat);
    if (weston_seat_init_keyboard(&in->seat, NULL) < 0) {
        weston_log("test input: no keyboard\n");
        return -1;
    }
    wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), in->fd,
                         WL_EVENT_READABLE, readable, in);
    weston_log("test input: reading %s\n", path);
    return 0;
}
