#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class IniFile;

// The mixer's controller list: what each channel slider and master slider controls. Entries
// 0..3 belong to the channel sliders sliOut, sliC1, sliC2 and sliC3; entries 4 and above act
// only through their master slider. Every entry has a master slider, so eight at most.
// Parallel arrays, as the rest of the program knows them. No widgets here.
class ControllerTable {
public:
    static constexpr int MaxEntries = 8;
    static constexpr int SliderEntries = 4;
    static constexpr int Channels = 16;
    static constexpr int NoValue = -1; // a negative ControllerValues entry: nothing stored

    using ChannelValues = std::array<int, Channels>;

    // The four defaults: volume, pan, controllers 93 and 91, named by `nameOf(message)`.
    explicit ControllerTable(const std::function<QString(int)> &nameOf);

    // Adds the [CONTROLLERS] keys "2".."7" to the defaults ("number,name,min,max"; key 2 and
    // 3 replace entries 2 and 3, the others add entries) and reads every entry's master from
    // [SETUP] "C<number>". Reading stops at the first empty key, or at the first value that
    // cannot be split into four fields, whose key is then returned (empty when none).
    QString load(const IniFile &ini);

    int count() const { return int(ControllerNumbers.size()); }

    // [SETUP] key of entry i's master value: "C" and the controller number.
    QString masterKey(int entry) const;

    // ResetControllerTable: 127 for controller 7, 64 for 10, 0 for the others, on every channel.
    void ResetControllerTable();
    // The same for one channel (the song reset all its controllers).
    void resetChannel(int channel);

    // Row of the entry whose controller number is `number`, or -1.
    int entryOf(int number) const;

    QList<int> ControllerNumbers;
    QStringList ControllerNames;
    QList<int> ControllerMin; // also the scaling mode: 0 proportional, other percentage
    QList<int> ControllerMax;
    QList<int> ControllerScale;            // the master value of each entry
    QList<ChannelValues> ControllerValues; // per entry, the channel values before scaling

private:
    void addEntry(int number, const QString &name, int min, int max);
    bool setEntry(int entry, const QString &value);
};
