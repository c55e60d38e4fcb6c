#pragma once

#include <QGroupBox>
#include <QList>

class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

// The frame of option buttons that says what a database tool does with each song it flags:
// nothing, set its codes to the text of the code line beside the second option, or (with all
// five options) delete it from the database, or delete it and its file, without or with a backup.
// Its grid has the options in column 0 from row 0 and the code line at row 1, column 1; a window
// adds its own controls to the frame through grid().
class SongActionChoice : public QGroupBox {
    Q_OBJECT
public:
    enum Option { Nothing, SetCodes, DeleteRow, DeleteAll, DeleteAllWithBackup };

    // The options from Nothing up to `last`; the code line starts with `code`. No option is
    // checked yet.
    SongActionChoice(Option last, const QString &code, QWidget *parent);

    // Gives the options the object names `option(0)`, `option(1)`, ... and the code line `code`.
    void nameParts(const QString &option, const QString &code);
    // Names the options from the message catalogue.
    void setCaptions();
    // The checked option; Nothing while none is.
    Option chosen() const;
    // True when SetCodes is checked and the code line is blank.
    bool codeMissing() const;
    // When the code is missing, beeps, says so in `status`, puts the focus on the code line and
    // returns true: the tool must not start.
    bool refuseMissingCode(QLabel &status);
    QGridLayout *grid() const { return m_grid; }

    QList<QRadioButton *> options;
    QLineEdit *code = nullptr;

signals:
    void optionClicked(int index);

private:
    QGridLayout *m_grid = nullptr;
};
