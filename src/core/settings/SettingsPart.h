#pragma once

#include "platform/IniFile.h"

#include <QObject>
#include <QString>

#include <span>
#include <variant>

// The three moments of start-up at which keys are read: the setup and engine keys before the
// language dialog, the display keys once the main window shows, the rest after that. NotRead
// marks a key that the options save writes and start-up never takes back.
enum class ReadStep { SetupAndEngine, Display, PlayerMixerAndCapture, NotRead };

// The one signal of a group of settings: sent once after a save that changed any of its values.
class SettingsPart : public QObject {
    Q_OBJECT
signals:
    void changed();
};

namespace settingskeys {

using NumberCorrection = int (*)(int);
using TextCorrection = QString (*)(const QString &);

// One key of the file: when start-up reads it, where it is, the member it fills, its default
// as the file would hold it, and the correction applied right after the read (the file keeps
// its text). `toFile` turns a value held in memory back into the file's form.
template <class Values> struct NumberKey {
    ReadStep step;
    const char *section;
    const char *key;
    int Values::*member;
    int def;
    NumberCorrection correct = nullptr;
    NumberCorrection toFile = nullptr;
};

template <class Values> struct FlagKey {
    ReadStep step;
    const char *section;
    const char *key;
    bool Values::*member;
    bool def;
};

template <class Values> struct TextKey {
    ReadStep step;
    const char *section;
    const char *key;
    QString Values::*member;
    const char *def;
    int buffer; // characters kept of the stored value
    TextCorrection correct = nullptr;
    TextCorrection toFile = nullptr;
};

template <class Values>
using Key = std::variant<NumberKey<Values>, FlagKey<Values>, TextKey<Values>>;

// Fills the members of the keys read at `step` (every key when there is none) from `ini`, or
// with every default when there is no file.
template <class Values> class KeyReader {
public:
    KeyReader(Values &values, const IniFile *ini, const ReadStep *step)
        : m_values(values), m_ini(ini), m_step(step)
    {
    }

    void read(std::span<const Key<Values>> keys)
    {
        for (const Key<Values> &key : keys)
            std::visit([this](const auto &k) { readKey(k); }, key);
    }

private:
    bool skipped(ReadStep step) const
    {
        return step == ReadStep::NotRead || (m_step && *m_step != step);
    }

    void readKey(const NumberKey<Values> &k)
    {
        if (skipped(k.step))
            return;
        const int value = m_ini ? m_ini->readLong(k.section, k.key, k.def) : k.def;
        m_values.*k.member = k.correct ? k.correct(value) : value;
    }

    void readKey(const FlagKey<Values> &k)
    {
        if (skipped(k.step))
            return;
        const int def = k.def ? -1 : 0;
        m_values.*k.member = (m_ini ? m_ini->readInt(k.section, k.key, def) : def) != 0;
    }

    void readKey(const TextKey<Values> &k)
    {
        if (skipped(k.step))
            return;
        const QString def = QString::fromUtf8(k.def);
        const QString value = m_ini ? m_ini->readString(k.section, k.key, def, k.buffer) : def;
        m_values.*k.member = k.correct ? k.correct(value) : value;
    }

    Values &m_values;
    const IniFile *m_ini;
    const ReadStep *m_step;
};

// Stages one key in the file's forms: Booleans "-1"/"0", numbers in decimal.
template <class Values>
void writeKey(const Values &values, const Key<Values> &key, IniFile::Batch &batch)
{
    std::visit(
        [&](const auto &k) {
            using K = std::decay_t<decltype(k)>;
            if constexpr (std::is_same_v<K, FlagKey<Values>>)
                batch.writeBool(k.section, k.key, values.*k.member);
            else if constexpr (std::is_same_v<K, NumberKey<Values>>)
                batch.writeInt(k.section, k.key,
                               k.toFile ? k.toFile(values.*k.member) : values.*k.member);
            else
                batch.writeString(k.section, k.key,
                                  k.toFile ? k.toFile(values.*k.member) : values.*k.member);
        },
        key);
}

template <class Values>
void writeKeys(const Values &values, std::span<const Key<Values>> keys, IniFile::Batch &batch)
{
    for (const Key<Values> &key : keys)
        writeKey(values, key, batch);
}

// The key of the table that fills `member`; null when none does.
template <class Values, class Member>
const Key<Values> *keyOf(std::span<const Key<Values>> keys, Member Values::*member)
{
    for (const Key<Values> &key : keys) {
        const bool fills = std::visit(
            [member](const auto &k) {
                if constexpr (std::is_same_v<decltype(k.member), Member Values::*>)
                    return k.member == member;
                else
                    return false;
            },
            key);
        if (fills)
            return &key;
    }
    return nullptr;
}

} // namespace settingskeys

// A group of settings over its values struct and its table of keys. The values are public
// members, read live by the windows that use them; a save changes them in place and then
// calls notifyIfChangedSince, so the group signals only when something differs.
template <class Values> class SettingsPartOf : public SettingsPart, public Values {
public:
    SettingsPartOf() { readKeys(nullptr, nullptr); }
    SettingsPartOf(const SettingsPartOf &) = delete;
    SettingsPartOf &operator=(const SettingsPartOf &) = delete;

    // Every key of the group from `ini`, with the defaults and corrections of start-up.
    void readFrom(const IniFile &ini) { readKeys(&ini, nullptr); }
    void readStep(ReadStep step, const IniFile &ini) { readKeys(&ini, &step); }

    // Every key of the group in one save; false (the old file whole) when it can't be written.
    bool writeTo(IniFile &ini) const
    {
        IniFile::Batch batch(ini);
        writeTo(batch);
        return batch.commit();
    }
    void writeTo(IniFile::Batch &batch) const
    {
        settingskeys::writeKeys<Values>(values(), keys(), batch);
    }
    // The one key that holds `member`, spelled as the table spells it, in the file's form.
    template <class Member> void writeKey(IniFile::Batch &batch, Member Values::*member) const
    {
        const settingskeys::Key<Values> *key = settingskeys::keyOf(keys(), member);
        Q_ASSERT(key);
        if (key)
            settingskeys::writeKey<Values>(values(), *key, batch);
    }
    // Saves that one key on its own; false (the old file whole) when it can't be written.
    template <class Member> bool saveKey(IniFile &ini, Member Values::*member) const
    {
        IniFile::Batch batch(ini);
        writeKey(batch, member);
        return batch.commit();
    }

    const Values &values() const { return *this; }

    // Takes `values`; signals once when any of them differs.
    void assign(const Values &values)
    {
        const Values before = this->values();
        static_cast<Values &>(*this) = values;
        notifyIfChangedSince(before);
    }
    void notifyIfChangedSince(const Values &before)
    {
        if (!(before == values()))
            emit changed();
    }

private:
    // The group's table, defined beside its values.
    static std::span<const settingskeys::Key<Values>> keys();

    void readKeys(const IniFile *ini, const ReadStep *step)
    {
        settingskeys::KeyReader<Values>(*this, ini, step).read(keys());
        Values::afterRead(step ? *step : ReadStep::PlayerMixerAndCapture);
    }
};
