#pragma once

#include "core/neighbours/ChildWindow.h"
#include "platform/ui/Twips.h"

#include <QPointer>
#include <QWidget>

// A ChildWindow over a widget: an MDI sub-window of the main frame, a top-level window or a
// plain control. Twips become pixels by the fixed factor 15; positions are relative to the
// widget's parent (for an MDI child, the frame's client area).
class WidgetWindow : public ChildWindow {
public:
    explicit WidgetWindow(QWidget *widget = nullptr) : m_widget(widget) {}

    QWidget *widget() const { return m_widget; }
    void setWidget(QWidget *widget) { m_widget = widget; }

    double left() const override;
    double top() const override;
    double width() const override;
    double height() const override;
    bool setLeft(double twips) override;
    bool setTop(double twips) override;
    bool setWidth(double twips) override;
    bool setHeight(double twips) override;
    bool isVisible() const override;
    void setVisible(bool visible) override;
    void bringToFront() override;
    WindowState windowState() const override;
    void setWindowState(WindowState state) override;
    void setFocus() override;

    static int toPixels(double twips);

private:
    QPointer<QWidget> m_widget;
};
