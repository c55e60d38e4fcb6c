#pragma once

#include "platform/ui/MessageBoxes.h"

#include <QList>

// Records every box instead of showing it and answers with the queued answers (then `next`).
// Installs itself for its lifetime.
class FakeMessageBoxes : public MessageBoxes {
public:
    FakeMessageBoxes() { MessageBoxes::setInstance(this); }
    ~FakeMessageBoxes() override { MessageBoxes::setInstance(nullptr); }

    using MessageBoxes::show;
    Answer show(const Box &box) override
    {
        shown << box;
        if (!answers.isEmpty())
            return answers.takeFirst();
        return next;
    }

    QList<Box> shown;
    QList<Answer> answers;
    Answer next = AnswerOk;
};
