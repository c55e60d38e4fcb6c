#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class IniFile;

// The mixer's controller list: what each channel slider and master slider controls. Entries
// 0..3 belong to the channel sliders sliOut, sliC1, sliC2 and sliC3; entries 4 and above act
// only through their master slider. Every entry has a master slider, so eight at most.
// Parallel arrays, as the rest of the program knows them. The channels' values of each
// controller are the channel mixer's. No widgets here.
class ControllerTable {
public:
    static constexpr int MaxEntries = 8;
    static constexpr int SliderEntries = 4;
    static constexpr int Channels = 16;

    // The four defaults: volume, pan, controllers 93 and 91, named by `nameOf(message)`.
    explicit ControllerTable(const std::function<QString(int)> &nameOf);

    // Adds the [CONTROLLERS] keys "2".."7" to the defaults ("number,name,min,max"; key 2 and
    // 3 replace entries 2 and 3, the others add entries) and reads every entry's master from
    // [SETUP] "C<number>". Reading stops at the first empty key, or at the first value that
    // cannot be split into four fields, whose key is then returned (empty when none).
    QString load(const IniFile &ini);

    int count() const { return int(ControllerNumbers.size()); }

    // [SETUP] key of a controller's master value: "C" and the controller number.
    static QString masterKeyOf(int controller);
    QString masterKey(int entry) const { return masterKeyOf(ControllerNumbers[entry]); }

    QList<int> ControllerNumbers;
    QStringList ControllerNames;
    QList<int> ControllerMin; // also the scaling mode: 0 proportional, other percentage
    QList<int> ControllerMax;
    QList<int> ControllerScale; // the master value of each entry

private:
    void addEntry(int number, const QString &name, int min, int max);
    bool setEntry(int entry, const QString &value);
};
