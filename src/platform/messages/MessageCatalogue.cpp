/*
 * Reads a catalogue of "number<TAB>text" lines into a hash and copies texts out by number. The
 * program's catalogue is loaded on the first ZelMess, from the path last set; setting a path drops
 * the loaded one.
 */
#include "platform/messages/MessageCatalogue.h"

#include <QFile>

#include <memory>

bool MessageCatalogue::load(const QString &path)
{
    m_texts.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);  // a byte-order mark that editors add would spoil the first number
    const QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        qsizetype tab = line.indexOf('\t');
        // No tab (-1) or an empty number field (0) skips the line.
        if (tab <= 0)
            continue;
        bool ok = false;
        int number = line.left(tab).trimmed().toInt(&ok);
        // The first line for a number wins; later duplicates are dropped.
        if (!ok || m_texts.contains(number))
            continue;
        QString text = QString::fromUtf8(line.mid(tab + 1));
        text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        m_texts.insert(number, text.left(MaxText));
    }
    return true;
}

int MessageCatalogue::lookup(int number, QString &buffer) const
{
    auto it = m_texts.constFind(number);
    // An empty text counts as none and gives 0.
    if (it == m_texts.constEnd() || it->isEmpty()) {
        buffer.clear();
        return 0;
    }
    buffer = *it;
    return int(buffer.size());
}

namespace {
QString g_path;
std::unique_ptr<MessageCatalogue> g_catalogue;
} // namespace

void setMessageCataloguePath(const QString &path)
{
    g_path = path;
    // The next ZelMess reloads from the new path.
    g_catalogue.reset();
}

QString messageCataloguePath()
{
    return g_path;
}

int ZelMess(int number, QString &buffer)
{
    if (!g_catalogue) {
        g_catalogue = std::make_unique<MessageCatalogue>();
        // A failed load leaves it empty, and it is not retried.
        g_catalogue->load(g_path);
    }
    return g_catalogue->lookup(number, buffer);
}
