#pragma once
// The file list of a folder browser: the regular files of one folder that match a pattern,
// sorted by name without regard to case. fileClicked() is the list's click event: once for
// each click on an item and for each move of the selection with the keyboard, never for
// changes made from code.
#include <QListWidget>
#include <QString>
#include <QStringList>

namespace korvane::ui {

class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget *parent = nullptr);

    // One or more patterns separated by ";" ("*.csv", "*.txt;*.log"), matched without regard to
    // case; lists again. The default is "*.*" (every file).
    void setPattern(const QString &pattern);
    QString pattern() const { return pattern_; }
    // Lists the folder. False, and nothing changes, when it does not exist or cannot be read.
    bool setPath(const QString &folder);
    QString path() const { return path_; }
    // Lists the folder again, keeping the selected file when it is still there.
    void refresh();
    // The selected file's name (no folder); empty when nothing is selected.
    QString fileName() const;
    // Selects the named file; a name with a folder part moves to that folder first. An empty
    // name clears the selection. False when the file is not listed.
    bool setFileName(const QString &name);
    QStringList fileNames() const;

signals:
    void fileClicked();
    void pathChanged(const QString &path);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fill(const QString &keepSelected);
    void emitClicked();

    QString pattern_ = QStringLiteral("*.*");
    QString path_;
    bool leftPressed_ = false;
    int rowAtPress_ = -1;
    bool emitting_ = false;
};

} // namespace korvane::ui
