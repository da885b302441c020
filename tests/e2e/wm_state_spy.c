/* Watches an X display for what programs ask of the window manager about their windows'
 * state, for window managers that rewrite it at once (Weston's keeps only what it supports).
 * Prints one line per observation, flushed:
 *
 *   state 0xWINDOW ATOM...        the _NET_WM_STATE property of a window, whenever it is seen
 *   message 0xWINDOW add|remove ATOM ATOM   a _NET_WM_STATE request sent to the root
 *
 * A new top-level window is watched from its creation on; the server is held while the watch
 * is set up, so a property written meanwhile is read, not missed. */
#include <xcb/xcb.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static xcb_connection_t *c;
static xcb_atom_t net_wm_state;

static void print_atom(xcb_atom_t atom) {
    xcb_get_atom_name_reply_t *r = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), NULL);
    if (r) {
        printf(" %.*s", xcb_get_atom_name_name_length(r), xcb_get_atom_name_name(r));
        free(r);
    } else {
        printf(" %u", atom);
    }
}

static void print_state(xcb_window_t w) {
    xcb_get_property_reply_t *r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, net_wm_state, XCB_ATOM_ATOM, 0, 64), NULL);
    if (!r)
        return;
    if (r->type == XCB_ATOM_ATOM && r->format == 32) {
        const xcb_atom_t *atoms = xcb_get_property_value(r);
        int n = xcb_get_property_value_length(r) / 4;
        printf("state 0x%x", w);
        for (int i = 0; i < n; ++i)
            print_atom(atoms[i]);
        printf("\n");
        fflush(stdout);
    }
    free(r);
}

int main(void) {
    c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "wm_state_spy: no X display\n");
        return 1;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_intern_atom_reply_t *a =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 13, "_NET_WM_STATE"), NULL);
    if (!a)
        return 1;
    net_wm_state = a->atom;
    free(a);
    uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    printf("watching\n");
    fflush(stdout);

    xcb_generic_event_t *e;
    while ((e = xcb_wait_for_event(c))) {
        switch (e->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            xcb_window_t w = ((xcb_create_notify_event_t *)e)->window;
            uint32_t watch = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_grab_server(c);
            xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &watch);
            print_state(w);
            xcb_ungrab_server(c);
            xcb_flush(c);
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            xcb_property_notify_event_t *p = (xcb_property_notify_event_t *)e;
            if (p->atom == net_wm_state && p->state == XCB_PROPERTY_NEW_VALUE)
                print_state(p->window);
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            xcb_client_message_event_t *m = (xcb_client_message_event_t *)e;
            if (m->type == net_wm_state && m->format == 32) {
                printf("message 0x%x %s", m->window,
                       m->data.data32[0] == 1   ? "add"
                       : m->data.data32[0] == 0 ? "remove"
                                                : "toggle");
                for (int i = 1; i < 3; ++i)
                    if (m->data.data32[i])
                        print_atom(m->data.data32[i]);
                printf("\n");
                fflush(stdout);
            }
            break;
        }
        }
        free(e);
    }
    return 0;
}
