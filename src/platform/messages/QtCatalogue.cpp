#include "platform/messages/QtCatalogue.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

// The context under which the program names file types, by their MIME type.
constexpr const char *FileTypeContext = "ZelvioFileType";
constexpr const char *SqliteType = "application/vnd.sqlite3";

struct QtText {
    const char *context;
    const char *source;
    const char *text;
};

// The file chooser's texts that Qt's only Portuguese catalogue, Brazil's, words otherwise than
// Portugal: "ficheiro" for "arquivo", "guardar" for "salvar", "eliminar" for "excluir", "vista"
// for "exibição".
constexpr QtText PortugalsChooserTexts[] = {
    {"QFileDialog", "File &name:", "&Nome do ficheiro:"},
    {"QFileDialog", "Files of type:", "Ficheiros do tipo:"},
    {"QFileDialog", "&Save", "&Guardar"},
    {"QFileDialog", "Save As", "Guardar como"},
    {"QFileDialog", "List View", "Vista de lista"},
    {"QFileDialog", "Change to list view mode", "Mudar para a vista de lista"},
    {"QFileDialog", "Detail View", "Vista de detalhes"},
    {"QFileDialog", "Change to detail view mode", "Mudar para a vista de detalhes"},
    {"QFileDialog", "Files", "Ficheiros"},
    {"QFileDialog", "All Files (*)", "Todos os ficheiros (*)"},
    {"QFileDialog", "&Rename", "&Mudar o nome"},
    {"QFileDialog", "&Delete", "E&liminar"},
    {"QFileDialog", "Show &hidden files", "Mostrar ficheiros &ocultos"},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?",
     "%1 já existe.\nQuer substituí-lo?"},
    {"QFileDialog", "Are you sure you want to delete '%1'?",
     "Tem a certeza de que quer eliminar '%1'?"},
    {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?",
     "'%1' está protegido contra escrita.\nQuer eliminá-lo mesmo assim?"},
    {"QFileDialog", "Could not delete directory.", "Não foi possível eliminar a pasta."},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     "%1\nFicheiro não encontrado.\nVerifique se indicou o nome certo do ficheiro."},
    {"QFileSystemModel", "Invalid filename", "Nome de ficheiro inválido"},
};

// Texts read before Qt's catalogue, by context and source text; what it does not hold is
// looked for in the catalogues installed before it.
class TextsOfOurOwn : public QTranslator {
public:
    void add(const char *context, const char *source, const QString &text)
    {
        if (!text.isEmpty())
            m_texts.insert(key(context, source), text);
    }

    QString translate(const char *context, const char *source, const char *, int) const override
    {
        return m_texts.value(key(context, source));
    }
    bool isEmpty() const override { return m_texts.isEmpty(); }

private:
    static QByteArray key(const char *context, const char *source)
    {
        return QByteArray(context) + '\0' + QByteArray(source);
    }

    QHash<QByteArray, QString> m_texts;
};

// What is installed now; a new language replaces both.
std::unique_ptr<QTranslator> g_qtCatalogue;
std::unique_ptr<TextsOfOurOwn> g_ownTexts;

void uninstall(std::unique_ptr<QTranslator> &translator)
{
    if (!translator)
        return;
    QCoreApplication::removeTranslator(translator.get());
    translator.reset();
}

// Qt's catalogue `name`, installed; null when its file is missing.
std::unique_ptr<QTranslator> installedQtCatalogue(const QString &name)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + name,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator;
}

} // namespace

bool useQtCatalogue(const QString &name, const QtChooserWords &words)
{
    uninstall(g_qtCatalogue);
    std::unique_ptr<QTranslator> own = std::move(g_ownTexts);
    uninstall(own);

    const bool portugal = name == QLatin1String("pt_PT");
    if (!name.isEmpty())
        g_qtCatalogue = installedQtCatalogue(portugal ? QStringLiteral("pt_BR") : name);

    auto texts = std::make_unique<TextsOfOurOwn>();
    texts->add("QAbstractFileIconProvider", "Folder", words.folder);
    texts->add(FileTypeContext, SqliteType, words.sqliteDatabase);
    if (portugal) {
        for (const QtText &text : PortugalsChooserTexts)
            texts->add(text.context, text.source, QString::fromUtf8(text.text));
    }
    // Installed last, read first.
    if (!texts->isEmpty() && QCoreApplication::installTranslator(texts.get()))
        g_ownTexts = std::move(texts);
    return g_qtCatalogue != nullptr;
}

QString ownFileTypeName(const QString &mimeType)
{
    const QByteArray source = mimeType.toUtf8();
    const QString name = QCoreApplication::translate(FileTypeContext, source.constData());
    return name == mimeType ? QString() : name;
}
