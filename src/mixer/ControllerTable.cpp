#include "mixer/ControllerTable.h"

#include "platform/IniFile.h"
#include "platform/LeadingNumber.h"
#include "platform/queue/MidiCodes.h"

#include <algorithm>
#include <iterator>

namespace {

// The defaults of entries 0..3 (the default controller list, in its order): the messages
// that name them and their master ranges.
struct DefaultEntry {
    int nameMessage;
    int min;
    int max;
};
constexpr DefaultEntry Defaults[] = {
    {813, 0, 127},
    {814, -100, 100},
    {815, -100, 100},
    {816, -100, 100},
};
static_assert(std::size(Defaults) == Midi::DefaultMixerControllers.size());

// Keys "2" and "3" redefine entries 2 and 3; "4" and on add entries up to the eighth.
constexpr int FirstKey = 2;
constexpr int LastKey = ControllerTable::MaxEntries - 1;
// The value is read into a 255-character buffer, which keeps its terminator.
constexpr int ValueChars = 254;

// A number field of a [CONTROLLERS] value, held within 16 bits as the entries are.
int numberField(const QString &text)
{
    return leadingWholeNumber(text, -32768, 32767);
}

} // namespace

ControllerTable::ControllerTable(const std::function<QString(int)> &nameOf)
{
    for (std::size_t i = 0; i < std::size(Defaults); ++i) {
        const DefaultEntry &d = Defaults[i];
        addEntry(Midi::DefaultMixerControllers[i], nameOf(d.nameMessage), d.min, d.max);
    }
}

QString ControllerTable::load(const IniFile &ini)
{
    QString badKey;
    for (int key = FirstKey; key <= LastKey; ++key) {
        const QString value =
            ini.readString("CONTROLLERS", QString::number(key), QString(), ValueChars);
        if (value.isEmpty())
            break;
        if (!setEntry(key, value)) {
            badKey = QString::number(key);
            break;
        }
    }
    for (int i = 0; i < count(); ++i) {
        int master = ini.readLong("SETUP", masterKey(i), 0);
        if (i == 0 && master == 0)
            master = 100;
        // The master slider cannot show a value outside its range, so neither is one used.
        ControllerScale[i] =
            std::clamp(master, ControllerMin[i], std::max(ControllerMin[i], ControllerMax[i]));
    }
    return badKey;
}

// Sets entry `entry` from a [CONTROLLERS] value; false when it has fewer than four fields.
bool ControllerTable::setEntry(int entry, const QString &value)
{
    // The fourth field is the whole remainder, commas included.
    const QStringList fields = value.split(',');
    if (fields.size() < 4)
        return false;
    const int number = numberField(fields[0]);
    const int min = numberField(fields[2]);
    const int max = numberField(fields.mid(3).join(','));
    if (entry < count()) {
        ControllerNumbers[entry] = number;
        ControllerNames[entry] = fields[1];
        ControllerMin[entry] = min;
        ControllerMax[entry] = max;
    } else {
        addEntry(number, fields[1], min, max);
    }
    return true;
}

void ControllerTable::addEntry(int number, const QString &name, int min, int max)
{
    ControllerNumbers << number;
    ControllerNames << name;
    ControllerMin << min;
    ControllerMax << max;
    ControllerScale << 0;
}

QString ControllerTable::masterKeyOf(int controller)
{
    return "C" + QString::number(controller);
}
