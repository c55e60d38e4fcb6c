/*
 * Exercises the support-mail path. SupportLink builds a mailto link whose subject holds a tag, a
 * catalogue text, the version, the history lines last first and a closing text, all kept under a
 * length limit on the encoded link. EnumKeyValues fills the shared KeyValueLines list from one
 * section of an ini file, and SettingsDump and CopySettingsToClipboard put the MIDI output name
 * and the program folder's settings file on the clipboard. SendSupportMail ties these together and
 * either hands the link to the mailto handler or shows a message. Each fixture points the message
 * catalogue at a temporary file and clears that path again in TearDown.
 */
#include "core/support/SupportMail.h"
#include "ZelvioVersion.h"
#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "platform/AppFolder.h"
#include "platform/associations/AssociationStore.h"
#include "platform/messages/MessageCatalogue.h"
#include "support/FakeMessageBoxes.h"
#include "support/TempAppHome.h"
#include "support/fakes/FakeNeighbours.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// The mail program: records the links it receives.
class MailProgram : public QObject {
    Q_OBJECT
public:
    // QDesktopServices calls the slot named by the string, so open must stay a slot with exactly
    // this name; while this object lives, mailto links the code opens land in links instead of a
    // mail program.
    MailProgram() { QDesktopServices::setUrlHandler("mailto", this, "open"); }
    // Unregistering leaves later tests without a mail program, which the last test relies on.
    ~MailProgram() override { QDesktopServices::unsetUrlHandler("mailto"); }
    QList<QUrl> links;
public slots:
    void open(const QUrl &url) { links << url; }
};

// A catalogue with the two texts of the subject.
void useCatalogue(const TempAppHome &home, const QByteArray &m1178, const QByteArray &m1096)
{
    // The first text is placed just before the version and the second closes the subject; the
    // entry with %1 is the text the last test expects when no mail program takes the link.
    setMessageCataloguePath(
        home.writeFile("lang/test.txt",
                       "1096\t" + m1096 + "\n1178\t" + m1178 + "\n2320\tNo mail program for %1\n"));
}

QString subjectOf(const QUrl &link)
{
    // FullyDecoded turns the %0A escapes back into newlines, so the tests compare plain text.
    return QUrlQuery(link).queryItemValue("subject", QUrl::FullyDecoded);
}

class SupportMail : public ::testing::Test {
protected:
    void SetUp() override { useCatalogue(home, "Help me ", "Thanks"); }
    // Clearing the path keeps later tests from reading this fixture's temporary catalogue.
    void TearDown() override { setMessageCataloguePath(QString()); }
    TempAppHome home;
};

} // namespace

TEST_F(SupportMail, SubjectCarriesVersionHistoryFromTheLastValueAndTheClosingText)
{
    const QUrl link = SupportLink("help@zelvio.example", {1, 16, 3}, {"A>one", "B>two"});
    EXPECT_EQ(link.scheme(), "mailto");
    EXPECT_EQ(link.path(), "help@zelvio.example");
    // History values come out in reverse of their list order, after the version line, and an empty
    // line separates them from the closing text; "Help me " keeps its trailing space before V:.
    EXPECT_EQ(subjectOf(link), "Zelvio_supp\nHelp me V:1.16.3\nB>two\nA>one\n\nThanks");
}

TEST_F(SupportMail, HistoryStopsAtTheFirstLineThatWouldPassTheLimitOfTheEncodedLink)
{
    // The address fills the link to exactly 200 encoded characters before the history.
    const QString head = SupportLink("", {1, 16, 3}, {}).toEncoded();
    // head minus tail is the link with an empty address and no history, so the address takes
    // exactly the characters left up to 200.
    const int tail = int(QUrl::toPercentEncoding("\nThanks").size());
    const QString address = QString(200 - (head.size() - tail), u'x');
    // Confirms the arithmetic: with this address the encoded link, closing text excluded, is
    // exactly 200 characters.
    ASSERT_EQ(SupportLink(address, {1, 16, 3}, {}).toEncoded().size() - tail, 200);

    const QString ten(10, u'b');
    const QString forty(40, u'a');
    // Last value first: the 40-character line does not fit, so the 10 after it is not tried.
    EXPECT_FALSE(subjectOf(SupportLink(address, {1, 16, 3}, {ten, forty})).contains(ten));
    // Swapped, the ten-character line is tried first and fits; together the two cases place the
    // limit between 200 plus the ten-character line and 200 plus the forty-character line.
    EXPECT_TRUE(subjectOf(SupportLink(address, {1, 16, 3}, {forty, ten})).contains(ten));
}

TEST_F(SupportMail, TextsWithUrlDelimitersStayInsideTheSubject)
{
    useCatalogue(home, "a&to=x@y.z#b", "50% ?c");
    const QUrl link = SupportLink("help@zelvio.example", {1, 0, 0}, {"K>v&w#"});
    // Reparsing the encoded form shows that &, #, % and ? in the texts were escaped; otherwise the
    // parsed path, fragment or query items would change.
    const QUrl parsed(QString::fromLatin1(link.toEncoded()));
    EXPECT_EQ(parsed.path(), "help@zelvio.example");
    EXPECT_TRUE(parsed.fragment().isEmpty());
    const QUrlQuery query(parsed);
    // One query item only: the "&to=" inside a text must not start a second one.
    ASSERT_EQ(query.queryItems().size(), 1);
    EXPECT_EQ(subjectOf(parsed), "Zelvio_supp\na&to=x@y.z#bV:1.0.0\nK>v&w#\n\n50% ?c");
}

TEST_F(SupportMail, HistoryValuesAreListedInFileOrderWithShortNames)
{
    const QString path = home.root() + "/assoc.ini";
    // KeyValueLines returns the list EnumKeyValues writes into; presetting it shows which calls
    // leave it untouched.
    QStringList &lines = KeyValueLines();
    lines = {"kept"};
    // -1 for a file that does not exist yet.
    EXPECT_EQ(EnumKeyValues(path, "History"), -1);
    EXPECT_EQ(lines, QStringList{"kept"}) << "a missing key leaves the lines";
    TempAppHome::writeFileAt(path, "[Other]\nx=1\n[History]\n");
    // -2 when the section is present but holds no keys; the x=1 of another section does not count.
    EXPECT_EQ(EnumKeyValues(path, "History"), -2);
    TempAppHome::writeFileAt(path, "[history]\nA=first\nLongValueName=xyz\nB=two\n");
    // The section name matches regardless of case, and value names are cut to eight characters:
    // LongValueName becomes LongValu.
    EXPECT_EQ(EnumKeyValues(path, "History"), 0);
    EXPECT_EQ(lines, QStringList({"A>first", "LongValu>xyz", "B>two"}));
}

TEST_F(SupportMail, ClipboardGetsTheDeviceAndTheSettingsFileOfTheProgramFolder)
{
    class Device : public PlaceholderPlayer {
    public:
        // Only the MIDI output name is overridden; it becomes the text after MIDI-OUT: in the
        // dump.
        QString MidiOutput1ProductName() const override { return "Built-in synthesizer"; }
    } player;
    FakeNeighbours fakes;
    // The fake device is reached through neighbours().player.
    neighbours().player = &player;
    TempAppHome::writeFileAt(AppFolder::settingsFile(), "[SETUP]\nLanguage=0\nx=1\n");
    // Another settings file in the process's current folder plays no part.
    const QString elsewhere = home.root() + "/cwd";
    QDir().mkpath(elsewhere);
    TempAppHome::writeFileAt(elsewhere + "/zelvio.ini", "[WRONG]\n");
    const QString current = QDir::currentPath();
    // The current folder is switched only around the call and restored before any assertion can
    // end the test early.
    QDir::setCurrent(elsewhere);
    CopySettingsToClipboard();
    QDir::setCurrent(current);
    const QString crlf = "\r\n";
    // Every line ends with CRLF; the dump opens with an empty line and puts another between the
    // device line and the file header.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              crlf + "MIDI-OUT:Built-in synthesizer" + crlf + crlf +
                  "========= ZELVIO.INI ===========" + crlf + "[SETUP]" + crlf + "Language=0" +
                  crlf + "x=1" + crlf);
    // With no file lines, only the header follows the device.
    EXPECT_EQ(SettingsDump("d", {}),
              crlf + "MIDI-OUT:d" + crlf + crlf + "========= ZELVIO.INI ===========" + crlf);
}

TEST_F(SupportMail, SendOpensTheLinkOnceWithTheHistoryAndFillsTheClipboard)
{
    FakeNeighbours fakes;
    FakeMessageBoxes boxes;
    // The history comes from the [History] section of the association store; its values appear
    // last first.
    TempAppHome::writeFileAt(AssociationStore::storePath(), "[History]\nA=1\nB=2\n");
    TempAppHome::writeFileAt(AppFolder::settingsFile(), "[SETUP]\n");
    // Clearing first makes the later clipboard check prove that this call filled it.
    QGuiApplication::clipboard()->clear();
    MailProgram mail;
    SendSupportMail("help@zelvio.example");
    ASSERT_EQ(mail.links.size(), 1);
    EXPECT_EQ(subjectOf(mail.links[0]),
              QStringLiteral("Zelvio_supp\nHelp me V:%1.%2.%3\nB>2\nA>1\n\nThanks")
                  .arg(ZELVIO_VERSION_MAJOR)
                  .arg(ZELVIO_VERSION_MINOR)
                  .arg(ZELVIO_VERSION_PATCH));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("[SETUP]"));
    // A mail program took the link, so no message box appears.
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(SupportMail, WithoutAMailProgramAMessageSaysTheSettingsAreOnTheClipboard)
{
    FakeNeighbours fakes;
    FakeMessageBoxes boxes;
    TempAppHome::writeFileAt(AppFolder::settingsFile(), "[SETUP]\n");
    QGuiApplication::clipboard()->clear();
    SendSupportMail("help@zelvio.example"); // the test platform has no mail program
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("[SETUP]"));
    // The message is the catalogue text with the address put in for %1, and the clipboard is still
    // filled.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text,
              GetMessageText(MessageNumber::NoMailProgram).arg("help@zelvio.example"));
}

#include "SupportMailTest.moc"
