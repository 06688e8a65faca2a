#include "platform/Windows.h"

#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <unordered_map>

namespace {

void ClearDefaultButtons(QWidget *window)
{
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        button->setDefault(false);
        button->setAutoDefault(false);
    }
}

// Button boxes make their OK button the default again each time the window is shown (their
// children are shown before the window), and buttons may be added later: so the buttons are
// cleared again when the window shows and before the window handles an Enter.
class DefaultButtonRemover : public QObject
{
public:
    static constexpr char name[] = "DefaultButtonRemover";
    explicit DefaultButtonRemover(QWidget *window) : QObject(window)
    {
        setObjectName(QLatin1String(name));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWidget *>(watched);
        if (!window)
            return false;
        if (event->type() == QEvent::Show) {
            ClearDefaultButtons(window);
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                ClearDefaultButtons(window);
        }
        return false;
    }
};

std::unordered_map<std::type_index, QPointer<QWidget>> &OpenWindows()
{
    static std::unordered_map<std::type_index, QPointer<QWidget>> windows;
    return windows;
}

} // namespace

QWidget *WindowRegistry::Find(const std::type_index &type)
{
    auto &windows = OpenWindows();
    const auto found = windows.find(type);
    if (found == windows.end())
        return nullptr;
    QWidget *window = found->second.data();
    // When a close is accepted Qt hides the window, clears WA_DeleteOnClose and schedules the
    // deletion. (exec() clears the flag while it runs, but the window is visible then.)
    if (!window || (!window->testAttribute(Qt::WA_DeleteOnClose) && !window->isVisible())) {
        windows.erase(found);
        return nullptr;
    }
    return window;
}

void WindowRegistry::Register(const std::type_index &type, QWidget *window)
{
    OpenWindows()[type] = window;
}

void BringToFront(QWidget *window)
{
    window->raise();
    window->activateWindow();
}

void DestroyWindow(QWidget *window)
{
    if (!window)
        return;
    auto &windows = OpenWindows();
    for (auto entry = windows.begin(); entry != windows.end();) {
        if (entry->second == window)
            entry = windows.erase(entry);
        else
            ++entry;
    }
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->hide();
    window->deleteLater();
}

void RemoveDefaultButtons(QWidget *window)
{
    if (!window)
        return;
    ClearDefaultButtons(window);
    if (!window->findChild<QObject *>(QLatin1String(DefaultButtonRemover::name),
                                      Qt::FindDirectChildrenOnly))
        window->installEventFilter(new DefaultButtonRemover(window));
}
