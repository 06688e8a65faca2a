#pragma once

#include "platform/MessageBox.h"

#include <QPointer>
#include <QWidget>
#include <typeindex>
#include <typeinfo>
#include <utility>

// Conventions shared by every window of the program.

namespace WindowRegistry {
// The open window registered for a class, or nullptr. A window that has been closed and
// only waits for its deletion counts as gone.
QWidget *Find(const std::type_index &type);
void Register(const std::type_index &type, QWidget *window);
} // namespace WindowRegistry

// The open window of class W, or nullptr: each window class exists at most once.
template<class W> W *FindOpenWindow()
{
    return static_cast<W *>(WindowRegistry::Find(typeid(W)));
}

// The open window of class W, or a new one made with the arguments. The window deletes
// itself when it closes (close box, Esc, reject/accept or close()), after which the next
// LoadWindow makes a fresh one. The caller shows it (show() or RunModal).
template<class W, class... A> W *LoadWindow(A &&...arguments)
{
    if (W *open = FindOpenWindow<W>())
        return open;
    W *window = new W(std::forward<A>(arguments)...);
    window->setAttribute(Qt::WA_DeleteOnClose);
    WindowRegistry::Register(typeid(W), window);
    return window;
}

// Raises an open window and makes it the active one.
void BringToFront(QWidget *window);

// How OpenWindowOnce shows the window of a class.
enum class WindowShowing {
    Shown, // an open one is brought to the front; a new one is shown
    ShownInFront, // the window, open or new, is shown and brought to the front
    Modal, // an open one is brought to the front; a new one runs modal through the dialog seam
           // and is deleted when the run is over (nullptr is returned then)
};

// The window of class W, made with the arguments when none is open, shown as asked.
template<class W, class... A> W *OpenWindowOnce(WindowShowing showing, A &&...arguments)
{
    W *open = FindOpenWindow<W>();
    if (open && showing != WindowShowing::ShownInFront) {
        BringToFront(open);
        return open;
    }
    if (showing == WindowShowing::Modal) {
        QPointer<W> window = LoadWindow<W>(std::forward<A>(arguments)...);
        RunModal(window);
        // The modal run is over: the window goes now, not with a later event loop.
        delete window.data();
        return nullptr;
    }
    W *window = LoadWindow<W>(std::forward<A>(arguments)...);
    window->show();
    if (showing == WindowShowing::ShownInFront)
        BringToFront(window);
    return window;
}

// Hides and deletes a window from anywhere, also from its own handlers (the deletion waits
// for the event loop); FindOpenWindow no longer finds it from this moment. No close event is
// sent, so a window's about-to-be-destroyed routine belongs in its destructor, which runs
// however the window ends.
void DestroyWindow(QWidget *window);

// No push button of the window is a default or auto-default button, so the Enter a card
// reader sends after the number never presses one. Call after the form is set up.
void RemoveDefaultButtons(QWidget *window);

// Keeps a routine that shows a message box or waits from running again inside itself when a
// timer fires meanwhile:
//     ReentryGuard guard(refreshing);
//     if (!guard)
//         return;
class ReentryGuard
{
public:
    explicit ReentryGuard(bool &busy) : flag(busy), entered(!busy) { flag = true; }
    ~ReentryGuard()
    {
        if (entered)
            flag = false;
    }
    ReentryGuard(const ReentryGuard &) = delete;
    ReentryGuard &operator=(const ReentryGuard &) = delete;

    // False when the routine was already running.
    explicit operator bool() const { return entered; }

private:
    bool &flag;
    bool entered;
};
