#include "DesktopWindowManager.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace horlane::platform {

namespace {

// The freedesktop window-manager hints (EWMH) we use, on the program's own X connection.
class NetWmState {
public:
    static NetWmState *instance() {
        static NetWmState state;
        return state.m_c ? &state : nullptr;
    }

    // Before mapping, the state is a property of the window: ours replace what we manage,
    // anything else (Qt's own, say) stays.
    void writeProperty(xcb_window_t win, bool offTaskbar, bool above) {
        std::vector<xcb_atom_t> atoms;
        auto cookie = xcb_get_property(m_c, false, win, m_state, XCB_ATOM_ATOM, 0, 1024);
        if (auto r = reply(xcb_get_property_reply(m_c, cookie, nullptr));
            r && r->format == 32 && r->type == XCB_ATOM_ATOM) {
            const auto *have = static_cast<const xcb_atom_t *>(xcb_get_property_value(r.get()));
            const int n = xcb_get_property_value_length(r.get()) / int(sizeof(xcb_atom_t));
            for (int i = 0; i < n; ++i) {
                if (have[i] != m_above && have[i] != m_skipTaskbar && have[i] != m_skipPager)
                    atoms.push_back(have[i]);
            }
        }
        if (offTaskbar) {
            atoms.push_back(m_skipTaskbar);
            atoms.push_back(m_skipPager);
        }
        if (above)
            atoms.push_back(m_above);
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, win, m_state, XCB_ATOM_ATOM, 32,
                            uint32_t(atoms.size()), atoms.data());
        xcb_flush(m_c);
    }

    // Once mapped, the window manager owns the state and is asked by a message to the root.
    void askManager(xcb_window_t win, bool add, xcb_atom_t first, xcb_atom_t second) {
        auto cookie = xcb_get_geometry(m_c, win);
        const auto geometry = reply(xcb_get_geometry_reply(m_c, cookie, nullptr));
        if (!geometry)
            return;
        xcb_client_message_event_t ev;
        std::memset(&ev, 0, sizeof ev);
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = win;
        ev.type = m_state;
        ev.data.data32[0] = add ? 1 : 0; // _NET_WM_STATE_ADD or _REMOVE
        ev.data.data32[1] = first;
        ev.data.data32[2] = second;
        ev.data.data32[3] = 1; // sent by a normal application
        xcb_send_event(m_c, false, geometry->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&ev));
        xcb_flush(m_c);
    }

    xcb_atom_t above() const { return m_above; }
    xcb_atom_t skipTaskbar() const { return m_skipTaskbar; }
    xcb_atom_t skipPager() const { return m_skipPager; }

private:
    template <typename T> static std::unique_ptr<T, decltype(&std::free)> reply(T *r) {
        return {r, &std::free};
    }

    NetWmState() {
        auto *x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (!x11 || !x11->connection())
            return;
        xcb_connection_t *c = x11->connection();
        const char *names[] = {"_NET_WM_STATE", "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR",
                               "_NET_WM_STATE_SKIP_PAGER"};
        xcb_intern_atom_cookie_t cookies[4];
        for (int i = 0; i < 4; ++i)
            cookies[i] = xcb_intern_atom(c, false, uint16_t(std::strlen(names[i])), names[i]);
        xcb_atom_t atoms[4] = {};
        for (int i = 0; i < 4; ++i) {
            const auto r = reply(xcb_intern_atom_reply(c, cookies[i], nullptr));
            atoms[i] = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        if (std::find(std::begin(atoms), std::end(atoms), XCB_ATOM_NONE) != std::end(atoms))
            return;
        m_c = c;
        m_state = atoms[0];
        m_above = atoms[1];
        m_skipTaskbar = atoms[2];
        m_skipPager = atoms[3];
    }

    xcb_connection_t *m_c = nullptr;
    xcb_atom_t m_state = XCB_ATOM_NONE;
    xcb_atom_t m_above = XCB_ATOM_NONE;
    xcb_atom_t m_skipTaskbar = XCB_ATOM_NONE;
    xcb_atom_t m_skipPager = XCB_ATOM_NONE;
};

// Shown from the program's side: the window manager has it, or is about to.
bool isMappedWindow(const QWidget *window) {
    return window->isVisible() && window->internalWinId() != 0;
}

} // namespace

DesktopWindowManager::DesktopWindowManager(QObject *parent)
    : QObject(parent), m_x11(NetWmState::instance() != nullptr),
      m_wayland(QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {}

DesktopWindowManager::Wish &DesktopWindowManager::wishFor(QWidget *window) {
    if (!m_wishes.contains(window)) {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, [this](QObject *w) { m_wishes.remove(w); });
    }
    return m_wishes[window];
}

void DesktopWindowManager::keepOffTaskbar(QWidget *window) {
    wishFor(window).offTaskbar = true;
    if (m_x11) {
        if (isMappedWindow(window))
            NetWmState::instance()->askManager(window->internalWinId(), true,
                                               NetWmState::instance()->skipTaskbar(),
                                               NetWmState::instance()->skipPager());
        return;
    }
    // Without X11 there is no standard way to ask; Wayland compositors decide for themselves.
}

void DesktopWindowManager::setKeptAbove(QWidget *window, bool above) {
    wishFor(window).above = above;
    if (m_x11) {
        if (isMappedWindow(window))
            NetWmState::instance()->askManager(window->internalWinId(), above,
                                               NetWmState::instance()->above(), XCB_ATOM_NONE);
        return;
    }
    // Setting the flag on the widget would re-create its native window; on the window it
    // only changes the hint.
    if (QWindow *w = window->windowHandle())
        w->setFlag(Qt::WindowStaysOnTopHint, above);
    else
        window->setWindowFlag(Qt::WindowStaysOnTopHint, above);
}

bool DesktopWindowManager::eventFilter(QObject *watched, QEvent *event) {
    // A widget's show event comes after its native window exists and before it is mapped:
    // the last moment to set the state as a property. Window managers drop the state of a
    // hidden window, so this happens at every show.
    if (m_x11 && event->type() == QEvent::Show && !event->spontaneous()) {
        auto *window = static_cast<QWidget *>(watched);
        const auto it = m_wishes.constFind(watched);
        if (it != m_wishes.constEnd() && window->isWindow() && window->internalWinId())
            NetWmState::instance()->writeProperty(window->internalWinId(), it->offTaskbar,
                                                  it->above);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace horlane::platform
