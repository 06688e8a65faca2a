/*
 * Lists and acts on the desktop's top-level windows over X11 with libxcb, and holds a few small
 * window helpers. TopWindows, ActivateWindow and IsCapsLockOn each open their own X11Session and
 * close it on return. TopWindows takes the window manager's client list, or else the root's
 * children, filters it by visibility and describes each window by its process ID, title and class.
 * EnumerateTopWindows and the three finders walk that list. Outside an X11 session no session
 * opens, so lists are empty, finders return 0, ActivateWindow does nothing and IsCapsLockOn is
 * false.
 */
#include "platform/WindowUtils.h"

#include "platform/MessageBox.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace {

// --- X11 over libxcb: a connection of our own for each search, only in an X11 session. ---

struct ReplyFree
{
    // xcb allocates its replies with malloc, so they are released with free; Reply<T> owns one,
    // and every return path frees it.
    void operator()(void *reply) const { std::free(reply); }
};
template<class T> using Reply = std::unique_ptr<T, ReplyFree>;

// The first 32-bit value of a property that holds at least one.
quint32 FirstCardinal(const QByteArray &bytes)
{
    // The caller must check that there are at least 4 bytes; memcpy also avoids an unaligned read.
    quint32 value = 0;
    memcpy(&value, bytes.constData(), sizeof value);
    return value;
}

class X11Session
{
public:
    // A null display name makes xcb use the DISPLAY environment variable, and screenNumber
    // receives that display's default screen.
    X11Session()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        int screenNumber = 0;
        connection = xcb_connect(nullptr, &screenNumber);
        // xcb_connect returns a connection object even when it fails, so that object is
        // disconnected here; the null connection then keeps IsOpen false.
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            connection = nullptr;
            return;
        }
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        // For screen 1 this steps once; rem stops the walk past the last screen, which leaves root
        // 0.
        for (int i = 0; i < screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        if (screens.rem)
            root = screens.data->root;
    }
    ~X11Session()
    {
        if (connection)
            xcb_disconnect(connection);
    }
    X11Session(const X11Session &) = delete;
    X11Session &operator=(const X11Session &) = delete;

    // Both are needed: a connection whose screen was not found has root 0.
    bool IsOpen() const { return connection && root; }
    xcb_connection_t *Connection() const { return connection; }
    xcb_window_t Root() const { return root; }

    xcb_atom_t Atom(const char *name) const
    {
        // With only_if_exists 0 the server creates a missing atom; a failed request yields
        // XCB_ATOM_NONE.
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // The bytes of a property (at most 64 KiB), empty when the window has none.
    QByteArray Property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const
    {
        // The length is counted in 32-bit units, so 16384 × 4 = 65536 bytes; a longer value is cut
        // off. When the stored type differs from the one asked for, the value comes back empty.
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, type, 0, 16384),
            nullptr));
        if (!reply || reply->type == XCB_ATOM_NONE)
            return {};
        return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    }

    QVector<quint32> WindowList(xcb_window_t window, xcb_atom_t property) const
    {
        const QByteArray bytes = Property(window, property, XCB_ATOM_WINDOW);
        // Each window ID takes 4 bytes, and a trailing partial one is dropped: 10 bytes give 2
        // IDs.
        QVector<quint32> list(bytes.size() / 4);
        if (!list.isEmpty())
            memcpy(list.data(), bytes.constData(), size_t(list.size()) * 4);
        return list;
    }

    // The client windows a window manager lists, else the root's children in stacking order.
    QVector<quint32> TopLevelWindows() const
    {
        QVector<quint32> clients = WindowList(root, Atom("_NET_CLIENT_LIST"));
        if (!clients.isEmpty())
            return clients;
        // This fallback is filtered only by IsVisible, and only when visibleOnly is set.
        Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
        if (!tree)
            return {};
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        return QVector<quint32>(children, children + xcb_query_tree_children_length(tree.get()));
    }

    // Mapped, or minimised by the window manager (ICCCM WM_STATE Iconic).
    bool IsVisible(xcb_window_t window) const
    {
        Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, window), nullptr));
        if (!attributes)
            return false;
        if (attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            return true;
        // A WM_STATE property has the type WM_STATE, so the atom serves as both the name and the
        // type; its first field is the state.
        const xcb_atom_t wmState = Atom("WM_STATE");
        const QByteArray state = Property(window, wmState, wmState);
        return state.size() >= 4 && FirstCardinal(state) == 3;
    }

    // processId stays 0 without _NET_WM_PID. The title prefers the UTF-8 _NET_WM_NAME and
    // otherwise takes the legacy WM_NAME of any type; threadId is left 0.
    TopWindowInfo Describe(xcb_window_t window) const
    {
        TopWindowInfo info;
        info.handle = window;
        const QByteArray pid = Property(window, Atom("_NET_WM_PID"), XCB_ATOM_CARDINAL);
        if (pid.size() >= 4)
            info.processId = FirstCardinal(pid);
        const QByteArray name = Property(window, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"));
        info.title = name.isEmpty()
            ? QString::fromLocal8Bit(Property(window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY))
            : QString::fromUtf8(name);
        // WM_CLASS holds the instance name, then the class name, each ending in a zero byte.
        const QList<QByteArray> classParts
            = Property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).split('\0');
        // "xterm\0XTerm\0" splits into "xterm", "XTerm" and "", so index 1 is the class name; a
        // one-part value leaves className empty.
        if (classParts.size() >= 2)
            info.className = QString::fromLocal8Bit(classParts[1]);
        return info;
    }

private:
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = 0;
};

QVector<TopWindowInfo> TopWindows(bool visibleOnly)
{
    QVector<TopWindowInfo> list;
    X11Session x11;
    if (!x11.IsOpen())
        return list;
    for (const quint32 window : x11.TopLevelWindows()) {
        // With visibleOnly false, every listed window is described, unmapped ones included.
        if (!visibleOnly || x11.IsVisible(window))
            list.append(x11.Describe(window));
    }
    return list;
}

QPainterPath RoundedRectangle(const QSize &size, int cornerWidth, int cornerHeight)
{
    QPainterPath path;
    // addRoundedRect takes radii, while the corner sizes are the ellipse's width and height: a
    // cornerWidth of 20 gives a radius of 10.
    path.addRoundedRect(QRectF(0, 0, size.width(), size.height()), cornerWidth / 2.0,
                        cornerHeight / 2.0);
    return path;
}

} // namespace

void SetRoundWindowRegion(QWidget *window, int cornerWidth, int cornerHeight)
{
    if (!window)
        return;
    const QPainterPath path = RoundedRectangle(window->size(), cornerWidth, cornerHeight);
    // The curve is flattened and rounded to whole pixels for QRegion. The mask is fixed to the
    // current size, so a resized window needs another call.
    window->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

int EnumerateTopWindows(QVector<TopWindowInfo> &list)
{
    list = TopWindows(true);
    return int(list.size());
}

quint32 FindWindowOfProcess(quint32 processId)
{
    // The first match in list order wins; 0 when none matches or there is no X11 session.
    for (const TopWindowInfo &info : TopWindows(true)) {
        if (info.processId == processId)
            return info.handle;
    }
    return 0;
}

quint32 FindWindowByTitlePart(const QString &titlePart, const QString &className)
{
    // Hidden windows are searched too. The title match is case-sensitive and the class match is
    // not; an empty titlePart matches every title.
    for (const TopWindowInfo &info : TopWindows(false)) {
        const bool classMatches = className.isEmpty()
            || QString::compare(info.className, className, Qt::CaseInsensitive) == 0;
        if (classMatches && info.title.contains(titlePart))
            return info.handle;
    }
    return 0;
}

quint32 FindWindowByModuleName(const QString &moduleName)
{
    if (moduleName.isEmpty())
        return 0;
    for (const TopWindowInfo &info : TopWindows(true)) {
        // Windows without a process ID are skipped. Only the executable's file name is compared,
        // case-sensitively: /usr/bin/foo compares as foo.
        if (info.processId != 0 && GetProcessModuleName(info.processId) == moduleName)
            return info.handle;
    }
    return 0;
}

QString GetProcessModuleName(quint32 processId)
{
    if (processId == 0)
        return {};
    // symLinkTarget is empty when the link cannot be read, for a process that has ended or one
    // this user may not inspect.
    QString target = QFileInfo(QStringLiteral("/proc/%1/exe").arg(processId)).symLinkTarget();
    // The kernel marks an executable that was replaced while it ran.
    if (target.endsWith(QLatin1String(" (deleted)")))
        target.chop(10);
    return target.isEmpty() ? QString() : QFileInfo(target).fileName();
}

void ActivateWindow(quint32 handle)
{
    X11Session x11;
    if (!x11.IsOpen() || handle == 0)
        return;
    xcb_connection_t *connection = x11.Connection();
    // Mapping first makes a withdrawn window visible again.
    xcb_map_window(connection, handle);
    // Ask the window manager to activate it (source 2: on the user's behalf, as a pager does);
    // this also restores a minimised window.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = handle;
    event.type = x11.Atom("_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 2;
    event.data.data32[1] = XCB_CURRENT_TIME;
    // The message goes to the root with the substructure masks, as EWMH expects, so that the
    // window manager receives it.
    xcb_send_event(connection, 0, x11.Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    // The window is also restacked directly above its siblings.
    xcb_configure_window(connection, handle, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    // The requests are buffered until this flush sends them, before the session disconnects.
    xcb_flush(connection);
}

int ShowOwnedMessageBox(const QString &text, int style, const QString &title)
{
    // The owner is this process's first visible window, or none.
    QWidget *owner = nullptr;
    // Widgets are taken in the order QApplication lists them, and hidden ones are skipped.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) {
            owner = widget;
            break;
        }
    }
    // An empty title is replaced by the default title.
    return ShowMessage(text, style, title.isEmpty() ? QStringLiteral("友情提醒") : title, owner);
}

bool IsCapsLockOn()
{
    X11Session x11;
    if (!x11.IsOpen())
        return false;
    // The pointer query reports the modifier state, locked Caps Lock included.
    Reply<xcb_query_pointer_reply_t> pointer(xcb_query_pointer_reply(
        x11.Connection(), xcb_query_pointer(x11.Connection(), x11.Root()), nullptr));
    // A failed query gives false; XCB_MOD_MASK_LOCK is the Lock modifier bit in the reported mask.
    return pointer && (pointer->mask & XCB_MOD_MASK_LOCK);
}
