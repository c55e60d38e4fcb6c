#pragma once

#include <QObject>
#include <QSet>

class QTreeWidget;

// The widths of the folder view's file list: the first column (the file name) takes the width
// the others leave, the others fit their texts, and a column the host resizes keeps its width
// for as long as the list lives. A child of the list.
class FileListColumns : public QObject {
public:
    explicit FileListColumns(QTreeWidget *list);

    // Fits the columns to the list's texts and its header; after each fill.
    void fit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The name column takes what the other columns leave of the list's width.
    void fillWidth();
    int textWidth(int column) const;
    void resize(int column, int width);

    QTreeWidget *m_list;
    QSet<int> m_held; // the columns the host resized
    bool m_resizing = false;
};
