#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// Status panel 4, the Caps Lock indicator: its caption shows while Caps Lock is on and
// nothing while it is off or the window system does not tell. The state is read again at
// every Caps Lock key the program receives and whenever the program becomes active.
class CapsLockIndicator : public QObject {
public:
    using Source = std::function<std::optional<bool>()>;

    // `show` puts a text in the panel. Watches the application's events.
    explicit CapsLockIndicator(std::function<void(const QString &)> show,
                               QObject *parent = nullptr);

    // Where the state comes from (the X server by default; tests give their own).
    void setSource(Source source);
    // The panel's caption; the panel shows it at once if Caps Lock is on.
    void setCaption(const QString &caption);
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(const QString &)> m_show;
    Source m_source;
    QString m_caption;
};
