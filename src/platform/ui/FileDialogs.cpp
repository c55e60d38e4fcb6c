#include "platform/ui/FileDialogs.h"

#include "platform/messages/QtCatalogue.h"
#include "platform/ui/DialogFit.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QListView>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace {

// The size the host last gave a chooser in this session; empty while the host gave none.
QSize g_hostSize;

// The detail view's columns after the name.
constexpr int SizeColumn = 1;
constexpr int TypeColumn = 2;
constexpr int DateColumn = 3;
constexpr int FirstDetailColumn = SizeColumn;
// The name column's share when the chooser opens, in average letters beside the icon.
constexpr int NameLetters = 48;
// The least the name column gets in a narrow chooser, in average letters beside the icon: the
// names stay readable and the columns after them scroll into view.
constexpr int LeastNameLetters = 24;

QTreeView *detailView(QFileDialog &dialog)
{
    return dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
}

// The widest texts a column can show before the folder is read: a size of four digits, a
// date of two-digit day and month, and the types of the files the filter lets through.
QStringList sampleCells(const QFileDialog &dialog, int column)
{
    const QLocale locale = QLocale::system();
    switch (column) {
    case SizeColumn:
        return {locale.formattedDataSize(qint64(1023.99 * 1024 * 1024))};
    case TypeColumn: {
        // As the file system model names a folder.
        QStringList types = {QCoreApplication::translate("QAbstractFileIconProvider", "Folder",
                                                         "All other platforms")};
        static const QRegularExpression suffix(QStringLiteral("\\*\\.(\\w+)"));
        const QMimeDatabase mimes;
        for (const QString &filter : dialog.nameFilters()) {
            for (auto it = suffix.globalMatch(filter); it.hasNext();) {
                const QMimeType type = mimes.mimeTypeForFile(
                    QLatin1String("x.") + it.next().captured(1), QMimeDatabase::MatchExtension);
                if (!type.isDefault())
                    types << (type.comment().isEmpty() ? type.name() : type.comment());
            }
        }
        return types;
    }
    case DateColumn:
        return {
            locale.toString(QDateTime(QDate(2028, 12, 28), QTime(23, 58)), QLocale::ShortFormat)};
    default:
        return {};
    }
}

// What `column` needs to read whole: its heading, the sample texts and the rows listed now.
int neededWidth(QFileDialog &dialog, QTreeView &view, int column)
{
    const int cellMargin =
        2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    int width = view.header()->sectionSizeHint(column);
    const QFontMetrics metrics(view.font());
    for (const QString &text : sampleCells(dialog, column))
        width = std::max(width, metrics.horizontalAdvance(text) + cellMargin);
    // The tree view hides its own measure; the item view's reads the rows listed.
    return std::max(width, static_cast<const QAbstractItemView &>(view).sizeHintForColumn(column));
}

// Gives the size, type and date columns what they need (never less than the host gave them)
// and the name the rest of the view, or LeastNameLetters where the rest is less.
void fitColumns(QFileDialog &dialog, QTreeView &view)
{
    QHeaderView &header = *view.header();
    int details = 0;
    for (int column = FirstDetailColumn; column < header.count(); ++column) {
        const int width = std::max(header.sectionSize(column), neededWidth(dialog, view, column));
        header.resizeSection(column, width);
        if (!header.isSectionHidden(column))
            details += width;
    }
    const int room = view.viewport()->width();
    const int readable = std::min(room, view.fontMetrics().averageCharWidth() * LeastNameLetters +
                                            view.iconSize().width());
    header.resizeSection(0, std::max(room - details, readable));
}

// The width the detail view asks for: its columns, a name column of NameLetters letters,
// its frame and a vertical scroll bar.
int neededViewWidth(QFileDialog &dialog, QTreeView &view)
{
    int width = view.fontMetrics().averageCharWidth() * NameLetters + view.iconSize().width();
    for (int column = FirstDetailColumn; column < view.header()->count(); ++column)
        width += neededWidth(dialog, view, column);
    return width + 2 * view.frameWidth() +
           view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
}

// Widens the shown chooser until its detail view holds every column whole, within the screen.
void widenForColumns(QFileDialog &dialog, QTreeView &view)
{
    const int needed = neededViewWidth(dialog, view);
    const int room = DialogFit::screenRoom(dialog).width();
    // The splitter shares the extra width between the side bar and the view: measure again.
    for (int round = 0; round < 4; ++round) {
        const int missing = needed - view.width();
        if (missing <= 0 || dialog.width() >= room)
            return;
        dialog.resize(std::min(room, dialog.width() + missing), dialog.height());
    }
}

// Gives the side bar the width its places' names need, taken from the detail view.
void widenSideBar(QFileDialog &dialog)
{
    auto *splitter = dialog.findChild<QSplitter *>(QStringLiteral("splitter"));
    auto *places = dialog.findChild<QListView *>(QStringLiteral("sidebar"));
    if (!splitter || !places || splitter->count() != 2 || splitter->widget(0) != places)
        return;
    const int needed = static_cast<const QAbstractItemView &>(*places).sizeHintForColumn(0) +
                       2 * places->frameWidth();
    QList<int> sizes = splitter->sizes();
    if (sizes.size() != 2 || sizes[0] >= needed)
        return;
    sizes[1] = std::max(0, sizes[1] - (needed - sizes[0]));
    sizes[0] = needed;
    splitter->setSizes(sizes);
}

// Sizes the detail view's columns as the chooser shows and as its folder's rows come in.
void fitWhileShown(QFileDialog &dialog, QTreeView &view)
{
    QHeaderView &header = *view.header();
    header.setStretchLastSection(false);
    header.setSectionResizeMode(0, QHeaderView::Interactive);
    fitColumns(dialog, view);
    view.horizontalScrollBar()->setValue(0); // the names first
    auto *later = new QTimer(&dialog);
    later->setSingleShot(true);
    later->setInterval(0);
    QObject::connect(later, &QTimer::timeout, &dialog,
                     [&dialog, &view] { fitColumns(dialog, view); });
    if (QAbstractItemModel *model = view.model()) {
        auto refit = [later] { later->start(); };
        QObject::connect(model, &QAbstractItemModel::rowsInserted, later, refit);
        QObject::connect(model, &QAbstractItemModel::layoutChanged, later, refit);
        QObject::connect(model, &QAbstractItemModel::modelReset, later, refit);
        QObject::connect(model, &QAbstractItemModel::dataChanged, later, refit);
    }
}

// Names the type of a file as a chooser lists it: by the program's own name for its MIME type
// where it gives one (in the host's language), else as Qt names it. Called on the thread that
// reads the chooser's folder.
class FileTypeNames : public QFileIconProvider {
public:
    QString type(const QFileInfo &info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QMimeType mime = m_mimes.mimeTypeForFile(info);
        const QString own = ownFileTypeName(mime.name());
        if (!own.isEmpty())
            return own;
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    QMimeDatabase m_mimes;
};

// Gives `dialog` the names above. They go with an object of the chooser's made after its file
// list, so after the list and the thread that reads the folder for it.
void nameFileTypes(QFileDialog &dialog)
{
    auto *names = new FileTypeNames;
    auto *owner = new QObject(&dialog);
    QObject::connect(owner, &QObject::destroyed, [names] { delete names; });
    dialog.setIconProvider(names);
}

// Sizes a chooser when it shows, its parts laid out: at the host's size when the host gave
// one, else wide enough for its columns.
class ChooserSizing : public QObject {
public:
    ChooserSizing(QFileDialog &dialog, QTreeView &view)
        : QObject(&dialog), m_dialog(dialog), m_view(view)
    {
        dialog.installEventFilter(this);
        view.viewport()->installEventFilter(this);
    }

    // The size the chooser was given as it showed; empty if it never showed.
    QSize given() const { return m_given; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_dialog && event->type() == QEvent::Show && !m_given.isValid()) {
            // Within the screen's room, the first chooser of a session too: Qt's own opening
            // size may be wider or taller than a small screen.
            const QSize opening = g_hostSize.isValid() ? g_hostSize : m_dialog.size();
            m_dialog.resize(opening.boundedTo(DialogFit::screenRoom(m_dialog).size()));
            if (!g_hostSize.isValid()) {
                widenSideBar(m_dialog);
                widenForColumns(m_dialog, m_view);
            }
            DialogFit::place(m_dialog); // centred again at the size it now has
            fitWhileShown(m_dialog, m_view);
            m_given = m_dialog.size();
        }
        // The name column takes what a new size of the chooser gives or takes.
        if (watched == m_view.viewport() && event->type() == QEvent::Resize && m_given.isValid())
            fitColumns(m_dialog, m_view);
        return false;
    }

private:
    QFileDialog &m_dialog;
    QTreeView &m_view;
    QSize m_given;
};

} // namespace

namespace FileDialogs {

int exec(QFileDialog &dialog)
{
    QTreeView *view = detailView(dialog);
    nameFileTypes(dialog);
    ChooserSizing *sizing = view ? new ChooserSizing(dialog, *view) : nullptr;
    const int result = dialog.exec();
    if (sizing && sizing->given().isValid() && dialog.size() != sizing->given())
        g_hostSize = dialog.size();
    return result;
}

QString chooseFileToSave(QWidget *parent, const QString &filter)
{
    QFileDialog dialog(parent, QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void forgetHostSize()
{
    g_hostSize = QSize();
}

} // namespace FileDialogs
