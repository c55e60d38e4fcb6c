#include "core/shortcuts/ShortcutKeyFilter.h"

#include "core/Settings.h"
#include "core/shortcuts/ExecuteShortcut.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {
// Set on each window whose keys reach ExecuteShortcut.
const char *const RoutesKeys = "zelvioRoutesShortcutKeys";
} // namespace

ShortcutKeyFilter::ShortcutKeyFilter(QWidget *window) : QObject(window)
{
    markRoutesOwnKeys(window);
}

void ShortcutKeyFilter::markRoutesOwnKeys(QWidget *window)
{
    window->setProperty(RoutesKeys, true);
}

bool ShortcutKeyFilter::keysReachCommands(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->property(RoutesKeys).toBool())
            return true;
    }
    return false;
}

ShortcutKeyFilter *ShortcutKeyFilter::install(QWidget *window)
{
    if (!window)
        return nullptr;
    if (auto *existing =
            window->findChild<ShortcutKeyFilter *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    auto *filter = new ShortcutKeyFilter(window);
    filter->watch(window);
    return filter;
}

// The filter sits on every widget of the window, so it sees a key before the control that
// has the focus acts on it (as the window's key preview did). Dialogs, menus and other windows
// opened from it keep their own keys.
void ShortcutKeyFilter::watch(QWidget *widget)
{
    if (widget != parent() && widget->isWindow())
        return;
    widget->installEventFilter(this);
    for (QWidget *child : widget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        watch(child);
}

int ShortcutKeyFilter::shortcutCode(const QKeyEvent &event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return 0;
    const QString text = event.text();
    if (text.size() != 1 || !text.at(0).isPrint())
        return 0;
    return text.at(0).unicode();
}

bool ShortcutKeyFilter::isEditableText(const QWidget *widget)
{
    if (auto *line = qobject_cast<const QLineEdit *>(widget))
        return !line->isReadOnly();
    if (auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(widget))
        return !spin->isReadOnly();
    if (auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->isEditable();
    return false;
}

// The receiver is a text field, or the key started in the focused text field inside it and
// was passed up to it.
bool ShortcutKeyFilter::keyBelongsToTextField(QWidget *receiver) const
{
    if (isEditableText(receiver))
        return true;
    QWidget *focus = QApplication::focusWidget();
    return focus && focus != receiver && isEditableText(focus) && receiver->isAncestorOf(focus);
}

bool ShortcutKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ChildAdded) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType())
            watch(static_cast<QWidget *>(child));
        return false;
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const int code = shortcutCode(*static_cast<QKeyEvent *>(event));
    if (code == 0 || keyBelongsToTextField(static_cast<QWidget *>(watched)))
        return false;
    ExecuteShortcut(code);
    // A key of the table is used up; any other one still reaches the control.
    return isTableKey(code);
}

bool ShortcutKeyFilter::isTableKey(int code)
{
    return Settings::instance().display.ShortCuts.contains(QChar(char16_t(code)).toUpper());
}
