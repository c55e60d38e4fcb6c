#pragma once

// What the windows of the other subsystems use of the core that is not a plain function.
class CoreServices {
public:
    virtual ~CoreServices() = default;

    // The keyboard shortcut dispatcher: runs the command whose letter is the upper-cased
    // character `keyCode` in the shortcut table.
    virtual void ExecuteShortcut(int keyCode) = 0;
};
