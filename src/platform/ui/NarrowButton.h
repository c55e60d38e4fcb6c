#pragma once

#include "platform/ui/FittedCaption.h"

#include <QPushButton>

// A push button that a layout may narrow down to the width its caption needs: the style's
// least width of a push button, wider than a short caption, is only the width it prefers.
class NarrowButton : public QPushButton {
public:
    explicit NarrowButton(const QString &text, QWidget *parent = nullptr)
        : QPushButton(text, parent)
    {
        setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    }

    QSize minimumSizeHint() const override
    {
        return {FittedCaption::neededWidth(*this, text()), sizeHint().height()};
    }
};
