// For tests/bench/quick_bench.sh: when pixels change in some windows, to the wall clock.
// Usage: bench_damage_lag WINDOW...   (X window ids, on $DISPLAY)
// Watches each window and all its subwindows with the X Damage extension and prints one line
// per change the server reports: the window's place in the arguments, then the wall-clock time
// (CLOCK_REALTIME) the report was read, in seconds and nanoseconds. It runs until killed.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#define MAX_WATCHED 256

static xcb_damage_damage_t damages[MAX_WATCHED];
static int owners[MAX_WATCHED];
static int watched;

static void watch(xcb_connection_t *c, xcb_window_t w, int owner) {
    if (watched == MAX_WATCHED)
        return;
    const xcb_damage_damage_t d = xcb_generate_id(c);
    // One report each time the damage turns from empty to not; subtracting it re-arms.
    xcb_damage_create(c, d, w, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    damages[watched] = d;
    owners[watched++] = owner;
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), NULL);
    if (!tree)
        return;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
        watch(c, children[i], owner);
    free(tree);
}

int main(int argc, char **argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s WINDOW...\n", argv[0]);
        return 2;
    }
    xcb_connection_t *c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "no X display\n");
        return 1;
    }
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_damage_id);
    if (!ext || !ext->present) {
        fprintf(stderr, "the X server has no Damage extension\n");
        return 1;
    }
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), NULL));
    for (int i = 1; i < argc; ++i)
        watch(c, (xcb_window_t)strtoul(argv[i], NULL, 0), i);
    xcb_flush(c);
    fprintf(stderr, "watching %d windows\n", watched);

    xcb_generic_event_t *e;
    while ((e = xcb_wait_for_event(c))) {
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        if ((e->response_type & 0x7f) == ext->first_event + XCB_DAMAGE_NOTIFY) {
            const xcb_damage_notify_event_t *n = (const xcb_damage_notify_event_t *)e;
            for (int i = 0; i < watched; ++i) {
                if (damages[i] == n->damage) {
                    printf("%d %lld %09ld\n", owners[i], (long long)now.tv_sec, now.tv_nsec);
                    fflush(stdout);
                    break;
                }
            }
            xcb_damage_subtract(c, n->damage, XCB_NONE, XCB_NONE);
            xcb_flush(c);
        }
        free(e);
    }
    return 0;
}
