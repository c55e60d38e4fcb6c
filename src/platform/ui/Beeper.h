#pragma once

// The warning beep. One instance for the program; tests install a counting fake.
class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;

    static Beeper &instance();
    // Installs `beeper` (not owned); nullptr restores the real one.
    static void setInstance(Beeper *beeper);
};

class SystemBeeper : public Beeper {
public:
    void beep() override;
};
