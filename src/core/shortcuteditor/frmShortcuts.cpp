/*
 * A modal dialog that edits the command letters of DisplaySettings::ShortCuts, with one
 * single-character box per command, grouped by area. Its English captions are replaced by message
 * texts once the window is built. An event filter passes each box's focus and key presses on, and
 * txtKey_Change records the box's letter in m_EditedKeys. ValidateShortcuts then runs
 * CheckShortcuts, shows the first problem and keeps OK disabled until none is found. m_FillingKeys
 * turns validation off while the dialog writes into boxes itself. OK writes the edited letters to
 * [OPTIONS] ShortCuts and keeps them in memory with the digits appended.
 */
#include "core/shortcuteditor/frmShortcuts.h"

#include "core/AppTitle.h"
#include "core/MessageNumbers.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/shortcuteditor/ShortcutCheck.h"
#include "core/shortcuts/ShortcutTable.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/ui/Beeper.h"
#include "platform/ui/MessageBoxes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The caption of each box: its message and the text it shows before the captions load.
struct BoxCaption {
    int index;
    // When zero, CaricaCaptionEMenu leaves the built-in text below in place.
    int message; // 0: keeps its own text
    const char *text;
};

// Indexes are 0-based table positions. The gaps (16-19, 25-29 and 32-34) get no box or caption
// here.
constexpr BoxCaption BoxCaptions[] = {
    {0, 995, "Play/Pause"},
    {1, 994, "Stop"},
    {2, 993, "Rewind"},
    {3, 992, "Forward"},
    {4, 986, "Start next song"},
    {5, 991, "All (Auto next song - On/Off)"},
    {6, 990, "Scan songs (On/Off)"},
    {7, 989, "Random Next Song (On/Off)"},
    {8, 988, "Fade Out"},
    {9, 961, "Set Index"},
    {10, 985, "Volume (+/-)"},
    {11, 984, "Tempo (% +/-)"},
    {12, 983, "Key (+/-)"},
    {13, 981, "Melody (On/Off)"},
    {14, 966, "Drums & Bass Solo (On/Off)"},
    {15, 0, "Vocalist (On/Off)"},
    {20, 974, "List Scroll UP"},
    {21, 973, "List Scroll DOWN"},
    {22, 968, "Set focus to Songs list"},
    {23, 963, "Add current song to Play-List"},
    {24, 1259, "Normalize Name/Author"},
    {30, 971, "Lyrics characters size (+/-)"},
    {31, 967, "Maximize Lyric Window"},
    {35, 965, "Call WAV-Sounds window"},
};

// The fixed reminders lblFissi(0..7), with their messages.
struct FixedCaption {
    int message; // 0: keeps its own text
    const char *text;
};

// Entry n becomes m_lblFissi[n]; buildWindow places them by that index, for example 1 and 7 under
// Player.
constexpr FixedCaption FixedCaptions[] = {
    {0, "Ctrl-S = Quick Select"},
    {987, "(Shift) F5 = (Fade Out)  Re/Start current Song"},
    {979, "Ctrl+F = Find text **"},
    {978, "F3 = Find next **"},
    {976, "Ctrl+(n) = Load (n) Query (see Query list) **"},
    {975, "Ctrl+Shift+(Letter) = Find first song with (Letter) initial"},
    {962, "F2 = Short Names songs list"},
    {960, "Position   0 = Index   1-9 = Marker (n)"},
};

namespace Msg {
constexpr int Title = 957;
constexpr int Ok = 655;
constexpr int Cancel = 654;
constexpr int Player = 656;
constexpr int MidiOutput = 659;
constexpr int SongsList = 980;
constexpr int Lyrics = 972;
constexpr int WaveSounds = 964;
constexpr int OnlyOnDatabase = 977;
constexpr int Error = 969;
constexpr int UpperLowerLegend = 970;
} // namespace Msg

// Captions are asked with an empty default, as every window's are.
QString text(int message)
{
    return GetMessageText(message, QString());
}

QLabel *fixedLabel(int n)
{
    return new QLabel(QString::fromLatin1(FixedCaptions[n].text));
}

} // namespace

frmShortcuts::frmShortcuts(DisplaySettings &display, QWidget *parent)
    : QDialog(parent), m_display(display)
{
    // buildWindow must run first, because Form_Load writes captions and keys into the widgets it
    // creates.
    setModal(true);
    buildWindow();
    Form_Load();
}

void frmShortcuts::buildWindow()
{
    setWindowTitle(QStringLiteral("Shortcuts Key select"));
    // Each box is kept both by index in m_txtKey and in m_boxIndex, so eventFilter can map a
    // watched object back to its index.
    for (const BoxCaption &c : BoxCaptions) {
        auto *box = new QLineEdit;
        box->setObjectName(QStringLiteral("txtKey%1").arg(c.index));
        // Wide enough for about three 'W' characters; a box shows one key.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 3);
        box->setAlignment(Qt::AlignCenter);
        box->installEventFilter(this);
        // The index is captured by value, so each box's change reports its own position.
        connect(box, &QLineEdit::textChanged, this, [this, i = c.index] { txtKey_Change(i); });
        m_txtKey[size_t(c.index)] = box;
        m_boxIndex.insert(box, c.index);
        m_lblDescr[size_t(c.index)] = new QLabel(QString::fromLatin1(c.text));
    }
    for (size_t n = 0; n < m_lblFissi.size(); ++n)
        m_lblFissi[n] = fixedLabel(int(n));
    for (QLabel *&legend : m_lblLeg1)
        legend = new QLabel(QStringLiteral("Upper Case = Plus    Lower Case = Minus"));
    m_lblOnDB = new QLabel(QStringLiteral("**(Active only on DB)"));

    // Every note label is placed in exactly one group. Group widths differ, so each gets its own
    // set of boxes and notes.
    m_lblPlayer = buildGroup({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {m_lblFissi[1], m_lblFissi[7]});
    m_lblMidiOut = buildGroup({10, 11, 12, 13, 14, 15}, {m_lblLeg1[0]});
    m_lbldataGrid =
        buildGroup({20, 21, 22, 23, 24}, {m_lblOnDB, m_lblFissi[0], m_lblFissi[2], m_lblFissi[3],
                                          m_lblFissi[4], m_lblFissi[5], m_lblFissi[6]});
    m_Label1 = buildGroup({30, 31}, {m_lblLeg1[1]});
    m_Label2 = buildGroup({35}, {});
    // These English titles stay until CaricaCaptionEMenu replaces them from the message texts.
    m_lblPlayer->setTitle(QStringLiteral("Player"));
    m_lblMidiOut->setTitle(QStringLiteral("Midi Output"));
    m_lbldataGrid->setTitle(QStringLiteral("Songs list"));
    m_Label1->setTitle(QStringLiteral("Lyrics"));
    m_Label2->setTitle(QStringLiteral("W-Sounds"));

    m_lblError = new QLabel(QStringLiteral("Error"));
    m_lblError->setStyleSheet(QStringLiteral("color: red"));
    // Stays hidden until ShowShortcutError shows it; ValidateShortcuts hides it again at the start
    // of each check.
    m_lblError->hide();
    m_cmdOK = new QPushButton(QStringLiteral("OK"));
    m_cmdAnnulla = new QPushButton(QStringLiteral("Cancel"));
    connect(m_cmdOK, &QPushButton::clicked, this, &frmShortcuts::cmdOK_Click);
    connect(m_cmdAnnulla, &QPushButton::clicked, this, &frmShortcuts::cmdAnnulla_Click);

    auto *left = new QVBoxLayout;
    left->addWidget(m_lblPlayer);
    left->addWidget(m_lblMidiOut);
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(m_lbldataGrid);
    right->addWidget(m_Label1);
    right->addWidget(m_Label2);
    right->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto *buttons = new QHBoxLayout;
    // Stretch factor 1 lets the error take the free width and keeps the buttons on the right.
    buttons->addWidget(m_lblError, 1);
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdAnnulla);
    auto *all = new QVBoxLayout(this);
    all->addLayout(columns);
    all->addLayout(buttons);
}

// One group: a box and its caption per row, then the group's notes.
QGroupBox *frmShortcuts::buildGroup(const QList<int> &indexes, const QList<QLabel *> &notes)
{
    auto *group = new QGroupBox;
    auto *grid = new QGridLayout(group);
    int row = 0;
    for (int index : indexes) {
        grid->addWidget(m_txtKey[size_t(index)], row, 0);
        grid->addWidget(m_lblDescr[size_t(index)], row, 1);
        ++row;
    }
    for (QLabel *note : notes)
        grid->addWidget(note, row++, 0, 1, 2);
    return group;
}

void frmShortcuts::CaricaCaptionEMenu()
{
    setWindowTitle(text(Msg::Title));
    m_cmdOK->setText(text(Msg::Ok));
    m_cmdAnnulla->setText(text(Msg::Cancel));
    m_lblPlayer->setTitle(text(Msg::Player));
    m_lblMidiOut->setTitle(text(Msg::MidiOutput));
    m_lbldataGrid->setTitle(text(Msg::SongsList));
    m_Label1->setTitle(text(Msg::Lyrics));
    m_Label2->setTitle(text(Msg::WaveSounds));
    m_lblOnDB->setText(text(Msg::OnlyOnDatabase));
    m_lblError->setText(text(Msg::Error));
    for (QLabel *legend : m_lblLeg1)
        legend->setText(text(Msg::UpperLowerLegend));
    for (size_t n = 0; n < m_lblFissi.size(); ++n) {
        // An entry with message zero keeps the text fixedLabel gave it, so Ctrl-S stays in
        // English.
        if (FixedCaptions[n].message != 0)
            m_lblFissi[n]->setText(text(FixedCaptions[n].message));
    }
    for (const BoxCaption &c : BoxCaptions) {
        if (c.message != 0)
            m_lblDescr[size_t(c.index)]->setText(text(c.message));
    }
}

// The boxes show the table as it is; nothing is checked until the user changes a key.
void frmShortcuts::Form_Load()
{
    CaricaCaptionEMenu();
    // m_display.ShortCuts also carries the digits that cmdOK_Click appends; InitialEditedKeys cuts
    // them off.
    m_EditedKeys = InitialEditedKeys(m_display.ShortCuts);
    // Each setText still runs txtKey_Change, which stores the box's upper-case letter in
    // m_EditedKeys, but validation is skipped. Loading therefore never reports a problem or
    // disables OK.
    m_FillingKeys = true;
    for (int index : BoxIndexes)
        m_txtKey[size_t(index)]->setText(m_EditedKeys.mid(index, 1));
    m_FillingKeys = false;
    // OK starts enabled because the stored table is not checked until a key changes.
    m_cmdOK->setEnabled(true);
}

bool frmShortcuts::eventFilter(QObject *watched, QEvent *event)
{
    // Objects that are not key boxes get the default handling.
    const int index = m_boxIndex.value(watched, -1);
    if (index < 0)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        txtKey_GotFocus(index);
    } else if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString typed = key->text();
        // Only one printable character without Ctrl, Alt or Meta counts. Shift is allowed, so
        // upper-case letters reach the box.
        const bool character =
            typed.size() == 1 && typed.at(0).isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        // Editing keys (Backspace, Delete, arrows) work as in any box.
        if (character && !txtKey_KeyPress(index, typed.at(0)))
            return true;
    }
    return false;
}

// The typed character replaces whatever the box held.
bool frmShortcuts::txtKey_KeyPress(int index, QChar key)
{
    // The rule is taken from the caption's current text, so it applies only while the loaded
    // message keeps "+/-". For example, typing 5 on Volume is refused.
    if (TakesOnlyLetters(m_lblDescr[size_t(index)]->text()) && !IsLetterAToZ(key)) {
        ShowShortcutError(QString::fromLatin1(ShortcutCheckText::OnlyLetters));
        return false;
    }
    // The clear's textChanged runs txtKey_Change, which finds the box empty, keeps the old key and
    // skips validation. The typed character then arrives and is checked.
    m_FillingKeys = true;
    m_txtKey[size_t(index)]->clear();
    m_FillingKeys = false;
    return true;
}

// The box keeps its last character in upper case; an emptied box leaves the key unchanged.
void frmShortcuts::txtKey_Change(int index)
{
    QLineEdit *box = m_txtKey[size_t(index)];
    // right(1) keeps the last character of a longer text, so "ab" becomes "B".
    const QString last = box->text().right(1).toUpper();
    if (box->text() != last) {
        // The blocker stops this setText from calling txtKey_Change again.
        const QSignalBlocker quiet(box);
        box->setText(last);
    }
    if (!last.isEmpty())
        m_EditedKeys[index] = last.at(0);
    ValidateShortcuts();
}

void frmShortcuts::txtKey_GotFocus(int index)
{
    // After the focus change has placed the cursor, so the next key replaces the character.
    QTimer::singleShot(0, m_txtKey[size_t(index)],
                       [box = m_txtKey[size_t(index)]] { box->setSelection(0, 1); });
}

void frmShortcuts::ValidateShortcuts()
{
    if (m_FillingKeys)
        return;
    m_lblError->hide();
    // OK stays disabled until a full pass finds no problem.
    m_cmdOK->setEnabled(false);
    const auto boxText = [this](int index) {
        QLineEdit *box = m_txtKey[size_t(index)];
        // Indexes with no box read as empty text.
        return box ? box->text() : QString();
    };
    if (const std::optional<ShortcutProblem> problem = CheckShortcuts(boxText, m_EditedKeys)) {
        ShowShortcutError(problem->text);
        // Moving focus to the faulty box also selects its character through eventFilter, ready to
        // be replaced.
        m_txtKey[size_t(problem->index)]->setFocus();
        return;
    }
    m_cmdOK->setEnabled(true);
}

void frmShortcuts::ShowShortcutError(const QString &errorText)
{
    Beeper::instance().beep();
    m_lblError->setText(errorText);
    m_lblError->show();
}

// The new table is in force at once; a file that cannot be written is reported, so the user
// knows the keys will be lost at the next start.
void frmShortcuts::cmdOK_Click()
{
    m_display.ShortCuts = m_EditedKeys;
    IniFile ini(AppFolder::settingsFile());
    // Only the edited positions go to the file; the digits are added in memory afterwards.
    if (!ini.writeString(QStringLiteral("OPTIONS"), QStringLiteral("ShortCuts"), m_EditedKeys)) {
        MessageBoxes::instance().show(
            GetMessageText(MessageNumber::SettingsNotWritten) + ini.path(),
            QString::fromLatin1(AppTitle), MessageBoxes::Exclamation, MessageBoxes::Ok, true);
    }
    // The in-memory table follows the ShortCuts layout: command letters by position, then the
    // digits. Form_Load strips the digits again.
    m_display.ShortCuts = m_EditedKeys + QString::fromLatin1(ShortcutDigits);
    accept();
}

void frmShortcuts::cmdAnnulla_Click()
{
    reject();
}
